/*
 * Runs the frame loop and the life of what is in it: components are awakened, started, updated and
 * destroyed, scenes replaced, routines resumed and delayed calls made. The state sits in one World
 * that the static functions of Internals work on, while Engine::step fixes the order of the
 * phases. Destroyed objects and components are parked in graveyards and freed in
 * processDestruction, so raw pointers in the frame lists stay readable until then. Only the queue
 * behind postToMainThread is locked; the rest belongs on the main thread.
 */
#include "engine/core/engine.hpp"

#include <algorithm>
#include <exception>
#include <thread>
#include <unordered_map>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/walk_copy.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace detail {
CloneContext* beginClone();
void endClone(CloneContext* ctx, const std::unordered_map<const Object*, Object*>& map);

World& world() {
    static World w;
    return w;
}

// ---------------------------------------------------------------- lifecycle

// The component whose lifecycle call runs (Component::Running).
Component* g_running = nullptr;

// Sends an exception to the log so that the rest of the pass goes on. The previous g_running is
// put back afterwards, which keeps Component::Running right when calls nest, such as an OnDisable
// run by DestroyImmediate inside an Update.
void Internals::callSafely(Component* c, void (Component::*fn)(), const char* step) {
    Component* outer = g_running;
    g_running = c;
    try {
        (c->*fn)();
    } catch (const std::exception& e) {
        Debug::LogException(std::string(e.what()) + " (in " + c->name() + " (" + c->typeName() + ")." + step + ")", c);
    } catch (...) {
        Debug::LogException(std::string("unknown exception (in ") + c->name() + " (" + c->typeName() + ")." + step + ")", c);
    }
    g_running = outer;
}

void Internals::doAwakeAndEnable(Component* c) {
    if (c->destroyPending_ || !c->alive()) return;
    // An inactive object leaves awakened_ false, so Awake can still come on a later call.
    if (!c->gameObject_->activeInHierarchy()) return;
    if (!c->awakened_) {
        // Set before the call, so that coming back here from within Awake does not run it a second
        // time.
        c->awakened_ = true;
        if (dynamic_cast<Transform*>(c) == nullptr) callSafely(c, &Component::Awake, "Awake");
    }
    doEnable(c);
}

void Internals::doEnable(Component* c) {
    // enableCalled_ pairs the calls: OnEnable runs only while it is false and OnDisable only while
    // it is true, so the two alternate however often the flags change.
    if (c->enableCalled_ || !c->enabled_ || !c->awakened_ || c->destroyPending_) return;
    if (!c->gameObject_->activeInHierarchy()) return;
    c->enableCalled_ = true;
    callSafely(c, &Component::OnEnable, "OnEnable");
    // OnEnable may have disabled the component again, hence the second look at enableCalled_. A
    // component switched off and on before its Start is queued twice; doStart ignores the second
    // entry through started_.
    if (!c->started_ && c->enableCalled_) world().startQueue.push_back(c);
}

void Internals::doDisable(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    callSafely(c, &Component::OnDisable, "OnDisable");
}

void Internals::doStart(Component* c) {
    // A component that is disabled while it waits in the queue is passed over here; its next
    // doEnable queues it again, as started_ is still false.
    if (c->started_ || !c->enableCalled_ || c->destroyPending_ || !c->alive()) return;
    c->started_ = true;
    callSafely(c, &Component::Start, "Start");
}

void Internals::registerComponent(Component* c) {
    auto& w = world();
    c->creationIndex_ = w.nextCreation++;
    // Read once at registration. The sorts use the stored order_, so they do not follow an
    // executionOrder that changes its answer later.
    c->order_ = c->executionOrder();
    if (c->hasUpdate_) { w.updates.push_back(c); w.updatesDirty = true; }
    if (c->hasLateUpdate_) { w.lates.push_back(c); w.latesDirty = true; }
    if (c->hasFixedUpdate_) { w.fixeds.push_back(c); w.fixedsDirty = true; }
}

// Calls nest, and only the outermost setDeferred(false) flushes. Each true needs its false, or the
// collected awakes stay waiting.
void Internals::setDeferred(bool on) {
    auto& w = world();
    if (on) ++w.deferDepth;
    else if (--w.deferDepth == 0) flushDeferredAwakes();
}

