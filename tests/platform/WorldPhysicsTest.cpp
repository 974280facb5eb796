// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/services/Random.h"
#include "platform/world/Layers.h"
#include "platform/world/Mesh.h"
#include "platform/world/Physics.h"

using namespace orv;

namespace {

// Checks ray casts against sphere, capsule and box colliders, and the table of layer names. Each
// test builds its objects under the fixture's Engine, places them through their transforms and
// then casts; a changed transform, layer or enabled flag counts from the very next cast, with no
// frame run in between. Single shapes are compared with distances worked out by hand, several
// shapes by order and by who is left out. One test with random shapes compares RaycastAll with
// each collider asked on its own. The layer test at the end needs no Engine.
class PhysicsTest : public ::testing::Test {
protected:
    // Position and scale are local to the parent, and equal to world values when there is none.
    // The unscaled radius is 0.5, so a scale of 0.3 gives 0.15.
    GameObject* Sphere(glm::vec3 pos, float scale = 1.0f, GameObject* parent = nullptr) {
        GameObject* o = CreatePrimitive(PrimitiveType::Sphere, parent);
        o->transform()->localPosition = pos;
        o->transform()->localScale = glm::vec3(scale);
        return o;
    }
    static std::vector<RaycastHit> Cast(glm::vec3 o, glm::vec3 d, float max = Physics::kInfinity) {
        return Physics::RaycastAll(o, d, max);
    }
    Engine engine;
};

// One row of a ray table. The distance is in world units from the origin and is compared only when
// a hit is expected; rows that miss carry 0 there.
struct RayCase {
    const char* what;
    glm::vec3 origin, direction;
    float maxDistance;
    bool hit;
    float distance;  // when hit
};

// Casts each row against whatever colliders the calling test has made, so a scene must hold a
// single shape for the expected count of 0 or 1 to fit.
void RunCases(const RayCase* begin, const RayCase* end) {
    for (const RayCase* c = begin; c != end; ++c) {
        // Puts the row's description into the failure message, as the line number alone is the
        // same for every row.
        SCOPED_TRACE(c->what);
        auto hits = Physics::RaycastAll(c->origin, c->direction, c->maxDistance);
        // A failed ASSERT returns from this function only: the remaining rows are skipped, while
        // the calling test carries on. It also keeps hits[0] from being read when the list is
        // empty.
        ASSERT_EQ(hits.size(), c->hit ? 1u : 0u);
        if (c->hit) {
            EXPECT_NEAR(hits[0].distance, c->distance, 1e-3f);
        }
    }
}

TEST_F(PhysicsTest, RayAgainstASphere) {
    Sphere({0, 0, 5});  // radius 0.5
    const float inf = Physics::kInfinity;
    // Near the rim the distance changes steeply with the offset. At x = 0.499 the half chord is
    // sqrt(0.25 - 0.249001), about 0.0316, so the hit lies at about 4.968; an error in x comes out
    // some 16 times larger in the distance.
    const RayCase cases[] = {
        {"straight on", {0, 0, 0}, {0, 0, 1}, inf, true, 4.5f},
        {"direction need not be unit", {0, 0, 0}, {0, 0, 7}, inf, true, 4.5f},
        {"passes beside", {0, 0, 0}, {1, 0, 0}, inf, false, 0},
        {"grazing just inside the rim", {0.499f, 0, 0}, {0, 0, 1}, inf, true, 5.0f - std::sqrt(0.25f - 0.499f * 0.499f)},
        {"grazing just outside the rim", {0.501f, 0, 0}, {0, 0, 1}, inf, false, 0},
        {"sphere behind the origin", {0, 0, 10}, {0, 0, 1}, inf, false, 0},
        {"maxDistance short of it", {0, 0, 0}, {0, 0, 1}, 4.4f, false, 0},
        {"maxDistance just past the surface", {0, 0, 0}, {0, 0, 1}, 4.6f, true, 4.5f},
        // A ray that starts inside a collider does not hit that collider (as in common engines).
        {"starting at the centre", {0, 0, 5}, {0, 0, 1}, inf, false, 0},
        {"starting inside, off centre", {0.2f, 0, 4.8f}, {0, 0, -1}, inf, false, 0},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, inf, false, 0},
    };
    RunCases(std::begin(cases), std::end(cases));

