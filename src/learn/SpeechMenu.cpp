/*
 * Keeps the speech dialog's buttons in step with the stored settings. Each choice takes the same
 * path: change the copy held here, write it to the prefs, repaint the buttons, then speak a sample
 * with the new settings.
 */
#include "learn/SpeechMenu.h"

#include "platform/Engine.h"
#include "platform/Speech.h"
#include "platform/Ui.h"

namespace lexi {

namespace {

constexpr Color kChosen{1, 1, 1, 1};
constexpr Color kNotChosen{1, 1, 1, 0.38f};
// Said when the player picks an accent or turns speech on, so the choice is heard.
constexpr const char* kSample = "Hello";

void Mark(const ObjRef& button, bool chosen) {
    if (!button) return;
    if (auto* face = button->GetComponent<Image>()) face->SetColor(chosen ? kChosen : kNotChosen);
}

}  // namespace

void SpeechMenu::Start() {
    settings = SpeechSettings::Read(engine().prefs());
    Refresh();
}

void SpeechMenu::Update(float) {
    // The dialog belongs to the selection page; it never outlives it.
    if (dialog && dialog->ActiveSelf() && page && !page->ActiveSelf()) dialog->SetActive(false);
}

void SpeechMenu::OnOpen() {
    if (!dialog) return;
    // The menu of the other language tree holds its own copy, so a choice stored there is picked
    // up on opening.
    settings = SpeechSettings::Read(engine().prefs());
    Refresh();
    dialog->SetActive(true);
}

void SpeechMenu::OnClose() {
    if (dialog) dialog->SetActive(false);
}

void SpeechMenu::OnSpeechOn(bool on) {
    settings.on = on;
    settings.Write(engine().prefs());
    Refresh();
    SaySample();
}

void SpeechMenu::OnAccent(int accent) {
    // Any number but the British one falls back to American, so the stored accent is one that Read
    // knows.
    settings.accent = accent == static_cast<int>(Accent::British) ? Accent::British : Accent::American;
    settings.Write(engine().prefs());
    Refresh();
    SaySample();
}

void SpeechMenu::Refresh() {
    Mark(onButton, settings.on);
    Mark(offButton, !settings.on);
    Mark(americanButton, settings.accent == Accent::American);
    Mark(britishButton, settings.accent == Accent::British);
}

void SpeechMenu::SaySample() {
    // Turning speech off therefore stays silent, while picking an accent with speech off is still
    // stored.
    if (!settings.on) return;
    if (auto* speech = engine().Service<Speech>()) speech->Speak(kSample, settings.Voice(), kSpeechVolume);
}

}  // namespace lexi
