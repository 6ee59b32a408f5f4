#pragma once
// Network reachability: on by default; `--offline`, the platform file and the run script switch it.

namespace platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Reachability {
 public:
  NetworkReachability Current() const {
    return online_ ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
  }
  bool Online() const { return online_; }
  void SetOnline(bool online) { online_ = online; }

 private:
  bool online_ = true;
};

}  // namespace platform
