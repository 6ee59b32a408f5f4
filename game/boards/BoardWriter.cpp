/*
 * Assembles JSON text by hand so that key order, line breaks and number form are fixed. Board and
 * manifest text is concatenated directly, while tutorials become a JSON tree first and are then
 * laid out by Pretty. Unset optional parts are left out, and each section takes care of its own
 * comma, so what follows it must match.
 */
#include "game/boards/BoardWriter.h"

#include <cmath>
#include <cstdio>

namespace game {
namespace {

using OrderedJson = nlohmann::ordered_json;

// dump() supplies both the surrounding quotes and the escapes, and throws when the text is not
// valid UTF-8.
std::string Quote(const std::string& s) { return OrderedJson(s).dump(); }

std::string Vec(const glm::vec3& v) {
  return "[" + BoardWriter::Number(v.x) + ", " + BoardWriter::Number(v.y) + ", " + BoardWriter::Number(v.z) + "]";
}
std::string Vec(const glm::vec2& v) { return "[" + BoardWriter::Number(v.x) + ", " + BoardWriter::Number(v.y) + "]"; }

// The separator goes in front of a part once something has been written, so no comma trails and an
// empty list gives an empty string.
std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

std::string HexByte(float v) {
  char buf[4];
  // Clamping before scaling keeps the result to two hex digits, which the four-byte buffer relies
  // on. For example 0.5 becomes 127.5, rounds to 128 and prints as 80.
  std::snprintf(buf, sizeof buf, "%02x", static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)));
  return buf;
}

}  // namespace

std::string BoardWriter::Number(double value) {
  // Rounding comes first so that 2.99999 is seen as the integer 3, and so that the tail a float
  // picks up when widened to double (0.6f is about 0.60000002) disappears.
  const double rounded = std::round(value * 10000.0) / 10000.0;
  if (rounded == std::floor(rounded) && std::abs(rounded) < 1e9) {
    char buf[32];
    // The integer cast also turns a negative zero, such as -0.00001 gives after rounding, into a
    // plain 0.
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(rounded));
    return buf;
  }
  char buf[32];
  // 0.6 prints as 0.6000 here and is then trimmed to 0.6.
  std::snprintf(buf, sizeof buf, "%.4f", rounded);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  return s;
}

std::string BoardWriter::BoardText(const BoardDescription& b) {
  std::string out = "{\n  \"format\": " + std::to_string(b.format) + ",\n";
  out += std::string("  \"walkingPeople\": ") + (b.walkingPeople ? "true" : "false") + ",\n";
  out += std::string("  \"doubleRoad\": ") + (b.doubleRoad ? "true" : "false") + ",\n";
  if (b.orthographicSize) out += "  \"camera\": {\"orthographicSize\": " + Number(*b.orthographicSize) + "},\n";
  const BoardTuning& t = b.tuning;
  // Any of these values may be missing, so the present ones are gathered first and joined
  // afterwards; writing them straight out would leave the commas depending on which came last.
  std::vector<std::string> tuning;
  if (t.maxSpeed) tuning.push_back("\"maxSpeed\": " + Number(*t.maxSpeed));
  if (t.rewindSpeed) tuning.push_back("\"rewindSpeed\": " + Number(*t.rewindSpeed));
  if (t.rewindDuration) tuning.push_back("\"rewindDuration\": " + Number(*t.rewindDuration));
  if (t.hitForceOnOtherVehicle) tuning.push_back("\"hitForceOnOtherVehicle\": " + Number(*t.hitForceOnOtherVehicle));
  if (t.colliderCenter) tuning.push_back("\"colliderCenter\": " + Vec(*t.colliderCenter));
  // The three collider sizes form a nested object, which is dropped as a whole when none of them
  // is set.
  std::vector<std::string> sizes;
  if (t.smallerVehicleColliderSize) sizes.push_back("\"Smaller\": " + Vec(*t.smallerVehicleColliderSize));
  if (t.normalVehicleColliderSize) sizes.push_back("\"Normal\": " + Vec(*t.normalVehicleColliderSize));
  if (t.biggerVehicleColliderSize) sizes.push_back("\"Bigger\": " + Vec(*t.biggerVehicleColliderSize));
  if (!sizes.empty()) tuning.push_back("\"colliderSizes\": {" + Join(sizes) + "}");
  if (!tuning.empty()) out += "  \"tuning\": {" + Join(tuning) + "},\n";
  if (!b.roads.empty()) {
    out += "  \"roads\": [\n";
    for (size_t i = 0; i < b.roads.size(); ++i) {
      const RoadDescription& r = b.roads[i];
      out += "    {\"center\": " + Vec(r.center) + ", \"size\": " + Vec(r.size) + ", \"yaw\": " + Number(r.yaw) + "}";
      out += i + 1 < b.roads.size() ? ",\n" : "\n";
    }
    // The comma is unconditional because the vehicles key follows in every board.
    out += "  ],\n";
  }
  // Unlike roads and pedestrians, this key is written even when the list is empty.
  out += "  \"vehicles\": [\n";
  for (size_t i = 0; i < b.vehicles.size(); ++i) {
    const VehicleDescription& v = b.vehicles[i];
    out += "    {\"name\": " + Quote(v.name) + ", \"position\": " + Vec(v.position) + ", \"yaw\": " + Number(v.yaw) +
           ", \"size\": \"" + std::string(Vehicle::VehicleSizeName(v.size)) + "\", \"direction\": \"" +
           std::string(DirectionTypeName(v.direction)) + "\", \"waypoints\": [";
    for (size_t w = 0; w < v.waypoints.size(); ++w) out += (w ? ", " : "") + Vec(v.waypoints[w]);
    out += "]";
    if (v.color) {
      const glm::vec4& c = v.color->rgba;
      // Alpha is added only below 1, so an opaque (1, 0.5, 0) gives #ff8000 with six digits and a
      // translucent colour gives eight.
      out += ", \"color\": \"#" + HexByte(c.x) + HexByte(c.y) + HexByte(c.z) + (c.w < 1.0f ? HexByte(c.w) : "") + "\"";
    }
    out += "}";
    out += i + 1 < b.vehicles.size() ? ",\n" : "\n";
  }
  // No comma or line break yet: the pedestrians section brings its own leading comma, and without
  // one the closing brace comes next.
  out += "  ]";
  if (!b.pedestrians.empty()) {
    out += ",\n  \"pedestrians\": [\n";
    for (size_t i = 0; i < b.pedestrians.size(); ++i) {
      const PedestrianDescription& p = b.pedestrians[i];
      out += "    {\"name\": " + Quote(p.name) + ", \"start\": " + Vec(p.start) + ", \"end\": " + Vec(p.end) +
             ", \"walkingSpeed\": " + Number(p.walkingSpeed) + ", \"delayAtEndPoint\": " + Number(p.delayAtEndPoint) +
             "}";
      out += i + 1 < b.pedestrians.size() ? ",\n" : "\n";
    }
    out += "  ]";
  }
  out += "\n}\n";
  return out;
}

