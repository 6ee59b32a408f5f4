#pragma once
// The SDK's log: "Quillora: " + message on the console while logs are on (SdkSettings::EnableLogs);
// while they are off messages are dropped, and the first dropped one of a run is replaced by the
// single line "Quillora: All Logs are Disabled".

#include <string_view>

namespace quillora {

void SdkLog(std::string_view message);
// A fresh run: the "All Logs are Disabled" line is due again.
void ResetSdkLog();

}  // namespace quillora