    // The table compares distances only, so the other fields of a hit are checked here. The normal
    // points out of the surface, back towards the ray's origin.
    auto hits = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-4f);
    EXPECT_NE(hits[0].gameObject, nullptr);
    EXPECT_EQ(hits[0].collider->gameObject(), hits[0].gameObject);
}

TEST_F(PhysicsTest, SphereFollowsScaleOfItselfAndItsParents) {
    GameObject* root = GameObject::Create("root");
    root->transform()->localPosition = {0, 0, 10};
    root->transform()->localScale = glm::vec3(2.0f);
    root->transform()->SetLocalEulerAngles({0, 90, 0});
    // The root's scale makes the offset (2, 0, 0), its quarter turn about Y sends +X to -Z, and
    // its position adds 10: z = 10 - 2 = 8. The radius is 0.5 * 1 * 2 = 1, so the ray meets the
    // surface at 7.
    GameObject* s = Sphere({1, 0, 0}, 1.0f, root);  // world (0, 0, 8), radius 1
    auto hits = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 7.0f, 1e-4f);
    // A non-uniform scale keeps a sphere, sized by the largest factor.
    s->transform()->localScale = {1, 3, 1};
    hits = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 1u);
    // The largest factor is 3 and the root doubles it: radius 0.5 * 3 * 2 = 3, and 8 - 3 = 5. The
    // stretch is along y, across the ray, yet it still moves the hit nearer.
    EXPECT_NEAR(hits[0].distance, 5.0f, 1e-4f);
}

TEST_F(PhysicsTest, RayAgainstTheCylinderPrimitivesCapsule) {
    GameObject* c = CreatePrimitive(PrimitiveType::Cylinder);
    c->transform()->localPosition = {0, 0, 5};  // capsule: radius 0.5, y from -1 to 1
    const float inf = Physics::kInfinity;
    // The caps are half spheres centred at y = 0.5 and y = -0.5. At y = 0.9 the ray passes 0.4
    // above the upper centre, where the half chord is sqrt(0.25 - 0.16) = 0.3; hence 5.0 - 0.3.
    const RayCase cases[] = {
        {"side, middle", {0, 0, 0}, {0, 0, 1}, inf, true, 4.5f},
        {"side, near the top of the straight part", {0, 0.5f, 0}, {0, 0, 1}, inf, true, 4.5f},
        {"round cap", {0, 0.9f, 0}, {0, 0, 1}, inf, true, 5.0f - 0.3f},
        {"above the top", {0, 1.01f, 0}, {0, 0, 1}, inf, false, 0},
        {"down onto the top", {0, 5, 5}, {0, -1, 0}, inf, true, 4.0f},
        {"up into the bottom", {0, -4, 5}, {0, 1, 0}, inf, true, 3.0f},
        {"along the axis from inside", {0, 0, 5}, {0, 1, 0}, inf, false, 0},
        {"beside it, parallel to the axis", {0.6f, -4, 5}, {0, 1, 0}, inf, false, 0},
        {"maxDistance", {0, 0, 0}, {0, 0, 1}, 4.0f, false, 0},
    };
    RunCases(std::begin(cases), std::end(cases));
}