void Internals::flushDeferredAwakes() {
    auto& w = world();
    while (!w.deferredAwake.empty()) {
        // Awake may lead to further deferred components. Taking the list out keeps such additions
        // from disturbing the iteration, and the outer loop picks them up in another sorted round.
        auto list = std::move(w.deferredAwake);
        w.deferredAwake.clear();
        std::stable_sort(list.begin(), list.end(), [](Component* a, Component* b) {
            if (a->order_ != b->order_) return a->order_ < b->order_;
            return a->creationIndex_ < b->creationIndex_;
        });
        for (auto* c : list) doAwakeAndEnable(c);
    }
}

Scene& Internals::sceneForNewObjects() {
    auto& w = world();
    // Index -1 marks a scene that no build entry stands behind. performSceneLoad adopts such a
    // scene on the first load instead of replacing it.
    if (!w.active) w.active = makeScene("", -1);
    return *w.active;
}

void Internals::removeRoot(GameObject* go) {
    if (go->scene_) std::erase(go->scene_->roots_, go);
}
void Internals::addRoot(GameObject* go, Scene* s) {
    if (s) s->roots_.push_back(go);
}

void Internals::stopRoutinesOf(Component* c) {
    auto& w = world();
    // Ending a routine runs the destructors of its locals, which may reach back into the routine
    // list, so the ids are copied first.
    for (auto id : std::vector<std::uint64_t>(w.routineOrder)) {
        auto it = w.routines.find(id);
        if (it != w.routines.end() && it->second->owner == c) stopRoutine(id);
    }
}
void Internals::cancelInvokesOf(Component* c) {
    // Entries are only flagged, because runInvokes may be in the middle of this list; it erases
    // the flagged ones at its end.
    for (auto& inv : world().invokes)
        if (inv.owner == c) inv.cancelled = true;
}

// Marks the whole subtree at once, so the frame lists skip its components from now on, although
// OnDisable and OnDestroy come only in destroyObjectNow.
void Internals::markDestroyPending(GameObject* go) {
    go->destroyPending_ = true;
    for (auto& c : go->components_) c->destroyPending_ = true;
    for (auto* child : go->transform_->children_) markDestroyPending(child->gameObject());
}

namespace {
void collectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (auto* child : go->transform()->children()) collectSubtree(child->gameObject(), out);
}
}  // namespace

// Works in rounds over the subtree: every OnDisable comes before the first OnDestroy, and objects
// are marked destroyed only after the last OnDestroy. A component can thus still reach its parents
// and children as live objects in both calls.
void Internals::destroyObjectNow(GameObject* go) {
    if (!go->alive()) return;
    auto& w = world();
    std::vector<GameObject*> tree;
    collectSubtree(go, tree);
    for (auto* g : tree) {
        g->destroyPending_ = true;
        for (auto& c : g->components_) {
            doDisable(c.get());
            c->destroyPending_ = true;
        }
    }
    for (auto* g : tree)
        for (auto& c : g->components_) {
            stopRoutinesOf(c.get());
            cancelInvokesOf(c.get());
            if (c->awakened_ && !dynamic_cast<Transform*>(c.get())) callSafely(c.get(), &Component::OnDestroy, "OnDestroy");
        }
    // Detach the root of the subtree from its parent or scene.
    if (Transform* p = go->transform_->parent_) {
        // Only the top of the subtree is detached; the links inside it can stay, as it goes as a
        // whole.
        std::erase(p->children_, go->transform_);
        p->MarkBranchChanged();
        go->transform_->noteParented();
    } else {
        removeRoot(go);
    }
    for (auto* g : tree) {
        for (auto& c : g->components_) c->markDestroyed();
        g->markDestroyed();
    }
    // Move ownership to the graveyard (freed at the end of the frame).
    for (auto& up : w.objects)
        if (up && !up->alive()) w.graveyardObjects.push_back(std::move(up));
    // The moves above leave null slots in w.objects, which processDestruction removes when it
    // finds this flag.
    w.objectsDirty = true;
    w.listsHaveDead = true;
}

