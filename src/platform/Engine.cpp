/*
 * Owns the scene objects and drives them one step at a time. A step latches the input, runs hooks
 * and the start, update and interface passes over lists of raw component pointers, and leaves
 * removal and requested scene changes to its end. Destroy only marks objects, so pointers to them
 * hold until DestroyMarked takes their components out of the pass lists and drops them.
 * DoLoadScene uses the same marking to clear the old scene before it runs the new scene's builder.
 */
#include "platform/Engine.h"

#include <algorithm>

#include "platform/Log.h"

namespace lexi {

Engine::Engine() : store(std::make_unique<MemoryPrefs>()) {}

Engine::~Engine() {
    // Components may hold handles into other objects; drop components before objects.
    starting.clear();
    // The lists hold raw pointers, so they are emptied before the components go.
    updating.clear();
    drawing.clear();
    for (auto& o : objs) o->comps.clear();
    objs.clear();
}

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(*this, name);
    objs.push_back(obj);
    if (parent) obj->SetParent(parent);
    return obj.get();
}

GameObject* Engine::Instantiate(const Prefab* prefab, const Vec3& pos, const Quat& rot) {
    if (!prefab || !prefab->make) return nullptr;
    GameObject* root = prefab->make(*this);
    if (!root) return nullptr;
    root->SetWorldPosition(pos);
    root->SetWorldRotation(rot);
    return root;
}

void Engine::Destroy(GameObject* obj) {
    if (!obj || obj->dying) return;
    // Marked before the children are visited; a child destroyed earlier returns at once from its
    // own call.
    obj->dying = true;
    revs.TouchBoth();
    anyDestroyed = true;
    for (auto* c : obj->childObjs) Destroy(c);
}

