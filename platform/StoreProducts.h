#pragma once
// The ids of everything the game sells, as the store lists them. The shop and the purchase bridge
// name products only through these, and the store stand-in's default catalogue sells exactly
// these (docs/platform.md lists them with their types and prices).

#include <string_view>

namespace platform::StoreProducts {

// Non-consumables: bought once, owned for good (restored at every initialise).
inline constexpr std::string_view kMegaPack = "clearway.megapack";
inline constexpr std::string_view kElitePack = "clearway.elitepack";
inline constexpr std::string_view kNoAds = "clearway.noads";
inline constexpr std::string_view kNoAdsPlus = "clearway.noadsplus";
inline constexpr std::string_view kStarterToolkit = "clearway.startertoolkit";
inline constexpr std::string_view kStarterLimited = "clearway.starterlimited";
inline constexpr std::string_view kUltimatePack = "clearway.ultimatepack";

// Consumables: used up once granted, and can be bought again.
inline constexpr std::string_view kCoins1000 = "clearway.coins1000";
inline constexpr std::string_view kCoins3000 = "clearway.coins3000";
inline constexpr std::string_view kCoins6000 = "clearway.coins6000";
inline constexpr std::string_view kBuilderPack = "clearway.builderpack";
inline constexpr std::string_view kPowerUpsPack = "clearway.powerupspack";
inline constexpr std::string_view kGemsPack = "clearway.gemspack";

}  // namespace platform::StoreProducts
