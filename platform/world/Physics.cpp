// SPDX-License-Identifier: MIT
#include "platform/world/Physics.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {
std::vector<Collider*>& Registry() {
    static std::vector<Collider*> r;
    return r;
}

inline float MaxColumnLength(const glm::mat3& m) {
    return std::sqrt(std::max({glm::dot(m[0], m[0]), glm::dot(m[1], m[1]), glm::dot(m[2], m[2])}));
}

// Entry distance of a ray into a sphere from outside; false when it misses.
inline bool RaySphere(const Ray& ray, const glm::vec3& c, float r, float& t) {
    glm::vec3 oc = ray.origin - c;
    float b = glm::dot(oc, ray.direction);
    float cc = glm::dot(oc, oc) - r * r;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

// A world matrix as scaled axes and origin.
struct Placement {
    glm::mat3 basis{1.0f};
    glm::vec3 origin{0.0f};
};

Placement LocalPlacement(const Transform* t) {
    Placement p;
    p.basis = glm::mat3_cast(t->localRotation);
    p.basis[0] *= t->localScale.x;
    p.basis[1] *= t->localScale.y;
    p.basis[2] *= t->localScale.z;
    p.origin = t->localPosition;
    return p;
}

Placement WorldPlacement(const Transform* t) {
    glm::mat4 m = t->WorldMatrix();
    return {glm::mat3(m), glm::vec3(m[3])};
}

// Placements of the colliders' objects during one query, reusing the parent's while
// consecutive colliders share it (the common case: many points under one root).
struct PlacementCache {
    const Transform* parent = nullptr;
    Placement parentWorld;
    float parentScale = 1.0f;  // bounds how far the parent's matrix can stretch a vector
    void SetParent(const Transform* p) {
        if (p == parent) return;
        parent = p;
        parentWorld = WorldPlacement(p);
        // The largest stretch is the root of the largest eigenvalue of M^T M; Gershgorin's row
        // sums bound it, exactly so for a turned, uniformly scaled parent, and safely for a
        // sheared one (non-uniform scales under turns).
        const glm::mat3& m = parentWorld.basis;
        float g[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) g[i][j] = std::abs(glm::dot(m[i], m[j]));
        float rows = std::max({g[0][0] + g[0][1] + g[0][2], g[1][0] + g[1][1] + g[1][2], g[2][0] + g[2][1] + g[2][2]});
        parentScale = std::sqrt(rows);
    }
    Placement World(const Transform* t) {
        Placement local = LocalPlacement(t);
        const Transform* p = t->parent();
        if (!p) return local;
        SetParent(p);
        return {parentWorld.basis * local.basis, parentWorld.basis * local.origin + parentWorld.origin};
    }
    // The object's origin in the world and a bound on the stretch from its space to the
    // world, without building its own matrix: enough to rule most colliders out cheaply.
    void Origin(const Transform* t, glm::vec3& origin, float& scale) {
        const Transform* p = t->parent();
        glm::vec3 s = glm::abs(t->localScale);
        float own = std::max({s.x, s.y, s.z});
        if (!p) {
            origin = t->localPosition;
            scale = own;
            return;
        }
        SetParent(p);
        origin = parentWorld.basis * t->localPosition + parentWorld.origin;
        scale = parentScale * own;
    }
};

// The world segment between a capsule's cap centres and its world radius.
void CapsuleSegment(const CapsuleCollider& c, const glm::mat3& basis, const glm::vec3& origin, glm::vec3& a,
                    glm::vec3& b, float& worldRadius) {
    int axis = std::clamp(c.direction, 0, 2);
    glm::vec3 ax = basis[axis];
    float axisScale = std::sqrt(glm::dot(ax, ax));
    float other2 = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (i != axis) other2 = std::max(other2, glm::dot(basis[i], basis[i]));
    worldRadius = c.radius * std::sqrt(other2);
    float half = std::max(c.height * axisScale * 0.5f - worldRadius, 0.0f);
    glm::vec3 centre = basis * c.center + origin;
    glm::vec3 dir = axisScale > 0.0f ? ax / axisScale : glm::vec3(0.0f);
    a = centre - dir * half;
    b = centre + dir * half;
}

// Whether the infinite lines of the ray and of a-b pass farther apart than rad: no
// division, so it rules most segments out cheaply.
inline bool LinesApart(const Ray& ray, const glm::vec3& a, const glm::vec3& b, float rad) {
    glm::vec3 n = glm::cross(ray.direction, b - a);
    float nn = glm::dot(n, n);
    float k = glm::dot(ray.origin - a, n);
    return nn > 1e-12f && k * k > rad * rad * nn;
}

// Squared distance between the ray's stretch [0, length] and the segment a-b.
float RaySegmentDistance2(const Ray& ray, float length, const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d2 = b - a, r = ray.origin - a;
    float e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float bdot = glm::dot(ray.direction, d2), c = glm::dot(ray.direction, r);
    float s, t;  // s along the ray (unit direction), t along the segment (0..1)
    if (e <= 1e-12f) {
        t = 0.0f;
        s = std::clamp(-c, 0.0f, length);
    } else {
        float denom = e - bdot * bdot;  // |dir|^2 * e - bdot^2 with |dir| = 1
        s = denom > 1e-12f ? std::clamp((bdot * f - c * e) / denom, 0.0f, length) : 0.0f;
        t = (bdot * s + f) / e;
        if (t < 0.0f) {
            t = 0.0f;
            s = std::clamp(-c, 0.0f, length);
        } else if (t > 1.0f) {
            t = 1.0f;
            s = std::clamp(bdot - c, 0.0f, length);
        }
    }
    glm::vec3 diff = (ray.origin + ray.direction * s) - (a + d2 * t);
    return glm::dot(diff, diff);
}
}  // namespace