void Internals::destroyComponentNow(Component* c) {
    if (!c->alive()) return;
    auto& w = world();
    doDisable(c);
    c->destroyPending_ = true;
    stopRoutinesOf(c);
    cancelInvokesOf(c);
    if (c->awakened_) callSafely(c, &Component::OnDestroy, "OnDestroy");
    c->markDestroyed();
    auto& list = c->gameObject_->components_;
    for (auto& up : list)
        if (up.get() == c) {
            // Ownership moves on instead of ending here: a component may destroy itself from its
            // own Update, and that call still has to return into a valid object.
            w.graveyardComponents.push_back(std::move(up));
            break;
        }
    std::erase_if(list, [](const std::unique_ptr<Component>& p) { return !p; });
    w.listsHaveDead = true;
}

void Internals::compactLists() {
    auto& w = world();
    auto dead = [](Component* c) { return !c->alive(); };
    std::erase_if(w.updates, dead);
    std::erase_if(w.lates, dead);
    std::erase_if(w.fixeds, dead);
    std::erase_if(w.startQueue, dead);
    std::erase_if(w.deferredAwake, dead);
    w.listsHaveDead = false;
}

void Internals::processDestruction() {
    auto& w = world();
    // Timed destructions that are due.
    if (!w.timedDestroys.empty()) {
        std::vector<TimedDestroy> due;
        std::erase_if(w.timedDestroys, [&](TimedDestroy& t) {
            // The token outlives its object. The target may have been freed frames ago, so t.go
            // and t.comp must not be followed before the token says it is alive.
            if (!t.token->alive) return true;
            // The due time is in game time, so a delay stretches with timeScale and stands still
            // while that is 0.
            if (t.at <= w.time) { due.push_back(t); return true; }
            return false;
        });
        for (auto& t : due) {
            if (!t.token->alive) continue;
            if (t.go) markDestroyPending(t.go), w.pendingDestroyObjects.push_back(t.go);
            else w.pendingDestroyComponents.push_back(t.comp), t.comp->destroyPending_ = true;
        }
    }
    // OnDisable and OnDestroy may call Destroy again. Each round takes the lists out before
    // working on them, and rounds go on until nothing new was added, so a chain of destructions
    // ends within one frame.
    while (!w.pendingDestroyObjects.empty() || !w.pendingDestroyComponents.empty()) {
        auto comps = std::move(w.pendingDestroyComponents);
        w.pendingDestroyComponents.clear();
        for (auto* c : comps)
            if (c->alive()) destroyComponentNow(c);
        auto objs = std::move(w.pendingDestroyObjects);
        w.pendingDestroyObjects.clear();
        // Handles may repeat or be children of other entries; check liveness each time.
        std::vector<std::shared_ptr<LifeToken>> tokens;
        for (auto* g : objs) tokens.push_back(g->token());
        for (std::size_t i = 0; i < objs.size(); ++i)
            if (tokens[i]->alive) destroyObjectNow(objs[i]);
    }
    if (w.objectsDirty) {
        std::erase_if(w.objects, [](const std::unique_ptr<GameObject>& p) { return !p; });
        w.objectsDirty = false;
    }
    // Must come before the graveyards are cleared: the frame lists and the start queue hold raw
    // pointers, and testing alive() on a freed component would be undefined behaviour.
    if (w.listsHaveDead) compactLists();
    w.graveyardComponents.clear();
    w.graveyardObjects.clear();
}

void Internals::runFrameList(std::vector<Component*>& list, bool& dirty, void (Component::*fn)(), const char* step) {
    if (dirty) {
        // Sorted only after additions. Order -10 created ninth runs before order 0 created fifth;
        // for equal orders the earlier creation runs first.
        std::stable_sort(list.begin(), list.end(), [](Component* a, Component* b) {
            if (a->order_ != b->order_) return a->order_ < b->order_;
            return a->creationIndex_ < b->creationIndex_;
        });
        dirty = false;
    }
    // Components added during the pass wait for the next frame; the list may grow.
    std::size_t n = list.size();
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        // started_ keeps out components enabled after this frame's Start pass; they get Start in
        // the next frame and then their first Update. Dead entries are expected here, since they
        // stay listed until compactLists.
        if (!c->alive() || c->destroyPending_ || !c->started_ || !c->enableCalled_) continue;
        callSafely(c, fn, step);
    }
}

