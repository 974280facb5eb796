#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace orv {

class GameObject;

// Position, rotation and scale relative to the parent object.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    virtual ~Transform() = default;
    virtual bool IsRect() const { return false; }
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

    // Turn so the local up axis points along a world direction.
    void SetUp(const glm::vec3& worldDirection);
    // Rotate about a world axis through the object's own position.
    void RotateWorld(const glm::vec3& axis, float degrees);

protected:
    GameObject* owner_;
};

}  // namespace orv
