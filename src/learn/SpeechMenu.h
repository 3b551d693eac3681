#pragma once
// The speech settings dialog of the selection page: speech on or off and the accent, stored as
// soon as they are chosen. One per language tree of the menu, on that tree's root.
#include "learn/SpeechSettings.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace lexi {

class SpeechMenu : public Component {
public:
    void Start() override;
    void Update(float dt) override;

    void OnOpen();
    void OnClose();
    void OnSpeechOn(bool on);
    void OnAccent(int accent);

    // Scene content, set by the scene builder.
    ObjRef dialog, page;
    ObjRef onButton, offButton, americanButton, britishButton;

private:
    // Shows the chosen value of each row at full strength and the other one faded.
    void Refresh();
    void SaySample();

    SpeechSettings settings;
};

}  // namespace lexi