// ---------------------------------------------------------------- scenes

std::unique_ptr<Scene> Internals::makeScene(const std::string& name, int index) {
    auto s = std::make_unique<Scene>();
    s->name_ = name;
    s->buildIndex_ = index;
    s->handle_ = world().nextSceneHandle++;
    s->loaded_ = true;
    return s;
}

void Internals::collect(GameObject* go, std::vector<GameObject*>& out, bool includeInactive) {
    // An object that fails either test takes its whole branch with it, children included.
    if (!go->alive() || go->destroyPending_) return;
    if (!includeInactive && !go->activeInHierarchy()) return;
    out.push_back(go);
    for (auto* child : go->transform_->children_) collect(child->gameObject(), out, includeInactive);
}

void Internals::collectScene(Scene& s, std::vector<GameObject*>& out, bool includeInactive) {
    for (auto* r : s.roots_) collect(r, out, includeInactive);
}

void Internals::destroyScene(Scene& s) {
    // destroyObjectNow erases each root from s.roots_, so the loop needs a copy. The tokens catch
    // a root that the OnDestroy of an earlier one has already destroyed.
    auto roots = s.roots_;
    std::vector<std::shared_ptr<LifeToken>> tokens;
    for (auto* r : roots) tokens.push_back(r->token());
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (tokens[i]->alive) destroyObjectNow(roots[i]);
    s.roots_.clear();
    s.loaded_ = false;
}

void Internals::performSceneLoad(int index, bool first) {
    auto& w = world();
    if (index < 0 || index >= static_cast<int>(w.buildList.size())) {
        Debug::LogError("Scene with build index " + std::to_string(index) + " couldn't be loaded because it is not in the build list.");
        return;
    }
    const SceneEntry& entry = w.buildList[index];
    std::unique_ptr<Scene> old;
    if (first && w.active && w.active->buildIndex_ == -1) {
        // Objects made before the first scene stay in it.
        w.active->name_ = entry.name;
        w.active->buildIndex_ = index;
    } else {
        // The old scene stays in this local until the function returns. Its objects are destroyed
        // before sceneUnloaded, but handlers of that event and of activeSceneChanged still get a
        // valid Scene to read.
        old = std::move(w.active);
        if (old) {
            destroyScene(*old);
            SceneManager::sceneUnloaded().invoke(*old);
        }
        w.active = makeScene(entry.name, index);
    }
    setDeferred(true);
    try {
        if (entry.build) entry.build(*w.active);
    } catch (const std::exception& e) {
        Debug::LogException(std::string("building scene ") + entry.name + ": " + e.what());
    }
    // Placed after the catch, so a build that throws a std::exception still closes the deferral,
    // and what it made up to then is awakened.
    setDeferred(false);
    w.levelLoadTime = w.time;
    Scene empty;
    SceneManager::activeSceneChanged().invoke(old ? *old : empty, *w.active);
    SceneManager::sceneLoaded().invoke(*w.active, LoadSceneMode::Single);
    // Systems hear of the load after the deferred awakes and the event handlers. Start has not run
    // for the new components yet; it comes in the next step.
    for (auto& s : Engine::instance().systems_) s->onSceneLoaded();
    if (w.listsHaveDead) compactLists();
}

// ---------------------------------------------------------------- routines

std::uint64_t Internals::startRoutine(Component* owner, Routine::Handle h) {
    auto& w = world();
    if (!h) return 0;
    auto st = std::make_unique<RoutineState>();
    st->id = w.nextRoutine++;
    st->h = h;
    st->owner = owner;
    st->ownerToken = owner ? owner->token() : nullptr;
    auto id = st->id;
    RoutineState& ref = *st;
    // The state sits behind a unique_ptr, so ref holds even when the routine starts others and the
    // map rehashes.
    w.routines.emplace(id, std::move(st));
    w.routineOrder.push_back(id);
    // Runs the routine up to its first suspension inside the caller's own call. One that ends
    // without suspending gives 0, as there is nothing left to stop.
    resume(ref);
    return ref.done ? 0 : id;
}