Ray::Ray(const glm::vec3& o, const glm::vec3& d) : origin(o) {
    float len = glm::length(d);
    direction = len > 0.0f ? d / len : glm::vec3(0.0f);
}

Collider::Collider() { Registry().push_back(this); }
Collider::Collider(const Collider& o) : Component(o), center(o.center), shape_(o.shape_) { Registry().push_back(this); }
Collider::~Collider() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}
const std::vector<Collider*>& Collider::All() { return Registry(); }

bool Collider::TakesRays() const {
    if (!enabled()) return false;
    const GameObject* o = gameObject();
    if (!o) return false;
    for (; o; o = o->parent())
        if (!o->activeSelf() || o->destroyed()) return false;
    return true;
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    if (!transform()) return false;
    Placement p = WorldPlacement(transform());
    return RaycastPlaced(ray, maxDistance, p.basis, p.origin, hit);
}

// ---- sphere ----

glm::vec3 SphereCollider::WorldCenter() const {
    Placement p = WorldPlacement(transform());
    return p.basis * center + p.origin;
}

float SphereCollider::WorldRadius() const { return radius * MaxColumnLength(WorldPlacement(transform()).basis); }

bool SphereCollider::RaycastPlaced(const Ray& ray, float maxDistance, const glm::mat3& basis, const glm::vec3& origin,
                                   RaycastHit& hit) const {
    glm::vec3 c = basis * center + origin;
    float r = radius * MaxColumnLength(basis);
    glm::vec3 oc = ray.origin - c;
    if (glm::dot(oc, oc) < r * r) return false;  // starts inside
    float t;
    if (!RaySphere(ray, c, r, t) || t > maxDistance) return false;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = r > 0.0f ? (hit.point - c) / r : -ray.direction;
    return true;
}

// ---- capsule ----

void CapsuleCollider::WorldSegment(glm::vec3& a, glm::vec3& b, float& worldRadius) const {
    Placement p = WorldPlacement(transform());
    CapsuleSegment(*this, p.basis, p.origin, a, b, worldRadius);
}

bool CapsuleCollider::RaycastPlaced(const Ray& ray, float maxDistance, const glm::mat3& basis, const glm::vec3& origin,
                                    RaycastHit& hit) const {
    glm::vec3 pa, pb;
    float r;
    CapsuleSegment(*this, basis, origin, pa, pb, r);
    // Most capsules pass wide of the ray: a cheap distance test first.
    glm::vec3 mid = (pa + pb) * 0.5f;
    float reach = std::min(maxDistance, std::abs(glm::dot(mid - ray.origin, ray.direction)) + glm::distance(pa, mid) + r);
    if (RaySegmentDistance2(ray, reach, pa, pb) > r * r) return false;
    glm::vec3 ba = pb - pa, oa = ray.origin - pa;
    float baba = glm::dot(ba, ba);
    // Starts inside: the origin is within r of the segment.
    float s = baba > 0.0f ? std::clamp(glm::dot(oa, ba) / baba, 0.0f, 1.0f) : 0.0f;
    glm::vec3 closest = pa + ba * s;
    if (glm::dot(ray.origin - closest, ray.origin - closest) < r * r) return false;

    float best = Physics::kInfinity;
    glm::vec3 normal(0.0f);
    // The side: an infinite cylinder, kept where the entry lies between the caps.
    float bard = glm::dot(ba, ray.direction), baoa = glm::dot(ba, oa);
    float qa = baba - bard * bard;
    if (baba > 0.0f && qa > 1e-9f * baba) {
        float rdoa = glm::dot(ray.direction, oa), oaoa = glm::dot(oa, oa);
        float qb = baba * rdoa - baoa * bard;
        float qc = baba * oaoa - baoa * baoa - r * r * baba;
        float h = qb * qb - qa * qc;
        if (h >= 0.0f) {
            float t = (-qb - std::sqrt(h)) / qa;
            float y = baoa + t * bard;
            if (t >= 0.0f && y >= 0.0f && y <= baba) {
                best = t;
                glm::vec3 p = ray.GetPoint(t);
                normal = p - (pa + ba * (y / baba));
            }
        }
    }
    // The two half-sphere caps.
    for (const glm::vec3& c : {pa, pb}) {
        float t;
        if (RaySphere(ray, c, r, t) && t < best) {
            best = t;
            normal = ray.GetPoint(t) - c;
        }
    }
    if (best == Physics::kInfinity || !(best <= maxDistance)) return false;
    hit.distance = best;
    hit.point = ray.GetPoint(best);
    float nl = glm::length(normal);
    hit.normal = nl > 0.0f ? normal / nl : -ray.direction;
    return true;
}

