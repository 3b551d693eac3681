#include "learn/Pronunciation.h"

#include <cmath>
#include <vector>

#include "platform/Engine.h"
#include "platform/Speech.h"
#include "platform/Ui.h"
#include "play/PlayScript.h"
#include "state/ScenePaths.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

// A press that travels further than this (reference units) before its release is a drag of
// the board, not a tap on a line.
constexpr float kTapSlop = 40;
// The test's check reveals mark i in status i + 2 and moves on to the next status as it does.
constexpr int kFirstMarkStatus = 2;

Text* TextOf(const ObjRef& obj) { return obj ? obj->GetComponent<Text>() : nullptr; }

bool Shows(const ObjRef& obj) {
    Text* t = TextOf(obj);
    return t && obj->ActiveInHierarchy() && !t->GetText().empty();
}

}  // namespace

void Pronunciation::Start() {
    settings = SpeechSettings::Read(engine().prefs());
    speech = engine().Service<Speech>();
    wordLine = engine().Find(kWordLine);
    exampleLine = engine().Find(kExampleLine);
}

PlayScript* Pronunciation::Play() const { return controller ? controller->GetComponent<PlayScript>() : nullptr; }

void Pronunciation::Update(float) {
    if (!settings.on || !speech || !Play()) return;
    PrepareSet();
    WatchWordLine();
    WatchTaps();
    WatchReveal();
}

void Pronunciation::Say(const std::string& text) { speech->Speak(text, settings.Voice(), kSpeechVolume); }

void Pronunciation::PrepareSet() {
    const auto& m = Shared(engine()).MenuScript;
    std::array<std::string, 3> words{m.ExamString[0], m.ExamString[1], m.ExamString[2]};
    if (words == prepared || words[0].empty()) return;
    prepared = words;
    // The words first, since they are said first; the examples after them.
    speech->Prepare({words.begin(), words.end()}, settings.Voice());
    speech->Prepare({m.ExamExampleString[0], m.ExamExampleString[1], m.ExamExampleString[2]}, settings.Voice());
}

void Pronunciation::WatchWordLine() {
    if (wordSaid || !Shows(wordLine)) return;
    wordSaid = true;
    Say(Shared(engine()).PlayScript.ExamString);
}

Pronunciation::Line Pronunciation::LineAt(Vec2 p) const {
    for (auto [obj, line] : {std::pair{&wordLine, Line::Word}, std::pair{&exampleLine, Line::Example}}) {
        if (!Shows(*obj)) continue;
        if (TextOf(*obj)->ScreenRect().Contains(p)) return line;
    }
    return Line::None;
}

void Pronunciation::WatchTaps() {
    const InputState& in = engine().Input();
    if (in.buttonDown) {
        pressedOn = in.pointerOnUi ? Line::None : LineAt(in.pointer);
        pressAt = in.pointer;
    }
    if (!in.buttonUp || pressedOn == Line::None) return;
    Line line = pressedOn;
    pressedOn = Line::None;
    Text* t = TextOf(line == Line::Word ? wordLine : exampleLine);
    float slop = kTapSlop * (t ? t->UiScale() : 1);
    if (std::hypot(in.pointer.x - pressAt.x, in.pointer.y - pressAt.y) > slop || LineAt(in.pointer) != line) return;
    // The example line may show the Chinese example; the English one is what is said.
    Say(line == Line::Word ? Shared(engine()).PlayScript.ExamString : Play()->ExamExampleString);
}

void Pronunciation::WatchReveal() {
    PlayScript* play = Play();
    int status = play->FinalExamStatus;
    int mark = lastExamStatus - kFirstMarkStatus;
    if (status == lastExamStatus + 1 && mark >= 0 && mark < play->QuestionCount) {
        int k = play->FinalExamOrder[mark];
        const auto& words = Shared(engine()).MenuScript.ExamString;
        if (k >= 0 && k < static_cast<int>(words.size())) Say(words[k]);
    }
    lastExamStatus = status;
}

}  // namespace lexi
