/*
 * Owns the scene's objects and drives their components, routines and delayed calls through each
 * frame. Update runs starts, updates, due calls, routines and late updates in that order;
 * EndOfFrame resumes end-of-frame waits and then frees what was marked for destruction. Callbacks
 * may create or destroy things in the middle of a frame walk, so those walks index up to a count
 * taken beforehand, removals leave null or flagged entries behind, and walking_ holds back
 * compaction.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {
Scene* g_current = nullptr;
}

// The scene constructed last is the current one.
Scene::Scene() { g_current = this; }

Scene::~Scene() {
    // Teardown comes first, so OnDestroy callbacks can still reach this scene through Current. The
    // pointer is cleared only if no newer scene has taken it over.
    DestroyForSceneChange(true);
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() { return g_current; }

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    // Each object has its own allocation, so the returned pointer survives growth of the vector.
    // The scene keeps ownership until RemoveDestroyed erases the object.
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* object = objects_.back().get();
    if (parent) object->SetParentInternal(parent);
    return object;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_) {
        if (!o->parent_ && !o->destroyed_) roots.push_back(o.get());
    }
    return roots;
}

// Scans from the front, so among objects with equal names the earliest created match wins.
GameObject* Scene::Find(const std::string& name, bool includeInactive) const {
    for (const auto& o : objects_) {
        if (o->destroyed_ || o->name_ != name) continue;
        if (includeInactive || o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

template <typename F> void Scene::ForEachLiveComponent(F&& f) {
    ++walking_;
    // Components registered by f lie past this count and wait for the next walk. One unregistered
    // by f leaves a null slot, so later indices do not shift.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->isActiveAndEnabled()) f(*c);
    }
    --walking_;
}

void Scene::Update() {
    // Starts have a walk of their own, ahead of the updates. A component created by a Start still
    // has started_ false in the later walks, so it gets no Update or LateUpdate until the next
    // frame starts it.
    ForEachLiveComponent([](Component& c) {
        if (!c.started_) {
            c.started_ = true;
            c.Start();
        }
    });
    ForEachLiveComponent([](Component& c) {
        if (c.started_) c.Update();
    });
    RunInvokes();
    StepRoutines(false);
    ForEachLiveComponent([](Component& c) {
        if (c.started_) c.LateUpdate();
    });
}

void Scene::EndOfFrame() {
    StepRoutines(true);
    RemoveDestroyed();
}

void Scene::SendApplicationPause(bool paused) {
    ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::SendApplicationFocus(bool focused) {
    ForEachLiveComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}

// ---- timed sequences -------------------------------------------------------------------------

RoutineHandle Scene::AddRoutine(Component* owner, Routine routine) {
    // From here on the scene, not the Routine object, owns the coroutine frame.
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    const uint64_t id = nextRoutineId_++;
    routines_.push_back({id, owner, handle, Time::FrameCount()});
    // Runs at once up to its first wait, like a call.
    running_.push_back(handle);
    const bool finished = routine_detail::Begin(handle);
    running_.pop_back();
    // Looked up by id, because the routine may have started others during its first run and made
    // the vector reallocate.
    auto it = std::find_if(routines_.begin(), routines_.end(), [id](const RoutineEntry& e) { return e.id == id; });
    // A routine stopped during its own first run was only flagged, since its frame was executing;
    // it can be destroyed now.
    if (finished || (it != routines_.end() && it->killed)) {
        if (it != routines_.end()) KillRoutine(*it);
        return finished ? RoutineHandle{} : RoutineHandle{id};
    }
    return {id};
}

void Scene::KillRoutine(RoutineEntry& entry) {
    entry.killed = true;
    // A coroutine frame must not be destroyed while it is executing. A running one keeps its
    // handle, and AddRoutine or StepRoutines calls this again once it has suspended.
    const bool onStack = std::find(running_.begin(), running_.end(), entry.handle) != running_.end();
    if (entry.handle && !onStack) {
        entry.handle.destroy();
        entry.handle = nullptr;
    }
}

void Scene::StopRoutine(Component* owner, RoutineHandle handle) {
    for (auto& e : routines_) {
        if (e.owner == owner && e.id == handle.id && !e.killed) KillRoutine(e);
    }
}

void Scene::StopRoutines(Component* owner) {
    for (auto& e : routines_) {
        if (e.owner == owner && !e.killed) KillRoutine(e);
    }
}

bool Scene::IsRoutineRunning(const Component* owner, RoutineHandle handle) const {
    return std::any_of(routines_.begin(), routines_.end(), [&](const RoutineEntry& e) {
        return e.owner == owner && e.id == handle.id && !e.killed;
    });
}

std::size_t Scene::RunningRoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return !e.killed; }));
}

void Scene::StepRoutines(bool endOfFrame) {
    const routine_detail::Clocks clocks{Time::TimeAsDouble(), Time::RealtimeSinceStartupAsDouble(), endOfFrame};
    ++walking_;
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (routines_[i].killed) continue;
        // A routine started in frame 10 is first tested by the update pass in frame 11. The
        // end-of-frame pass has no such rule, so an EndOfFrame wait can end in frame 10 itself.
        if (!endOfFrame && routines_[i].startFrame == Time::FrameCount()) continue;
        Routine::Handle handle = routines_[i].handle;
        const uint64_t id = routines_[i].id;
        running_.push_back(handle);
        const bool finished = routine_detail::Step(handle, clocks);
        running_.pop_back();
        // The vector may have grown during the step; find the entry again by position.
        RoutineEntry& entry = routines_[i];
        if (entry.id != id) continue;
        if (finished || entry.killed) KillRoutine(entry);
    }
    --walking_;
    // Only the outermost walk compacts, since erasing would shift entries that an outer loop still
    // indexes.
    if (walking_ == 0) std::erase_if(routines_, [](const RoutineEntry& e) { return e.killed && !e.handle; });
}

// ---- delayed calls ---------------------------------------------------------------------------

void Scene::AddInvoke(Component* owner, std::string message, double due) {
    invokes_.push_back({owner, std::move(message), due, Time::FrameCount()});
}

void Scene::CancelInvokes(Component* owner, const std::string* message) {
    // Entries are only flagged, since RunInvokes may be indexing the list; it erases them after
    // its loop. A null message cancels all of the owner's calls.
    for (auto& e : invokes_) {
        if (e.owner == owner && (!message || e.message == *message)) e.cancelled = true;
    }
}

bool Scene::IsInvoking(const Component* owner, const std::string& message) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
        return e.owner == owner && e.message == message && !e.cancelled;
    });
}

void Scene::RunInvokes() {
    const double now = Time::TimeAsDouble();
    const std::size_t count = invokes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const InvokeEntry& e = invokes_[i];
        // A call added during this frame waits for the next one even if already due, so a message
        // that schedules itself again cannot repeat within the frame. The 1e-9 absorbs rounding in
        // summed frame times.
        if (e.cancelled || e.addedFrame == Time::FrameCount() || e.due > now + 1e-9) continue;
        // Flagged before the message goes out, so IsInvoking no longer counts this entry. Owner
        // and message are copied because the handler may add calls and reallocate the vector.
        invokes_[i].cancelled = true;
        Component* owner = invokes_[i].owner;
        const std::string message = invokes_[i].message;
        if (!owner->destroying_) owner->ReceiveMessage(message);
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---- registration and removal ----------------------------------------------------------------

void Scene::RegisterComponent(Component* component) { components_.push_back(component); }

void Scene::UnregisterComponent(Component* component) {
    std::replace(components_.begin(), components_.end(), component, static_cast<Component*>(nullptr));
}

void Scene::MarkForDestroy(GameObject* object) {
    if (std::find(pendingObjects_.begin(), pendingObjects_.end(), object) == pendingObjects_.end()) {
        pendingObjects_.push_back(object);
    }
}

void Scene::MarkForDestroy(Component* component) {
    // A second entry in the same batch would make RemoveDestroyed touch a component it had already
    // freed.
    if (std::find(pendingComponents_.begin(), pendingComponents_.end(), component) == pendingComponents_.end()) {
        pendingComponents_.push_back(component);
    }
}

void Scene::DestroyNow(GameObject* object) {
    // An object can be marked itself and also be reached as a child of a marked parent; the second
    // visit ends here.
    if (object->destroyed_) return;
    if (object->activeInHierarchy()) object->PropagateActivation(false);
    // Set before the callbacks, so Find and RootObjects already pass over the object while
    // OnDestroy runs. Its memory stays until RemoveDestroyed erases it.
    object->destroyed_ = true;
    for (auto& c : object->components_) {
        c->destroying_ = true;
        StopRoutines(c.get());
        CancelInvokes(c.get(), nullptr);
        if (c->awoken_) c->OnDestroy();
        UnregisterComponent(c.get());
    }
    // Children go with their parent; copy because a reaction may re-parent.
    std::vector<GameObject*> children = object->children_;
    for (GameObject* child : children) DestroyNow(child);
}

void Scene::RemoveDestroyed() {
    // Repeats until nothing is left, because OnDisable and OnDestroy may mark more components. The
    // swap keeps those additions out of the list being walked.
    while (!pendingComponents_.empty()) {
        std::vector<Component*> pending;
        pending.swap(pendingComponents_);
        for (Component* c : pending) {
            GameObject& owner = c->gameObject();
            // DestroyNow has already taken down the components of a destroyed object.
            if (owner.destroyed_) continue;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            c->destroying_ = true;
            StopRoutines(c);
            CancelInvokes(c, nullptr);
            if (c->awoken_) c->OnDestroy();
            UnregisterComponent(c);
            std::erase_if(owner.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
    }
    while (!pendingObjects_.empty()) {
        std::vector<GameObject*> pending;
        pending.swap(pendingObjects_);
        for (GameObject* o : pending) DestroyNow(o);
    }
    std::vector<GameObject*> gone;
    for (const auto& o : objects_) {
        if (o->destroyed_) gone.push_back(o.get());
    }
    if (gone.empty()) return;
    for (GameObject* o : gone) {
        // Surviving parents drop their pointers before the objects are freed. A destroyed parent
        // goes in the same sweep, so its list can be left alone.
        if (o->parent_ && !o->parent_->destroyed_) std::erase(o->parent_->children_, o);
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return e.killed && !e.handle; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
    // Null slots may go only when no walk holds an index into the list.
    if (walking_ == 0) std::erase(components_, nullptr);
}

void Scene::DestroyForSceneChange(bool all) {
    auto carried = [](const GameObject* o) {
        for (; o; o = o->parent_) {
            if (o->carriedOver_) return true;
        }
        return false;
    };
    // Only roots are tested, so children stay or go with their root. With all set, as in the
    // destructor, carriedOver_ is ignored.
    for (GameObject* root : RootObjects()) {
        if (all || !carried(root)) MarkForDestroy(root);
    }
    RemoveDestroyed();
}

}  // namespace engine
