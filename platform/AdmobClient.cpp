/*
 * Forwards initialisation to the network and turns its completion into a default status, ready set
 * to true.
 */
#include "platform/AdmobClient.h"

#include <utility>

namespace platform {

void AdmobClient::Initialize(std::function<void(AdmobInitializationStatus)> done) {
  network_->Initialize(
      [done = std::move(done)] {
        if (done) done(AdmobInitializationStatus{});
      },
      mainThread_);
}

}  // namespace platform
