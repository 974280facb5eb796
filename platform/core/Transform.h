// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace orv {

class GameObject;
class RectTransform;

// Axes: Y up, left-handed as in common game engines: +X right, +Y up, +Z forward
// (a default camera looks along +Z). Rotations are glm quaternions; a positive angle
// about Y turns forward (+Z) towards right (+X), so Euler (0, 90, 0) faces +X and
// Euler (-90, 0, 0) turns forward up to +Y.
namespace Quaternion {
// Rotation from Euler angles in degrees, applied Z, then X, then Y.
glm::quat Euler(const glm::vec3& degrees);
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// Angle in degrees (0..180) of the turn that takes one rotation to the other.
float Angle(const glm::quat& a, const glm::quat& b);
// Normalised linear interpolation along the shorter way; t is clamped to 0..1.
glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);
// Spherical interpolation along the shorter way; t is clamped to 0..1.
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
// Turns `from` towards `to` by at most maxDegrees.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
// The shortest rotation that turns direction `from` into direction `to`.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
// A rotation whose forward (+Z) is `forward` and whose up is as close to `up` as it can be.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
}  // namespace Quaternion

// Position, rotation and scale relative to the parent object.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    virtual ~Transform() = default;
    virtual bool IsRect() const { return false; }
    virtual RectTransform* AsRect() { return nullptr; }
    // An unset transform of the same kind for another object: a clone keeps rect transforms.
    virtual std::unique_ptr<Transform> NewFor(GameObject* owner) const { return std::make_unique<Transform>(owner); }
    // Copies the values of another transform (used when an object is cloned).
    virtual void CopyFrom(const Transform& o) {
        localPosition = o.localPosition;
        localRotation = o.localRotation;
        localScale = o.localScale;
    }

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    // Local to parent, and local to world (the product along the parent chain).
    glm::mat4 LocalMatrix() const;
    glm::mat4 WorldMatrix() const;
    glm::vec3 WorldPosition() const;
    glm::quat WorldRotation() const;
    void SetWorldPosition(const glm::vec3& p);
    void SetWorldRotation(const glm::quat& q);

    // Rotation from Euler angles in degrees, applied Z, then X, then Y (the usual game-engine order).
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalEulerAngles() const;
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

    glm::vec3 Up() const;
    glm::vec3 Right() const;
    glm::vec3 Forward() const;

    // Rotation in world space from Euler degrees, and back.
    void SetEulerAngles(const glm::vec3& degrees) { SetWorldRotation(EulerToQuat(degrees)); }
    glm::vec3 EulerAngles() const { return QuatToEuler(WorldRotation()); }
    // Scale along the object's own axes in world units (parents' scale included).
    glm::vec3 LossyScale() const;

    // Points and directions between this object's space and the world.
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;  // rotation only

    // Turn so the local up axis points along a world direction.
    void SetUp(const glm::vec3& worldDirection);
    // Turn so forward (+Z) points at a world point, up as close to worldUp as it can be.
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});
    // Rotate about a world axis through the object's own position.
    void RotateWorld(const glm::vec3& axis, float degrees);
    // Rotate by Euler degrees about the object's own axes.
    void RotateLocal(const glm::vec3& degrees) { localRotation = glm::normalize(localRotation * EulerToQuat(degrees)); }

protected:
    GameObject* owner_;
};

}  // namespace orv
