/*
 * Drives the game one frame at a time and keeps the lists that each phase of a frame walks. A
 * component gets a sequence number and registry slots when it is added, moves in and out of the
 * phase lists as it is enabled and disabled, and leaves them all in Unregister. Changes made
 * during a frame raise registriesDirty_, and the lists are tidied at the end of RunDestruction.
 * Destroy requests are queued and carried out there too, after drawing in Step, or at once when a
 * scene is replaced or the runtime is reset. Draw reads the sprite, mask and particle registries
 * and hands the renderer one sorted list.
 */
#include "platform/runtime.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <unordered_set>

#include "platform/application.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/errors.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/main_thread.h"
#include "platform/particle_system.h"
#include "platform/physics2d.h"
#include "platform/preferences_store.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "platform/tween_manager.h"

namespace Engine {

Runtime& Runtime::Get() {
    static Runtime runtime;
    return runtime;
}

// Both scenes exist from the start, so ActiveScene and PersistentScene can dereference their
// pointers before any scene is loaded.
Runtime::Runtime()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")), active_(std::make_unique<Scene>("Untitled")) {}

// --- registries ---------------------------------------------------------------------------------

template <typename T>
std::size_t& Runtime::KindSlot(T* c) {
    // One slot field in the Component base serves every kind. That works only while a component
    // sits in a single kind registry; a second one would overwrite the index kept for the first.
    return static_cast<Component*>(c)->kindSlot_;
}

// A component is of at most one registered kind; `visit` gets its registry and the typed pointer.
template <typename Visit>
void Runtime::VisitKind(Component* c, Visit&& visit) {
    // The first cast that matches wins, and a component of none of these kinds calls nothing.
    // Unregister repeats the casts, so it has to run while the object is whole: once a destructor
    // has started, dynamic_cast no longer sees the derived class.
    if (auto* r = dynamic_cast<SpriteRenderer*>(c))
        visit(spriteRenderers_, r);
    else if (auto* m = dynamic_cast<SpriteMask*>(c))
        visit(spriteMasks_, m);
    else if (auto* col = dynamic_cast<Collider2D*>(c))
        visit(colliders_, col);
    else if (auto* cam = dynamic_cast<Camera*>(c))
        visit(cameras_, cam);
    else if (auto* a = dynamic_cast<AudioSource*>(c))
        visit(audioSources_, a);
    else if (auto* p = dynamic_cast<ParticleSystem*>(c))
        visit(particleSystems_, p);
}

void Runtime::OnComponentAdded(Component* c) {
    // Numbers begin at 1 and carry on across Reset, so no two components share one. They key the
    // phase lists and break ties in the drawing order.
    c->seq_ = ++componentSeq_;
    components_.Add(c, c->registrySlot_);
    VisitKind(c, [&](auto& registry, auto* typed) { registry.Add(typed, c->kindSlot_); });
}

void Runtime::OnComponentEnabled(Component* c) {
    registriesDirty_ = true;  // the lists fold in who joined at the end of the frame
    // A component that has started is not queued again, so disabling and re-enabling it does not
    // repeat Start. The inStarts_ flag keeps it from being added twice while it waits; the other
    // two lists have flags of the same sort.
    if (!c->started_ && !c->inStarts_) {
        c->inStarts_ = true;
        starts_.Add(c, c->seq_);
    }
    if (!c->updatesNothing_ && !c->inUpdates_) {
        c->inUpdates_ = true;
        updates_.Add(c, c->seq_);
    }
    if (!c->lateUpdatesNothing_ && !c->inLateUpdates_) {
        c->inLateUpdates_ = true;
        lateUpdates_.Add(c, c->seq_);
    }
}

// Each flag is cleared along with its list entry, so a second call changes nothing.
// DestroyComponentNow counts on this: it calls here before OnDisable, and Unregister calls here
// again.
void Runtime::OnComponentDisabled(Component* c) {
    if (c->inStarts_) {
        c->inStarts_ = false;
        starts_.Remove(c->seq_);
    }
    if (c->inUpdates_) {
        c->inUpdates_ = false;
        updates_.Remove(c->seq_);
    }
    if (c->inLateUpdates_) {
        c->inLateUpdates_ = false;
        lateUpdates_.Remove(c->seq_);
    }
}

void Runtime::Unregister(Component* c) {
    OnComponentDisabled(c);
    components_.Remove(c, c->registrySlot_);
    VisitKind(c, [&](auto& registry, auto* typed) { registry.Remove(typed, c->kindSlot_); });
    registriesDirty_ = true;
    // Only a component marked scheduled_ pays for the search through the tasks and invocations
    // below.
    if (!c->scheduled_) return;
    tasks_.StopAllOwnedBy(c);
    // Entries are marked rather than erased. CompactRegistries drops them in one pass, which is
    // sure to happen because registriesDirty_ was raised above.
    for (auto& inv : invocations_)
        if (inv.owner == c) inv.cancelled = true;
}

void Runtime::CompactRegistries() {
    if (!registriesDirty_) return;
    // The registries get an accessor that returns the slot by reference, so that a component whose
    // entry moves can be told its new position. A stale slot would make a later Remove act on the
    // wrong entry.
    components_.Compact([](Component* c) -> std::size_t& { return c->registrySlot_; });
    starts_.Settle();
    updates_.Settle();
    lateUpdates_.Settle();
    auto kindSlot = [](auto* c) -> std::size_t& { return KindSlot(c); };
    spriteRenderers_.Compact(kindSlot);
    spriteMasks_.Compact(kindSlot);
    colliders_.Compact(kindSlot);
    cameras_.Compact(kindSlot);
    audioSources_.Compact(kindSlot);
    particleSystems_.Compact(kindSlot);
    // Erasing from a deque invalidates references into it, and RunInvocations holds one while a
    // callback runs. Cancelled entries therefore stay in place until this point.
    std::erase_if(invocations_, [](const Invocation& i) { return i.cancelled; });
    registriesDirty_ = false;
}

// --- scenes -------------------------------------------------------------------------------------

void Runtime::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }
bool Runtime::HasScene(const std::string& name) const { return builders_.count(name) != 0; }

