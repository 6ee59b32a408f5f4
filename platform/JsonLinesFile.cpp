/*
 * Builds each record as an ordered JSON object and appends it as one line, opening the file anew
 * on each call so that no handle is held between records.
 */
#include "platform/JsonLinesFile.h"

#include <cmath>
#include <fstream>
#include <system_error>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "platform/PlatformConfig.h"

namespace platform {

void JsonLinesFile::Append(double t, double wallSeconds, const std::string& kind, const std::string& name,
                           const std::vector<AnalyticsParam>& params) {
  if (!file_) return;
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const AnalyticsParam& p : params) {
    // A repeated name keeps its first place but takes the last value.
    std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
  }
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  // Rounded to milliseconds: 12.3456 becomes 12.346.
  line["t"] = std::round(t * 1000.0) / 1000.0;
  line["wall"] = FormatIsoUtc(static_cast<int64_t>(std::floor(wallSeconds)));
  line["kind"] = kind;
  line["name"] = name;
  line["params"] = std::move(values);
  std::error_code ignored;
  // A failure here needs no handling: the open below then fails and is reported.
  if (file_->has_parent_path()) std::filesystem::create_directories(file_->parent_path(), ignored);
  std::ofstream out(*file_, std::ios::app | std::ios::binary);
  // Replace, not throw, on text that is not UTF-8: a name from the game never stops a run.
  out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  // Buffered text may fail only when flushed, so this comes before the test.
  out.flush();
  // Later records are still tried; writeFailed_ only stops the message repeating.
  if (out || writeFailed_) return;
  writeFailed_ = true;
  engine::LogError("platform: cannot write " + file_->string() + "; its events are kept in memory only");
}

}  // namespace platform
