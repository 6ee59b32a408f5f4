#pragma once
// What turning a document into an object template gives: the template, or a one-line reason why
// there is none. (The compiler we build with has no std::expected.)

#include <memory>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"

namespace engine {

struct TemplateResult {
  std::unique_ptr<GameObject> object;  // null on failure
  std::string error;                   // set on failure

  static TemplateResult Success(std::unique_ptr<GameObject> object) {
    TemplateResult r;
    r.object = std::move(object);
    return r;
  }
  static TemplateResult Failure(std::string error) {
    TemplateResult r;
    r.error = std::move(error);
    return r;
  }
  bool Ok() const { return object != nullptr; }
};

}  // namespace engine
