#pragma once
// Position, rotation (Euler angles in degrees) and scale of a scene object, local to its parent.
// The game is two-dimensional: world conversions use the z rotation and the x and y scale.
#include <cstddef>
#include <string>

#include "platform/engine/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const;
    Transform& GetChild(std::size_t index) const;
    Transform* Find(const std::string& childName) const;  // direct child by name

    Vector3 localPosition = {};
    Vector3 localEulerAngles = {};
    Vector3 localScale = {1, 1, 1};

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Vector3 lossyScale() const;
    float worldRotationZ() const;  // degrees

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    GameObject& owner_;
};

}  // namespace engine
