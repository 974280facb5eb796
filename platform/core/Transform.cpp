// SPDX-License-Identifier: MIT
#define GLM_ENABLE_EXPERIMENTAL
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/GameObject.h"

namespace orv {

namespace Quaternion {

// Converts between a transform's local values and world space, with the quaternion helpers for
// doing so. World values are not cached: each query walks up the parent chain, so a change to an
// ancestor shows in the next call. The world setters go the other way, taking out the parent's
// part and storing only local values.
glm::quat Euler(const glm::vec3& degrees) { return Transform::EulerToQuat(degrees); }

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    float len = glm::length(axis);
    if (len < 1e-9f) return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    // Nearly equal rotations: acos is badly conditioned there, and tiny noise must read as 0.
    if (d > 1.0f - 1e-7f) return 0.0f;
    return glm::degrees(2.0f * std::acos(std::min(d, 1.0f)));
}

glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Negating b keeps its rotation but makes the blend take the shorter arc.
    glm::quat bb = glm::dot(a, b) < 0.0f ? -b : b;
    glm::quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
    return glm::normalize(r);
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    glm::quat bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::slerp(a, bb, t));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Angle gives 0 for nearly equal rotations; returning here avoids dividing by it.
    if (angle <= 0.0f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3; a limit above the remaining angle is held
    // at 1, so the turn cannot overshoot.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-9f || lt < 1e-9f) return glm::quat(1, 0, 0, 0);
    return glm::rotation(from / lf, to / lt);
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float lf = glm::length(forward);
    if (lf < 1e-9f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / lf;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Up parallel to forward: any right axis will do; keep it stable.
        r = glm::cross(std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    // The order of the cross products fixes the axes: forward +Z and up +Y give right +X, and +Z
    // cross +X gives +Y again, so the default directions yield the identity.
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace Quaternion

Transform* Transform::parent() const {
    GameObject* p = owner_ ? owner_->parent() : nullptr;
    return p ? p->transform() : nullptr;
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat3 r = glm::mat3_cast(localRotation);
    glm::mat4 m(1.0f);
    // Scaling whole columns puts scale before rotation, so it acts along the object's own axes.
    m[0] = glm::vec4(r[0] * localScale.x, 0.0f);
    m[1] = glm::vec4(r[1] * localScale.y, 0.0f);
    m[2] = glm::vec4(r[2] * localScale.z, 0.0f);
    m[3] = glm::vec4(localPosition, 1.0f);
    return m;
}

glm::mat4 Transform::WorldMatrix() const {
    glm::mat4 m = LocalMatrix();
    // Each ancestor is multiplied on the left, so a point passes through the local matrix first
    // and the root's last.
    for (Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
    return m;
}

glm::vec3 Transform::WorldPosition() const { return glm::vec3(WorldMatrix()[3]); }

// Multiplies the rotations alone instead of reading them from the world matrix, where uneven
// parent scale could skew the axes.
glm::quat Transform::WorldRotation() const {
    glm::quat q = localRotation;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation * q;
    return q;
}

void Transform::SetWorldPosition(const glm::vec3& p) {
    // Under an unrotated parent at the origin with scale 2, world x = 6 is stored as local x = 3.
    if (Transform* par = parent()) localPosition = glm::vec3(glm::inverse(par->WorldMatrix()) * glm::vec4(p, 1.0f));
    else localPosition = p;
}

void Transform::SetWorldRotation(const glm::quat& q) {
    // World is parent * local, so local is inverse(parent) * world; the order matters.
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
    glm::mat4 m = glm::mat4_cast(glm::normalize(q));
    float x = 0.0f, y = 0.0f, z = 0.0f;
    glm::extractEulerAngleYXZ(m, y, x, z);
    // m[2] is the turned forward axis, and the length of its horizontal part is the cosine of x,
    // which nears 0 at 90 and 270 degrees.
    if (std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]) <= 1e-5f) {
        // Looking straight up or down only y + z (or y - z) is defined, and the split
        // glm finds there is noise: put it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
        // With z at 0 the right axis is (cos y, 0, -sin y), the two entries atan2 has just read.
        z = 0.0f;
    }
    glm::vec3 e = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (e[i] < 0.0f) e[i] += 360.0f;
        // -90 has become 270 by now, but -0.00005 lands just short of a full turn and is snapped
        // to 0.
        if (e[i] >= 360.0f - 1e-4f) e[i] = 0.0f;
        e[i] += 0.0f;  // no negative zero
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
    // The shortest turn from world up replaces the whole rotation, so the object's earlier heading
    // is not kept.
    glm::quat q = glm::rotation(glm::vec3(0, 1, 0), dir / len);
    SetWorldRotation(q);
}

glm::vec3 Transform::LossyScale() const {
    glm::mat4 m = WorldMatrix();
    // Lengths carry no sign: a local scale of (-2, 1, 1) without a parent reads as (2, 1, 1).
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(WorldMatrix() * glm::vec4(p, 1.0f)); }

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return WorldRotation() * d; }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - WorldPosition();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-9f) return;
    SetWorldRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::RotateWorld(const glm::vec3& axis, float degrees) {
    float len = glm::length(axis);
    if (len < 1e-6f) return;
    glm::quat r = glm::angleAxis(glm::radians(degrees), axis / len);
    // The new turn goes on the left to act about world axes; on the right, as in RotateLocal, it
    // would act about the object's own.
    SetWorldRotation(glm::normalize(r * WorldRotation()));
}

}  // namespace orv
