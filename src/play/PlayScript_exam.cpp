// The typed test after the set's third board: one blanked example sentence per word, an answer
// field under each, then the marks revealed one after another and the controller's next state.
#include <algorithm>
#include <utility>

#include "learn/ReviewPlay.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/Utf8.h"
#include "play/PlayScript.h"
#include "state/ScenePaths.h"
#include "state/SharedState.h"
#include "state/WordList.h"

namespace lexi {

namespace {

constexpr const char* kMarkUnanswered = "Final/Answer/AnswerNo";
constexpr const char* kMarkRight = "Final/done_correct";
constexpr const char* kMarkWrong = "Final/done_wrong";
constexpr const char* kBlank = "____";
constexpr int kShuffleSwaps = 100;
// Besides spacing the marks, this is the wait before the first mark and the two after the last.
// Counted from the judging step, the marks show at about 0.5, 1.0 and 1.5 seconds, and the verdict
// falls at about 2.5.
constexpr float kRevealStep = 0.5f;

void SetTextOf(const ObjRef& obj, const std::string& value) {
    if (!obj) return;
    if (auto* t = obj->GetComponent<Text>()) t->SetText(value);
}

InputField* FieldOf(const ObjRef& obj) { return obj ? obj->GetComponent<InputField>() : nullptr; }

void SetMark(const ObjRef& obj, std::shared_ptr<Sprite> sprite) {
    if (!obj) return;
    if (auto* img = obj->GetComponent<Image>()) img->SetSprite(std::move(sprite));
}

void SetShown(const ObjRef& obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

}  // namespace

// Walks the match positions from left to right, which must not overlap, and copies the text
// between them. One match gives two pieces: "A cat sat" cut at "cat" becomes "A " and " sat". A
// match at either end leaves an empty piece there.
std::vector<std::string> SplitAtWord(const std::string& text, const std::string& word) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at : FindWord(text, word)) {
        parts.push_back(text.substr(from, at - from));
        from = at + word.size();
    }
    // The tail is added even when nothing matched, so the result is never empty. A text without
    // the word comes back as a single piece, which SetFinalExamValue recognises by its size.
    parts.push_back(text.substr(from));
    return parts;
}

bool AnswerMatches(const std::string& answer, const std::string& word) {
    std::string a;
    a.reserve(answer.size());
    for (char c : answer)
        if (c != ' ') a += c;
    return AsciiLower(a) == AsciiLower(word);
}

// Caches the row objects that the other test methods write through, so it has to run before
// SetFinalExamValue. Texts, answers and marks are cleared here, and the panel ends up hidden until
// a test is really asked.
void PlayScript::InitFinalExam() {
    FinalExamObjects = FindObject(kExamPanel);
    auto unanswered = engine().resources().Load<Sprite>(kMarkUnanswered);
    for (int i = 0; i < QuestionAmount; ++i) {
        const std::string q = std::string(kExamPanel) + "/" + kExamRowPrefix + std::to_string(i) + "/";
        FinalExamText[i] = FindObject(q + kExamRowQuestion);
        FinalChinText[i] = FindObject(q + kExamRowSecondLine);
        FinalFieldText[i] = FindObject(q + kExamRowField);
        FinalExamAnswerObj[i] = FindObject(q + kExamRowMark);
        FinalRightWordText[i] = FindObject(q + kExamRowRightWord);
        SetTextOf(FinalRightWordText[i], "");
        SetTextOf(FinalExamText[i], "");
        SetTextOf(FinalChinText[i], "");
        if (InputField* f = FieldOf(FinalFieldText[i])) f->SetText({});
        SetMark(FinalExamAnswerObj[i], unanswered);
        SetShown(FinalExamAnswerObj[i], false);
    }
    FinalSubmitButtonObjects = FindObject(kExamSubmit);
    SetShown(FinalExamObjects, false);
}