std::string BoardWriter::ManifestText(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string out = "{\n  \"format\": 1,\n  \"assets\": [\n";
  for (size_t i = 0; i < entries.size(); ++i) {
    // Both strings are quoted through JSON escaping, and entries keep the order they were passed
    // in.
    out += "    {\"address\": " + Quote(entries[i].first) + ", \"path\": " + Quote(entries[i].second) + "}";
    out += i + 1 < entries.size() ? ",\n" : "\n";
  }
  out += "  ]\n}\n";
  return out;
}

namespace {

// Whether a value fits on one line: a scalar, or an array or object of values that fit and hold no
// object themselves.
bool Flat(const OrderedJson& j, bool insideContainer = false) {
  // insideContainer is false only for the value first asked about, so {"a": [1, 2]} counts as flat
  // while [{"a": 1}] and {"a": {"b": 1}} do not.
  if (j.is_object() && insideContainer) return false;
  if (!j.is_structured()) return true;
  for (const auto& v : j) {
    if (!Flat(v, true)) return false;
  }
  return true;
}

// Objects open one key a line; arrays of scalars and small objects stay on one line each.
std::string Pretty(const OrderedJson& j, const std::string& indent) {
  if (Flat(j)) {
    std::string out = j.dump();
    // nlohmann writes "a":1 and [1,2]; the content files put a space after colons and commas.
    std::string spaced;
    bool inString = false;
    for (size_t i = 0; i < out.size(); ++i) {
      const char c = out[i];
      spaced += c;
      if (c == '"' && (i == 0 || out[i - 1] != '\\')) inString = !inString;
      if (!inString && (c == ':' || c == ',')) spaced += ' ';
    }
    return spaced;
  }
  // A value never indents its own first line, since the caller has already written the indent or
  // the key; only the lines below it and the closing bracket need one.
  const std::string inner = indent + "  ";
  std::string out;
  if (j.is_object()) {
    out = "{\n";
    size_t i = 0;
    for (const auto& [key, value] : j.items()) {
      // Iterating by key gives no position, so ++i counts the entry being written and the last one
      // gets no comma.
      out += inner + OrderedJson(key).dump() + ": " + Pretty(value, inner) + (++i < j.size() ? ",\n" : "\n");
    }
    return out + indent + "}";
  }
  out = "[\n";
  for (size_t i = 0; i < j.size(); ++i) out += inner + Pretty(j[i], inner) + (i + 1 < j.size() ? ",\n" : "\n");
  return out + indent + "]";
}

}  // namespace

std::string BoardWriter::TutorialsText(const std::vector<TutorialEntry>& entries) {
  // Pretty ends at the closing bracket, so the file's final line break is added here.
  return Pretty(TutorialData::ToJson(entries), "") + "\n";
}

}  // namespace game
