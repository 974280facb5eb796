// SPDX-License-Identifier: MIT
#pragma once
#include <glm/glm.hpp>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/world/Layers.h"

namespace orv {

class Collider;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Ray() = default;
    Ray(const glm::vec3& o, const glm::vec3& d);  // normalises d
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    float distance = 0.0f;   // world units from the ray's origin
    glm::vec3 point{0.0f};   // world position of the hit
    glm::vec3 normal{0.0f};  // surface normal there, world space
    Transform* transform() const { return gameObject ? gameObject->transform() : nullptr; }
};

// A shape that rays can hit, placed by its object's world matrix (parents' position,
// rotation and scale included). A ray that starts inside a shape does not hit it.
// A switched-off collider (SetEnabled(false)), an inactive object, an object being
// destroyed and the "Ignore Raycast" layer take no rays.
class Collider : public Component {
public:
    Collider();
    Collider(const Collider&);
    Collider& operator=(const Collider&) = delete;
    ~Collider() override;
    // Centre in the object's local space.
    glm::vec3 center{0.0f};
    // Nearest entry of the ray into the shape within maxDistance.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;
    // The same with the object's world matrix given as basis (columns: scaled axes) and origin.
    virtual bool RaycastPlaced(const Ray& ray, float maxDistance, const glm::mat3& basis, const glm::vec3& origin,
                               RaycastHit& hit) const = 0;
    // Whether rays may hit it now (enabled, active, not being destroyed).
    bool TakesRays() const;
    // Radius of a sphere about the object's origin, in local units, that holds the shape.
    virtual float LocalBound() const = 0;
    // Every live collider, in creation order.
    static const std::vector<Collider*>& All();

    enum class Shape { Sphere, Capsule, Box };
    Shape shape() const { return shape_; }

protected:
    float CenterOffset() const { return center == glm::vec3(0.0f) ? 0.0f : glm::length(center); }
    Shape shape_ = Shape::Sphere;
};

// A sphere of `radius` (local units) around `center`; scaled by the largest of the
// object's world scale factors, so it stays a sphere.
class SphereCollider : public ComponentT<SphereCollider, Collider> {
public:
    SphereCollider() { shape_ = Shape::Sphere; }
    const char* TypeName() const override { return "SphereCollider"; }
    float radius = 0.5f;
    bool RaycastPlaced(const Ray& ray, float maxDistance, const glm::mat3& basis, const glm::vec3& origin,
                       RaycastHit& hit) const override;
    float LocalBound() const override { return CenterOffset() + std::abs(radius); }
    glm::vec3 WorldCenter() const;
    float WorldRadius() const;
};

// A capsule along one local axis (direction 0 = X, 1 = Y, 2 = Z; Y by default).
// `height` is the whole length including both caps, in local units; it scales with the
// object's scale along the axis, the radius with the larger of the other two. The
// defaults (radius 0.5, height 2) fit the cylinder primitive: with local scale s the
// capsule is 2 * s.y long and 0.5 * max(s.x, s.z) thick.
class CapsuleCollider : public ComponentT<CapsuleCollider, Collider> {
public:
    CapsuleCollider() { shape_ = Shape::Capsule; }
    const char* TypeName() const override { return "CapsuleCollider"; }
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    bool RaycastPlaced(const Ray& ray, float maxDistance, const glm::mat3& basis, const glm::vec3& origin,
                       RaycastHit& hit) const override;
    float LocalBound() const override { return CenterOffset() + std::max(std::abs(height) * 0.5f, std::abs(radius)); }
    // The world segment between the centres of the two caps, and the world radius.
    void WorldSegment(glm::vec3& a, glm::vec3& b, float& worldRadius) const;
};

// A box of `size` (local units) around `center`, turned and scaled with the object.
class BoxCollider : public ComponentT<BoxCollider, Collider> {
public:
    BoxCollider() { shape_ = Shape::Box; }
    const char* TypeName() const override { return "BoxCollider"; }
    glm::vec3 size{1.0f};
    bool RaycastPlaced(const Ray& ray, float maxDistance, const glm::mat3& basis, const glm::vec3& origin,
                       RaycastHit& hit) const override;
    float LocalBound() const override { return CenterOffset() + glm::length(size) * 0.5f; }
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Every collider the ray meets within maxDistance, nearest first (equal distances keep
    // creation order). Skips "Ignore Raycast", layers outside layerMask, and colliders that
    // take no rays. A zero direction hits nothing.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity, uint32_t layerMask = Layers::Everything);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              uint32_t layerMask = Layers::Everything);
    // The nearest hit.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = Layers::Everything);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = Layers::Everything);
};

}  // namespace orv
