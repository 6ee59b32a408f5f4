#pragma once
// What an AdMob banner view is made with: its size, its anchor on the screen, and the request it
// loads (a request may carry extra key-value pairs, e.g. "collapsible" = "bottom").

#include <map>
#include <string>

namespace platform {

// Values 0-6, in the order the network's own library lists them.
enum class AdmobAdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdmobAdSize {
  // A width that means "the whole width of the screen".
  static constexpr int FullWidth = -1;

  int width = 320;
  int height = 50;
  bool adaptive = false;

  static AdmobAdSize Banner() { return {320, 50, false}; }
  static AdmobAdSize MediumRectangle() { return {300, 250, false}; }
  // The anchored adaptive banner for the current orientation: as wide as asked (FullWidth: the
  // screen), with the height the network picks for that width.
  static AdmobAdSize CurrentOrientationAnchoredAdaptive(int width) { return {width, 60, true}; }

  bool operator==(const AdmobAdSize&) const = default;
};

struct AdmobAdRequest {
  std::map<std::string, std::string> extras;
};

}  // namespace platform
