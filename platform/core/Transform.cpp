#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/GameObject.h"

namespace orv {

Transform* Transform::parent() const {
    GameObject* p = owner_ ? owner_->parent() : nullptr;
    return p ? p->transform() : nullptr;
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    m = glm::scale(m, localScale);
    return m;
}

glm::mat4 Transform::WorldMatrix() const {
    glm::mat4 m = LocalMatrix();
    for (Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
    return m;
}

glm::vec3 Transform::WorldPosition() const { return glm::vec3(WorldMatrix()[3]); }

glm::quat Transform::WorldRotation() const {
    glm::quat q = localRotation;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation * q;
    return q;
}

void Transform::SetWorldPosition(const glm::vec3& p) {
    if (Transform* par = parent()) localPosition = glm::vec3(glm::inverse(par->WorldMatrix()) * glm::vec4(p, 1.0f));
    else localPosition = p;
}

void Transform::SetWorldRotation(const glm::quat& q) {
    if (Transform* par = parent()) localRotation = glm::normalize(glm::inverse(par->WorldRotation()) * q);
    else localRotation = q;
}

glm::quat Transform::EulerToQuat(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    // Inverse of EulerToQuat (Y * X * Z), angles in [0, 360).
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];
    sx = glm::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 e = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        while (e[i] < 0.0f) e[i] += 360.0f;
        while (e[i] >= 360.0f) e[i] -= 360.0f;
    }
    return e;
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = EulerToQuat(degrees); }
glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation); }

glm::vec3 Transform::Up() const { return glm::normalize(WorldRotation() * glm::vec3(0, 1, 0)); }
glm::vec3 Transform::Right() const { return glm::normalize(WorldRotation() * glm::vec3(1, 0, 0)); }
glm::vec3 Transform::Forward() const { return glm::normalize(WorldRotation() * glm::vec3(0, 0, 1)); }

void Transform::SetUp(const glm::vec3& dir) {
    float len = glm::length(dir);
    if (len < 1e-6f) return;
    glm::quat q = glm::rotation(glm::vec3(0, 1, 0), dir / len);
    SetWorldRotation(q);
}

void Transform::RotateWorld(const glm::vec3& axis, float degrees) {
    float len = glm::length(axis);
    if (len < 1e-6f) return;
    glm::quat r = glm::angleAxis(glm::radians(degrees), axis / len);
    SetWorldRotation(glm::normalize(r * WorldRotation()));
}

}  // namespace orv