GameObject* Engine::Find(const std::string& rawPath) const {
    std::string path = rawPath;
    while (!path.empty() && path.back() == '/') path.pop_back();
    while (!path.empty() && path.front() == '/') path.erase(path.begin());
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    // "A/B/C" gives the root name "A" and leaves "B/C" for FindChild; without a slash the whole
    // path is the root name.
    std::string rootName = path.substr(0, slash);
    for (auto& o : objs) {
        if (o->parentObj || o->dying || o->objName != rootName) continue;
        if (slash == std::string::npos) return o.get();
        // Several roots may share a name, so a miss under one goes on to the next.
        if (GameObject* found = o->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* Engine::FindByName(const std::string& name) const {
    for (auto& o : objs)
        if (!o->dying && o->objName == name) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objs)
        if (!o->parentObj && !o->dying) out.push_back(o.get());
    return out;
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    while (obj->parentObj) obj = obj->parentObj;
    obj->keepAcrossLoads = true;
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { scenes[name] = std::move(builder); }

void Engine::LoadScene(const std::string& name) {
    if (pendingScene.empty()) pendingScene = name;
}

void Engine::LoadSceneNow(const std::string& name) { DoLoadScene(name); }

void Engine::DoLoadScene(const std::string& name) {
    auto it = scenes.find(name);
    // An unknown name leaves the current scene as it is.
    if (it == scenes.end()) {
        LogLine("Scene not found: " + name);
        return;
    }
    for (auto& o : objs) {
        GameObject* root = o.get();
        while (root->parentObj) root = root->parentObj;
        // The keep flag is read from the root, so a kept root keeps its whole tree.
        if (!root->keepAcrossLoads) Destroy(o.get());
    }
    DestroyMarked();
    // Name, count and frame are set before the builder runs, so code it calls already reads the
    // new scene's values.
    sceneName = name;
    ++sceneLoads;
    sceneLoadFrame = frameCount;
    it->second(*this);
}

void Engine::RegisterComponent(Component* c) {
    starting.push_back(c);
    updating.push_back(c);
    drawing.push_back(c);
}

void Engine::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) {
    if (!clip) return;
    // Recorded even when no output is set. The 1001st entry drops the oldest 500, leaving 501.
    played.push_back(clip->path);
    if (played.size() > 1000) played.erase(played.begin(), played.begin() + 500);
    if (audio) audio->PlayOneShot(*clip, volume);
}

void Engine::Step(float stepDt) {
    dt = stepDt;
    current = queue.Latch();
    // Reset ahead of the always hooks, so a wake time they ask for counts even in a suspended
    // step.
    wakeIn = kNoWake;
    // Writes the store kept while its file was unusable go out as soon as it can take them.
    store->Retry();
    for (auto& h : alwaysHooks) h(*this, dt);
    if (suspended) {
        nextWake = wakeIn;
        return;
    }
    ++frameCount;
    engineTime += dt;

    for (auto& h : preHooks) h(*this, dt);

    // Each pass walks its own list in creation order; a component leaves a list once it has
    // nothing more to do there (started; an Update or OnGUI it does not have), so a board's
    // hundreds of renderers and colliders cost no pass anything.
    auto runnable = [](Component* c) { return c->enabled && !c->removed && c->owner->ActiveInHierarchy(); };
    for (size_t i = 0; i < starting.size(); ++i) {  // a component started here may add more
        Component* c = starting[i];
        // A disabled or inactive component stays in the list and starts in the first step that
        // finds it runnable.
        if (!c->started && runnable(c)) {
            c->started = true;
            c->Start();
        }
    }
    std::erase_if(starting, [](Component* c) { return c->started; });
    // The count is taken once, so components added during the pass wait for the next step; the
    // second bound covers a list that shrinks meanwhile.
    size_t count = updating.size();
    for (size_t i = 0; i < count && i < updating.size(); ++i) {
        Component* c = updating[i];
        if (c->started && !c->noUpdate && runnable(c)) c->Update(dt);
    }
    std::erase_if(updating, [](Component* c) { return c->noUpdate; });
    for (auto& h : lateHooks) h(*this, dt);
    count = drawing.size();
    for (size_t i = 0; i < count && i < drawing.size(); ++i) {
        Component* c = drawing[i];
        if (c->started && !c->noGui && runnable(c)) c->OnGUI();
    }
    std::erase_if(drawing, [](Component* c) { return c->noGui; });

    DestroyMarked();
    nextWake = wakeIn;
    if (!pendingScene.empty()) {
        std::string next;
        // Emptied before the load, so a LoadScene call made by the builder is kept for the end of
        // the next step.
        next.swap(pendingScene);
        DoLoadScene(next);
    }
}

void Engine::DestroyMarked() {
    if (!anyDestroyed) return;
    // Cleared first, so a Destroy made while components are being dropped sets it again for the
    // next call.
    anyDestroyed = false;
    ++GameObject::hierarchyEpoch;
    // Flag first, then sweep the three lists: a pointer left in one would dangle once the
    // components are dropped.
    for (auto& o : objs)
        if (o->dying)
            for (auto& c : o->comps) c->removed = true;
    for (auto* list : {&starting, &updating, &drawing})
        std::erase_if(*list, [](Component* c) { return c->removed; });
    // Unlink from surviving parents, then drop.
    for (auto& o : objs) {
        if (!o->dying) continue;
        if (o->parentObj && !o->parentObj->dying) {
            auto& sib = o->parentObj->childObjs;
            sib.erase(std::remove(sib.begin(), sib.end(), o.get()), sib.end());
        }
    }
    std::vector<std::shared_ptr<GameObject>> doomed;
    // The stable partition keeps the survivors in creation order, on which the first match of Find
    // and FindByName depends.
    auto keep = std::stable_partition(objs.begin(), objs.end(), [](auto& o) { return !o->dying; });
    doomed.assign(std::make_move_iterator(keep), std::make_move_iterator(objs.end()));
    objs.erase(keep, objs.end());
    // All doomed components go before any doomed object, since they may hold handles into one
    // another's objects.
    for (auto& o : doomed) o->comps.clear();
    doomed.clear();
}

}  // namespace lexi
