#pragma once
// The live world: every scene object, the per-frame passes over their components, the timed
// sequences and delayed calls, and removal at the end of the frame.
//
// Frame order: Start for new components, Update, due delayed calls, sequences, LateUpdate; then,
// after drawing, EndOfFrame: end-of-frame sequences and removal of destroyed objects.
// Whatever is started during a pass first runs in the next pass of its kind (the list being walked
// is frozen when the pass begins).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace engine {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    std::vector<GameObject*> RootObjects() const;
    std::size_t ObjectCount() const { return objects_.size(); }

    // First object by name anywhere in the scene (active objects only unless asked).
    GameObject* Find(const std::string& name, bool includeInactive = false) const;
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& o : objects_) {
            if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy())) continue;
            for (T* t : o->GetComponents<T>()) found.push_back(t);
        }
        return found;
    }
    // The first active and enabled component of the type (the main camera, the current event system), or null.
    // It stops at the first: the main camera is looked up several times a frame and comes early in the scene.
    template <typename T> T* FindActiveAndEnabled() const {
        for (const auto& o : objects_) {
            if (o->destroyed_ || !o->activeInHierarchy()) continue;
            for (T* t : o->GetComponents<T>()) {
                if (t->isActiveAndEnabled()) return t;
            }
        }
        return nullptr;
    }

    void Update();      // Start, Update, delayed calls, sequences, LateUpdate
    void EndOfFrame();  // end-of-frame sequences, then removal
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

    // Removes at once every object that is not carried over (a scene change); with `all`, every object.
    void DestroyForSceneChange(bool all = false);

    std::size_t RunningRoutineCount() const;
    std::size_t PendingInvokeCount() const { return invokes_.size(); }

    // The scene that components created from now on belong to (one world at a time).
    static Scene* Current();

private:
    friend class Component;
    friend class GameObject;

    struct RoutineEntry {
        uint64_t id;
        Component* owner;
        Routine::Handle handle;
        int64_t startFrame;  // a routine's waits are first tested in the frame after it started
        bool killed = false;
    };
    struct InvokeEntry {
        Component* owner;
        std::string message;
        double due;
        int64_t addedFrame;
        bool cancelled = false;
    };

    RoutineHandle AddRoutine(Component* owner, Routine routine);
    void KillRoutine(RoutineEntry& entry);
    void StopRoutine(Component* owner, RoutineHandle handle);
    void StopRoutines(Component* owner);
    bool IsRoutineRunning(const Component* owner, RoutineHandle handle) const;
    void AddInvoke(Component* owner, std::string message, double due);
    void CancelInvokes(Component* owner, const std::string* message);
    bool IsInvoking(const Component* owner, const std::string& message) const;

    void RegisterComponent(Component* component);
    void UnregisterComponent(Component* component);
    void MarkForDestroy(GameObject* object);
    void MarkForDestroy(Component* component);
    void DestroyNow(GameObject* object);
    void RemoveDestroyed();
    void StepRoutines(bool endOfFrame);
    void RunInvokes();
    template <typename F> void ForEachLiveComponent(F&& f);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; null once removed
    std::vector<RoutineEntry> routines_;
    std::vector<InvokeEntry> invokes_;
    std::vector<GameObject*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
    uint64_t nextRoutineId_ = 1;
    std::vector<Routine::Handle> running_;  // routines whose frames are on the stack now
    int walking_ = 0;  // passes under way; entries are compacted only when none is
};

}  // namespace engine
