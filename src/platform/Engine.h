#pragma once
// Our small engine: owns the scene objects, runs the fixed step, loads scenes by name, and
// hands out the services (resources, input, prefs, random, time, audio, screen).
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Revisions.h"

namespace lexi {

class Widget;

// One-shot sound output; the headless game keeps only a record of what was played.
class AudioOut {
public:
    virtual ~AudioOut() = default;
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    // Speech has a voice of its own: a new utterance replaces the one still playing. These two
    // are called from the speech worker as well as from the game's thread.
    virtual void PlaySpeech(const AudioClip& clip, float volume) { PlayOneShot(clip, volume); }
    virtual void StopSpeech() {}
};

struct Screen {
    int width = 1280;
    int height = 720;
    float dpi = 96;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- Objects
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // A fresh copy of a prefab at a world position and rotation; null when the prefab is null.
    GameObject* Instantiate(const Prefab* prefab, const Vec3& pos = {}, const Quat& rot = {});
    // Marks the object and its children; they go at the end of the step.
    void Destroy(GameObject* obj);
    // Path "A/B/C" from a root; a trailing "/" is ignored; inactive objects are found too.
    GameObject* Find(const std::string& path) const;
    // First object anywhere with that name.
    GameObject* FindByName(const std::string& name) const;
    void DontDestroyOnLoad(GameObject* obj);
    const std::vector<std::shared_ptr<GameObject>>& Objects() const { return objs; }
    std::vector<GameObject*> Roots() const;

    // ---- Scenes
    using SceneBuilder = std::function<void(Engine&)>;
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return scenes.count(name) != 0; }
    // Loads at the end of the step; the first request of a step wins.
    void LoadScene(const std::string& name);
    // Loads now (start-up, tests).
    void LoadSceneNow(const std::string& name);
    const std::string& SceneName() const { return sceneName; }
    const std::string& PendingScene() const { return pendingScene; }
    // How many scenes were loaded so far (a scene loaded again counts again), and the frame
    // at whose end the current one was.
    long long SceneLoads() const { return sceneLoads; }
    long long SceneLoadFrame() const { return sceneLoadFrame; }

    // ---- The step
    // One fixed step: input snapshot, UI dispatch, Start, Update, late hooks, interface pass,
    // destruction, scene load.
    void Step(float dt);
    // While suspended (a full-screen ad), components do not run and time stands still.
    void SetSuspended(bool s) { suspended = s; }
    bool Suspended() const { return suspended; }

    float DeltaTime() const { return dt; }
    double Time() const { return engineTime; }
    long long Frame() const { return frameCount; }

    // A component whose running timer will change what is on screen when it ends (a clock's
    // next second, a line that appears) tells how many seconds of steps are left until then,
    // every step the timer runs. A host whose screen stands still sleeps until the soonest of
    // the last step instead of waking for each step; the steps themselves run the same.
    void WakeIn(double seconds) { wakeIn = std::min(wakeIn, seconds); }
    // The soonest such time of the last step, in seconds of steps; kNoWake when nothing asked.
    double NextWake() const { return nextWake; }
    static constexpr double kNoWake = 1e300;

    // ---- Services
    Resources& resources() { return res; }
    InputQueue& inputQueue() { return queue; }
    const InputState& Input() const { return current; }
    InputState& MutableInput() { return current; }
    Random& random() { return rng; }
    Prefs& prefs() { return *store; }
    const Prefs& prefs() const { return *store; }
    void SetPrefs(std::unique_ptr<Prefs> p) { store = std::move(p); }
    Screen& screen() { return scr; }
    const Screen& screen() const { return scr; }
    // Changes to what the renderers read, counted by the objects' and components' setters.
    Revisions& revisions() { return revs; }
    const Revisions& revisions() const { return revs; }
    void SetAudio(AudioOut* out) { audio = out; }
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume);
    const std::vector<std::string>& PlayedClips() const { return played; }
    void Quit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    // Hooks run every step around the components: before (UI dispatch, ad client) and after
    // the updates (camera rig), and every step even while suspended.
    using Hook = std::function<void(Engine&, float)>;
    void AddPreUpdateHook(Hook h) { preHooks.push_back(std::move(h)); }
    void AddLateUpdateHook(Hook h) { lateHooks.push_back(std::move(h)); }
    void AddAlwaysHook(Hook h) { alwaysHooks.push_back(std::move(h)); }

    // Typed services the game installs (its shared state, the ad client, ...).
    template <class T>
    T* Service() const {
        auto it = services.find(typeid(T));
        return it == services.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    T* Provide(std::shared_ptr<T> s) {
        T* raw = s.get();
        services[typeid(T)] = std::move(s);
        return raw;
    }

    // Components in creation order (the update order).
    void RegisterComponent(Component* c);

private:
    void DestroyMarked();
    void DoLoadScene(const std::string& name);

    std::vector<std::shared_ptr<GameObject>> objs;
    // Components in creation order: those not started yet, and those that may have an Update
    // or an interface pass.
    std::vector<Component*> starting, updating, drawing;
    std::map<std::string, SceneBuilder> scenes;
    std::string sceneName;
    std::string pendingScene;
    bool suspended = false;
    bool quitRequested = false;
    bool anyDestroyed = false;
    float dt = 1.0f / 60.0f;
    double engineTime = 0;
    long long frameCount = 0;
    long long sceneLoads = 0, sceneLoadFrame = 0;
    double wakeIn = kNoWake, nextWake = kNoWake;

    Resources res;
    InputQueue queue;
    InputState current;
    Random rng;
    std::unique_ptr<Prefs> store;
    Screen scr;
    Revisions revs;
    AudioOut* audio = nullptr;
    std::vector<std::string> played;
    std::vector<Hook> preHooks, lateHooks, alwaysHooks;
    std::map<std::type_index, std::shared_ptr<void>> services;
};

}  // namespace lexi
