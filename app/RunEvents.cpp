/*
 * Turns what happens during a run into JSON objects, one compact line each, and hands them to the
 * sink. The public methods only gather an event's fields in the order they should print; Emit then
 * puts the time and the event name in front and writes the line under the lock. End writes the
 * last line and closes the stream, after which further events are dropped.
 */
#include "app/RunEvents.h"

#include <cmath>
#include <type_traits>
#include <variant>

namespace app {

using OrderedJson = nlohmann::ordered_json;

// For example 1.23456 becomes 1234.56, rounds to 1235 and comes back as 1.235.
double RunEvents::Milliseconds(double seconds) {
  // Dividing (not multiplying by 1e-3) gives the double nearest to the decimal, which then prints
  // as that decimal.
  const double r = std::round(seconds * 1000.0) / 1000.0;
  // Negative zero compares equal to zero, so -0.0001, which rounds to -0.0, leaves here as plain
  // 0.0.
  return r == 0.0 ? 0.0 : r;
}

void RunEvents::Log(engine::LogLevel level, std::string_view text) {
  Emit("log", {{"level", engine::LogLevelName(level)}, {"text", std::string(text)}});
}

void RunEvents::Scene(std::string_view name) { Emit("scene", {{"name", std::string(name)}}); }

void RunEvents::Prefs(std::string_view key, const engine::Json& value) {
  OrderedJson fields;
  fields["key"] = std::string(key);
  // The store holds 32-bit integers, floats and strings: copy the scalar as it is.
  fields["value"] = OrderedJson::parse(value.dump(-1, ' ', false, engine::Json::error_handler_t::replace));
  Emit("prefs", std::move(fields));
}

// Emit takes the same non-recursive mutex, so it has to finish before the lock is taken here. A
// second End writes nothing, because the first one has closed the stream.
void RunEvents::End(std::string_view scene) {
  Emit("end", {{"scene", std::string(scene)}});
  std::lock_guard lock(mutex_);
  closed_ = true;
}

void RunEvents::OnAd(std::string_view network, std::string_view format, std::string_view unit,
                     std::string_view action) {
  Emit("ad", {{"network", std::string(network)},
              {"format", std::string(format)},
              {"unit", std::string(unit)},
              {"action", std::string(action)}});
}

void RunEvents::OnAnalytics(std::string_view service, std::string_view name,
                            const std::vector<platform::AnalyticsParam>& params) {
  // Made an object explicitly, so that an event without parameters prints {} and not null.
  OrderedJson values = OrderedJson::object();
  for (const platform::AnalyticsParam& p : params) {
    // The visitor stores the value in its own type, so a number stays a number in the output. A
    // repeated parameter name keeps its first place but takes the last value.
    std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
  }
  OrderedJson fields;
  fields["service"] = std::string(service);
  fields["name"] = std::string(name);
  fields["params"] = std::move(values);
  Emit("analytics", std::move(fields));
}

void RunEvents::OnToast(std::string_view text) { Emit("toast", {{"text", std::string(text)}}); }

void RunEvents::OnStore(std::string_view action, std::string_view product, std::string_view transaction,
                        std::string_view reason) {
  OrderedJson fields;
  fields["action"] = std::string(action);
  // An empty argument means the field does not apply, so its key is left out.
  if (!product.empty()) fields["product"] = std::string(product);
  if (!transaction.empty()) fields["transaction"] = std::string(transaction);
  if (!reason.empty()) fields["reason"] = std::string(reason);
  Emit("store", std::move(fields));
}

void RunEvents::OnService(std::string_view service, std::string_view action, std::string_view detail) {
  OrderedJson fields;
  fields["service"] = std::string(service);
  fields["action"] = std::string(action);
  if (!detail.empty()) fields["detail"] = std::string(detail);
  Emit("service", std::move(fields));
}

bool RunEvents::Closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

// The clock and the sink are both called with the lock held, so neither may report an event or
// call Closed on this object: it would wait for itself.
void RunEvents::Emit(const char* event, OrderedJson fields) {
  std::lock_guard lock(mutex_);
  if (closed_) return;
  OrderedJson line;
  line["t"] = Milliseconds(now_ ? now_() : 0.0);
  line["event"] = event;
  for (auto& [k, v] : fields.items()) line[k] = std::move(v);
  sink_(line.dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
}

}  // namespace app
