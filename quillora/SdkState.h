#pragma once
// Every static holder of the SDK back to a fresh process's values: the facade's statics, the ads
// configuration reader, the analytics manager, the revenue total, the settings and the log.

namespace quillora {

void ResetSdkState();

}  // namespace quillora
