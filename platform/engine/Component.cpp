/*
 * Links a component to its object and scene. Coroutines and delayed calls are kept by the scene
 * under the component's pointer, so most methods here forward to it, while named operations live
 * in the component's own map. Methods that reach the scene need the component to be attached to an
 * object first.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace engine {

Component::~Component() {
    // A component that was never attached has no scene to clean up. Otherwise its routines and
    // delayed calls must go now, as the scene holds them by this pointer.
    if (gameObject_) {
        gameObject_->scene().StopRoutines(this);
        gameObject_->scene().CancelInvokes(this, nullptr);
    }
}

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake, during destruction or on an inactive object only the flag changes, with no
    // reaction called from here.
    if (!awoken_ || destroying_ || !gameObject_->activeInHierarchy()) return;
    if (enabled && !enabledCalled_) {
        // Set before the call, so that an OnEnable which disables the component again gets its
        // matching OnDisable.
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // The component's own enabled flag is not tested, so a disabled component on an active object
    // can still start a coroutine.
    if (!gameObject_->activeInHierarchy() || destroying_) {
        Log::Error("Coroutine couldn't be started because the game object '{0}' is inactive!", name());
        return {};
    }
    return gameObject_->scene().AddRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { gameObject_->scene().StopRoutine(this, handle); }

void Component::StopAllCoroutines() { gameObject_->scene().StopRoutines(this); }

bool Component::IsRunning(RoutineHandle handle) const {
    return gameObject_->scene().IsRoutineRunning(this, handle);
}

void Component::DefineMessage(const std::string& message, std::function<void()> operation) {
    messages_[message] = std::move(operation);
}

bool Component::ReceiveMessage(const std::string& message) {
    auto it = messages_.find(message);
    if (it == messages_.end()) return false;
    auto operation = it->second;  // the operation may redefine itself
    operation();
    return true;
}

void Component::Invoke(const std::string& message, float delaySeconds) {
    if (!messages_.contains(message)) {
        Log::Error("Invoke: '{0}' has no operation named '{1}'", name(), message);
        return;
    }
    // Stored as an absolute time in double: a delay of 2 seconds requested at 10.5 falls due at
    // 12.5.
    gameObject_->scene().AddInvoke(this, message, Time::TimeAsDouble() + delaySeconds);
}

void Component::CancelInvoke(const std::string& message) { gameObject_->scene().CancelInvokes(this, &message); }

void Component::CancelInvoke() { gameObject_->scene().CancelInvokes(this, nullptr); }

bool Component::IsInvoking(const std::string& message) const {
    return gameObject_->scene().IsInvoking(this, message);
}

}  // namespace engine
