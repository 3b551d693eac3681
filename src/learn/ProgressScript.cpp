/*
 * Fills the progress page for one word list and fits its cards to the screen. Start takes the
 * language and the selected list from the shared state; Show then reads the figures and writes
 * them into scene objects found by path. A tap on another tab runs Show again for that list, while
 * Layout runs every frame but moves the cards only when the screen's size has changed. Taps are
 * held off by busyTime, which Update counts down.
 */
#include "learn/ProgressScript.h"

#include <algorithm>

#include "learn/Learning.h"
#include "learn/ListNames.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "play/Records.h"
#include "state/Difficulty.h"
#include "state/ScenePaths.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

// Card sizes in reference units; the page stacks them on a tall screen, pairs them on a wide one.
constexpr float kTop = 400;           // below the header and the tabs
constexpr float kGap = 30;
constexpr float kSummaryH = 250, kChartH = 420, kBestH = 400;
constexpr float kColumnW = 1000;

constexpr float kBarStub = 6;  // a day with no set still shows where it is
constexpr Color kBarPast{0.12f, 0.48f, 0.42f, 1};
constexpr Color kBarToday{0.97f, 0.55f, 0.20f, 1};
constexpr Color kBarNone{0.55f, 0.36f, 0.20f, 0.25f};

Widget* WidgetAt(Engine& e, const std::string& path) {
    GameObject* o = e.Find(path);
    return o ? o->GetComponent<Widget>() : nullptr;
}

void PlaceCard(Widget* w, float x, float y, float width, float height) {
    if (!w) return;
    // y is the card's top edge, so half the height is added to reach its middle: a card of 250 at
    // 400 is placed at 525.
    w->Place(0.5f, 0, x, y + height * 0.5f, width, height);
}

}  // namespace

std::string ProgressScript::LessonsText(const ListProgress& p) {
    return std::to_string(p.lessonsPassed) + " / " + std::to_string(p.lessons);
}

std::string ProgressScript::DueText(bool zh, const ListProgress& p) {
    return zh ? "今天到期 " + std::to_string(p.dueToday) : std::to_string(p.dueToday) + " due today";
}

std::string ProgressScript::StreakText(bool zh, int days) {
    if (zh) return "連續 " + std::to_string(days) + " 天";
    return "Streak: " + std::to_string(days) + (days == 1 ? " day" : " days");
}

std::string ProgressScript::BestRowText(bool zh, const LessonTime& t) {
    // Lessons are indexed from 0 but shown from 1.
    return (zh ? "課程 " : "Lesson ") + std::to_string(t.lesson + 1);
}

void ProgressScript::Start() {
    SharedState& s = Shared(engine());
    zh = s.StartScript.LangZhFlag;
    s.StartScript.BannerViewReloadFlag = true;
    // The list must be settled before Show, which uses it to index the tab names.
    list = PlayedList(s.MenuScript.SelDiff);
    Show();
    Layout();
}

void ProgressScript::Update(float dt) {
    if (busyTime >= 0) busyTime -= dt;
    const InputState& in = engine().Input();
    // The keys leave at once; unlike the home button they do not wait for busyTime.
    if (in.KeyDown(Key::Escape) || in.KeyDown(Key::Back)) engine().LoadScene("Menu");
    Layout();
}

void ProgressScript::OnList(int l) {
    // A tap on the tab already shown does nothing and starts no new pause.
    if (busyTime > 0 || l == list) return;
    busyTime = 0.1f;
    list = PlayedList(l);
    Show();
}

void ProgressScript::OnButtonHome() {
    if (busyTime > 0) return;
    busyTime = 0.3f;
    engine().LoadScene("Menu");
}

