#pragma once
// What the fuzz targets share: the input as text, a silent console, and the way a target reports
// a broken promise of its reader.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log/Log.h"

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// The readers log every refusal, and at thousands of inputs a second writing those lines would be
// most of what a target does. Called once, from LLVMFuzzerInitialize.
inline void SilenceLog() {
  engine::SetLogSink([](engine::LogLevel, std::string_view) {});
}

// Stops the run on a reader that broke its word (a refusal with no reason, a reason of several
// lines, two readers of one file that disagree): libFuzzer keeps the input as a crash.
[[noreturn]] inline void Fail(std::string_view what, std::string_view detail = {}) {
  std::fprintf(stderr, "fuzz: %.*s%s%.*s\n", static_cast<int>(what.size()), what.data(), detail.empty() ? "" : ": ",
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// A refusal's message must say something, on one line (the command line prints it as one).
inline void CheckOneLine(const std::string& message, std::string_view reader) {
  if (message.empty()) Fail(reader, "refused without a reason");
  if (message.find('\n') != std::string::npos) Fail(reader, "refused with a reason of several lines: " + message);
}

}  // namespace fuzz