TEST_F(PhysicsTest, CapsuleAlongATurnedScaledCylinderSpansItsSegment) {
    // A thin rod from a to b the way the game-1 analysis builds one: centre at the midpoint,
    // up along b - a, scale (0.03, d / 2 - 0.05, 0.02), under a scaled and turned root.
    GameObject* root = GameObject::Create("root");
    root->transform()->localPosition = {1, 2, 3};
    root->transform()->SetLocalEulerAngles({0, 30, 0});
    root->transform()->localScale = glm::vec3(2.0f);
    glm::vec3 a{0, 0, 0}, b{1, 1, 0};
    float d = glm::length(b - a);
    GameObject* rod = CreatePrimitive(PrimitiveType::Cylinder, root);
    rod->transform()->localPosition = (a + b) * 0.5f;
    rod->transform()->SetWorldRotation(root->transform()->WorldRotation());
    rod->transform()->SetUp(root->transform()->TransformDirection(b - a));
    // The primitive reaches 1 unit to each side along y, so with d = 1.414 the rod's half length
    // is 0.657 and it ends 0.05 short of a and b. The radius takes the larger of the x and z
    // scales, 0.5 * 0.03 = 0.015, which puts the cap centres 0.05 + 0.015 = 0.065 from the ends.
    rod->transform()->localScale = {0.03f, d * 0.5f - 0.05f, 0.02f};

    auto* cap = rod->GetComponent<CapsuleCollider>();
    ASSERT_NE(cap, nullptr);
    glm::vec3 pa, pb;
    float r;
    // The segment runs between the cap centres, not the tips. Its first end is the one on the down
    // side, which is a here because up points from a to b.
    cap->WorldSegment(pa, pb, r);
    glm::vec3 wa = root->transform()->TransformPoint(a), wb = root->transform()->TransformPoint(b);
    // World units: the root doubles everything. Radius 0.5 * 0.03 * 2; caps centred 0.065 * 2 from the ends.
    EXPECT_NEAR(r, 0.03f, 1e-5f);
    EXPECT_NEAR(glm::length(pa - wa), 0.13f, 1e-4f);
    EXPECT_NEAR(glm::length(pb - wb), 0.13f, 1e-4f);

    // Across the middle (perpendicular to the rod and to the root's z axis): a hit.
    glm::vec3 mid = (wa + wb) * 0.5f;
    // This must be of unit length, as it also sets how far back the ray starts. The root's scale
    // of 2 does not lengthen it; otherwise the start would be 10 units away instead of 5.
    glm::vec3 across = root->transform()->TransformDirection({0, 0, 1});
    auto hits = Cast(mid - across * 5.0f, across);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 5.0f - 0.03f, 1e-3f);
    // Across the rod near an end: the capsule stops 0.05 (root units) short of it.
    auto acrossAt = [&](float fromA) {
        // The distance from a is measured in the root's units, and TransformPoint then doubles it
        // along with the rest.
        glm::vec3 p = root->transform()->TransformPoint(a + glm::normalize(b - a) * fromA);
        return Cast(p - across * 5.0f, across);
    };
    // The tip lies at 0.05, so 0.04 passes in front of it and 0.06 meets the cap.
    EXPECT_TRUE(acrossAt(0.04f).empty());
    EXPECT_EQ(acrossAt(0.06f).size(), 1u);
    // From one end towards the other: the cap surface is 0.05 root units away.
    hits = Cast(wa, wb - wa, glm::length(wb - wa));
    ASSERT_EQ(hits.size(), 1u);
    // The ray starts at a itself, outside the capsule, and travels 0.05 * 2 = 0.1 world units to
    // the tip.
    EXPECT_NEAR(hits[0].distance, 0.1f, 1e-3f);
}

TEST_F(PhysicsTest, RayAgainstABox) {
    GameObject* c = CreatePrimitive(PrimitiveType::Cube);
    c->transform()->localPosition = {0, 0, 5};
    auto hits = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-4f);
    EXPECT_TRUE(Cast({0.6f, 0, 0}, {0, 0, 1}).empty());
    EXPECT_TRUE(Cast({0, 0, 5}, {0, 0, 1}).empty()) << "a ray from inside does not hit";

    c->transform()->SetLocalEulerAngles({0, 45, 0});  // an edge faces the ray
    hits = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 1u);
    // Turned by 45 degrees, the unit cube reaches half its diagonal towards the ray, sqrt(0.5) =
    // 0.707 instead of 0.5, so the hit comes at about 4.293.
    EXPECT_NEAR(hits[0].distance, 5.0f - std::sqrt(0.5f), 1e-4f);

    // The turn is undone first, so that the long z axis lies along the ray again.
    c->transform()->SetLocalEulerAngles({0, 0, 0});
    c->transform()->localScale = {1, 1, 4};
    c->GetComponent<BoxCollider>()->center = {0, 0, 0.25f};  // local units: 1 world unit further
    hits = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 1u);
    // The collider's centre lies at 5 + 0.25 * 4 = 6 and its half depth is 0.5 * 4 = 2, which puts
    // the front face at z = 4.
    EXPECT_NEAR(hits[0].distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-4f);
}