void ProgressScript::SetText(const std::string& path, const std::string& text) {
    GameObject* o = engine().Find(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    // A missing object and an object without a Text end the same way: a log line, and the rest of
    // the page is still filled.
    if (!t) {
        LogLine("Progress page: no text at " + path);
        return;
    }
    t->SetText(text);
}

void ProgressScript::Show() {
    Engine& e = engine();
    Learning* l = LearningOf(e);
    // Without the learning service the page shows empty figures: zeros and no best times.
    shown = l ? ReadListProgress(e, l->Store(), list, Today(e)) : ListProgress{};

    // The chosen tab wears the highlight, as the selection page does.
    GameObject* light = e.Find(kProgressTabHighlight);
    GameObject* tab = e.Find(std::string(kProgressTabs) + "/" + kDiffButtonNames[list]);
    if (light && tab) light->SetLocalPosition(tab->LocalPosition());

    SetText(kProgressListText, ListNameOf(list).In(zh));
    const auto stat = [](int i, const char* part) {
        return std::string(kProgressSummary) + "/" + kProgressStatPrefix + std::to_string(i) + "/" + part;
    };
    SetText(stat(0, kProgressStatValue), LessonsText(shown));
    SetText(stat(1, kProgressStatValue), std::to_string(shown.wordsLearned));
    SetText(stat(2, kProgressStatValue), std::to_string(shown.inReview));
    SetText(stat(2, kProgressStatNote), DueText(zh, shown));

    // Runs over all the rows, not just the times there are, so rows left from a longer list are
    // emptied and hidden.
    for (int i = 0; i < kBestTimes; ++i) {
        const std::string row = std::string(kProgressBestRows) + "/" + kProgressBestRowPrefix + std::to_string(i);
        const bool has = i < static_cast<int>(shown.best.size());
        if (GameObject* r = e.Find(row)) r->SetActive(has);
        SetText(row + "/" + kProgressBestRowName, has ? BestRowText(zh, shown.best[i]) : "");
        SetText(row + "/" + kProgressBestRowTime, has ? FormatPlayTime(shown.best[i].seconds) : "");
    }
    if (GameObject* none = e.Find(kProgressBestEmpty)) none->SetActive(shown.best.empty());

    SetText(kProgressStreak, StreakText(zh, shown.streak));
    const int most = *std::max_element(shown.setsPerDay.begin(), shown.setsPerDay.end());
    // At least 1, because the bar heights are divided by it and a list may have no sets in the
    // whole period.
    const int peak = std::max(1, most);
    // The tallest bar's count, so the bars read as numbers; nothing to read when none was played.
    const std::string sets = zh ? std::to_string(peak) + " 組" : std::to_string(peak) + (peak == 1 ? " set" : " sets");
    SetText(kProgressPeak, most == 0 ? "" : sets);
    GameObject* bars = e.Find(kProgressBars);
    auto* area = bars ? bars->GetComponent<Widget>() : nullptr;
    for (int d = 0; d < kChartDays && area; ++d) {
        GameObject* bar = bars->FindChild(kProgressBarPrefix + std::to_string(d));
        auto* img = bar ? bar->GetComponent<Image>() : nullptr;
        if (!img) continue;
        const int sets = shown.setsPerDay[d];
        // Heights are shares of the area, so the bars follow the card whatever its size.
        const float share = sets > 0 ? static_cast<float>(sets) / peak : 0;
        // Each day gets one thirtieth of the width, and bars grow up from the bottom edge at 1.
        // With 2 sets against a peak of 4 the share is 0.5, so the bar runs from 0.5 to 1.
        img->SetAnchors({static_cast<float>(d) / kChartDays, 1 - share}, {static_cast<float>(d + 1) / kChartDays, 1});
        // Three units off each side leave a gap of six between bars. A day without sets has no
        // height from its anchors, so its top is raised by kBarStub.
        img->SetOffsets({3, sets > 0 ? 0 : -kBarStub}, {-3, 0});
        // The empty colour is tested first, so today is highlighted only once a set has been
        // played.
        img->SetColor(sets == 0 ? kBarNone : d == kChartDays - 1 ? kBarToday : kBarPast);
    }
}

void ProgressScript::Layout() {
    Engine& e = engine();
    const Screen& scr = e.screen();
    // Scales the shorter side to 1080 reference units; the floor keeps the divisions below from
    // dividing by zero on a screen without size.
    const float k = std::max(0.01f, std::min(scr.width, scr.height) / 1080.0f);
    const float across = scr.width / k, upDown = scr.height / k;
    if (across == laidOutW && upDown == laidOutH) return;
    laidOutW = across;
    laidOutH = upDown;
    Widget* summary = WidgetAt(e, kProgressSummary);
    Widget* chart = WidgetAt(e, kProgressChart);
    Widget* best = WidgetAt(e, kProgressBest);
    // The height needed for one column: 400 + 250 + 420 + 400 + 90 = 1560 units.
    const float stacked = kTop + kSummaryH + kChartH + kBestH + 3 * kGap;
    if (upDown >= stacked) {
        // A tall screen gives what it has to spare to the chart, up to a height that still reads.
        const float w = std::min(kColumnW, across - 2 * kGap);
        // At a height of 1650 the chart gets 1650 - 1560 + 420 - 30 = 480 units. At 1920 the sum
        // is 750, which is cut to the limit of 672.
        const float chartH = std::clamp(upDown - stacked + kChartH - kGap, kChartH, kChartH * 1.6f);
        PlaceCard(summary, 0, kTop, w, kSummaryH);
        PlaceCard(chart, 0, kTop + kSummaryH + kGap, w, chartH);
        PlaceCard(best, 0, kTop + kSummaryH + chartH + 2 * kGap, w, kBestH);
        return;
    }
    // Side by side: the figures and the best times on the left, the chart on the right.
    const float w = std::min(kColumnW * 0.9f, (across - 3 * kGap) * 0.5f);
    // Half a card and half a gap from the centre line: cards 900 wide sit at -465 and 465, with 30
    // units between them.
    const float x = (w + kGap) * 0.5f;
    // Never less than the summary and best cards need, even if the page then runs past the bottom
    // of a low screen.
    const float height = std::max(kSummaryH + kBestH, upDown - kTop - kGap);
    const float bestH = std::max(300.0f, height - kSummaryH - kGap);
    PlaceCard(summary, -x, kTop, w, kSummaryH);
    PlaceCard(best, -x, kTop + kSummaryH + kGap, w, bestH);
    // As tall as the left column with its gap, so both columns end level: 250 + 30 + 370 = 650 on
    // a screen 1080 units high.
    PlaceCard(chart, x, kTop, w, kSummaryH + kGap + bestH);
}

}  // namespace lexi
