// The name lists the leaderboards and the race draw opponents from: the opponent-name document
// ({"nameList": [...]}, GameConstant::ParseNameList, as the remote names arrive) and the profile's
// replacement list (a JSON array, ProfileData::OverrideNamesList). A list either reader takes is
// then drawn from as the screens draw: distinct names, never the player's, never more than asked.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/gameplay/GameConstant.h"
#include "game/profile/Names.h"
#include "game/profile/ProfileData.h"

namespace {

using game::Names;

void CheckDraw(const std::vector<std::string>& names, size_t count, const std::string& excluded) {
  const std::vector<std::string> drawn = Names::Draw(names, count, excluded);
  if (drawn.size() > count) fuzz::Fail("a draw gave more names than asked for");
  const std::set<std::string> distinct(drawn.begin(), drawn.end());
  if (distinct.size() != drawn.size()) fuzz::Fail("a draw gave a name twice");
  for (const std::string& name : drawn) {
    if (name.empty() || name == excluded) fuzz::Fail("a draw gave an empty or excluded name", name);
    if (std::find(names.begin(), names.end(), name) == names.end()) fuzz::Fail("a draw made up a name", name);
  }
  std::set<std::string> usable(names.begin(), names.end());
  usable.erase("");
  usable.erase(excluded);
  if (drawn.size() != std::min(count, usable.size())) fuzz::Fail("a draw gave fewer names than the list holds");
}

void CheckDraws(const std::vector<std::string>& names) {
  // The result panel's and the race's counts, and one past the list.
  for (size_t count : {size_t{0}, size_t{4}, size_t{9}, names.size() + 1}) {
    CheckDraw(names, count, Names::kPlayer);
    if (!names.empty()) CheckDraw(names, count, names.front());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::Text(data, size);

  if (const std::optional<game::NameList> list = game::GameConstant::ParseNameList(text)) {
    // Draws must be sound from any list: the screens also draw from lists nobody checked (the
    // built-in ones).
    Names::Fault(list->nameList);
    CheckDraws(list->nameList);
  }

  game::ProfileData profile;
  const std::vector<std::string> before = profile.profileDatabase.names;
  if (profile.OverrideNamesList(text)) {
    if (const std::string fault = Names::Fault(profile.profileDatabase.names); !fault.empty()) {
      fuzz::Fail("the profile took a list it must refuse", fault);
    }
    CheckDraws(profile.profileDatabase.names);
  } else if (profile.profileDatabase.names != before) {
    fuzz::Fail("a refused list changed the profile's names");
  }
  return 0;
}
