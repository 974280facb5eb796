// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

using namespace orv;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
    EXPECT_NEAR(a.z, b.z, eps) << "z";
}

class TransformTest : public ::testing::Test {
protected:
    Engine engine;
};

// The convention: Y up, left-handed; (0, 90, 0) turns forward +Z to +X and
// (-90, 0, 0) turns it up to +Y, as in common game engines.
struct EulerCase {
    glm::vec3 euler;
    glm::vec3 forward, up, right;
};

TEST_F(TransformTest, EulerAnglesTurnTheAxesTheEngineWay) {
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{-90, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}},
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        // Z, then X, then Y: X tips forward down, Y then turns the up axis (now +Z) to +X.
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        GameObject* o = GameObject::Create("o");
        o->transform()->SetLocalEulerAngles(c.euler);
        ExpectNear(o->transform()->Forward(), c.forward);
        ExpectNear(o->transform()->Up(), c.up);
        ExpectNear(o->transform()->Right(), c.right);
    }
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
    const glm::vec3 cases[][2] = {
        {{30, 200, 10}, {30, 200, 10}},
        {{-90, 0, 0}, {270, 0, 0}},
        {{0, -45, 0}, {0, 315, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{0, 0, -120}, {0, 0, 240}},
        {{89.5f, 10, 5}, {89.5f, 10, 5}},
        // Straight up or down only the sum of y and z is defined: it reads back in y.
        {{90, 30, 0}, {90, 30, 0}},
        {{-90, 40, 0}, {270, 40, 0}},
        {{90, 30, 20}, {90, 10, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler " << c[0].x << "," << c[0].y << "," << c[0].z);
        glm::quat q = Transform::EulerToQuat(c[0]);
        glm::vec3 back = Transform::QuatToEuler(q);
        ExpectNear(back, c[1], 1e-2f);
        EXPECT_LT(Quaternion::Angle(Transform::EulerToQuat(back), q), 0.05f);
    }
}

TEST_F(TransformTest, AngleBetweenRotations) {
    glm::quat id(1, 0, 0, 0);
    EXPECT_NEAR(Quaternion::Angle(id, Quaternion::Euler({0, 90, 0})), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler({0, 30, 0}), Quaternion::Euler({0, 100, 0})), 70.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(id, Quaternion::Euler({-90, 0, 0})), 90.0f, 1e-3f);
    // q and -q are the same rotation.
    glm::quat q = Quaternion::Euler({12, 34, 56});
    EXPECT_NEAR(Quaternion::Angle(q, -q), 0.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);
}

TEST_F(TransformTest, NlerpClosesTheGivenShareOfTheAngle) {
    glm::quat a = Quaternion::Euler({0, 0, 0}), b = Quaternion::Euler({0, 90, 0});
    // Exact at the ends and the middle; within a few percent in between.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Lerp(a, b, 0.5f)), 45.0f, 1e-3f);
    for (float t : {0.1f, 0.25f, 0.75f, 0.9f}) {
        float got = Quaternion::Angle(a, Quaternion::Lerp(a, b, t));
        EXPECT_NEAR(got, 90.0f * t, 90.0f * 0.04f) << t;
        EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, t)), 90.0f * t, 1e-2f) << t;
    }
    // Clamped factor; the shorter way even when the target is given as -q.
    EXPECT_NEAR(Quaternion::Angle(b, Quaternion::Lerp(a, b, 2.0f)), 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Lerp(a, b, -1.0f)), 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Lerp(a, -b, 0.5f)), 45.0f, 1e-3f);
    EXPECT_NEAR(glm::length(Quaternion::Lerp(a, b, 0.3f)), 1.0f, 1e-5f);
}

TEST_F(TransformTest, RepeatedNlerpTowardsATargetSettlesLikeTheViewTurn) {
    // Each frame closes the share dt * 5 of what remains, as the game-1 view buttons do.
    glm::quat cur(1, 0, 0, 0), target = Quaternion::Euler({0, 90, 0});
    float dt = 1.0f / 60.0f, last = Quaternion::Angle(cur, target);
    int frames = 0;
    while (Quaternion::Angle(cur, target) > 1.0f && frames < 1000) {
        cur = Quaternion::Lerp(cur, target, dt * 5.0f);
        float now = Quaternion::Angle(cur, target);
        EXPECT_LT(now, last);
        last = now;
        ++frames;
    }
    // 90 * (11/12)^n < 1 after about 52 frames.
    EXPECT_GE(frames, 48);
    EXPECT_LE(frames, 56);
}

TEST_F(TransformTest, ParentingComposesPositionRotationAndScale) {
    GameObject* p = GameObject::Create("p");
    p->transform()->localPosition = {1, 2, 3};
    p->transform()->SetLocalEulerAngles({0, 90, 0});
    p->transform()->localScale = glm::vec3(2.0f);
    GameObject* c = GameObject::Create("c", p);
    c->transform()->localPosition = {1, 0, 0};
    c->transform()->SetLocalEulerAngles({-90, 0, 0});
    // The parent's +X is world -Z; scaled by 2.
    ExpectNear(c->transform()->WorldPosition(), {1, 2, 1});
    ExpectNear(c->transform()->Forward(), {0, 1, 0});
    ExpectNear(c->transform()->Up(), {-1, 0, 0});
    ExpectNear(c->transform()->LossyScale(), {2, 2, 2});
    ExpectNear(c->transform()->InverseTransformPoint(c->transform()->TransformPoint({0.3f, -1, 2})), {0.3f, -1, 2});

    c->transform()->SetWorldPosition({5, 5, 5});
    ExpectNear(c->transform()->WorldPosition(), {5, 5, 5});
    glm::quat q = Quaternion::Euler({10, 20, 30});
    c->transform()->SetWorldRotation(q);
    EXPECT_NEAR(Quaternion::Angle(c->transform()->WorldRotation(), q), 0.0f, 1e-2f);
}

TEST_F(TransformTest, SetUpPointsTheUpAxisAlongAWorldDirection) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetLocalEulerAngles({0, 45, 30});
    GameObject* c = GameObject::Create("c", p);
    for (glm::vec3 d : {glm::vec3(1, 1, 0), glm::vec3(0, -1, 0), glm::vec3(0, 0, 3), glm::vec3(-2, 1, 5)}) {
        c->transform()->SetUp(d);
        ExpectNear(c->transform()->Up(), glm::normalize(d));
    }
    glm::quat before = c->transform()->localRotation;
    c->transform()->SetUp({0, 0, 0});  // no direction: no change
    EXPECT_EQ(c->transform()->localRotation, before);
}

TEST_F(TransformTest, RotateWorldAndLookAt) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetLocalEulerAngles({0, 0, 90});
    GameObject* c = GameObject::Create("c", p);
    // About the world's up axis, whatever the parent's rotation.
    glm::vec3 f0 = c->transform()->Forward();
    c->transform()->RotateWorld({0, 1, 0}, 90.0f);
    ExpectNear(c->transform()->Forward(), glm::vec3(f0.z, f0.y, -f0.x));

    GameObject* o = GameObject::Create("o");
    o->transform()->localPosition = {1, 0, 0};
    o->transform()->LookAt({1, 0, 5});
    ExpectNear(o->transform()->Forward(), {0, 0, 1});
    o->transform()->LookAt({4, 0, 0});
    ExpectNear(o->transform()->Forward(), {1, 0, 0});
    ExpectNear(o->transform()->Up(), {0, 1, 0});
    o->transform()->LookAt({1, 7, 0});  // straight up: still a valid rotation
    ExpectNear(o->transform()->Forward(), {0, 1, 0});
}

}  // namespace