// Only the name is kept, so the last of several requests in a frame wins. An unknown name is
// reported when Step acts on the request, not here.
void Runtime::LoadScene(const std::string& name) {
    pendingScene_ = name;
    hasPendingScene_ = true;
}

void Runtime::LoadSceneNow(const std::string& name) {
    // Drops an earlier LoadScene request, which would otherwise replace this scene at the end of
    // the frame. It is cleared before the load, so a request made by the new scene's builder still
    // stands.
    hasPendingScene_ = false;
    ReplaceActiveScene(name);
}

Scene& Runtime::ActiveScene() { return *active_; }
Scene& Runtime::PersistentScene() { return *persistent_; }
const std::string& Runtime::ActiveSceneName() const { return active_->name(); }
Scene& Runtime::SceneForNewObjects() { return building_ ? *building_ : *active_; }

void Runtime::ReplaceActiveScene(const std::string& name) {
    // The lookup comes before the teardown, so an unknown name leaves the current scene as it was.
    // The iterator stays usable if a destroy hook registers another scene, since inserting into a
    // std::map does not invalidate iterators.
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    // Tear the old scene down completely before the new one is built.
    std::vector<GameObject*> roots;
    for (auto& r : active_->roots_) roots.push_back(r.get());
    for (GameObject* r : roots) {
        r->MarkDestroyed();
        RequestDestroy(r);
    }
    RunDestruction();
    ++sceneLoads_;
    auto next = std::make_unique<Scene>(name);
    Scene* raw = next.get();
    active_ = std::move(next);
    building_ = raw;
    CallGuarded("scene builder", [&] { it->second(); });
    building_ = nullptr;
}

// --- destruction --------------------------------------------------------------------------------

