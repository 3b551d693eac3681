// Scene content of the learning features in the front end: the progress page "Progress", the
// Review and Progress buttons of the main menu's main page and the Review bar of the level
// list. It follows the front end's look (scenes/MenuScenes.cpp): the same pictures, palette and
// type sizes, rectangles in reference units anchored to the top centre.
#include <functional>
#include <string>

#include "frontend/MenuScript.h"
#include "learn/LearnEntry.h"
#include "learn/ListNames.h"
#include "learn/ProgressScript.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "scenes/FrontParts.h"
#include "scenes/SceneBuilders.h"
#include "state/Difficulty.h"
#include "state/ScenePaths.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

// The front end's palette.
constexpr Color kCardBack{1.0f, 0.97f, 0.91f, 0.86f};
constexpr Color kRule{0.55f, 0.36f, 0.20f, 0.18f};
constexpr Color kStreak{0.93f, 0.47f, 0.12f, 1};

// The main page's row under Start: Progress alone in the middle, or beside Review.
constexpr float kEntryRowY = 395, kEntryW = 250, kEntryH = 100, kEntryBesideX = 135;
// The level list's Review bar, between its header and the lessons.
constexpr float kLevelReviewY = 335;

// A card of the progress page: a soft plate with a title along its top. The page places it.
GameObject* Card(Engine& e, const std::string& name, GameObject* canvas, const std::string& title) {
    GameObject* card = e.CreateObject(name, canvas);
    card->AddComponent<Widget>();
    Plate(e, "Back", card, kCardBack, 36);
    if (!title.empty()) {
        Text* t = Label(e, "Title", card, title, 42, kInk, true, -1);
        t->SetAnchors({0, 0}, {1, 0});
        t->SetOffsets({40, 22}, {-40, 82});
    }
    return card;
}

void SetRect(Widget* w, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
    w->SetAnchors(anchorMin, anchorMax);
    w->SetOffsets(offsetMin, offsetMax);
}

void BuildSummary(Engine& e, GameObject* canvas, bool zh) {
    GameObject* card = Card(e, LeafName(kProgressSummary), canvas, "");
    const Words captions[] = {{"通過課程", "Lessons passed"}, {"已學會單字", "Words learned"}, {"複習中", "In review"}};
    for (int i = 0; i < 3; ++i) {
        GameObject* stat = e.CreateObject(kProgressStatPrefix + std::to_string(i), card);
        SetRect(stat->AddComponent<Widget>(), {i / 3.0f, 0}, {(i + 1) / 3.0f, 1}, {12, 0}, {-12, 0});
        Text* cap = Label(e, "Caption", stat, captions[i].In(zh), 34, kInkSoft);
        SetRect(cap, {0, 0}, {1, 0}, {0, 36}, {0, 84});
        Text* value = Label(e, kProgressStatValue, stat, "", 72, kInk, true);
        SetRect(value, {0, 0}, {1, 0}, {0, 88}, {0, 178});
        if (i == 2) {
            Text* note = Label(e, kProgressStatNote, stat, "", 32, kInkSoft);
            SetRect(note, {0, 0}, {1, 0}, {0, 180}, {0, 226});
        }
        if (i > 0) SetRect(Plate(e, "Rule", stat, kRule, 2), {0, 0}, {0, 1}, {-13, 40}, {-11, -40});
    }
}

void BuildChart(Engine& e, GameObject* canvas, bool zh) {
    GameObject* card = Card(e, LeafName(kProgressChart), canvas, zh ? "最近 30 天的練習" : "Sets played, last 30 days");
    Text* streak = Label(e, LeafName(kProgressStreak), card, "", 40, kStreak, true, 1);
    SetRect(streak, {0, 0}, {1, 0}, {40, 22}, {-40, 82});
    Text* peak = Label(e, LeafName(kProgressPeak), card, "", 28, kInkSoft, false, -1);
    SetRect(peak, {0, 0}, {1, 0}, {40, 92}, {-40, 128});
    // The page sets each bar's height from the day's count.
    GameObject* bars = e.CreateObject(LeafName(kProgressBars), card);
    SetRect(bars->AddComponent<Widget>(), {0, 0}, {1, 1}, {40, 136}, {-40, -70});
    SetRect(Plate(e, "Base", bars, kRule, 2), {0, 1}, {1, 1}, {0, 0}, {0, 3});
    for (int d = 0; d < kChartDays; ++d) Plate(e, kProgressBarPrefix + std::to_string(d), bars, kInkSoft, 6);
    Text* from = Label(e, "FromLabel", card, zh ? "30 天前" : "30 days ago", 28, kInkSoft, false, -1);
    SetRect(from, {0, 1}, {1, 1}, {40, -62}, {-40, -22});
    Text* today = Label(e, "TodayLabel", card, zh ? "今天" : "Today", 28, kInkSoft, false, 1);
    SetRect(today, {0, 1}, {1, 1}, {40, -62}, {-40, -22});
}