void Internals::finishRoutine(RoutineState& st) {
    if (st.h) st.h.destroy();
    st.h = {};
    st.done = true;
}

void Internals::resume(RoutineState& st) {
    auto& w = world();
    RoutineState* prev = w.currentRoutine;
    w.currentRoutine = &st;
    // While this is set, stopRoutine only records the request: destroying a coroutine frame from
    // inside its own running body is undefined behaviour. The request is carried out below, once
    // control is back.
    st.running = true;
    st.h.promise().wait = WaitState{};
    st.h.resume();
    st.running = false;
    w.currentRoutine = prev;
    // The frame in which the routine suspended. A NextFrame wait begun during the Update of frame
    // 10 is therefore not met by the routine pass of frame 10, but by that of frame 11.
    st.waitFrame = w.frameCount;
    if (st.h.promise().error) {
        try {
            std::rethrow_exception(st.h.promise().error);
        } catch (const std::exception& e) {
            Debug::LogException(std::string(e.what()) + (st.owner ? " (in a routine of " + st.owner->name() + ")" : ""));
        } catch (...) {
            Debug::LogException("unknown exception in a routine");
        }
        finishRoutine(st);
        return;
    }
    if (st.h.done() || st.stopRequested) finishRoutine(st);
}

void Internals::stopRoutine(std::uint64_t id) {
    auto& w = world();
    auto it = w.routines.find(id);
    if (it == w.routines.end()) return;
    RoutineState& st = *it->second;
    if (st.done) return;
    if (st.running) {
        st.stopRequested = true;
        return;
    }
    finishRoutine(st);
}

void Internals::resumeRoutines(WaitKind phase) {
    auto& w = world();
    // Over a copy: a resumed routine may start others.
    ForEachInCopy(w.routineOrder, [&](std::uint64_t id) {
        auto it = w.routines.find(id);
        if (it == w.routines.end()) return;
        RoutineState& st = *it->second;
        if (st.done || st.running) return;
        // Asks the token and not the owner, whose memory may be gone already. A routine started
        // without an owner has no token and skips this test.
        if (st.ownerToken && !st.ownerToken->alive) {
            finishRoutine(st);
            return;
        }
        const WaitState& wait = st.h.promise().wait;
        bool ready = false;
        bool later = w.frameCount > st.waitFrame;
        switch (wait.kind) {
            case WaitKind::None: ready = phase == WaitKind::NextFrame; break;
            case WaitKind::NextFrame: ready = phase == WaitKind::NextFrame && later; break;
            case WaitKind::GameSeconds: ready = phase == WaitKind::NextFrame && later && w.time >= wait.until; break;
            case WaitKind::RealSeconds: ready = phase == WaitKind::NextFrame && later && w.realtime >= wait.until; break;
            case WaitKind::Until: ready = phase == WaitKind::NextFrame && later && wait.condition && wait.condition(); break;
            case WaitKind::Routine: {
                auto c = w.routines.find(wait.routine);
                // An id missing from the map counts as finished, since finished routines are
                // erased from it.
                ready = phase == WaitKind::NextFrame && (c == w.routines.end() || c->second->done);
                break;
            }
            case WaitKind::Async: ready = phase == WaitKind::NextFrame && (!wait.op || wait.op->isDone()); break;
            // These two kinds do not ask for a later frame, so a wait for the end of the frame
            // begun in Update is met in the same frame. A routine that keeps waiting for FixedStep
            // goes on once per step, three times in a frame with three steps.
            case WaitKind::EndOfFrame: ready = phase == WaitKind::EndOfFrame; break;
            case WaitKind::FixedStep: ready = phase == WaitKind::FixedStep; break;
        }
        if (ready) {
            resume(st);
            resumeWaitersOf(st);
        }
    });
    // Forget finished routines.
    std::erase_if(w.routineOrder, [&](std::uint64_t id) {
        auto it = w.routines.find(id);
        if (it == w.routines.end()) return true;
        if (it->second->done && !it->second->running) {
            // Erasing waits until the pass is over, so the RoutineState references used above and
            // in resumeWaitersOf stay valid.
            w.routines.erase(it);
            return true;
        }
        return false;
    });
}

