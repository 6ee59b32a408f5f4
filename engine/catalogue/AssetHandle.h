#pragma once
// One request for a catalogued template. The catalogue fills it in when the load completes (a
// later frame); the template stays alive while some handle holds it and is freed when the last
// one is released or destroyed.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"

namespace engine {

enum class AssetStatus {
  None,       // empty: released, or a cancelled request
  Loading,    // asked for, completes on a later frame
  Succeeded,  // Result() is the template
  Failed,     // Error() says why, naming the address
};

std::string_view AssetStatusName(AssetStatus status);

class AssetHandle {
 public:
  explicit AssetHandle(std::string address) : address_(std::move(address)) {}
  AssetHandle(const AssetHandle&) = delete;
  AssetHandle& operator=(const AssetHandle&) = delete;

  const std::string& Address() const { return address_; }
  AssetStatus Status() const { return status_; }
  bool IsDone() const { return status_ == AssetStatus::Succeeded || status_ == AssetStatus::Failed; }
  // The template (clone it with World::Instantiate); null unless Succeeded.
  const GameObject* Result() const { return result_.get(); }
  // Why the load failed (names the address, and the file and fault when there is one).
  const std::string& Error() const { return error_; }

  // Runs once when the load completes, successfully or not, in the frame loop. Set it before the
  // next frame. Not run for a request released before it completed, nor by LoadNow.
  std::function<void(AssetHandle&)> completed;

 private:
  friend class AssetCatalogue;
  std::string address_;
  AssetStatus status_ = AssetStatus::None;
  std::shared_ptr<const GameObject> result_;
  std::string error_;
};

}  // namespace engine
