#pragma once
// Where each network puts its banner: AdMob names edges and corners, MAX names centres.

namespace quillora {

enum class AdmobBannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class MaxBannerPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };

}  // namespace quillora
