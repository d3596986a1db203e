/*
 * Turns changes of the active flags and of the parent into Awake, OnEnable and OnDisable calls on
 * components. SetActive and SetParentInternal compare the effective state before and after the
 * change and walk the subtree only when it flipped; Attach runs the same start-up for a component
 * added to an active object. The flags awoken_ and enabledCalled_ on each component keep Awake
 * from repeating and OnEnable paired with OnDisable. Destroy only hands its argument to the scene.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        // A destroyed ancestor counts as inactive too, so one flag anywhere up the chain switches
        // off the whole subtree.
        if (!o->activeSelf_ || o->destroyed_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

void GameObject::PropagateActivation(bool nowActive) {
    // Index loops: a reaction may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroying_) continue;
        if (nowActive) {
            if (!c->awoken_) {
                // Set before the call, so a reaction that re-enters this walk cannot run Awake
                // twice.
                c->awoken_ = true;
                c->Awake();
            }
            // Read again here because Awake may have switched the object off.
            if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy()) {
                c->enabledCalled_ = true;
                c->OnEnable();
            }
        } else {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            scene_.StopRoutines(c);
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        GameObject* child = children_[i];
        // A child whose own flag is off was inactive before and stays so; its subtree needs no
        // callbacks.
        if (child->activeSelf_ && !child->destroyed_) child->PropagateActivation(nowActive);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    scene_.RegisterComponent(c);
    if (!activeInHierarchy()) return;  // Awake waits for the object's first activation
    c->awoken_ = true;
    c->Awake();
    // Awake may have disabled, destroyed or deactivated this component, or a nested activation may
    // already have enabled it.
    if (c->enabled_ && !c->destroying_ && activeInHierarchy() && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

void GameObject::SetParentInternal(GameObject* parent) {
    if (parent == parent_ || parent == this) return;
    for (const GameObject* p = parent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    const bool wasActive = activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    // Appended, so a moved object becomes the last sibling.
    if (parent_) parent_->children_.push_back(this);
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

GameObject* GameObject::FindDescendant(const std::string& name) const {
    for (GameObject* child : children_) {
        if (child->name_ == name) return child;
        if (GameObject* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

void GameObject::Destroy(GameObject* object) {
    if (object) object->scene_.MarkForDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (component) component->gameObject().scene_.MarkForDestroy(component);
}

}  // namespace engine
