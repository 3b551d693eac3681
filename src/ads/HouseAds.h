#pragma once
// The game's own ads, which the offline ad client shows in the banner and the interstitial:
// what is coming to the game and a theme worth a try, in the interface language, each with a
// picture of its own.
#include <string>
#include <vector>

#include "platform/AdClient.h"

namespace lexi {

// Their pictures are painted when first shown (the splash prepares them ahead).
std::vector<HouseAd> MakeHouseAds(bool zh);
// The mark that labels every ad as one.
std::string HouseAdMark(bool zh);

}  // namespace lexi
