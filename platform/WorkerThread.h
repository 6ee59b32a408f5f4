#pragma once
// Runs a callback on a fresh thread and waits for it. The services that a phone's libraries answer
// from their own threads really run the callback off the main thread this way, so the SDK's
// marshalling is exercised, while the run stays deterministic: the caller only goes on once the
// callback is done.

#include <exception>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

#include "engine/log/Log.h"

namespace platform {

inline void RunOnWorkerThread(const std::function<void()>& fn) {
  if (!fn) return;
  // An exception escaping a std::thread ends the process: report it like one on the main thread.
  auto guarded = [&fn] {
    try {
      fn();
    } catch (const std::exception& e) {
      engine::LogError(std::string("platform: a service callback threw on a worker thread: ") + e.what());
    } catch (...) {
      engine::LogError("platform: a service callback threw on a worker thread");
    }
  };
  try {
    std::thread worker(guarded);
    worker.join();
  } catch (const std::system_error& e) {
    // No thread to be had: the answer still arrives, on this thread.
    engine::LogWarning(std::string("platform: no worker thread (") + e.what() + "), answering on the main thread");
    guarded();
  }
}

}  // namespace platform