// A routine waiting for another goes on in the same pass as the other ends.
void Internals::resumeWaitersOf(RoutineState& finished) {
    auto& w = world();
    if (!finished.done) return;
    for (auto id : std::vector<std::uint64_t>(w.routineOrder)) {
        auto it = w.routines.find(id);
        if (it == w.routines.end()) continue;
        RoutineState& st = *it->second;
        if (st.done || st.running || !st.h) continue;
        const WaitState& wait = st.h.promise().wait;
        if (wait.kind == WaitKind::Routine && wait.routine == finished.id) {
            resume(st);
            // Follows chains: if A waits for B and B for C, the end of C resumes B, and if B ends
            // with that, A goes on as well.
            resumeWaitersOf(st);
        }
    }
}

void Internals::runInvokes() {
    auto& w = world();
    if (w.invokes.empty()) return;
    // Calls added while this runs lie past n and wait for a later frame.
    std::size_t n = w.invokes.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The cancelled test has to come before the owner is touched: the entries of a destroyed
        // component are flagged, and its memory may be freed by now.
        if (w.invokes[i].cancelled || w.invokes[i].at > w.time) continue;
        Component* owner = w.invokes[i].owner;
        if (!owner->alive() || owner->destroyPending_) { w.invokes[i].cancelled = true; continue; }
        auto fn = w.invokes[i].fn;  // the list may grow during the call
        // The next time is counted from the due time, so repeats do not drift. There is one call
        // per frame at most: due at 1.0 and repeating every 0.5, at time 2.2 it runs once and
        // moves to 1.5, and later frames catch up.
        if (w.invokes[i].repeat > 0) w.invokes[i].at += w.invokes[i].repeat;
        else w.invokes[i].cancelled = true;
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogException(e.what(), owner);
        }
    }
    std::erase_if(w.invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

}  // namespace detail

using detail::Internals;
using detail::world;

Component* Component::Running() { return detail::g_running; }

// ---------------------------------------------------------------- Engine

Engine& Engine::instance() {
    static Engine e;
    return e;
}

Engine::Engine() = default;

