#include "ads/HouseAds.h"

namespace lexi {

namespace {

struct Words {
    const char* en;
    const char* zh;
    const char* In(bool zhUi) const { return zhUi ? zh : en; }
};

struct HouseAdText {
    Words title, body, action;
    const char* picture;
};

// The banner shows the title and the action; the interstitial adds the sentence. Titles stay
// short enough for one line of the banner on an upright phone.
constexpr HouseAdText kHouseAds[] = {
    {{"Review mode is on its way", "複習模式即將推出"},
     {"Words you miss in the test come back for another round, until you know them.",
      "測驗中答錯的單字會再回來練習，直到你記住為止。"},
     {"Coming soon", "敬請期待"},
     "Ads/Review"},
    {{"LexiTiles in your browser", "在瀏覽器玩 LexiTiles"},
     {"The same lessons on any phone or computer, even offline.", "同樣的課程，手機或電腦都能玩，離線也可以。"},
     {"Coming soon", "敬請期待"},
     "Ads/Browser"},
    {{"Try the Gem tiles", "試試寶石字磚"},
     {"Pick Gem on the selection page: every face a gem of its own colour and cut.",
      "在選單中選擇「寶石」主題：每塊字磚都是顏色和切工不同的寶石。"},
     {"Pick a theme", "選擇主題"},
     "Ads/Theme"},
};

}  // namespace

std::vector<HouseAd> MakeHouseAds(bool zh) {
    std::vector<HouseAd> ads;
    for (const HouseAdText& t : kHouseAds) ads.push_back({t.title.In(zh), t.body.In(zh), t.action.In(zh), t.picture});
    return ads;
}

std::string HouseAdMark(bool zh) { return zh ? "廣告" : "Ad"; }

}  // namespace lexi