void BuildBest(Engine& e, GameObject* canvas, bool zh) {
    GameObject* card = Card(e, LeafName(kProgressBest), canvas, zh ? "最佳時間" : "Best times");
    // The rows share what the card leaves under its title, so a short card holds all five.
    GameObject* rows = e.CreateObject(LeafName(kProgressBestRows), card);
    rows->AddComponent<Widget>()->Stretch(40, 96, 40, 24);
    for (int i = 0; i < kBestTimes; ++i) {
        GameObject* row = e.CreateObject(kProgressBestRowPrefix + std::to_string(i), rows);
        SetRect(row->AddComponent<Widget>(), {0, static_cast<float>(i) / kBestTimes},
                {1, static_cast<float>(i + 1) / kBestTimes}, {0, 0}, {0, 0});
        Text* rank = Label(e, "Rank", row, std::to_string(i + 1) + ".", 38, kInkSoft, true, -1);
        SetRect(rank, {0, 0}, {0, 1}, {0, 0}, {70, 0});
        Label(e, kProgressBestRowName, row, "", 38, kInk, false, -1)->Stretch(70, 0, 180, 0);
        Label(e, kProgressBestRowTime, row, "", 38, kInk, true, 1);
    }
    Text* none = Label(e, LeafName(kProgressBestEmpty), card, zh ? "還沒有通過的課程" : "No lesson passed yet", 36, kInkSoft);
    none->Stretch(40, 96, 40, 30);
}

// The list tabs: the selection page's difficulty plates with its highlight.
void BuildTabs(Engine& e, GameObject* canvas, GameObject* script, bool zh) {
    GameObject* tabs = e.CreateObject(LeafName(kProgressTabs), canvas);
    tabs->AddComponent<Widget>()->Place(0.5f, 0, 0, 335, 1000, 110);
    constexpr float kTabX[] = {-345, -115, 115, 345};
    constexpr float kTabW = 210, kTabH = 96;
    GameObject* light = Picture(e, LeafName(kProgressTabHighlight), tabs, "Menu/SelLightDiff");
    PlaceAll(light, 0.5f, 0.5f, 0, 0, kTabW + 36, kTabH + 36);
    for (int d = 0; d < kDifficultyCount; ++d) {
        GameObject* b = MakeButton(e, kDiffButtonNames[d], tabs, std::string("Menu/") + kDiffButtonNames[d],
                                   ListNameOf(d).In(zh), 46, kOnColour, Call(script, &ProgressScript::OnList, d));
        PlaceAll(b, 0.5f, 0.5f, 0, 0, kTabW, kTabH);
        b->SetLocalPosition({kTabX[d], 0, 0});
    }
    light->SetLocalPosition({kTabX[0], 0, 0});
}

}  // namespace

// ---- "Progress"

void BuildProgressScene(Engine& engine) {
    Engine& e = engine;
    const bool zh = Shared(e).StartScript.LangZhFlag;
    GameObject* script = e.CreateObject("ProgressScript");
    GameObject* panel = e.CreateObject("ProgressPanel");
    GameObject* canvas = e.CreateObject("Canvas", panel);
    canvas->AddComponent<Canvas>()->Stretch();
    Picture(e, "Background", canvas, "Menu/Background");

    BuildSummary(e, canvas, zh);
    BuildChart(e, canvas, zh);
    BuildBest(e, canvas, zh);

    // The header of the level list: home on the left, the page's name in the middle.
    GameObject* menus = e.CreateObject("Menus", canvas);
    menus->AddComponent<Widget>()->Place(0.5f, 0, 0, 190, 1000, 150);
    Picture(e, "Header", menus, "Menu/Header");
    PlaceAll(MakeButton(e, "PbHome", menus, "Menu/ButtonSecondary", zh ? "首頁" : "Home", 44, kInk,
                        Call(script, &ProgressScript::OnButtonHome)),
             0, 0.5f, 130, 0, 220, 100);
    Label(e, "Title", menus, zh ? "學習進度" : "Progress", 54, kOnColour, true)->Place(0.5f, 0.5f, 0, -18, 500, 68);
    Label(e, LeafName(kProgressListText), menus, "", 34, kOnColour)->Place(0.5f, 0.5f, 0, 30, 500, 44);
    BuildTabs(e, canvas, script, zh);

    script->AddComponent<ProgressScript>();
}

// ---- The doors on the main menu and the level list

void BuildMenuLearnEntry(Engine& e, GameObject* root, GameObject* mainPage, bool zh) {
    auto* entry = root->AddComponent<LearnEntry>();
    entry->zh = zh;
    entry->origin = "Menu";
    entry->list = -1;
    GameObject* progress = MakeButton(e, "PbProgress", mainPage, "Menu/ButtonSecondary", zh ? "學習進度" : "Progress",
                                      42, kInk, Call(root, &LearnEntry::OnProgress));
    PlaceAll(progress, 0.5f, 0.5f, 0, kEntryRowY, kEntryW, kEntryH);
    GameObject* review = MakeButton(e, "PbReview", mainPage, "Menu/ButtonPrimary", "", 42, kOnColour,
                                    Call(root, &LearnEntry::OnReview));
    Label(e, "Label", review, "", 42, kOnColour, true);  // the entry captions it with the count due
    PlaceAll(review, 0.5f, 0.5f, kEntryBesideX, kEntryRowY, kEntryW, kEntryH);
    entry->reviewButton = review;
    entry->progressButton = progress;
    entry->progressAloneX = 0;
    entry->progressBesideX = -kEntryBesideX;
}

void BuildLevelLearnEntry(Engine& e, GameObject* canvas, bool zh) {
    GameObject* holder = e.CreateObject("ReviewEntry", canvas);
    auto* entry = holder->AddComponent<LearnEntry>();
    entry->zh = zh;
    entry->origin = "Level";
    entry->list = Shared(e).MenuScript.SelDiff;
    entry->noneDueCaption = kInk;
    GameObject* review = MakeButton(e, "PbReview", canvas, "Menu/ButtonPrimary", "", 40, kOnColour,
                                    Call(holder, &LearnEntry::OnReview));
    Label(e, "Label", review, "", 40, kOnColour, true);
    PlaceAll(review, 0.5f, 0, 0, kLevelReviewY, 640, 92);
    entry->reviewButton = review;
}

}  // namespace lexi