void Runtime::RequestDestroy(GameObject* object) { pendingDestroy_.push_back(object); }
void Runtime::RequestDestroy(Component* component) { pendingDestroyComponents_.push_back(component); }

// Hooks run in a fixed order while the object still owns the component: OnDisable if it had been
// enabled, then OnDestroy if it had awoken. Only then does it leave the registries and its
// object's list, so c must not be used after the erase.
void Runtime::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        OnComponentDisabled(c);
        CallGuarded("OnDisable", [&] { c->OnDisable(); });
    }
    c->destroyed_ = true;
    c->MarkDead();
    if (c->awoken_) CallGuarded("OnDestroy", [&] { c->OnDestroy(); });
    Unregister(c);
    c->gameObject_->transform().NoteUiLayoutChange();
    auto& list = c->gameObject_->components_;
    // The position is looked up after the hooks have run, so components they add to or remove from
    // the object cannot leave the iterator stale.
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Runtime::RetireNow(GameObject* object) {
    object->RunDestroyHooks();
    // Unregister every component of the subtree before any memory goes away.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) Unregister(c.get());
        for (auto& child : o->ownedChildren_) stack.push_back(child.get());
    }
}

void Runtime::RunDestruction() {
    // Hooks may ask for more destruction, so passes repeat until one leaves both queues empty.
    // Such requests are carried out in the same call.
    while (!pendingDestroy_.empty() || !pendingDestroyComponents_.empty()) {
        // The queue is moved out before it is walked, so requests made by hooks go to a fresh
        // vector and not the one being iterated. The clear is there because a moved-from vector
        // has no guaranteed content.
        auto comps = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        // A component whose object is being destroyed as well is skipped; RetireNow deals with it
        // as part of the whole object.
        for (Component* c : comps)
            if (!c->gameObject_->pendingDestroy_) DestroyComponentNow(c);
        auto objects = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        // Only the top-most of a destroyed subtree is freed; it takes its children with it.
        std::vector<GameObject*> tops;
        // An object queued twice is freed once. If A and its child B are both marked, B is passed
        // over because its parent is pending, and goes when A is freed. Only the direct parent is
        // asked, which relies on the mark covering a whole destroyed subtree.
        std::unordered_set<const GameObject*> seen;
        for (GameObject* o : objects) {
            Transform* p = o->transform_.parent();
            if ((!p || !p->gameObject().pendingDestroy_) && seen.insert(o).second) tops.push_back(o);
        }
        // Every top is retired before the first one is freed, so a destroy hook can still reach
        // objects of another subtree going in the same pass.
        for (GameObject* o : tops) RetireNow(o);
        // Freed newest first: the roots of a scene torn down leave the back of its list, where
        // DetachFromOwner looks first, so no one is searched for.
        for (auto it = tops.rbegin(); it != tops.rend(); ++it) (*it)->DetachFromOwner().reset();
    }
    CompactRegistries();
}

// --- frame --------------------------------------------------------------------------------------

void Runtime::RunStarts() {
    starts_.Run(componentSeq_, [&](Component* c) {
        // Returning here leaves the entry in the list, so a component that is not awake or not
        // active yet is looked at again next frame.
        if (c->started_ || !c->awoken_ || c->pendingDestroy_ || !c->isActiveAndEnabled()) return;
        // The bookkeeping is finished before Start is called. If Start disables and re-enables its
        // own component, OnComponentEnabled sees started_ set and does not queue it again.
        c->started_ = true;
        c->inStarts_ = false;
        starts_.Remove(c->seq_);
        registriesDirty_ = true;
        CallGuarded("Start", [&] { c->Start(); });
    });
}