TEST_F(PhysicsTest, HitsComeNearestFirstWithEveryCollider) {
    // Made in another order than they lie along the ray.
    GameObject* far = Sphere({0, 0, 9});
    GameObject* near = Sphere({0, 0, 3});
    GameObject* mid = CreatePrimitive(PrimitiveType::Cube);
    mid->transform()->localPosition = {0, 0, 6};
    GameObject* cyl = CreatePrimitive(PrimitiveType::Cylinder);
    cyl->transform()->localPosition = {0, 0, 12};
    auto hits = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].gameObject, near);
    EXPECT_EQ(hits[1].gameObject, mid);
    EXPECT_EQ(hits[2].gameObject, far);
    EXPECT_EQ(hits[3].gameObject, cyl);
    // The surfaces lie at 2.5, 5.5, 8.5 and 11.5, so the distances must rise strictly.
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);

    RaycastHit first;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, first));
    EXPECT_EQ(first.gameObject, near);
    // With the nearest collider off, the single-hit query has to fall through to the cube, whose
    // face is at 5.5. That is also why the last cast, limited to 4.0, finds nothing; the sphere at
    // 2.5 would have been in reach.
    near->GetComponent<Collider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, first));
    EXPECT_EQ(first.gameObject, mid);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, first, 4.0f));
}

TEST_F(PhysicsTest, SwitchedOffInactiveIgnoredAndMaskedCollidersTakeNoRays) {
    GameObject* a = Sphere({0, 0, 3});
    GameObject* parent = GameObject::Create("parent");
    GameObject* b = Sphere({0, 0, 6}, 1.0f, parent);
    GameObject* c = Sphere({0, 0, 9});
    GameObject* d = Sphere({0, 0, 12});
    GameObject* e = Sphere({0, 0, 15});
    // All five are hit before anything is changed, so the later misses can only come from the
    // changes.
    ASSERT_EQ(Cast({0, 0, 0}, {0, 0, 1}).size(), 5u);

    a->GetComponent<Collider>()->SetEnabled(false);
    // The sphere b is left as it is; it drops out because its parent is inactive.
    parent->SetActive(false);
    c->SetLayer(Layers::NameToLayer("Ignore Raycast"));
    // A layer other than Default does not by itself keep rays away: d is still hit by the cast
    // without a mask.
    d->SetLayer(Layers::NameToLayer("TaskLayer"));
    auto hits = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, d);
    EXPECT_EQ(hits[1].gameObject, e);
    // A layer mask leaves out the other layers; "Ignore Raycast" stays out even when asked for.
    hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, Layers::Bit(Layers::Default) | Layers::Bit(Layers::IgnoreRaycast));
    // The mask drops d for its layer and c despite its own bit being set, while a and b are still
    // switched off. Only e is left.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject, e);
    // An object being destroyed takes no more rays in its last frame.
    GameObject::Destroy(e);
    hits = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject, d);

    a->GetComponent<Collider>()->SetEnabled(true);
    parent->SetActive(true);
    // Back in play are a and b, next to d. c is still on the ignored layer and e is being
    // destroyed.
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}).size(), 3u);
    (void)b;
}

TEST_F(PhysicsTest, RayBetweenLatticeCentresMeetsThePointsBetweenAndTheEnd) {
    // As the game-1 analysis casts: from one point's centre to another's, at most that far.
    GameObject* root = GameObject::Create("root");
    GameObject* p[3];
    for (int i = 0; i < 3; ++i) p[i] = Sphere({float(i), float(i), 0}, 0.3f, root);
    GameObject* off = Sphere({1, 0, 0}, 0.3f, root);  // 0.707 from the diagonal: missed
    glm::vec3 a = p[0]->transform()->WorldPosition(), b = p[2]->transform()->WorldPosition();
    auto hits = Cast(a, b - a, glm::length(b - a));
    // The ray starts inside p[0], which therefore does not count. The end point does: its surface
    // is met at 2.828 - 0.15 = 2.678, within the limit of 2.828 between the centres.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, p[1]);
    EXPECT_EQ(hits[1].gameObject, p[2]);
    (void)off;
}

TEST_F(PhysicsTest, ClonedCollidersTakeRaysAndDestroyedOnesLeave) {
    GameObject* s = Sphere({0, 0, 5});
    GameObject* copy = GameObject::Instantiate(s, nullptr);
    // Moves the copy off the original, so that the two hits have a definite order.
    copy->transform()->localPosition = {0, 0, 8};
    auto hits = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].gameObject, copy);
    // Unlike Destroy, this removes the object on the spot, and the next cast must cope with the
    // collider being gone.
    GameObject::DestroyImmediate(s);
    hits = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject, copy);
}

