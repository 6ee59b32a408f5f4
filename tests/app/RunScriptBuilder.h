#pragma once
// Builds a `clearway run` script (docs/run.md) in the order its actions are added.

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace clearway_test {

class Script {
 public:
  Script& Click(double at, const std::string& path) { return Add({{"at", at}, {"do", "click"}, {"path", path}}); }
  Script& Tap(double at, const std::string& vehicle) { return Add({{"at", at}, {"do", "tap"}, {"vehicle", vehicle}}); }
  std::string Text() const { return actions_.dump(); }

 private:
  Script& Add(nlohmann::json action) {
    actions_.push_back(std::move(action));
    return *this;
  }
  nlohmann::json actions_ = nlohmann::json::array();
};

}  // namespace clearway_test
