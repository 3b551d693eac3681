// Letter sections and their intro: one section object per letter, each flown in along its
// path by a PathFollower, hidden until its delay is over.
#include "board/MakeCube.h"
#include "layout/PathFollower.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "state/SharedState.h"

namespace lexi {

// Gives each letter a section object and, where its layout names a usable path, a PathFollower on
// that section. StartFlag carries the state of the flight: InitMastObjSec sets 0,
// StartMastObjSecMoveToPos sets 1 and scales the section to nothing, and UpdateMastObjSecMoveToPos
// restores the scale of a section whose flag has reached 2 and sets 3. Follower returns null for a
// letter without a path or an index outside PathScripts, and the loops skip such letters.
PathFollower* MakeCube::Follower(int s) const {
    if (s < 0 || s >= static_cast<int>(PathScripts.size())) return nullptr;
    GameObject* o = PathScripts[static_cast<size_t>(s)].get();
    return o ? o->GetComponent<PathFollower>() : nullptr;
}

void MakeCube::InitMastObjSec(int max) {
    if (max <= 0) return;
    Engine& e = engine();
    max = std::min(max, kLetterSlots);
    GameObject* root = MjMastObj.get();
    for (int s = 0; s < max; ++s) {
        GameObject* sec = e.CreateObject("MjMastObjSec" + std::to_string(s));
        if (root) sec->SetParent(root, true);
        MjMastObjSec[static_cast<size_t>(s)] = sec;
    }
    const bool spin = e.random().Range(0, 10) > 4;  // one draw for the whole word
    for (int s = 0; s < max; ++s) {
        const BoardLetter& letter = board->Letter(s);
        const std::string& id = letter.MjMastPathStr;
        GameObject* sec = MjMastObjSec[static_cast<size_t>(s)].get();
        std::shared_ptr<Prefab> asset;
        // The length test runs first, so a short or empty id is not read past its end. As an
        // example, "01203" loads "Paths/Path01203", while "00203" loads nothing.
        if (id.size() >= 5 && !(id[0] == '0' && id[1] == '0')) asset = e.resources().Load<Prefab>("Paths/Path" + id);
        GameObject* instance = asset ? e.Instantiate(asset.get()) : nullptr;
        PathScripts[static_cast<size_t>(s)] = ObjRef();
        if (!instance) {
            // No intro for this letter: it rests on its layout position from the start.
            sec->SetLocalPosition(letter.MjMastObjSecPos);
            continue;
        }
        instance->SetName("Path" + id);
        instance->SetLocalPosition(letter.MjMastObjSecPos);
        pathInstances.push_back(instance);
        auto* f = sec->AddComponent<PathFollower>();
        // The section is stored rather than the component, which Follower looks up on it.
        PathScripts[static_cast<size_t>(s)] = sec;
        f->pathInstance = instance;
        f->Speed = letter.MjMastPathSpeed;
        f->DelayTime = letter.MjMastPathDelay;
        f->RotFreeFlag = spin;
        f->StartFlag = 0;
    }
}

void MakeCube::StartMastObjSecMoveToPos() {
    for (int s = 0; s < board->MastStringMax(); ++s) {
        PathFollower* f = Follower(s);
        if (!f) continue;
        f->StartFlag = 1;
        // Keeps the longest delay and then adds 0.75 once: delays of 0.2 and 0.5 give 1.25. The
        // sum builds on the old value, so it relies on ClearPreviousBoard having reset it to 0.
        MjMastPathMaxDelay = std::max(MjMastPathMaxDelay, f->DelayTime);
        if (GameObject* sec = MjMastObjSec[static_cast<size_t>(s)].get()) sec->SetLocalScale({0, 0, 0});
    }
    MjMastPathMaxDelay += 0.75f;
    Statics().ReadyStartFlag = 1;
}

void MakeCube::UpdateMastObjSecMoveToPos() {
    for (int s = 0; s < board->MastStringMax(); ++s) {
        PathFollower* f = Follower(s);
        if (!f || f->StartFlag != 2) continue;
        if (GameObject* sec = MjMastObjSec[static_cast<size_t>(s)].get()) sec->SetLocalScale({1, 1, 1});
        // Moving on to 3 makes later calls skip this letter, so its scale is restored once.
        f->StartFlag = 3;
    }
}

}  // namespace lexi
