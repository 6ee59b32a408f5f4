#pragma once
// One event log of a service in the data folder: each record appended as one JSON line,
//   {"t":12.345,"wall":"2026-12-25T09:00:12Z","kind":"custom","name":"LevelStart","params":{...}}
// with the parameters in the order they were sent. A file that cannot be written is said once
// and the run goes on (the records stay in the client's memory).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/PlatformObserver.h"

namespace platform {

class JsonLinesFile {
 public:
  explicit JsonLinesFile(std::optional<std::filesystem::path> file) : file_(std::move(file)) {}

  void Append(double t, double wallSeconds, const std::string& kind, const std::string& name,
              const std::vector<AnalyticsParam>& params);

 private:
  std::optional<std::filesystem::path> file_;
  bool writeFailed_ = false;
};

}  // namespace platform