// ---- box ----

bool BoxCollider::RaycastPlaced(const Ray& ray, float maxDistance, const glm::mat3& basis, const glm::vec3& origin,
                                RaycastHit& hit) const {
    if (std::abs(glm::determinant(basis)) < 1e-18f) return false;  // flattened to nothing
    glm::mat3 inv = glm::inverse(basis);
    glm::vec3 o = inv * (ray.origin - origin);
    glm::vec3 d = inv * ray.direction;
    glm::vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    bool inside = true;
    for (int i = 0; i < 3; ++i)
        if (!(o[i] > lo[i] && o[i] < hi[i])) inside = false;
    if (inside) return false;
    // Slabs; the ray parameter is the same in local and world space, so t is a world distance.
    float tNear = -Physics::kInfinity, tFar = Physics::kInfinity;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        float sg = -1.0f;
        if (t1 > t2) { std::swap(t1, t2); sg = 1.0f; }
        if (t1 > tNear) { tNear = t1; axis = i; sign = sg; }
        tFar = std::min(tFar, t2);
    }
    if (axis < 0 || tNear > tFar || tNear < 0.0f || tNear > maxDistance) return false;
    hit.distance = tNear;
    hit.point = ray.GetPoint(tNear);
    glm::vec3 ln(0.0f);
    ln[axis] = sign;
    glm::vec3 wn = glm::transpose(inv) * ln;
    float wl = glm::length(wn);
    hit.normal = wl > 0.0f ? wn / wl : -ray.direction;
    return true;
}

// ---- queries ----

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    hits.reserve(8);
    if (glm::dot(ray.direction, ray.direction) < 0.5f || !(maxDistance >= 0.0f)) return hits;
    layerMask &= ~Layers::Bit(Layers::IgnoreRaycast);
    PlacementCache cache;
    for (Collider* c : Registry()) {
        GameObject* o = c->gameObject();
        if (!o || !(layerMask & Layers::Bit(o->layer())) || !c->TakesRays()) continue;
        // Rule out shapes whose bounding sphere the ray (within maxDistance) cannot reach.
        const Transform* t = o->transform();
        glm::vec3 wo;
        float scale;
        cache.Origin(t, wo, scale);
        float bound = scale * c->LocalBound();
        glm::vec3 oc = wo - ray.origin;
        float along = glm::dot(oc, ray.direction);
        if (along < -bound || along - bound > maxDistance) continue;
        if (glm::dot(oc, oc) - along * along > bound * bound) continue;
        // A long capsule's bounding sphere is loose: test its axis before placing it fully.
        if (c->shape() == Collider::Shape::Capsule && static_cast<const CapsuleCollider*>(c)->center == glm::vec3(0.0f)) {
            auto* cap = static_cast<const CapsuleCollider*>(c);
            int axis = std::clamp(cap->direction, 0, 2);
            glm::vec3 e(0.0f);
            e[axis] = t->localScale[axis];
            glm::vec3 ax = t->localRotation * e;
            if (const Transform* par = t->parent(); par) ax = cache.parentWorld.basis * ax;
            float half = std::abs(cap->height) * 0.5f;
            glm::vec3 s2 = glm::abs(t->localScale);
            s2[axis] = 0.0f;
            float r = scale / std::max({std::abs(t->localScale.x), std::abs(t->localScale.y), std::abs(t->localScale.z), 1e-30f}) *
                      std::max({s2.x, s2.y, s2.z}) * std::abs(cap->radius);
            glm::vec3 sa = wo - ax * half, sb = wo + ax * half;
            if (LinesApart(ray, sa, sb, r)) continue;
            float reach = std::min(maxDistance, along + bound);
            if (RaySegmentDistance2(ray, reach, sa, sb) > r * r) continue;
        }
        Placement p = cache.World(t);
        RaycastHit h;
        if (c->RaycastPlaced(ray, maxDistance, p.basis, p.origin, h)) {
            h.collider = c;
            h.gameObject = o;
            hits.push_back(h);
        }
    }
    // Few hits as a rule: an insertion sort, stable and without a temporary buffer.
    for (size_t i = 1; i < hits.size(); ++i)
        for (size_t j = i; j > 0 && hits[j].distance < hits[j - 1].distance; --j) std::swap(hits[j], hits[j - 1]);
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            uint32_t layerMask) {
    return RaycastAll(Ray(origin, direction), maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    auto hits = RaycastAll(ray, maxDistance, layerMask);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask);
}

}  // namespace orv