void Runtime::RunUpdates(bool late) {
    PhaseList& list = late ? lateUpdates_ : updates_;
    list.Run(componentSeq_, [&](Component* c) {
        // A component created after RunStarts has not started yet, so its first Update and
        // LateUpdate both wait for the next frame.
        if (!c->started_ || c->pendingDestroy_ || !c->isActiveAndEnabled()) return;
        if (late) {
            CallGuarded("LateUpdate", [&] { c->LateUpdate(); });
            // The flag is tested after the call as well as on enabling, so a component that gets
            // it during LateUpdate leaves the list now and is not visited in later frames. The
            // Update branch does the same.
            if (c->lateUpdatesNothing_ && c->inLateUpdates_) {
                c->inLateUpdates_ = false;
                lateUpdates_.Remove(c->seq_);
                registriesDirty_ = true;
            }
        } else {
            CallGuarded("Update", [&] { c->Update(); });
            if (c->updatesNothing_ && c->inUpdates_) {
                c->inUpdates_ = false;
                updates_.Remove(c->seq_);
                registriesDirty_ = true;
            }
        }
    });
}

void Runtime::RunInvocations() {
    const double now = Time::time();
    const size_t count = invocations_.size();
    bool anyDone = false;
    // Calls added by a running one lie beyond count and wait for the next frame. The second bound
    // covers a callback that shortens the deque.
    for (size_t i = 0; i < count && i < invocations_.size(); ++i) {
        Invocation& inv = invocations_[i];
        // The clock is a sum of frame steps and may land just short of the due time. With now at
        // 0.9999995, a call due at 1.0 still runs, because 1.0000005 is not below 1.0.
        if (inv.cancelled || now + 1e-6 < inv.next) continue;
        // The entry is updated before its function runs. The next time is counted from the due
        // time, not from now, so late frames cause no drift: due at 1.0 with rate 0.5 and run at
        // 1.02, it is next due at 1.5. An entry runs at most once per frame, so after a long frame
        // it catches up over the following ones.
        if (inv.repeating)
            inv.next += inv.rate;
        else
            inv.cancelled = true;
        if (!inv.repeating) anyDone = true;
        if (inv.owner && !inv.owner->destroyed_ && !inv.owner->pendingDestroy_)
            CallGuarded("invoked method", [&] { inv.fn(); });
    }
    if (anyDone) registriesDirty_ = true;
}

// Takes the unscaled step, so sound keeps its pace when the time scale slows or stops the game.
// Disabled sources advance too; only empty entries are skipped.
void Runtime::UpdateAudio(float unscaledDt) {
    const auto& sources = audioSources_.Entries();
    for (size_t i = 0; i < sources.size(); ++i)
        if (sources[i]) sources[i]->Advance(unscaledDt);
}

void Runtime::UpdateParticles(float dt) {
    const auto& systems = particleSystems_.Entries();
    for (size_t i = 0; i < systems.size(); ++i)
        if (systems[i] && systems[i]->isActiveAndEnabled()) systems[i]->Simulate(dt);
}

namespace {
// Scales first, then shifts by the pivot, which is a fraction of the size, then goes to world
// space. With size (2, 4) and pivot (0.5, 0.5), the point (0, 0) lands at (-1, -2) and (1, 1) at
// (1, 2) in object space.
glm::mat4 QuadMatrix(const glm::mat4& objectToWorld, glm::vec2 size, glm::vec2 pivot) {
    return glm::scale(glm::translate(objectToWorld, glm::vec3(-pivot.x * size.x, -pivot.y * size.y, 0.0f)),
                      glm::vec3(size.x, size.y, 1.0f));
}
}  // namespace

