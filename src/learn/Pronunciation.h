#pragma once
// Says the words of the play scene: the word when its word line appears (once a board) and
// whenever the player taps that line, the English example on a tap of the example line, and
// each word of the typed test as its mark is revealed, in question order. It only watches the
// controller and the input; it never changes a step or a timer of the game, and with speech
// turned off it says nothing at all.
#include <array>
#include <string>

#include "learn/SpeechSettings.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace lexi {

class PlayScript;
class Speech;

class Pronunciation : public Component {
public:
    void Start() override;
    void Update(float dt) override;

    // The scene's controller, set by the scene builder.
    ObjRef controller;

private:
    enum class Line { None, Word, Example };

    PlayScript* Play() const;
    // The line under p that has text on it.
    Line LineAt(Vec2 p) const;
    void PrepareSet();
    void WatchWordLine();
    void WatchTaps();
    void WatchReveal();
    void Say(const std::string& text);

    SpeechSettings settings;
    Speech* speech = nullptr;
    ObjRef wordLine, exampleLine;
    std::array<std::string, 3> prepared;  // the set's words last handed to Prepare
    bool wordSaid = false;
    Line pressedOn = Line::None;
    Vec2 pressAt;
    int lastExamStatus = 0;
};

}  // namespace lexi