// Fills the rows and shows the panel, or returns false at the first word whose example lacks it.
// In that case the panel is not shown by this call, though earlier rows may already hold their
// text.
bool PlayScript::SetFinalExamValue(bool flag) {
    const auto& m = State().MenuScript;
    QuestionCount = QuestionsInSet(engine());
    // The order starts from 0, 1, 2 each time, so a shuffle left by an earlier test does not carry
    // over when flag is false.
    for (int i = 0; i < QuestionAmount; ++i) FinalExamOrder[i] = i;
    if (flag) {
        Random& rng = engine().random();
        for (int n = 0; n < kShuffleSwaps; ++n) {
            // Both picks are bounded by QuestionCount rather than QuestionAmount, so that a short
            // review does not swap words it does not ask into its visible rows.
            int p = rng.Range(0, QuestionCount);
            int q = rng.Range(0, QuestionCount);
            std::swap(FinalExamOrder[p], FinalExamOrder[q]);
        }
    }
    // A review of fewer words leaves the rows it does not ask empty and hidden.
    for (int i = 0; i < QuestionAmount; ++i) {
        if (!FinalExamText[i]) continue;
        if (GameObject* row = FinalExamText[i]->Parent()) row->SetActive(i < QuestionCount);
    }
    for (int i = 0; i < QuestionCount; ++i) {
        // Here i is the row on screen and k the word's place in the set. With the order {2, 0, 1},
        // row 0 asks word 2. Judging and revealing must go through the same mapping.
        int k = FinalExamOrder[i];
        auto parts = SplitAtWord(m.ExamExampleString[k], m.ExamString[k]);
        if (parts.size() < 2) {
            LogLine("Final test cannot ask \"" + m.ExamString[k] + "\": its example \"" + m.ExamExampleString[k] +
                    "\" does not contain it");
            return false;
        }
        SetTextOf(FinalExamText[i], std::to_string(i + 1) + ".  " + parts[0] + kBlank + parts[1]);
        if (InputField* f = FieldOf(FinalFieldText[i])) {
            f->SetText({});
            // Enter moves on to the next answer; on the last one it hands the test in.
            f->onSubmit = nullptr;
            if (i == QuestionCount - 1) f->onSubmit = [this] { OnbuttonCheckFinalExam(); };
        }
    }
    SetShown(FinalExamObjects, true);
    // MakeRoomForDialog may have moved these children aside after an earlier test, so a new one
    // puts them back at the origin.
    if (GameObject* exam = FinalExamObjects.get())
        for (GameObject* child : exam->Children()) child->SetLocalPosition({});
    // The caret waits in the first answer, so a player can type at once.
    if (auto* ui = engine().Service<UiSystem>()) ui->Focus(FieldOf(FinalFieldText[0]));
    return true;
}

// Hands the test in, by button or by Enter in the last field. Answers are frozen before the status
// leaves 0, because judging happens later, in UpdateCheckFinalExamStatus.
void PlayScript::OnbuttonCheckFinalExam() {
    if (KeyBusyTime > 0) return;
    KeyBusyTime = 0.5f;
    for (int i = 0; i < QuestionAmount; ++i) {
        if (InputField* f = FieldOf(FinalFieldText[i])) {
            f->SetReadOnly(true);
            f->SetFocused(false);
            f->onSubmit = nullptr;
        }
    }
    SetShown(FinalSubmitButtonObjects, false);
    FinalExamStatus = 1;
}

void PlayScript::CheckAnswerResult() {
    const auto& m = State().MenuScript;
    Resources& res = engine().resources();
    for (int i = 0; i < QuestionCount; ++i) {
        int k = FinalExamOrder[i];
        InputField* f = FieldOf(FinalFieldText[i]);
        // A missing field is judged as an empty answer. The sprite is set while the mark is still
        // hidden, so the result stays unseen until its reveal.
        FinalExamAnswerResult[i] = AnswerMatches(f ? f->GetText() : std::string(), m.ExamString[k]);
        SetMark(FinalExamAnswerObj[i], res.Load<Sprite>(FinalExamAnswerResult[i] ? kMarkRight : kMarkWrong));
    }
}

// Runs one state per call: 1 judges, 2 to 4 reveal rows 0 to 2, 5 pauses, 100 gives the verdict
// and 101 rests. Status 0 means no test has been handed in.
void PlayScript::UpdateCheckFinalExamStatus(float dtime) {
    if (FinalExamStatus <= 0) return;
    if (FinalExamTime > 0) FinalExamTime -= dtime;
    bool waiting = FinalExamTime > 0;
    if (waiting) engine().WakeIn(FinalExamTime);  // the next mark of the test shows then

    switch (FinalExamStatus) {
    case 1:
        FinalExamTime = kRevealStep;
        CheckAnswerResult();
        FinalExamStatus = 2;
        break;
    case 2:
    case 3:
    case 4:
        // Marks 0, 1 and 2, half a second apart.
        if (waiting) break;
        // A review of fewer words asks nothing in the last rows; the reveal keeps its pace.
        if (int i = FinalExamStatus - 2; i < QuestionCount) {
            SetShown(FinalExamAnswerObj[i], true);
            if (!FinalExamAnswerResult[i])
                SetTextOf(FinalRightWordText[i], "\u2192 " + State().MenuScript.ExamString[FinalExamOrder[i]]);
        }
        FinalExamTime = kRevealStep;
        FinalExamStatus += 1;
        break;
    case 5:
        if (waiting) break;
        FinalExamTime = kRevealStep;
        FinalExamStatus = 100;
        break;
    case 100: {
        if (waiting) break;
        FinalExamTime = 0.1f;
        // The array has five entries and those beyond the asked rows may be false, so only the
        // first QuestionCount are counted.
        bool allRight = std::all_of(FinalExamAnswerResult.begin(), FinalExamAnswerResult.begin() + QuestionCount,
                                    [](bool r) { return r; });
        // One wrong answer is enough for 12000. Moving to status 101 next keeps RunStep from being
        // written again on later calls.
        RunStep = allRight ? 11000 : 12000;
        FinalExamStatus = 101;
        NoteTestJudged(*this);
        break;
    }
    default:  // 101: done
        break;
    }
}

}  // namespace lexi
