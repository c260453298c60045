#pragma once
// The runtime: owns the scenes and every object, and runs the frame. The frame order lives here,
// in Runtime::Step, and nowhere else:
//
//   input → main-thread queue → pending Starts → UI input (presses, clicks, drags) → Update → frame
//   tasks → tweens, delayed calls and repeated invocations → LateUpdate → audio → draw → end-of-frame
//   waits → deferred destruction → scene change (if one was requested) → preferences written if
//   they changed
//
// Each phase visits only the components it concerns (see PhaseList): those active and enabled, not
// started yet for Start, and of a class with an Update or a LateUpdate for those.
//
// The main-thread queue (platform/main_thread.h) is where callbacks from SDK and worker threads
// enter the game: drained right after input, so they see the same frame as a tap would, before
// any Update runs. Callbacks that may outlive their owner (rewarded videos, dialog buttons,
// delayed calls, SDK events) hold a liveness guard (platform/alive.h): destruction is deferred to
// the end of the frame, and from the moment an object's OnDestroy has run its guards answer null,
// so a call that arrives in a later frame, after a scene change, does nothing.
//
// There is one runtime per process (Runtime::Get()); Reset() returns it to a blank state.
// Engine::ResetProcessState() (platform/process_state.h) resets it together with every cache and
// seam of the game: that is the call tests, fixtures and the scripted driver use.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/component_registry.h"
#include "platform/draw_list.h"
#include "platform/phase_list.h"
#include "platform/scene.h"
#include "platform/task_scheduler.h"

namespace Engine {

class Component;
class GameObject;
class SpriteRenderer;
class SpriteMask;
class Collider2D;
class Camera;
class AudioSource;
class ParticleSystem;
class IRenderer;
class IAudioDevice;

using SceneBuilder = std::function<void()>;

class Runtime {
public:
    static Runtime& Get();

    // Destroys every object of every scene (running their hooks), stops tasks, tweens and
    // invocations, and resets time and input. Registered scenes are kept.
    void Reset();

    // One frame of dt seconds of unscaled time.
    void Step(float dt);

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    // Requests a scene change at the end of the current frame (replacing the active scene).
    void LoadScene(const std::string& name);
    // Replaces the active scene right away: used at start-up, before the first frame.
    void LoadSceneNow(const std::string& name);
    Scene& ActiveScene();
    Scene& PersistentScene();
    const std::string& ActiveSceneName() const;
    // How many times a scene replaced the active one since start-up.
    long SceneLoads() const { return sceneLoads_; }
    // The scene new root objects go to: the active one, or the one being built.
    Scene& SceneForNewObjects();

    // Application notifications.
    void SetApplicationPaused(bool paused);
    bool IsApplicationPaused() const { return paused_; }
    void Quit();

    // Backends.
    void SetRenderer(IRenderer* renderer) { renderer_ = renderer; }
    void SetAudioDevice(IAudioDevice* device);
    IAudioDevice* AudioDevice() const { return audioDevice_; }
    // Real time since start-up; by default the sum of the frame steps (deterministic headless).
    void SetRealtimeClock(std::function<double()> clock) { realtimeClock_ = std::move(clock); }

    TaskScheduler& Tasks() { return tasks_; }
    // Adds the screen-space UI of the frame to the draw list (the UI system installs it); returns
    // whether it wrote the list anew.
    void SetUiCollector(std::function<bool(std::vector<UiDrawItem>&)> collector) {
        uiCollector_ = std::move(collector);
    }
    // Hands the frame's pointer to the UI (presses, clicks, drags) before any Update runs.
    void SetUiInput(std::function<void()> input) { uiInput_ = std::move(input); }
    const DrawList& LastDrawList() const { return drawList_; }

    // Registries, in creation order (used by drawing, hit testing and audio).
    ComponentRegistryView<SpriteRenderer> SpriteRenderers() const { return spriteRenderers_.View(); }
    ComponentRegistryView<SpriteMask> SpriteMasks() const { return spriteMasks_.View(); }
    ComponentRegistryView<Collider2D> Colliders() const { return colliders_.View(); }
    ComponentRegistryView<Camera> Cameras() const { return cameras_.View(); }
    ComponentRegistryView<AudioSource> AudioSources() const { return audioSources_.View(); }
    ComponentRegistryView<ParticleSystem> ParticleSystems() const { return particleSystems_.View(); }

    // Called by GameObject and Component; not for game code.
    void OnComponentAdded(Component* c);
    // Its OnEnable ran (or is about to), or its OnDisable.
    void OnComponentEnabled(Component* c);
    void OnComponentDisabled(Component* c);
    void RequestDestroy(GameObject* object);
    void RequestDestroy(Component* component);

    struct Invocation {
        Component* owner;
        std::string name;
        std::function<void()> fn;
        double next;
        float rate;
        bool repeating;
        bool cancelled;
    };
    std::deque<Invocation>& Invocations() { return invocations_; }

private:
    Runtime();
    void RunStarts();
    void RunUpdates(bool late);
    void RunInvocations();
    void UpdateAudio(float unscaledDt);
    void UpdateParticles(float dt);
    void Draw();
    void RunDestruction();
    // Runs the destroy hooks of a subtree and takes it out of every registry; freeing comes later.
    void RetireNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void Unregister(Component* c);
    void ReplaceActiveScene(const std::string& name);
    void CompactRegistries();

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    Scene* building_ = nullptr;
    std::map<std::string, SceneBuilder> builders_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    long sceneLoads_ = 0;

    template <typename T>
    static std::size_t& KindSlot(T* c);
    template <typename Visit>
    void VisitKind(Component* c, Visit&& visit);

    ComponentRegistry<Component> components_;
    PhaseList starts_, updates_, lateUpdates_;
    uint64_t componentSeq_ = 0;
    ComponentRegistry<SpriteRenderer> spriteRenderers_;
    ComponentRegistry<SpriteMask> spriteMasks_;
    ComponentRegistry<Collider2D> colliders_;
    ComponentRegistry<Camera> cameras_;
    ComponentRegistry<AudioSource> audioSources_;
    ComponentRegistry<ParticleSystem> particleSystems_;
    bool registriesDirty_ = false;

    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingDestroyComponents_;
    std::deque<Invocation> invocations_;  // a deque: invocations added by a running one never move it

    TaskScheduler tasks_;
    DrawList drawList_;
    // The frame's drawing order, and the masks by where their ranges start and end (kept lists).
    struct DrawOrder {
        SortKey key;
        uint64_t seq;
        const void* source;  // a SpriteRenderer, or the ParticleSystem of `particle`
        int particle;        // -1: a sprite renderer
    };
    std::vector<DrawOrder> drawOrder_;
    std::vector<int> maskBacks_, maskFronts_;
    IRenderer* renderer_ = nullptr;
    IAudioDevice* audioDevice_ = nullptr;
    std::function<double()> realtimeClock_;
    std::function<bool(std::vector<UiDrawItem>&)> uiCollector_;
    std::function<void()> uiInput_;
    double steppedRealtime_ = 0;
    bool paused_ = false;
};

}  // namespace Engine
