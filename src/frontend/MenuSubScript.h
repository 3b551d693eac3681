#pragma once
// A small sub menu ("MenuSub"): a title in the interface language and two exits, to the level
// list and to the main menu. The main flow does not depend on it.
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace lexi {

class MenuSubScript : public Component {
public:
    void Start() override;
    // Escape is checked in the interface pass.
    void OnGUI() override;

    void OnGotoLevel(int ret);
    void OnGotoExit();

    bool LangZhFlag = false;
    ObjRef DialogMenuSubObjecttitleZh, DialogMenuSubObjecttitleEn;
};

}  // namespace lexi
