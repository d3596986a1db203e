/*
 * Converts between an object's local space and the world along its chain of parents, which the
 * owning GameObjects hold. No world value is cached: each call computes it from the local fields,
 * so a changed field or parent counts at once.
 */
#include "platform/engine/Transform.h"

#include <cmath>

#include "platform/engine/GameObject.h"

namespace engine {
namespace {

// A zero scale has no inverse; giving 0 flattens that axis instead of spreading infinities.
float SafeInverse(float v) { return v != 0.0f ? 1.0f / v : 0.0f; }

}  // namespace

Transform* Transform::parent() const { return owner_.parent_ ? &owner_.parent_->transform_ : nullptr; }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // The world values must be read before the parent changes, since they are computed through the
    // old one.
    const Vector3 world = position();
    const float worldRotation = worldRotationZ();
    const Vector3 worldScale = lossyScale();
    owner_.SetParentInternal(parent ? &parent->owner_ : nullptr);
    if (!worldPositionStays) return;
    SetPosition(world);
    Transform* p = this->parent();
    // An object at 90 degrees in the world gets a local 60 under a parent at 30; a world scale of
    // 2 under a parent scale of 4 becomes 0.5.
    localEulerAngles.z = worldRotation - (p ? p->worldRotationZ() : 0.0f);
    const Vector3 parentScale = p ? p->lossyScale() : Vector3{1, 1, 1};
    localScale = {worldScale.x * SafeInverse(parentScale.x), worldScale.y * SafeInverse(parentScale.y),
                  worldScale.z * SafeInverse(parentScale.z)};
}

std::size_t Transform::childCount() const { return owner_.children_.size(); }

Transform& Transform::GetChild(std::size_t index) const { return owner_.children_.at(index)->transform_; }

Transform* Transform::Find(const std::string& childName) const {
    for (GameObject* child : owner_.children_) {
        if (child->name() == childName) return &child->transform_;
    }
    return nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Walks up the parents in a loop: positions are read for every judged sample.
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent()) {
        // Scale comes first, then rotation, then the offset. With scale 2, no rotation and
        // position (10, 0), the point (1, 0) becomes (12, 0).
        p = t->localPosition + RotateZ(Vector3::Scale(t->localScale, p), t->localEulerAngles.z);
    }
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = parent();
    // The outermost parent has to be undone first, so this recurses to the root before removing
    // its own offset, rotation and scale.
    const Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    const Vector3 unrotated = RotateZ(inParent - localPosition, -localEulerAngles.z);
    return {unrotated.x * SafeInverse(localScale.x), unrotated.y * SafeInverse(localScale.y),
            unrotated.z * SafeInverse(localScale.z)};
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    // localPosition is already in the parent's space, so this object's own scale and rotation play
    // no part.
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale) : localScale;
}

float Transform::worldRotationZ() const {
    const Transform* p = parent();
    // Angles are summed without wrapping: 270 under 180 gives 450.
    return localEulerAngles.z + (p ? p->worldRotationZ() : 0.0f);
}

}  // namespace engine
