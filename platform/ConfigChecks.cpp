/*
 * Shared checks for reading values out of a JSON config file. Each value check tests the JSON type
 * and, where it applies, the range or the allowed words, and writes its output only when the value
 * passes. Otherwise it builds a one-line reason that starts with the quoted key path and returns
 * whatever the caller's fail callback returns.
 */
#include "platform/ConfigChecks.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace platform::config {

// As a JSON string: a key of the file may hold a quote or a line break, and the reason must stay
// one line.
std::string Quoted(const std::string& path) {
  // Indent -1 keeps the dump on one line, and the replace handler substitutes invalid UTF-8 where
  // the default handler would throw.
  return engine::Json(path).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

// An empty path stands for the top level, so its keys get no leading dot.
std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

std::string Short(double v) {
  char buffer[32];
  // %g keeps six significant digits and drops trailing zeros (3.0 gives "3"), which is enough as
  // the result only goes into messages.
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

bool KnownKeys(const engine::Json& j, const std::string& path, std::initializer_list<std::string_view> known,
               const Fail& fail) {
  if (!j.is_object()) return fail(Quoted(path) + " must be an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool found = false;
    for (std::string_view k : known) found = found || it.key() == k;
    if (!found) return fail("unknown key " + Quoted(Join(path, it.key())));
  }
  return true;
}

bool Bool(const engine::Json& j, const std::string& path, bool& out, const Fail& fail) {
  if (!j.is_boolean()) return fail(Quoted(path) + " must be true or false");
  out = j.get<bool>();
  return true;
}

bool Text(const engine::Json& j, const std::string& path, std::string& out, const Fail& fail) {
  if (!j.is_string()) return fail(Quoted(path) + " must be a string");
  out = j.get<std::string>();
  return true;
}

bool OptionalText(const engine::Json& j, const std::string& path, std::optional<std::string>& out, const Fail& fail) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!j.is_string()) return fail(Quoted(path) + " must be a string or null");
  out = j.get<std::string>();
  return true;
}

// Matching is exact, including case. A value that is not a string gets the same message as a wrong
// word.
bool Choice(const engine::Json& j, const std::string& path, std::initializer_list<std::string_view> choices,
            std::string& out, const Fail& fail) {
  if (j.is_string()) {
    const std::string text = j.get<std::string>();
    for (std::string_view c : choices) {
      if (text == c) {
        out = text;
        return true;
      }
    }
  }
  std::string list;
  size_t i = 0;
  for (std::string_view c : choices) {
    // For three choices the separators are ", " and then " or ", giving "immediate", "late" or
    // "never".
    if (i > 0) list += (i + 1 == choices.size()) ? " or " : ", ";
    list += "\"" + std::string(c) + "\"";
    ++i;
  }
  return fail(Quoted(path) + " must be " + list);
}

bool Number(const engine::Json& j, const std::string& path, double lo, double hi, double& out, const Fail& fail) {
  if (j.is_number()) {
    const double v = j.get<double>();
    // Both bounds are inclusive, and whole numbers in the file are accepted too.
    if (std::isfinite(v) && v >= lo && v <= hi) {
      out = v;
      return true;
    }
  }
  // The largest double as hi means there is no upper limit, so the message leaves it out rather
  // than print 1.79769e+308.
  if (hi == std::numeric_limits<double>::max()) return fail(Quoted(path) + " must be a finite number >= " + Short(lo));
  return fail(Quoted(path) + " must be a number from " + Short(lo) + " to " + Short(hi));
}

bool Seconds(const engine::Json& j, const std::string& path, double& out, const Fail& fail) {
  return Number(j, path, 0.0, std::numeric_limits<double>::max(), out, fail);
}

}  // namespace platform::config