// Works in stages, each feeding the next: masks, sorted records, items with their masks, counts,
// then UI. Masks and items hold borrowed pointers to components and sprites, so in Step drawing
// has to come before RunDestruction.
void Runtime::Draw() {
    if (!renderer_) return;  // nothing would read the list
    drawList_.Clear();
    drawList_.frame = Time::frameCount();
    Camera* cam = Camera::main();
    drawList_.viewProjection = cam ? cam->ViewProjection() : glm::mat4(1.0f);
    if (cam) drawList_.clearColor = cam->backgroundColor();

    for (SpriteMask* m : spriteMasks_.View()) {
        if (!m->isActiveAndEnabled() || !m->sprite()) continue;
        const Sprite& s = *m->sprite();
        DrawMask dm;
        dm.mask = m;
        dm.sprite = &s;
        dm.world = QuadMatrix(m->transform().LocalToWorldMatrix(), s.WorldSize(), s.pivot);
        dm.front = m->front();
        dm.back = m->back();
        // A mask without a custom range gets one from layer -1 to SortingLayer::Count, so the
        // range test in assignMasks needs no special case.
        if (!m->isCustomRangeActive()) {
            dm.front = {SortingLayer::Count, 1 << 30};
            dm.back = {-1, 0};
        }
        drawList_.masks.push_back(dm);
    }
    // What is drawn, as small records sorted by key: the items themselves are written once, in
    // drawing order, rather than made in list order, sorted and moved about. The records start in
    // the order the items used to (renderers, then each system's particles) and std::sort orders
    // them by the same comparisons, so equal keys keep the order they always had.
    drawOrder_.clear();
    // Room for every renderer and every particle a system may hold, made when one comes: the lists
    // do not grow, one allocation at a time, in the frames a glint or a splash happens to peak.
    size_t room = 0;
    // Hidden renderers and inactive systems are counted too, so room is an upper bound and showing
    // them later needs no new allocation.
    for (SpriteRenderer* r : spriteRenderers_.View()) room += r != nullptr;
    for (ParticleSystem* ps : particleSystems_.View())
        room += static_cast<size_t>(std::max(ps->maxParticles, static_cast<int>(ps->particles().size())));
    if (drawOrder_.capacity() < room) drawOrder_.reserve(room);
    if (drawList_.items.capacity() < room) drawList_.items.reserve(room);
    for (SpriteRenderer* r : spriteRenderers_.View())
        if (r->IsVisible()) drawOrder_.push_back({r->sortKey(), r->seq(), r, -1});
    for (ParticleSystem* ps : particleSystems_.View()) {
        if (!ps->isActiveAndEnabled() || !ps->sprite) continue;
        const int n = static_cast<int>(ps->particles().size());
        for (int i = 0; i < n; ++i) drawOrder_.push_back({ps->sortKey(), ps->seq(), ps, i});
    }
    std::sort(drawOrder_.begin(), drawOrder_.end(), [](const DrawOrder& a, const DrawOrder& b) {
        if (a.key != b.key) return a.key < b.key;
        return a.seq < b.seq;
    });

    // Which masks clip an item depends on its key alone, and the items come in key order: the
    // masks whose range holds the key change only where the sweep passes a range's end.
    maskBacks_.clear();
    maskFronts_.clear();
    for (size_t j = 0; j < drawList_.masks.size(); ++j) {
        maskBacks_.push_back(static_cast<int>(j));
        maskFronts_.push_back(static_cast<int>(j));
    }
    const auto& masks = drawList_.masks;
    std::sort(maskBacks_.begin(), maskBacks_.end(), [&](int a, int b) { return masks[a].back < masks[b].back; });
    std::sort(maskFronts_.begin(), maskFronts_.end(), [&](int a, int b) { return masks[a].front < masks[b].front; });
    // As keys rise, these two cursors only move forward: entered passes masks whose back is below
    // the key, left those whose front is below it. A range excludes its back and includes its
    // front. Within one layer, a mask from 2 to 5 skips an item at order 2, holds those at 3 and
    // 5, and is left behind at 6.
    size_t entered = 0, left = 0;
    int firstMask = -1, maskCount = 0;
    bool masksMoved = true;
    // Must be called in drawing order with item.key already set, because the cursors cannot go
    // back.
    auto assignMasks = [&](DrawItem& item, SpriteMaskInteraction interaction) {
        while (entered < maskBacks_.size() && masks[maskBacks_[entered]].back < item.key) {
            ++entered;
            masksMoved = true;
        }
        while (left < maskFronts_.size() && masks[maskFronts_[left]].front < item.key) {
            ++left;
            masksMoved = true;
        }
        if (masksMoved) {
            firstMask = -1;
            maskCount = 0;
            // Keeps the lowest matching index and the number of matches. If masks 0 and 2 match,
            // firstMask is 0 and maskCount is 2, so the count does not promise that the matching
            // masks are adjacent.
            for (size_t j = 0; j < masks.size(); ++j)
                if (masks[j].back < item.key && item.key <= masks[j].front) {
                    if (firstMask < 0) firstMask = static_cast<int>(j);
                    ++maskCount;
                }
            masksMoved = false;
        }
        if (interaction == SpriteMaskInteraction::None) return;
        item.outsideMask = interaction == SpriteMaskInteraction::VisibleOutsideMask;
        item.mask = firstMask;
        item.maskCount = maskCount;
    };

    drawList_.items.resize(drawOrder_.size());
    for (size_t k = 0; k < drawOrder_.size(); ++k) {
        const DrawOrder& o = drawOrder_[k];
        DrawItem& item = drawList_.items[k];
        // The item is reset in full because the branches leave fields unwritten: a particle sets
        // no renderer, and an item without mask interaction sets no mask.
        item = DrawItem{};
        item.key = o.key;
        item.seq = o.seq;
        if (o.particle < 0) {
            const auto* r = static_cast<const SpriteRenderer*>(o.source);
            const Sprite& s = *r->sprite();
            item.renderer = r;
            item.sprite = &s;
            item.world = QuadMatrix(r->transform().LocalToWorldMatrix(), r->size(), s.pivot);
            item.color = r->color();
            assignMasks(item, r->maskInteraction());
        } else {
            const auto* ps = static_cast<const ParticleSystem*>(o.source);
            const auto& p = ps->particles()[static_cast<size_t>(o.particle)];
            item.sprite = ps->sprite.get();
            // Particle positions are relative to the system's transform, and each quad is a square
            // centred on its particle.
            item.world = QuadMatrix(glm::translate(ps->transform().LocalToWorldMatrix(), glm::vec3(p.position, 0.0f)),
                                    glm::vec2(ps->SizeOf(p)), {0.5f, 0.5f});
            item.color = ps->ColorOf(p);
            assignMasks(item, ps->maskInteraction);
        }
    }

    DrawStats& st = drawList_.stats;
    st.sprites = static_cast<int>(drawList_.items.size());
    const Sprite* lastSprite = nullptr;
    // -2 stands for no item seen yet, so a first item without a mask counts as a draw call but not
    // as a mask switch. Four items sharing a texture, with only the third masked, give three draw
    // calls and two mask switches.
    int lastMask = -2;
    bool lastOutside = false;
    for (const DrawItem& it : drawList_.items) {
        const bool maskChanged = it.mask != lastMask || it.outsideMask != lastOutside;
        // Sprites whose textureId is 0 cannot be told apart by id, so their files are compared
        // instead.
        const bool textureChanged = !lastSprite || (lastSprite->textureId != it.sprite->textureId ||
                                                    (it.sprite->textureId == 0 && lastSprite->file != it.sprite->file));
        if (maskChanged && !(lastMask == -2 && it.mask < 0)) ++st.maskSwitches;
        if (maskChanged || textureChanged) ++st.drawCalls;
        lastSprite = it.sprite;
        lastMask = it.mask;
        lastOutside = it.outsideMask;
    }
    // uiVersion rises only when the UI list changes. Once the collector is removed, leftover items
    // are cleared and the version is raised a single time, as the list is empty from then on.
    if (uiCollector_) {
        if (uiCollector_(drawList_.ui)) ++drawList_.uiVersion;
    } else if (!drawList_.ui.empty()) {
        drawList_.ui.clear();
        ++drawList_.uiVersion;
    }
    st.uiItems = static_cast<int>(drawList_.ui.size());
    if (renderer_) renderer_->Render(drawList_);
}