void Engine::addSystem(std::unique_ptr<System> s) {
    systems_.push_back(std::move(s));
    // Stable, so systems of equal order keep the order in which they were added. Shutdown goes
    // through them in reverse.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

void Engine::addStartupHook(StartupHook when, std::function<void()> fn) {
    (when == StartupHook::BeforeFirstScene ? beforeFirst_ : afterFirst_).push_back(std::move(fn));
}

void Engine::addWorkerStop(std::function<void()> stop) { workerStops_.push_back(std::move(stop)); }

void Engine::start(int firstScene) {
    auto& w = world();
    if (started_) return;
    started_ = true;
    w.wallStart = std::chrono::steady_clock::now();
    // The first scene exists (empty) while the hooks before it run.
    std::string name = SceneManager::SceneNameAtBuildIndex(firstScene);
    // The index -1 makes performSceneLoad take this scene over under its real index instead of
    // unloading it with what the hooks created.
    w.active = Internals::makeScene(name, -1);
    for (auto& fn : beforeFirst_) fn();
    Internals::performSceneLoad(firstScene, true);
    for (auto& fn : afterFirst_) fn();
}

void Engine::postToMainThread(std::function<void()> fn) {
    auto& w = world();
    std::lock_guard lock(w.mainQueueMutex);
    w.mainQueue.push_back(std::move(fn));
}

void Engine::step(float dtIn) {
    auto& w = world();
    if (shutDown_) return;
    float dt = dtIn < 0 ? 0 : dtIn;
    ++w.frameCount;
    w.unscaledDelta = dt;
    w.unscaledTime += dt;
    // In deterministic mode real time is the sum of the given steps, so waits in real seconds do
    // not depend on the speed of the machine.
    if (deterministic_) w.realtime += dt;
    else w.realtime = std::chrono::duration<double>(std::chrono::steady_clock::now() - w.wallStart).count();
    // The cap is applied before the scale. With maxDelta 0.1 and timeScale 0.5, a frame of 0.4
    // seconds adds 0.05 to time but the full 0.4 to unscaledTime.
    w.delta = std::min(dt, w.maxDelta) * w.timeScale;
    w.time += w.delta;

    {
        std::vector<std::function<void()>> q;
        {
            std::lock_guard lock(w.mainQueueMutex);
            // Swapped out under the lock and run after its release, so a posted function can post
            // another without a deadlock; that one runs in the next frame.
            q.swap(w.mainQueue);
        }
        for (auto& fn : q) fn();
    }
    for (auto& s : systems_) s->onFrameStart();

    // Start for every component enabled since the last frame.
    if (!w.startQueue.empty()) {
        // Components enabled by a Start land in the emptied queue and get their own Start in the
        // next frame.
        auto q = std::move(w.startQueue);
        w.startQueue.clear();
        std::stable_sort(q.begin(), q.end(), [](Component* a, Component* b) {
            if (a->order_ != b->order_) return a->order_ < b->order_;
            return a->creationIndex_ < b->creationIndex_;
        });
        for (auto* c : q)
            if (c->alive()) Internals::doStart(c);
    }

    // Fixed steps up to the current game time.
    if (w.fixedDelta > 0) {
        int guard = 0;
        // With fixedDelta 0.02, a frame that brings time 0.05 ahead of fixedTime runs two steps
        // and leaves 0.01 for later. The 1e-9 keeps rounding from pushing a step that is due into
        // the next frame.
        while (w.fixedTime + w.fixedDelta <= w.time + 1e-9 && guard++ < 50) {
            w.fixedTime += w.fixedDelta;
            w.inFixed = true;
            w.savedDelta = w.delta;
            // Code that reads the delta during a fixed step gets the step length; the frame's own
            // value is put back after each step.
            w.delta = w.fixedDelta;
            Internals::runFrameList(w.fixeds, w.fixedsDirty, &Component::FixedUpdate, "FixedUpdate");
            Internals::resumeRoutines(WaitKind::FixedStep);
            for (auto& s : systems_) s->onFixedStep(w.fixedDelta);
            w.delta = w.savedDelta;
            w.inFixed = false;
        }
        // Drops the backlog after 50 steps, so one long stall does not burden the following
        // frames. At 0.02, a jump of 3 seconds runs 1 second of steps and skips the rest.
        if (guard >= 50) w.fixedTime = w.time;
    }

    Internals::runFrameList(w.updates, w.updatesDirty, &Component::Update, "Update");
    for (auto& s : systems_) s->onAfterUpdate();
    // Delayed calls and routines run between Update and LateUpdate, so LateUpdate sees what they
    // changed in the same frame.
    Internals::runInvokes();
    Internals::resumeRoutines(WaitKind::NextFrame);
    Internals::runFrameList(w.lates, w.latesDirty, &Component::LateUpdate, "LateUpdate");
    for (auto& s : systems_) s->onAfterLateUpdate();
    for (auto& s : systems_) s->onEndOfFrame();
    Internals::resumeRoutines(WaitKind::EndOfFrame);

    Internals::processDestruction();

    if (w.pendingLoad >= 0) {
        int idx = w.pendingLoad;
        // Cleared before the load, so a request made while the new scene is built is kept for the
        // end of the next frame.
        w.pendingLoad = -1;
        Internals::performSceneLoad(idx, false);
        // A second pass frees the old scene's objects now instead of a frame later.
        Internals::processDestruction();
    }

    if (w.quitRequested) {
        bool allowed = true;
        // Every handler is asked, even after one has refused. A single refusal withdraws the
        // request, and run goes on.
        for (auto& h : w.wantsToQuit)
            if (!h()) allowed = false;
        if (!allowed) w.quitRequested = false;
    }
}

void Engine::run(int maxFrames, const std::function<void()>& pace) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    int frames = 0;
    while (!world().quitRequested && (maxFrames <= 0 || frames < maxFrames)) {
        auto now = clock::now();
        float dt = deterministic_ ? 1.0f / 60.0f : std::chrono::duration<float>(now - last).count();
        // No earlier frame exists to measure from, so the first one is given a nominal length
        // instead of nearly zero.
        if (frames == 0 && !deterministic_) dt = 1.0f / 60.0f;
        last = now;
        step(dt);
        ++frames;
        if (pace) pace();
    }
}

