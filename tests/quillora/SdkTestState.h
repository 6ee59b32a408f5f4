#pragma once
// A fresh SDK for one test: every SDK singleton as a new process has it, an in-memory preferences
// store, the console captured, and the packaged resources read from a folder of the test's own.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/PlayerPrefs.h"
#include "quillora/AdRevenue.h"
#include "quillora/FirebaseManager.h"
#include "quillora/PlaceholderReader.h"
#include "quillora/SdkLog.h"
#include "quillora/SdkResources.h"
#include "quillora/SdkSettings.h"
#include "quillora/SdkState.h"
#include "tests/engine/prefs/TempDir.h"

namespace quillora::testing {

class SdkTestState {
 public:
  SdkTestState() : previousResources_(ResourceDirectory()) {
    ResetSingletons();
    engine::PlayerPrefs::Use(&prefs);
    SetResourceDirectory(resources.Path());
  }
  ~SdkTestState() {
    SetResourceDirectory(previousResources_);
    engine::PlayerPrefs::Use(nullptr);
    ResetSingletons();
  }
  SdkTestState(const SdkTestState&) = delete;
  SdkTestState& operator=(const SdkTestState&) = delete;

  // Writes the packaged ads configuration.
  void Package(const std::string& adsConfig) const { std::ofstream(resources / "AdsConfig.json") << adsConfig; }

  bool Logged(const std::string& line) const { return log.Count(line) > 0; }
  // Captured lines that start with `prefix`.
  std::vector<std::string> LinesStarting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& m : log.Messages()) {
      if (m.rfind(prefix, 0) == 0) out.push_back(m);
    }
    return out;
  }

  engine::MemoryPrefs prefs;
  engine::test::TempDir resources;
  engine::LogCapture log;

 private:
  static void ResetSingletons() { ResetSdkState(); }

  std::filesystem::path previousResources_;
};

}  // namespace quillora::testing