void Runtime::Step(float dt) {
    // A negative step counts as zero, so the clocks never run backwards on account of dt.
    if (dt < 0) dt = 0;
    ++Time::frame_;
    Time::unscaledDelta_ = dt;
    // Only delta_ and time_ follow the time scale. With dt 0.02 and scale 0.5, time_ gains 0.01
    // while unscaledTime_ gains 0.02. All clocks move before the first phase, so the whole frame
    // sees the same times.
    Time::delta_ = static_cast<double>(dt) * Time::scale_;
    Time::time_ += Time::delta_;
    Time::unscaledTime_ += dt;
    steppedRealtime_ += dt;
    Time::realtime_ = realtimeClock_ ? realtimeClock_() : steppedRealtime_;

    Input::BeginFrame();
    MainThread::Drain();
    RunStarts();
    if (uiInput_) CallGuarded("UI input", [&] { uiInput_(); });
    RunUpdates(false);
    tasks_.RunFrame();
    Tweens::Update(static_cast<float>(Time::delta_), dt);
    RunInvocations();
    RunUpdates(true);
    UpdateAudio(dt);
    UpdateParticles(static_cast<float>(Time::delta_));
    Draw();
    tasks_.RunEndOfFrame();
    RunDestruction();
    if (hasPendingScene_) {
        // Cleared before the change, so a LoadScene made by the new scene's builder is kept for
        // the end of the next frame.
        hasPendingScene_ = false;
        ReplaceActiveScene(pendingScene_);
    }
    PreferencesStore::Instance().FlushIfDirty();
}

