/*
 * Holds the tree of objects and the components on each, with lookup by type up and down that tree.
 * An object owns its components, while parent and children are plain pointers between objects the
 * scene owns. AddComponent builds a component and passes it to Attach, which links it and starts
 * it if the object is active. The lookups match by dynamic_cast, so asking for a base class finds
 * derived components, and they pass over components being destroyed.
 */
#pragma once
// A scene object: a name, an active flag, a transform with children, and the components it owns.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace engine {

class Scene;

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    // Components and children point back to this object, so a copy would hold parts that still
    // refer to the original.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Scene& scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // The object's own flag only; it can be true while an inactive ancestor keeps the object off.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }
    // Carried objects (with their children) survive scene switches.
    void SetCarriedOver(bool carried) { carriedOver_ = carried; }
    bool carriedOver() const { return carriedOver_; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        // On an active object Awake and OnEnable have already run here, so values they need must
        // come in as constructor arguments, not be set on the returned pointer.
        return raw;
    }

    template <typename T> T* GetComponent() const {
        for (const auto& c : components_) {
            // With several matches the first in components_ order wins.
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        }
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) found.push_back(t);
        }
        return found;
    }
    // Depth-first, this object first; inactive objects are skipped unless asked for.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const GameObject* child : children_) {
            // An inactive child returns null at once, which prunes its whole subtree unless
            // includeInactive is set.
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // Starts at this object itself and ignores active flags, so a component on an inactive
    // ancestor is found as well.
    template <typename T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // Unlike the lookups, this list still contains components being destroyed.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* parent() const { return parent_; }
    // Finds a descendant by name, depth-first (inactive ones included).
    GameObject* FindDescendant(const std::string& name) const;

    // Removal at the end of the frame.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    void SetParentInternal(GameObject* parent);
    // To be called only after the effective state has flipped, with the new state as argument.
    void PropagateActivation(bool nowActive);
    template <typename T> void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) found.push_back(t);
        for (const GameObject* child : children_) child->CollectInChildren(found, includeInactive);
    }

    Scene& scene_;
    std::string name_;
    bool activeSelf_ = true;
    // Makes activeInHierarchy false here and for all descendants, whatever activeSelf_ says.
    bool destroyed_ = false;
    bool carriedOver_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;  // owned by the scene; order is sibling order
    std::vector<std::unique_ptr<Component>> components_;
};

// Defined here because the body needs the complete GameObject.
template <typename T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
