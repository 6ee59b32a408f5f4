// The run script (`clearway run --script FILE`, `clearway screenshot --app --script FILE`): what a
// person does to the app, and when. RunScript::Parse, which the file reader calls with the file's
// text, promises a one-line reason naming the action for every refusal; a script it takes holds
// only actions the player can carry out: in file order, each at a real time of 0 or more.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/RunScript.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::Text(data, size);
  std::string error;
  const std::optional<app::RunScript> script = app::RunScript::Parse(text, &error);
  if (!script) {
    fuzz::CheckOneLine(error, "run script");
    return 0;
  }
  size_t index = 0;
  for (const app::RunScript::Action& a : script->Actions()) {
    if (a.index != index++) fuzz::Fail("a script action out of file order");
    if (!std::isfinite(a.at) || a.at < 0) fuzz::Fail("a script action at no real time");
    if (a.kind == app::RunScript::Kind::Clock && !std::isfinite(a.advance)) {
      fuzz::Fail("a clock jump of no real length");
    }
    app::RunScript::KindName(a.kind);
  }
  return 0;
}