TEST_F(PhysicsTest, QuickRejectionNeverDropsAHitUnderShearedParents) {
    // Every collider asked on its own must agree with RaycastAll, which rules shapes out by
    // bounds first; parents with non-uniform scales under turns shear their children.
    GameObject* top = GameObject::Create("top");
    top->transform()->localScale = {3.0f, 0.5f, 1.0f};
    top->transform()->SetLocalEulerAngles({10, 20, 30});
    GameObject* mid = GameObject::Create("mid", top);
    mid->transform()->SetLocalEulerAngles({0, 0, 45});
    mid->transform()->localPosition = {0.2f, -0.3f, 0.1f};
    // A fixed seed gives the same shapes and rays on each run, so the ray number in a failure
    // message can be reproduced. Adding or moving a draw changes everything drawn after it.
    Random::Seed(7);
    std::vector<Collider*> mine;
    for (int i = 0; i < 30; ++i) {
        // The type goes by i % 3 and the parent by i % 2, so any six shapes in a row cover every
        // pairing of the two.
        PrimitiveType type = i % 3 == 0 ? PrimitiveType::Sphere : i % 3 == 1 ? PrimitiveType::Cylinder : PrimitiveType::Cube;
        GameObject* o = CreatePrimitive(type, i % 2 ? mid : top);
        // Braced lists are evaluated from left to right, which fixes the order of the draws; the
        // arguments of an ordinary function call have no such order.
        o->transform()->localPosition = {Random::Range(-1.5f, 1.5f), Random::Range(-1.5f, 1.5f), Random::Range(-1.5f, 1.5f)};
        o->transform()->SetLocalEulerAngles({Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0});
        o->transform()->localScale = {Random::Range(0.05f, 0.6f), Random::Range(0.05f, 0.9f), Random::Range(0.05f, 0.6f)};
        // The six shapes with a shifted centre (0, 5, 10, 15, 20, 25) again cover each type under
        // each parent. Bounds taken around the object's origin instead of the collider's centre
        // would show up here.
        if (i % 5 == 0) o->GetComponent<Collider>()->center = {0.3f, -0.2f, 0.1f};
        mine.push_back(o->GetComponent<Collider>());
    }
    int checked = 0, hitsSeen = 0;
    for (int k = 0; k < 400; ++k) {
        glm::vec3 o{Random::Range(-5.0f, 5.0f), Random::Range(-5.0f, 5.0f), -6.0f};
        glm::vec3 target{Random::Range(-2.0f, 2.0f), Random::Range(-2.0f, 2.0f), Random::Range(-2.0f, 2.0f)};
        // Odd rays are unlimited and even ones end after 3 to 9 units, so rejection by distance is
        // tried as well as rejection by direction.
        float max = k % 2 ? Physics::kInfinity : Random::Range(3.0f, 9.0f);
        // The direction cannot be zero: rays start at z = -6 and targets have z of -2 or more.
        Ray ray(o, target - o);
        auto all = Physics::RaycastAll(ray, max);
        for (Collider* c : mine) {
            RaycastHit h;
            bool alone = c->Raycast(ray, max, h);
            auto it = std::find_if(all.begin(), all.end(), [c](const RaycastHit& x) { return x.collider == c; });
            // Works both ways: a hit lost by RaycastAll fails, and so does one it reports that the
            // collider itself denies.
            ASSERT_EQ(alone, it != all.end()) << "ray " << k;
            if (alone) {
                EXPECT_NEAR(it->distance, h.distance, 1e-3f);
                ++hitsSeen;
            }
            ++checked;
        }
    }
    // If all rays missed, both sides would agree on nothing and the loop would pass without having
    // tested a hit.
    EXPECT_GT(hitsSeen, 100) << "the rays should meet the shapes often enough to mean something";
}

TEST(LayersTest, NamesAndMasks) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    EXPECT_GE(Layers::NameToLayer("TaskLayer"), Layers::FirstUser);
    // An unknown name gives -1, which must not be used as a shift count.
    EXPECT_EQ(Layers::NameToLayer("No Such Layer"), -1);
    EXPECT_EQ(Layers::LayerToName(2), "Ignore Raycast");
    // Unknown names add no bit, so the mask is 1 + 32 = 33.
    EXPECT_EQ(Layers::GetMask({"Default", "UI", "No Such Layer"}), (1u << 0) | (1u << 5));
    int l = Layers::Define("WorldTestLayer");
    EXPECT_GE(l, Layers::FirstUser);
    // Defining a name again returns the index it already has instead of using up another layer.
    EXPECT_EQ(Layers::Define("WorldTestLayer"), l);
    EXPECT_EQ(Layers::NameToLayer("WorldTestLayer"), l);
}

}  // namespace
