#include "frontend/StartScript.h"

#include "platform/Engine.h"
#include "state/SharedState.h"

namespace lexi {

void StartScript::Awake() {
    engine().DontDestroyOnLoad(gameObject());
    auto& flags = Shared(engine()).StartScript;
    flags.LangZhFlag = false;
    if (languageName == "ChineseTraditional" || languageName == "ChineseSimplified") flags.LangZhFlag = true;
}

void StartScript::Start() {}

void StartScript::Update(float dt) {
    if (StartTime > 0) {
        StartTime -= dt;
        if (StartTime <= 0) Start1();
    }
}

void StartScript::Start1() { engine().LoadScene("Menu"); }

}  // namespace lexi
