/*
 * Reads the text of a script into a list of checked actions, or refuses it as a whole with a
 * one-line reason. Parse turns the text into JSON and gives each array element to its own
 * ActionReader, which checks the time, the action's name, the allowed keys and then the values
 * that kind needs. Both the names and the allowed keys come from one table, kKinds. The first
 * fault ends the reading, so a caller never gets half a script.
 */
#include "app/RunScript.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "engine/json/Json.h"

namespace app {
namespace {

using engine::Json;
using Kind = RunScript::Kind;

struct KindInfo {
  Kind kind;
  const char* name;
  // The list does not own its elements. They live as long as kKinds because the table is
  // brace-initialised in place; a row filled from a temporary list elsewhere would be left
  // dangling.
  std::initializer_list<std::string_view> keys;  // the keys an action of this kind may have
};

// Read and KindName both search this table, so a new Kind needs a row here as well as a case in
// Read's switch. The keys listed only say what is allowed; the switch decides what is required.
const KindInfo kKinds[] = {
    {Kind::Click, "click", {"at", "do", "path", "text"}},
    {Kind::Tap, "tap", {"at", "do", "vehicle"}},
    {Kind::Type, "type", {"at", "do", "path", "text"}},
    {Kind::Focus, "focus", {"at", "do", "gained"}},
    {Kind::Network, "network", {"at", "do", "online"}},
    {Kind::CloseAd, "closeAd", {"at", "do"}},
    {Kind::Clock, "clock", {"at", "do", "advance"}},
    {Kind::Quit, "quit", {"at", "do"}},
};

// A number that is a real amount (JSON has no infinities; the check costs nothing).
bool FiniteNumber(const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// The parser's message without its "[json.exception.parse_error.101] " tag.
std::string Plain(const std::string& what) {
  const size_t close = what.find("] ");
  return what.starts_with("[json.exception") && close != std::string::npos ? what.substr(close + 2) : what;
}

// A text from the file as a JSON string, so that a newline in it cannot split the one-line message.
std::string Quoted(const std::string& text) { return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace); }

// Checks one element of the array; its index goes into each refusal. The error pointer may be
// null, and then only the false result tells of the fault.
class ActionReader {
 public:
  ActionReader(size_t index, std::string* error) : index_(index), error_(error) {}

  // Fills `a` from `item`; false (with the reason) when the action is refused.
  bool Read(const Json& item, RunScript::Action& a) {
    // The action is filled as the checks go on, so after a refusal it may be half set; Parse
    // throws it away.
    a.index = index_;
    if (!item.is_object()) return Fail("not an object");
    const auto at = item.find("at");
    if (at == item.end()) return Fail("\"at\" is missing");
    if (!FiniteNumber(*at) || at->get<double>() < 0) return Fail("\"at\" needs a number of seconds, 0 or more");
    a.at = at->get<double>();
    const auto what = item.find("do");
    if (what == item.end()) return Fail("\"do\" is missing");
    if (!what->is_string()) return Fail("\"do\" needs the name of an action");
    const std::string name = what->get<std::string>();
    const KindInfo* info = nullptr;
    for (const KindInfo& k : kKinds) {
      if (name == k.name) info = &k;
    }
    if (!info) return Fail("unknown action " + Quoted(name));
    a.kind = info->kind;
    // Keys are checked before the values, so a typo is reported as itself: a tap with "vehicel" is
    // refused for that unknown key, not for a missing "vehicle".
    for (auto it = item.begin(); it != item.end(); ++it) {
      bool known = false;
      for (std::string_view k : info->keys) known = known || it.key() == k;
      if (!known) return Fail("unknown key " + Quoted(it.key()) + " for " + name);
    }
    switch (a.kind) {
      case Kind::Click: {
        const bool byPath = item.contains("path"), byText = item.contains("text");
        // Equal flags cover both faults at once: neither key given, or both.
        if (byPath == byText) return Fail("click needs exactly one of \"path\" or \"text\"");
        const char* key = byPath ? "path" : "text";
        if (!String(item, key, byPath ? a.path : a.text)) return false;
        break;
      }
      case Kind::Tap:
        if (!String(item, "vehicle", a.vehicle)) return false;
        break;
      case Kind::Type: {
        if (!String(item, "path", a.path)) return false;
        // Typing nothing is a real case (a cleared field), so the text may be empty.
        const auto v = item.find("text");
        if (v == item.end()) return Fail("type needs \"text\"");
        if (!v->is_string()) return Fail("\"text\" needs a string");
        a.text = v->get<std::string>();
        break;
      }
      case Kind::Focus:
        if (!Bool(item, "gained", a.flag)) return false;
        break;
      case Kind::Network:
        if (!Bool(item, "online", a.flag)) return false;
        break;
      case Kind::Clock: {
        const auto v = item.find("advance");
        if (v == item.end()) return Fail("clock needs \"advance\"");
        // Unlike "at", this has no lower limit: -3600 is accepted.
        if (!FiniteNumber(*v)) return Fail("\"advance\" needs a number of seconds");
        a.advance = v->get<double>();
        break;
      }
      case Kind::CloseAd:
      case Kind::Quit: break;
    }
    return true;
  }