void Engine::shutdown() {
    auto& w = world();
    if (shutDown_) return;
    // Quit calls and quitting handlers come first, while objects, workers and systems are still
    // there. Systems go after the objects, so OnDisable and OnDestroy can still use them.
    for (auto* go : AllGameObjects(true))
        for (auto& c : go->components())
            if (c->alive() && c->awakened_) Internals::callSafely(c.get(), &Component::OnApplicationQuit, "OnApplicationQuit");
    w.quitting.invoke();
    // Nothing runs beside the main thread from here on: the workers read objects, tables and
    // folders that go below.
    for (auto it = workerStops_.rbegin(); it != workerStops_.rend(); ++it) (*it)();
    workerStops_.clear();
    if (w.active) Internals::destroyScene(*w.active);
    if (w.persistent) Internals::destroyScene(*w.persistent);
    Internals::processDestruction();
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) (*it)->onShutdown();
    // Routines owned by components ended with the scenes. Those without an owner are still
    // suspended here, and their frames would leak; finished ones have an empty handle.
    for (auto& [id, st] : w.routines)
        if (st->h) st->h.destroy();
    w.routines.clear();
    w.routineOrder.clear();
    shutDown_ = true;
}

// These calls bypass callSafely, whose function type takes no argument, so Component::Running does
// not report them.
void Engine::sendApplicationPause(bool paused) {
    for (auto* go : AllGameObjects(false))
        for (auto& c : go->components())
            if (c->alive() && c->enableCalled_) {
                try { c->OnApplicationPause(paused); } catch (const std::exception& e) { Debug::LogException(e.what(), c.get()); }
            }
}
void Engine::sendApplicationFocus(bool focused) {
    for (auto* go : AllGameObjects(false))
        for (auto& c : go->components())
            if (c->alive() && c->enableCalled_) {
                try { c->OnApplicationFocus(focused); } catch (const std::exception& e) { Debug::LogException(e.what(), c.get()); }
            }
}

// ---------------------------------------------------------------- destruction, look-ups

void Destroy(GameObject* go, float delay) {
    if (!go || !go->alive() || detail::Internals::isMarked(go)) return;
    auto& w = world();
    if (delay > 0) {
        // The target is not marked, so it goes on working until its time. It may also be destroyed
        // sooner by another call; the dead token then voids this entry.
        w.timedDestroys.push_back(detail::TimedDestroy{go, nullptr, go->token(), w.time + delay});
        return;
    }
    Internals::markDestroyPending(go);
    w.pendingDestroyObjects.push_back(go);
}

void Destroy(Component* c, float delay) {
    if (!c || !c->alive() || Internals::isMarked(c)) return;
    if (dynamic_cast<Transform*>(c)) {
        Debug::LogError("Destroying the transform of an object is not permitted; destroy the object instead.");
        return;
    }
    auto& w = world();
    if (delay > 0) {
        w.timedDestroys.push_back(detail::TimedDestroy{nullptr, c, c->token(), w.time + delay});
        return;
    }
    // Unlike for a whole object, OnDisable runs right here; OnDestroy follows in
    // processDestruction.
    Internals::doDisable(c);
    w.pendingDestroyComponents.push_back(c);
    Internals::markComponent(c);  // marked now: no further calls
}

void DestroyImmediate(GameObject* go) {
    // The callbacks have run when this returns, but the memory stays until the next
    // processDestruction, so a pass under way can still read its pointers.
    if (go && go->alive()) Internals::destroyObjectNow(go);
}
void DestroyImmediate(Component* c) {
    if (!c || !c->alive()) return;
    if (dynamic_cast<Transform*>(c)) {
        Debug::LogError("Destroying the transform of an object is not permitted; destroy the object instead.");
        return;
    }
    Internals::destroyComponentNow(c);
}

// Returns a snapshot without objects already marked for destruction. A caller whose calls may
// destroy some of the listed objects has to check alive() as it goes.
std::vector<GameObject*> AllGameObjects(bool includeInactive) {
    auto& w = world();
    std::vector<GameObject*> out;
    if (w.active) Internals::collectScene(*w.active, out, includeInactive);
    if (w.persistent) Internals::collectScene(*w.persistent, out, includeInactive);
    return out;
}

}  // namespace engine
