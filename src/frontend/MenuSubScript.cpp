/*
 * Shows one of two titles by the shared language flag, hides a group object, and leads to the
 * level list or the main menu. Start does the setup once, and each exit simply loads a scene.
 */
#include "frontend/MenuSubScript.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/ScenePaths.h"
#include "state/SharedState.h"

namespace lexi {

void MenuSubScript::Start() {
    Engine& e = engine();
    LangZhFlag = Shared(e).StartScript.LangZhFlag;
    DialogMenuSubObjecttitleZh = e.Find(kSubTitleZh);
    DialogMenuSubObjecttitleEn = e.Find(kSubTitleEn);
    if (GameObject* group = e.Find(kSubGroup)) group->SetActive(false);
    else LogLine(std::string("Sub menu: no object at ") + kSubGroup);
    // Either missing title gives the same single message, and the one that was found is still
    // switched on or off.
    if (!DialogMenuSubObjecttitleZh || !DialogMenuSubObjecttitleEn) LogLine("Sub menu: a title is missing");
    if (DialogMenuSubObjecttitleZh) DialogMenuSubObjecttitleZh->SetActive(LangZhFlag);
    if (DialogMenuSubObjecttitleEn) DialogMenuSubObjecttitleEn->SetActive(!LangZhFlag);
}

void MenuSubScript::OnGUI() {
    const InputState& in = engine().Input();
    if (in.KeyDown(Key::Escape) || in.KeyDown(Key::Back)) engine().LoadScene("Menu");
}

void MenuSubScript::OnGotoLevel(int ret) {
    (void)ret;  // the buttons pass a value that changes nothing
    Shared(engine()).StartScript.BannerViewReloadFlag = true;
    engine().LoadScene("Level");
}

void MenuSubScript::OnGotoExit() { engine().LoadScene("Menu"); }

}  // namespace lexi