 private:
  // Always returns false, so that a check can record its reason and leave in one statement.
  bool Fail(const std::string& reason) {
    if (error_) *error_ = "script: action " + std::to_string(index_) + ": " + reason;
    return false;
  }

  // Reads a required string that may not be empty; `out` is untouched on refusal. "type" reads its
  // text without this helper because an empty text is allowed there.
  bool String(const Json& item, const char* key, std::string& out) {
    const auto v = item.find(key);
    if (v == item.end()) return Fail(std::string(KindOf(item)) + " needs \"" + key + "\"");
    if (!v->is_string() || v->get<std::string>().empty()) {
      return Fail("\"" + std::string(key) + "\" needs a non-empty string");
    }
    out = v->get<std::string>();
    return true;
  }

  bool Bool(const Json& item, const char* key, bool& out) {
    const auto v = item.find(key);
    if (v == item.end()) return Fail(std::string(KindOf(item)) + " needs \"" + key + "\"");
    if (!v->is_boolean()) return Fail("\"" + std::string(key) + "\" needs true or false");
    out = v->get<bool>();
    return true;
  }

  // Throws if "do" is missing or not a string, so String and Bool may only be called once Read has
  // checked it.
  static std::string KindOf(const Json& item) { return item.at("do").get<std::string>(); }

  size_t index_;
  std::string* error_;
};

}  // namespace

std::optional<RunScript> RunScript::Parse(const std::string& text, std::string* error) {
  std::string why;
  std::optional<Json> doc;
  try {
    doc = engine::ParseJson(text, &why);
  } catch (const Json::exception& e) {
    // ParseJson turns syntax errors into a message, but a number too large for a double
    // ("at": 1e999) still comes out as an exception.
    why = e.what();
  }
  // Reached with no document either when ParseJson returned none or when it threw; in the second
  // case the assignment never happened and `why` holds the exception's text.
  if (!doc) {
    if (error) *error = "script: not JSON: " + Plain(why);
    return std::nullopt;
  }
  if (!doc->is_array()) {
    if (error) *error = "script: needs a JSON array of actions";
    return std::nullopt;
  }
  RunScript script;
  // An empty array is accepted and gives a script without actions. The actions are not sorted by
  // time here.
  for (size_t i = 0; i < doc->size(); ++i) {
    Action a;
    if (!ActionReader(i, error).Read((*doc)[i], a)) return std::nullopt;
    script.actions_.push_back(std::move(a));
  }
  return script;
}

// The "?" is for a value that has no row in the table.
const char* RunScript::KindName(Kind kind) {
  for (const KindInfo& k : kKinds) {
    if (k.kind == kind) return k.name;
  }
  return "?";
}

}  // namespace app
