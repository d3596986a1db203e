#pragma once
// Base of every behaviour placed on a scene object. The frame loop calls its reactions; it owns its
// timed sequences and delayed calls, which die with it.
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Reactions, in the order the frame loop calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // Timed sequences. Starting one on an inactive object logs an error and does nothing.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    bool IsRunning(RoutineHandle handle) const;

    // Named operations: reached by delayed calls and by animation notifications of that name.
    void DefineMessage(const std::string& message, std::function<void()> operation);
    bool ReceiveMessage(const std::string& message);

    // Delayed calls by name; the named operation must have been defined with DefineMessage.
    void Invoke(const std::string& message, float delaySeconds);
    void CancelInvoke(const std::string& message);
    void CancelInvoke();
    bool IsInvoking(const std::string& message) const;

    // Names this component as the owner of callbacks posted to the main thread; they are dropped once
    // it is gone.
    OwnerToken LifetimeToken() const { return lifetime_.Token(); }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
    bool destroying_ = false;
    std::unordered_map<std::string, std::function<void()>> messages_;
    Lifetime lifetime_;
};

}  // namespace engine