// --- application --------------------------------------------------------------------------------

void Runtime::SetApplicationPaused(bool paused) {
    // Repeating the current state does nothing, so the hooks run once per change.
    if (paused_ == paused) return;
    paused_ = paused;
    const auto& components = components_.Entries();
    // Components added by a hook are not notified in this round. The list may hold empty entries
    // until it is compacted, hence the null test.
    const size_t count = components.size();
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Component* c = components[i];
        if (c && c->awoken_ && !c->destroyed_)
            CallGuarded("OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
    // Saved after the hooks, so whatever they store is included.
    if (paused) PreferencesStore::Instance().Save();
}

void Runtime::Quit() {
    // Leaving the app for good must keep what leaving it for a while keeps (the level in
    // progress first of all), so quitting runs the pause hooks first; after a pause they already ran.
    SetApplicationPaused(true);
    const auto& components = components_.Entries();
    const size_t count = components.size();
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Component* c = components[i];
        if (c && c->awoken_ && !c->destroyed_) CallGuarded("OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    }
    // A second save is needed: the quit hooks may have stored something since, and
    // SetApplicationPaused returns without saving if the game was already paused.
    PreferencesStore::Instance().Save();
}

void Runtime::SetAudioDevice(IAudioDevice* device) { audioDevice_ = device; }

// Empties both scenes, the persistent one included. Backends, the real-time clock, the UI
// callbacks, sceneLoads_ and componentSeq_ are left as they are.
void Runtime::Reset() {
    for (Scene* scene : {active_.get(), persistent_.get()}) {
        std::vector<GameObject*> roots;
        for (auto& r : scene->roots_) roots.push_back(r.get());
        for (GameObject* r : roots) {
            r->MarkDestroyed();
            RequestDestroy(r);
        }
    }
    // Runs before the clearing below, so destroy hooks still find tasks, tweens and invocations in
    // place, and anything they schedule is cleared afterwards.
    RunDestruction();
    tasks_.Clear();
    Tweens::KillAll();
    invocations_.clear();
    components_.Clear();
    starts_.Clear();
    updates_.Clear();
    lateUpdates_.Clear();
    active_ = std::make_unique<Scene>("Untitled");
    building_ = nullptr;
    hasPendingScene_ = false;
    paused_ = false;
    drawList_.Clear();
    steppedRealtime_ = 0;
    Time::frame_ = 0;
    Time::delta_ = Time::unscaledDelta_ = Time::time_ = Time::unscaledTime_ = Time::realtime_ = 0;
    Time::scale_ = 1.0f;
    Input::Reset();
    Application::ClearOpenedUrls();
}

}  // namespace Engine
