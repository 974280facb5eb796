#include "platform/world/Physics.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {
std::vector<Collider*>& Registry() {
    static std::vector<Collider*> r;
    return r;
}

inline float MaxColumnLength(const glm::mat4& m) {
    return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                               glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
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

// World matrices of the colliders' objects, reusing the parent's matrix while
// consecutive colliders share it (the common case: many points under one root).
struct MatrixCache {
    const Transform* parent = nullptr;
    glm::mat4 parentWorld{1.0f};
    glm::mat4 World(const Transform* t) {
        const Transform* p = t->parent();
        if (!p) return t->LocalMatrix();
        if (p != parent) {
            parent = p;
            parentWorld = p->WorldMatrix();
        }
        return parentWorld * t->LocalMatrix();
    }
};
thread_local MatrixCache* g_cache = nullptr;

glm::mat4 ColliderWorld(const Collider& c) {
    const Transform* t = c.transform();
    return g_cache ? g_cache->World(t) : t->WorldMatrix();
}
}  // namespace

Ray::Ray(const glm::vec3& o, const glm::vec3& d) : origin(o) {
    float len = glm::length(d);
    direction = len > 0.0f ? d / len : glm::vec3(0.0f);
}

Collider::Collider() { Registry().push_back(this); }
Collider::Collider(const Collider& o) : Component(o), center(o.center) { Registry().push_back(this); }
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

// ---- sphere ----

glm::vec3 SphereCollider::WorldCenter() const { return glm::vec3(ColliderWorld(*this) * glm::vec4(center, 1.0f)); }
float SphereCollider::WorldRadius() const { return radius * MaxColumnLength(ColliderWorld(*this)); }

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    glm::mat4 m = ColliderWorld(*this);
    glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    float r = radius * MaxColumnLength(m);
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
    glm::mat4 m = ColliderWorld(*this);
    int axis = std::clamp(direction, 0, 2);
    glm::vec3 ax = glm::vec3(m[axis]);
    float axisScale = glm::length(ax);
    float other = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (i != axis) other = std::max(other, glm::length(glm::vec3(m[i])));
    worldRadius = radius * other;
    float half = std::max(height * axisScale * 0.5f - worldRadius, 0.0f);
    glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    glm::vec3 dir = axisScale > 0.0f ? ax / axisScale : glm::vec3(0.0f);
    a = c - dir * half;
    b = c + dir * half;
}

bool CapsuleCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    glm::vec3 pa, pb;
    float r;
    WorldSegment(pa, pb, r);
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

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    glm::mat4 m = ColliderWorld(*this);
    glm::mat4 inv = glm::inverse(m);
    glm::vec3 o = glm::vec3(inv * glm::vec4(ray.origin, 1.0f));
    glm::vec3 d = glm::vec3(inv * glm::vec4(ray.direction, 0.0f));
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
        float s = -1.0f;
        if (t1 > t2) { std::swap(t1, t2); s = 1.0f; }
        if (t1 > tNear) { tNear = t1; axis = i; sign = s; }
        tFar = std::min(tFar, t2);
    }
    if (axis < 0 || tNear > tFar || tNear < 0.0f || tNear > maxDistance) return false;
    hit.distance = tNear;
    hit.point = ray.GetPoint(tNear);
    glm::vec3 ln(0.0f);
    ln[axis] = sign;
    glm::vec3 wn = glm::transpose(glm::mat3(inv)) * ln;
    float wl = glm::length(wn);
    hit.normal = wl > 0.0f ? wn / wl : -ray.direction;
    return true;
}

// ---- queries ----

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    if (glm::dot(ray.direction, ray.direction) < 0.5f || !(maxDistance >= 0.0f)) return hits;
    layerMask &= ~Layers::Bit(Layers::IgnoreRaycast);
    MatrixCache cache;
    g_cache = &cache;
    for (Collider* c : Registry()) {
        GameObject* o = c->gameObject();
        if (!o || !(layerMask & Layers::Bit(o->layer())) || !c->TakesRays()) continue;
        RaycastHit h;
        if (c->Raycast(ray, maxDistance, h)) {
            h.collider = c;
            h.gameObject = o;
            hits.push_back(h);
        }
    }
    g_cache = nullptr;
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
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
