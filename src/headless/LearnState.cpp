// The driver's view of the learning features: the "review" member of the state answer (the
// day, the deck's size and due count, per list too, the sets in the play history, and whether a
// review set is being played)
// and "date", which fixes the calendar's today so a test can move days forward.
#include <cstdlib>

#include "headless/Driver.h"
#include "headless/DriverSections.h"
#include "learn/Learning.h"
#include "platform/Calendar.h"
#include "platform/Json.h"
#include "scenes/Game.h"
#include "state/Difficulty.h"

namespace lexi {

namespace {

void WriteReview(Game& game, Json& j) {
    Engine& e = game.engine();
    Learning* l = LearningOf(e);
    if (!l) return;
    const int today = Today(e);
    LearnStore& deck = l->Store();
    j.Key("review").BeginObject();
    j.Key("today").Str(IsoDate(today));
    j.Key("deck").Int(deck.DeckSize());
    j.Key("due").Int(deck.DueCount(today));
    j.Key("deckByList").BeginArray();
    for (int d = 0; d < kDifficultyCount; ++d) j.Int(deck.DeckSize(d));
    j.EndArray();
    j.Key("dueByList").BeginArray();
    for (int d = 0; d < kDifficultyCount; ++d) j.Int(deck.DueCount(today, d));
    j.EndArray();
    j.Key("history").Int(deck.HistorySize());
    j.Key("inReview").Bool(l->Session().active);
    j.Key("persistent").Bool(deck.Persistent());
    j.EndObject();
}

std::string Answer(Game& game) {
    Json j;
    j.BeginObject().Key("ok").Bool(true).Key("today").Str(IsoDate(Today(game.engine()))).EndObject();
    return j.str();
}

// "date" reports today; "date YYYY-MM-DD" fixes it; "date +N" moves it N days on.
std::string DateCommand(Game& game, const std::vector<std::string>& args) {
    Calendar* c = game.engine().Service<Calendar>();
    if (!c) return Driver::Error("no calendar");
    if (args.empty()) return Answer(game);
    const std::string& a = args[0];
    int day = 0;
    if (!a.empty() && a[0] == '+') {
        char* end = nullptr;
        long n = std::strtol(a.c_str() + 1, &end, 10);
        if (a.size() < 2 || *end != '\0' || n < 0 || n > 100000) return Driver::Error("date +N: bad N");
        day = c->Today() + static_cast<int>(n);
    } else if (!ParseIsoDate(a, day)) {
        return Driver::Error("date YYYY-MM-DD or date +N");
    }
    // Four-digit years only, so every day the store writes reads back.
    if (day < DayFromDate(1970, 1, 1) || day > DayFromDate(9999, 12, 31)) return Driver::Error("date out of range");
    c->SetToday(day);
    return Answer(game);
}

}  // namespace

void AddLearnSection(Driver& driver) {
    driver.AddStateSection(WriteReview);
    Game& game = driver.game();
    driver.AddCommand({"date", "date [YYYY-MM-DD | +N]", [&game](const Driver::Call& c) {
                           return DateCommand(game, std::vector<std::string>(c.args.begin() + 1, c.args.end()));
                       }});
}

}  // namespace lexi
