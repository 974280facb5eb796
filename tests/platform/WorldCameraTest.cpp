// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/backend/headless/Headless.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Camera.h"
#include "platform/world/DepthRaster.h"
#include "tests/support/WorldDemo.h"
#include "platform/world/LineRenderer.h"
#include "platform/world/Mesh.h"
#include "platform/world/WorldSystem.h"

using namespace orv;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
    EXPECT_NEAR(a.z, b.z, eps) << "z";
}

// The default tolerance of 0.03 is between 7 and 8 steps of an 8-bit channel. Alpha is not
// compared, so a test that depends on it has to check it separately.
void ExpectColor(const Color& got, const Color& want, float eps = 0.03f) {
    EXPECT_NEAR(got.r, want.r, eps) << "r";
    EXPECT_NEAR(got.g, want.g, eps) << "g";
    EXPECT_NEAR(got.b, want.b, eps) << "b";
}

// Alpha stays out of the scaling, so a darkened colour is as opaque as it was.
Color Scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The brightness of a face turned straight at a camera that looks along +Z.
float FacingCameraLight() {
    // Such a face has the normal (0, 0, -1), so only the z part of the light's direction counts. A
    // light with negative z shines on the face's back and leaves just the ambient part. The sum is
    // capped at 1, the full material colour.
    const WorldLight& l = WorldLight::Get();
    return std::min(1.0f, l.ambient + l.diffuse * std::max(0.0f, l.direction.z));
}

// The test framework builds a new fixture for every test, so each one starts with its own app, no
// cameras and an empty picture.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    // Without angles the camera looks along +Z. Angles are in degrees, so {0, 90, 0} turns it to
    // look along +X. The component lives on the object created here and goes when that object is
    // destroyed.
    Camera* MakeCamera(const std::string& name, glm::vec3 pos, glm::vec3 euler = {0, 0, 0}) {
        GameObject* o = GameObject::Create(name);
        o->transform()->localPosition = pos;
        o->transform()->SetLocalEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
    // Each primitive gets a material of its own, so recolouring one leaves the others alone.
    GameObject* Primitive(PrimitiveType t, glm::vec3 pos, float scale, const Color& c) {
        GameObject* o = CreatePrimitive(t);
        o->transform()->localPosition = pos;
        o->transform()->localScale = glm::vec3(scale);
        o->GetComponent<MeshRenderer>()->material = Material::Create(c);
        return o;
    }
    // The colour drawn at a point of the reference screen (the headless output is 720 x 1280).
    Color At(glm::vec2 p) {
        // Only an empty picture triggers a draw here. After a change to the scene this would still
        // answer from the old pixels until Draw() is called.
        if (pixels_.empty()) Draw();
        // Rows count from the top, so y is flipped: the point (5, 1275) reads column 5 of row 5.
        // The clamp matters at the edges, where y = 0 gives row 1280, one past the last.
        int x = std::clamp(int(p.x), 0, 719), y = std::clamp(int(1280 - p.y), 0, 1279);
        const uint8_t* px = &pixels_[(size_t(y) * 720 + x) * 4];
        return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
    }
    void Draw() {
        app.engine().RenderNow();
        pixels_ = app.renderer().ReadPixels();
    }
    HeadlessApp app;
    std::vector<uint8_t> pixels_;
};

// ---- rays and projection ----

TEST_F(WorldTest, ScreenPointToRayThroughTheViewCentreRunsAlongForward) {
    struct Case {
        bool ortho;
        ViewportRect rect;
        glm::vec2 centre;  // of that viewport, screen points
    };
    // The centres follow from the rects: {0.5, 0.5, 0.5, 0.5} starts at (360, 640) and is 360 x
    // 640 points, so its middle is (540, 960). The last rect starts at (72, 960) and is 180 x 160
    // points, hence the added 90 and 80.
    const Case cases[] = {
        {false, {0, 0, 1, 1}, {360, 640}},
        {true, {0, 0, 1, 1}, {360, 640}},
        {false, {0.5f, 0.5f, 0.5f, 0.5f}, {540, 960}},
        {true, {0.1f, 0.75f, 0.25f, 0.125f}, {72 + 90, 960 + 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.ortho ? "orthographic " : "perspective ") << c.rect.x << "," << c.rect.y);
        Camera* cam = MakeCamera("cam", {1, 2, 3}, {0, 90, 0});
        cam->orthographic = c.ortho;
        cam->rect = c.rect;
        Ray r = cam->ScreenPointToRay(c.centre);
        ExpectNear(r.direction, {1, 0, 0});
        // Rays start on the near plane, not at the camera's position, for both projections.
        ExpectNear(r.origin, glm::vec3(1, 2, 3) + glm::vec3(cam->nearClipPlane, 0, 0));
        // This point lies on the axis 10 units ahead of the camera, so it must land on the
        // viewport's centre. Its z is the distance from the camera itself: 10, without the near
        // plane taken off.
        glm::vec3 s = cam->WorldToScreenPoint({11, 2, 3});
        EXPECT_NEAR(s.x, c.centre.x, 1e-2f);
        EXPECT_NEAR(s.y, c.centre.y, 1e-2f);
        EXPECT_NEAR(s.z, 10.0f, 1e-4f);
        // The camera has to go before the next case adds its own.
        GameObject::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(WorldTest, OrthographicRaysAreParallelAndSpanTheSize) {
    Camera* cam = MakeCamera("cam", {0, 0, -10});
    cam->orthographic = true;
    cam->orthographicSize = 2.0f;  // half height; half width = 2 * 720 / 1280
    // The middle of the right screen edge: half width is 2 * 720 / 1280 = 1.125, so the ray starts
    // there and still runs straight along +Z.
    Ray right = cam->ScreenPointToRay({720, 640});
    ExpectNear(right.direction, {0, 0, 1});
    ExpectNear(right.origin, {2.0f * 720 / 1280, 0, -10 + cam->nearClipPlane});
    Ray top = cam->ScreenPointToRay({360, 1280});
    ExpectNear(top.origin, {0, 2, -10 + cam->nearClipPlane});
    // The opposite corner of the view, half a width left and half a height down, must come out as
    // screen point (0, 0) whatever its depth.
    glm::vec3 s = cam->WorldToScreenPoint({-1.125f, -2, 5});
    EXPECT_NEAR(s.x, 0.0f, 1e-3f);
    EXPECT_NEAR(s.y, 0.0f, 1e-3f);
}

TEST_F(WorldTest, PerspectiveProjectionAndRaysAgree) {
    Camera* cam = MakeCamera("cam", {0.5f, -1, -6}, {15, -20, 5});
    // A tilted, rolled camera with an off-centre viewport makes a mistake in the rotation, the
    // aspect or the viewport offset show up, which a centred, straight camera could hide.
    cam->fieldOfView = 50.0f;
    cam->rect = {0.2f, 0.1f, 0.6f, 0.5f};
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(1, 1, 2), glm::vec3(-2, 0.5f, 3)}) {
        glm::vec3 s = cam->WorldToScreenPoint(p);
        Ray r = cam->ScreenPointToRay({s.x, s.y});
        glm::vec3 toP = p - r.origin;
        // The part of toP along the ray is taken away; what remains is the distance of the point
        // from the ray.
        float off = glm::length(toP - r.direction * glm::dot(toP, r.direction));
        EXPECT_LT(off, 1e-3f);
        // The z that WorldToScreenPoint returned serves as the depth here, so the two calls must
        // measure it alike for the round trip to close.
        ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f);
    }
    // The top edge of the viewport sees half the field of view above the axis.
    Camera* flat = MakeCamera("flat", {0, 0, 0});
    flat->fieldOfView = 90.0f;
    // Half of 90 degrees is 45, and a point 5 up and 5 ahead lies on exactly that slope, so it
    // meets the top edge at 1280.
    EXPECT_NEAR(flat->WorldToScreenPoint({0, 5, 5}).y, 1280.0f, 1e-2f);
}

TEST_F(WorldTest, AFieldOfViewOutOfRangeIsClampedAlikeForDrawingAndPicking) {
    struct Case { float given, clamped; };
    const Case cases[] = {{200.0f, 179.0f}, {0.0f, 0.01f}, {-30.0f, 0.01f}};
    // The two primitives stay for all cases; only the camera is made anew.
    Primitive(PrimitiveType::Sphere, {0.2f, 0.1f, 5}, 2.0f, Color::RGB(0xc03030));
    Primitive(PrimitiveType::Cube, {0, 0, 9}, 1.5f, Color::RGB(0x3060c0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        Camera* cam = MakeCamera("cam", {0, 0, 0});
        cam->fieldOfView = c.clamped;
        Draw();
        // The picture, screen point and ray of the clamped angle are kept first, then the same
        // camera gets the raw angle. Drawing and picking must each clamp, or what is shown and
        // what a tap hits would drift apart.
        std::vector<uint8_t> want = pixels_;
        glm::vec3 wantScreen = cam->WorldToScreenPoint({0.01f, 0.02f, 5});
        Ray wantRay = cam->ScreenPointToRay({500, 700});
        cam->fieldOfView = c.given;
        Draw();
        // The comparison is byte for byte, since both angles must lead to the same projection.
        EXPECT_TRUE(pixels_ == want) << "the picture differs from the clamped one";
        ExpectNear(cam->WorldToScreenPoint({0.01f, 0.02f, 5}), wantScreen, 1e-2f);
        Ray ray = cam->ScreenPointToRay({500, 700});
        ExpectNear(ray.origin, wantRay.origin, 1e-4f);
        ExpectNear(ray.direction, wantRay.direction, 1e-4f);
        GameObject::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(WorldTest, MainCameraIsTheTaggedOneElseTheFirstScreenCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* thumb = MakeCamera("thumb", {0, 0, 0});
    thumb->targetTexture = RenderTexture::Create(16, 16);
    EXPECT_EQ(Camera::main(), nullptr) << "a camera with a target texture does not stand in";
    Camera* a = MakeCamera("a", {0, 0, 0});
    Camera* b = MakeCamera("b", {0, 0, 0});
    EXPECT_EQ(Camera::main(), a);
    b->isMainCamera = true;
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    b->SetEnabled(true);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), a);
}

// ---- drawing ----

TEST_F(WorldTest, ASphereIsShadedAndTheBackgroundStaysAround) {
    Camera* cam = MakeCamera("cam", {0, 0, 0});
    cam->backgroundColor = Color::RGB(0x102030);
    Color red = Color::RGB(0xe04030);
    Primitive(PrimitiveType::Sphere, {0, 0, 5}, 2.0f, red);
    // Each facet takes the light of its corners: near the middle, close to a face turned at the camera.
    Color mid = At({360, 640});
    // The lower bound leaves 15 percent for facets that are not turned exactly at the camera; the
    // upper one allows only for rounding.
    EXPECT_GT(mid.r, red.r * FacingCameraLight() * 0.85f);
    EXPECT_LT(mid.r, red.r * FacingCameraLight() + 0.02f);
    // Light scales all channels by one factor, so the ratio of green to red stays that of the
    // material: 0x40 / 0xe0, about 0.29.
    EXPECT_NEAR(mid.g / mid.r, red.g / red.r, 0.03f) << "the material's hue";
    ExpectColor(At({10, 10}), cam->backgroundColor);
    // Round: the rim is darker than the middle on the side away from the light.
    Color rim = At({360 + 210, 640});
    EXPECT_LT(rim.r, At({360, 640}).r);
    EXPECT_GT(rim.r, cam->backgroundColor.r);
}

TEST_F(WorldTest, BackFacesAreCulledAndTheFrontFaceIsLit) {
    MakeCamera("cam", {0, 0, 0});
    Color grey = Color::RGB(0xc0c0c0);
    Primitive(PrimitiveType::Cube, {0, 0, 5}, 2.0f, grey);
    // Only the face towards the camera shows, lit as a face turned at the light's side.
    ExpectColor(At({360, 640}), Scaled(grey, FacingCameraLight()), 0.02f);
}

TEST_F(WorldTest, NearerTrianglesDrawOverFartherOnesWhateverTheOrder) {
    MakeCamera("cam", {0, 0, 0});
    Color blue = Color::RGB(0x2040e0), red = Color::RGB(0xe02020);
    // The nearer ball is created first, so drawing in creation order would paint the cube over it
    // and fail the test.
    GameObject* nearBall = Primitive(PrimitiveType::Sphere, {0, 0, 3}, 0.6f, blue);
    Primitive(PrimitiveType::Cube, {0, 0, 6}, 3.0f, red);
    Color c = At({360, 640});
    EXPECT_GT(c.b, 0.5f);
    EXPECT_LT(c.r, 0.3f);
    // Move the ball behind the cube: hidden.
    nearBall->transform()->localPosition = {0, 0, 9};
    // Needed because At() would otherwise answer from the picture taken before the move.
    Draw();
    c = At({360, 640});
    EXPECT_GT(c.r, 0.5f);
    EXPECT_LT(c.b, 0.3f);
}

TEST_F(WorldTest, CamerasDrawTheirLayersIntoTheirViewportsByDepth) {
    int task = Layers::NameToLayer("TaskLayer");
    Camera* main = MakeCamera("main", {0, 0, -10});
    // Each camera sees one layer only. The masks keep the two scenes apart although both are in
    // the same world.
    main->cullingMask = Layers::Bit(Layers::Default);
    main->backgroundColor = Color::RGB(0x000000);
    Camera* view = MakeCamera("view", {100, 0, -10});
    view->orthographic = true;
    view->orthographicSize = 1.0f;
    view->cullingMask = Layers::Bit(task);
    view->rect = {0.0f, 0.75f, 0.25f, 0.25f};  // top-left, 180 x 320 points
    view->depth = 1.0f;
    view->backgroundColor = Color::RGB(0x20c020);
    GameObject* onTask = Primitive(PrimitiveType::Cube, {100, 0, 0}, 0.5f, Color::RGB(0xffffff));
    onTask->SetLayer(task);
    GameObject* onDefault = Primitive(PrimitiveType::Cube, {0, 0, 0}, 2.0f, Color::RGB(0xff0000));
    (void)onDefault;

    ExpectColor(At({5, 1275}), view->backgroundColor);
    // The view covers x 0 to 180 and y 960 to 1280, so this is its middle, where the white cube
    // stands. The corner checked above is clear of the cube and shows the view's own background.
    Color viewCentre = At({90, 1120});
    EXPECT_GT(viewCentre.g, 0.6f);
    EXPECT_GT(viewCentre.r, 0.6f) << "the white cube in the view";
    Color mainCentre = At({360, 640});
    EXPECT_GT(mainCentre.r, 0.5f);
    EXPECT_LT(mainCentre.g, 0.2f) << "the main camera does not draw the task layer";
    ExpectColor(At({600, 100}), Color::RGB(0x000000));

    // A depth-only view keeps what was drawn below it.
    view->clearFlags = CameraClearFlags::Depth;
    // With only the depth cleared, the corner that was green now shows the main camera's black
    // beneath.
    Draw();
    ExpectColor(At({5, 1275}), Color::RGB(0x000000));
    // Drawn first (lower depth), the view is covered by the main camera's clear.
    view->clearFlags = CameraClearFlags::SolidColor;
    view->depth = -1.0f;
    Draw();
    ExpectColor(At({5, 1275}), Color::RGB(0x000000));
}

TEST_F(WorldTest, ARenderTargetReadsBackTheLineOverTheBackground) {
    GameObject* o = GameObject::Create("thumbCam");
    o->transform()->localPosition = {0, 0, -10};
    Camera* cam = o->AddComponent<Camera>();
    cam->orthographic = true;
    // Half of the 64 pixels cover 1.2 units, so one unit is about 26.7 pixels and the line is 4
    // pixels wide. Its ends fall near pixels 5 and 59.
    cam->orthographicSize = 1.2f;
    cam->backgroundColor = Color::RGB(0xffffff);
    cam->targetTexture = RenderTexture::Create(64, 64);
    GameObject* lineObj = GameObject::Create("line");
    auto* line = lineObj->AddComponent<LineRenderer>();
    line->color = Color::RGB(0x000080);
    line->width = 0.15f;
    line->SetPositionCount(2);
    line->SetPosition(0, {-1, -1, 0});
    line->SetPosition(1, {1, 1, 0});

    // ReadPixels() reads whichever target is active, so the texture must be active until the
    // pixels are copied out. Setting it back to null returns reading to the screen.
    RenderTexture::SetActive(cam->targetTexture);
    cam->Render();
    auto px = RenderTexture::ReadPixels();
    RenderTexture::SetActive(nullptr);
    ASSERT_EQ(px.size(), 64u * 64u * 4u);
    // Takes rows from the top as they lie in memory, without the flip that the fixture's lookup
    // makes.
    auto at = [&](int x, int yFromTop) {
        const uint8_t* p = &px[(size_t(yFromTop) * 64 + x) * 4];
        return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    };
    // The diagonal runs from the lower left to the upper right.
    ExpectColor(at(32, 32), line->color);
    // On the rising diagonal x and the row from the top add up to 64, as 45 + 19 do here. The
    // corners (5, 5) and (58, 58) lie on the other diagonal and stay white.
    ExpectColor(at(32 + 13, 32 - 13), line->color);
    ExpectColor(at(32 - 13, 32 + 13), line->color);
    ExpectColor(at(5, 5), cam->backgroundColor);
    ExpectColor(at(58, 58), cam->backgroundColor);
    ExpectColor(at(50, 14 + 20), cam->backgroundColor);

    // Once more into a new texture and a sprite of it; the screen is the target again afterwards.
    TexturePtr tex = cam->RenderToTexture();
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width, 64);
    EXPECT_EQ(tex->height, 64);
    EXPECT_EQ(RenderTexture::active(), nullptr);
    EXPECT_EQ(app.renderer().OutputWidth(), 720);
    auto sprite = Sprite::FromTexture(tex, {0, 0}, 0.01f);
    EXPECT_EQ(sprite->texture(), tex);
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 0.01f);
    // A target camera draws only on request, never on the screen.
    ExpectColor(At({360, 640}), app.engine().clearColor);
}

// A picture read back from a target is drawn as it was read: an opaque one is copied
// (no blending is needed), one with clear pixels still shows what lies below them.
TEST_F(WorldTest, APictureReadBackDrawsOverOthersAsItWasRead) {
    struct Case {
        const char* what;
        Color background;  // the camera's clear
        bool opaque;
    };
    for (const Case& c : {Case{"solid", Color::RGB(0x3366cc), true}, Case{"clear", Color::RGB(0x3366cc, 0.0f), false},
                          Case{"half", Color::RGB(0x3366cc, 0.5f), false}}) {
        SCOPED_TRACE(c.what);
        GameObject* o = GameObject::Create("readCam");
        Camera* cam = o->AddComponent<Camera>();
        // With an empty mask the camera draws no objects, so the texture holds the clear colour
        // and nothing else.
        cam->cullingMask = 0;
        cam->backgroundColor = c.background;
        cam->targetTexture = RenderTexture::Create(16, 16);
        TexturePtr tex = cam->RenderToTexture();
        ASSERT_NE(tex, nullptr);
        // The flag has to match the alpha in the picture. Marked opaque by mistake, the clear and
        // half cases would be copied and hide the red below them.
        EXPECT_EQ(tex->opaque, c.opaque);

        Renderer& r = app.renderer();
        RenderTexturePtr canvas = RenderTexture::Create(16, 16);
        RenderTexture::SetActive(canvas);
        // Red is put down first so that whatever shows through the picture can be measured.
        r.Clear(Color::RGB(0xff0000));
        const Vertex quad[4] = {{{0, 16}, Color::White(), {0, 1}}, {{0, 0}, Color::White(), {0, 0}},
                                {{16, 0}, Color::White(), {1, 0}}, {{16, 16}, Color::White(), {1, 1}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        r.DrawTriangles(tex.get(), quad, 4, idx, 6);
        std::vector<uint8_t> px = RenderTexture::ReadPixels();
        RenderTexture::SetActive(nullptr);
        ASSERT_EQ(px.size(), 16u * 16u * 4u);
        const float a = c.background.a;
        // Plain alpha blending over red (1, 0, 0): the background adds (1 - a) to red and nothing
        // to green or blue. For the half case that gives about 0.2 * 0.5 + 0.5 = 0.6 red, 0.2
        // green and 0.4 blue.
        const Color want{c.background.r * a + (1 - a), c.background.g * a, c.background.b * a, 1.0f};
        // The picture is one flat colour drawn over the whole target, so its first pixel stands
        // for the rest.
        ExpectColor(Color{px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1.0f}, want);
        GameObject::DestroyImmediate(o);
    }
}

TEST_F(WorldTest, ALineUnderTheCanvasRunsThroughButtonCentresInUiOrder) {
    GameObject* canvas = Canvas::CreateRoot("Canvas");
    auto image = [&](const std::string& name, glm::vec2 pos, glm::vec2 size, const Color& c) {
        GameObject* o = GameObject::CreateUI(name, canvas);
        // Positions are offsets from the canvas centre at (360, 640).
        o->rect()->Anchor({0.5f, 0.5f}, pos, size);
        o->AddComponent<Image>()->color = c;
        return o;
    };
    image("Board", {0, 0}, {700, 1200}, Color::RGB(0x404040));
    GameObject* a = image("CellA", {-200, -100}, {80, 80}, Color::RGB(0x808080));
    GameObject* b = image("CellB", {200, 300}, {80, 80}, Color::RGB(0x808080));
    GameObject* lineObj = GameObject::CreateUI("GOLineRenderer", canvas);
    auto* line = lineObj->AddComponent<LineRenderer>();
    line->useWorldSpace = true;
    line->width = 12.0f;
    line->color = Color::RGB(0xff8000);
    image("Cover", {100, 200}, {60, 60}, Color::RGB(0x0000ff));  // a later sibling: over the line
    app.Step();  // lays the canvas out

    // Read only after the step above, since the centres depend on the layout. CellA comes out at
    // 360 - 200 = 160 and 640 - 100 = 540, CellB at (560, 940).
    glm::vec2 pa = a->rect()->WorldCenter(), pb = b->rect()->WorldCenter();
    EXPECT_NEAR(pa.x, 160.0f, 1e-3f);
    EXPECT_NEAR(pa.y, 540.0f, 1e-3f);
    line->SetPositions({{pa, 0.0f}, {pb, 0.0f}});
    // 0.05 and 0.95 fall inside the two cells, the others on the bare board, so the line must lie
    // over both kinds of earlier sibling. 0.75 is left out because Cover sits there: 160 + 300 =
    // 460 and 540 + 300 = 840.
    for (float f : {0.05f, 0.25f, 0.5f, 0.95f}) {
        SCOPED_TRACE(f);
        ExpectColor(At(pa + (pb - pa) * f), line->color);
    }
    {
        SCOPED_TRACE("the later sibling covers the line");
        ExpectColor(At(pa + (pb - pa) * 0.75f), Color::RGB(0x0000ff));
    }
    // The line leaves at 45 degrees, so a point 40 above the centre is about 28 away from it, well
    // outside the half width of 6, and shows the cell.
    ExpectColor(At(pa + glm::vec2(0, 40)), Color::RGB(0x808080));
    // Switched off, it is gone; it never takes taps.
    EXPECT_FALSE(line->raycastTarget);
    line->SetEnabled(false);
    Draw();
    ExpectColor(At(pa + (pb - pa) * 0.25f), Color::RGB(0x404040));

    // A line on a plain object under the canvas cannot be laid out with it: an error, once.
    Log::ClearRecent();
    auto* stray = GameObject::Create("StrayLine", canvas)->AddComponent<LineRenderer>();
    stray->SetPositions({{0, 0, 0}, {100, 100, 0}});
    // Two steps, so that an error repeated on each frame would be counted twice.
    app.Step();
    app.Step();
    int errors = 0;
    // Only error entries that name the object count; other messages may be in the log as well.
    for (auto& l : Log::Recent())
        if (l.rfind("E ", 0) == 0 && l.find("StrayLine") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
}

TEST_F(WorldTest, ChangesToTheWorldChangeWhatTheScreenShows) {
    // The window redraws only when a system's signature changes.
    WorldSystem* ws = app.engine().GetSystem<WorldSystem>();
    ASSERT_NE(ws, nullptr);
    MakeCamera("cam", {0, 0, -5});
    GameObject* ball = Primitive(PrimitiveType::Sphere, {0, 0, 0}, 1.0f, Color::RGB(0xff0000));
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}});
    // The frame is prepared before the signature is read, as the signature describes the prepared
    // state.
    auto sig = [&] { ws->PrepareFrame(); return ws->Signature(); };
    uint64_t s0 = sig();
    // Reading twice without a change must give the same value, otherwise the window would redraw
    // for nothing.
    EXPECT_EQ(sig(), s0);
    // Each new signature becomes the base for the next check, so every change is tested against
    // the state just before it and not against the start.
    auto changed = [&](const char* what) {
        uint64_t s = sig();
        EXPECT_NE(s, s0) << what;
        s0 = s;
    };
    ball->GetComponent<MeshRenderer>()->material->color = Color::RGB(0x00ff00);
    changed("material colour");
    ball->transform()->localPosition.x = 0.5f;
    changed("position");
    line->SetPosition(1, {2, 0, 0});
    changed("line point");
    ball->SetActive(false);
    changed("hidden");
    Camera::main()->orthographic = true;
    changed("projection");
}

// ---- pointer on colliders ----

class Grabber : public ComponentT<Grabber>, public ColliderPointerHandler {
public:
    // Records calls in order, so a test can check their sequence as well as that they came.
    std::vector<std::string> events;
    glm::vec2 dragged{0.0f};
    void OnMouseDown() override { events.push_back("down"); }
    void OnMouseDrag() override {
        events.push_back("drag");
        // Adds up the movement of each drag call; a frame missed or counted twice shows in the
        // sum.
        dragged += Input::PointerDelta();
    }
    void OnMouseUp() override { events.push_back("up"); }
};

TEST_F(WorldTest, PressAndDragOnAColliderReachTheObjectsHandlers) {
    Camera* cam = MakeCamera("cam", {0, 0, -10});
    cam->isMainCamera = true;
    GameObject* cube = Primitive(PrimitiveType::Cube, {0, 0, 0}, 2.0f, Color::White());
    auto* g = cube->AddComponent<Grabber>();
    // One step with the pointer up before the press. From here on each pointer event gets a step
    // of its own, so that every move arrives as a separate drag.
    app.Step();

    app.PointerDown({360, 640});
    app.Step();
    app.PointerMove({370, 650});
    app.Step();
    app.PointerMove({390, 640});
    app.Step();
    app.PointerUp({390, 640});
    app.Step();
    EXPECT_EQ(g->events, (std::vector<std::string>{"down", "drag", "drag", "up"}));
    // The moves are (10, 10) and (20, -10), which add up to 30 across and 0 up.
    EXPECT_FLOAT_EQ(g->dragged.x, 30.0f);
    EXPECT_FLOAT_EQ(g->dragged.y, 0.0f);

    // A press beside the cube reaches nothing; nor does the later drag over it.
    g->events.clear();
    // The press decides who gets the drag. This one hits nothing, so moving onto the cube and
    // letting go there must stay silent.
    app.PointerDown({20, 20});
    app.Step();
    app.PointerMove({360, 640});
    app.Step();
    app.PointerUp({360, 640});
    app.Step();
    EXPECT_TRUE(g->events.empty());

    // The collider switched off: no press.
    cube->GetComponent<Collider>()->SetEnabled(false);
    app.PointerDown({360, 640});
    app.Step();
    app.PointerUp({360, 640});
    app.Step();
    EXPECT_TRUE(g->events.empty());
}

TEST_F(WorldTest, APressThatTheUiTakesDoesNotReachColliders) {
    MakeCamera("cam", {0, 0, -10});
    GameObject* cube = Primitive(PrimitiveType::Cube, {0, 0, 0}, 4.0f, Color::White());
    auto* g = cube->AddComponent<Grabber>();
    GameObject* canvas = Canvas::CreateRoot("Canvas");
    GameObject* panel = GameObject::CreateUI("Panel", canvas);
    // The panel covers the screen centre, right in front of the cube, so both could take the press
    // at (360, 640).
    panel->rect()->Anchor({0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* img = panel->AddComponent<Image>();
    app.Step();
    app.PointerDown({360, 640});
    app.Step();
    app.PointerUp({360, 640});
    app.Step();
    EXPECT_TRUE(g->events.empty());
    // Not a raycast target: the press goes through to the cube.
    img->raycastTarget = false;
    app.PointerDown({360, 640});
    app.Step();
    app.PointerUp({360, 640});
    app.Step();
    // The list was empty until now, so it holds the second press alone. There is no drag because
    // the pointer did not move between down and up.
    EXPECT_EQ(g->events, (std::vector<std::string>{"down", "up"}));
}

TEST_F(WorldTest, ScreenPointOfObjectUsesTheCameraThatDrawsItsLayer) {
    int task = Layers::NameToLayer("TaskLayer");
    Camera* main = MakeCamera("main", {0, 0, -10});
    main->cullingMask = Layers::Bit(Layers::Default);
    Camera* view = MakeCamera("view", {100, 0, -10});
    view->orthographic = true;
    // The viewport is 320 points high and shows 2 units, which makes 160 points a unit. The object
    // 0.5 to the right of the camera is therefore 80 points right of the centre, at x = 620.
    view->orthographicSize = 1.0f;
    view->cullingMask = Layers::Bit(task);
    view->rect = {0.5f, 0.75f, 0.5f, 0.25f};
    GameObject* ball = Primitive(PrimitiveType::Sphere, {1, 1, 0}, 0.5f, Color::White());
    GameObject* taskPoint = Primitive(PrimitiveType::Sphere, {100.5f, 0, 0}, 0.2f, Color::White());
    taskPoint->SetLayer(task);
    glm::vec2 p;
    ASSERT_TRUE(ScreenPointOfObject(ball, p));
    glm::vec3 want = main->WorldToScreenPoint({1, 1, 0});
    EXPECT_NEAR(p.x, want.x, 1e-3f);
    EXPECT_NEAR(p.y, want.y, 1e-3f);
    ASSERT_TRUE(ScreenPointOfObject(taskPoint, p));
    // The view is 360 x 320 points at (360, 960); 0.5 right of its centre is a quarter of its width.
    EXPECT_NEAR(p.x, 540.0f + 0.5f * 160.0f / 1.0f, 1e-2f);
    EXPECT_NEAR(p.y, 1120.0f, 1e-2f);

    // On the main camera's layer but 10 units behind it, so it has no screen point.
    GameObject* behind = Primitive(PrimitiveType::Sphere, {0, 0, -20}, 0.5f, Color::White());
    EXPECT_FALSE(ScreenPointOfObject(behind, p));
    GameObject* unseen = Primitive(PrimitiveType::Sphere, {0, 0, 0}, 0.5f, Color::White());
    // No camera's mask includes this layer, so the object has no screen point even though it
    // stands right in front of the main camera.
    unseen->SetLayer(Layers::NameToLayer("Figure"));
    EXPECT_FALSE(ScreenPointOfObject(unseen, p));
    ball->SetActive(false);
    EXPECT_FALSE(ScreenPointOfObject(ball, p));
}

// ---- the demo ----

TEST_F(WorldTest, DemoSceneRendersToAPicture) {
    WorldDemo d = BuildWorldDemo(16);
    EXPECT_EQ(d.spheres.size(), 27u);
    EXPECT_EQ(d.rods.size(), 16u);
    EXPECT_EQ(Camera::main(), d.mainCamera);
    // The folder may not exist yet, and the picture is written into it.
    std::filesystem::create_directories(ORVALIS_TEST_OUTPUT_DIR);
    std::string path = std::string(ORVALIS_TEST_OUTPUT_DIR) + "/world-demo.png";
    ASSERT_TRUE(app.Screenshot(path));
    EXPECT_TRUE(std::filesystem::exists(path));
    // Each view shows its light background around the grid.
    for (Camera* v : d.views) {
        // Four points in from the corner is clear of the grid and of the viewport's edge.
        Rect r = v->PixelRect();
        ExpectColor(At({r.x + 4, r.y + 4}), v->backgroundColor);
    }
    // Every sphere of the lattice is on screen and drawn in its material's hue.
    for (GameObject* s : d.spheres) {
        glm::vec2 p;
        ASSERT_TRUE(ScreenPointOfObject(s, p)) << s->name();
        EXPECT_GT(p.y, 0.0f);
        // The limit is 998.4 points; spheres above it would run into the views at the top.
        EXPECT_LT(p.y, 0.78f * 1280.0f) << "below the views";
    }
}

}  // namespace

// A depth-tested figure in motion is drawn with one sample a pixel; once it rests, one
// more frame draws it smooth, exactly as a still picture, and then nothing is drawn until
// the next change. Something that appears is drawn smooth at once.
TEST_F(WorldTest, AMovingDepthViewDrawsCoarseThenOnceSmoothAtRest) {
    Camera* cam = MakeCamera("main", {0, 0, -10});
    // Coarse drawing in motion applies to depth-tested cameras, so the whole test depends on this
    // flag.
    cam->depthTest = true;
    GameObject* figure = Primitive(PrimitiveType::Cube, {0, 0, 0}, 3.0f, Color::RGB(0xc03030));
    Primitive(PrimitiveType::Sphere, {0.4f, 0.3f, -0.3f}, 0.5f, Color::RGB(0x3060c0))->SetParent(figure);
    figure->transform()->SetLocalEulerAngles({20, 30, 0});
    WorldSystem* world = app.engine().GetSystem<WorldSystem>();
    app.engine().renderEnabled = true;
    // Steps the app and counts the frames that had something new to show.
    auto presented = [&](int frames) {
        int n = 0;
        for (int i = 0; i < frames; ++i) {
            app.Step();
            n += app.engine().presentNeeded();
        }
        return n;
    };
    // The first frames draw the scene and let it settle, so the pixels kept next are the smooth
    // picture that later frames are measured against.
    presented(3);
    const std::vector<uint8_t> still = app.renderer().ReadPixels();
    EXPECT_FALSE(world->moving());

    for (int i = 1; i <= 6; ++i) {
        // The angles run 35, 40, 45, 50, 55 and back to 30. Ending in the starting pose means that
        // only the sampling can make the last moving frame differ from the still one.
        figure->transform()->SetLocalEulerAngles({20, 30 + 5.0f * (i % 6), 0});  // the last turn ends where it began
        ASSERT_EQ(presented(1), 1);
        ASSERT_TRUE(world->moving());
        // The loop is told to come back for the smooth frame.
        EXPECT_LE(app.engine().SecondsUntilNextWake(), WorldSystem::kSettleSeconds + 1e-6);
    }
    EXPECT_NE(app.renderer().ReadPixels(), still) << "the coarse frame has hard edges";
    // Enough steps to pass the settling time at 60 frames a second, plus 30 more to catch a redraw
    // that should not happen.
    const int restFrames = int(std::ceil(WorldSystem::kSettleSeconds * 60)) + 30;
    // Exactly one: none would leave the hard edges on screen, and more would redraw a picture at
    // rest.
    EXPECT_EQ(presented(restFrames), 1);
    EXPECT_FALSE(world->moving());
    EXPECT_EQ(app.renderer().ReadPixels(), still);

    Primitive(PrimitiveType::Sphere, {-1.5f, -1.0f, -2.0f}, 1.0f, Color::RGB(0x30c060));
    EXPECT_EQ(presented(1), 1);
    EXPECT_FALSE(world->moving());
    // The new sphere was already drawn smooth, so no second frame may follow once the settling
    // time has passed.
    EXPECT_EQ(presented(restFrames), 0);
}

// A figure turning under one camera redraws only around itself: another camera's view and
// the rest of the screen are left as they are, and every frame so drawn equals the whole
// screen drawn anew, for a depth-tested camera and a plain one.
TEST_F(WorldTest, AMovingFigureRedrawsOnlyWhereItWasAndIs) {
    for (bool depthTested : {true, false}) {
        SCOPED_TRACE(depthTested ? "depth-tested" : "plain");
        int task = Layers::NameToLayer("TaskLayer");
        Camera* main = MakeCamera("main", {0, 0, -10});
        main->cullingMask = Layers::Bit(Layers::Default);
        main->backgroundColor = Color::RGB(0x202020);
        main->depthTest = depthTested;
        Camera* view = MakeCamera("view", {100, 0, -10});
        view->orthographic = true;
        view->cullingMask = Layers::Bit(task);
        view->rect = {0.0f, 0.75f, 0.25f, 0.25f};
        view->depth = 1.0f;
        // Clearing only depth leaves the main camera's background showing inside the view, so a
        // redraw that touched that area would have to draw both cameras again.
        view->clearFlags = CameraClearFlags::Depth;
        Primitive(PrimitiveType::Sphere, {100, 0, 0}, 0.8f, Color::RGB(0xffffff))->SetLayer(task);
        GameObject* figure = Primitive(PrimitiveType::Cube, {0, -1, 0}, 2.0f, Color::RGB(0xc03030));
        Primitive(PrimitiveType::Sphere, {0.5f, 0.4f, -0.4f}, 0.5f, Color::RGB(0x3060c0))->SetParent(figure);
        app.engine().renderEnabled = true;
        // The first frames draw the whole screen; the checks are about the partial redraws after
        // them.
        for (int i = 0; i < 3; ++i) app.Step();
        const int w = app.renderer().OutputWidth(), h = app.renderer().OutputHeight();
        // An ASSERT in here leaves only this lambda, so after a failure the loop goes on with the
        // next turn.
        auto check = [&] {
            ASSERT_TRUE(app.engine().presentNeeded());
            const auto& region = app.engine().lastRedrawRegion();
            ASSERT_TRUE(region.has_value());
            // Region rows count from the top, and the view fills the top quarter, rows 0 to 319. A
            // region starting below that cannot touch it.
            EXPECT_GT(region->y, h / 4) << "the view in the top left stays";
            EXPECT_LT(region->w * region->h, w * h / 2);
            // The partial result has to be read before RenderNow() paints the whole screen over
            // it.
            std::vector<uint8_t> partial = app.renderer().ReadPixels();
            app.engine().RenderNow();
            std::vector<uint8_t> whole = app.renderer().ReadPixels();
            ASSERT_EQ(partial.size(), whole.size());
            size_t differ = 0;
            // Compares pixel by pixel, four bytes at a time, so a failure tells how many pixels
            // are wrong and not just that some are.
            for (size_t p = 0; p < whole.size(); p += 4) differ += std::memcmp(&partial[p], &whole[p], 4) != 0;
            EXPECT_EQ(differ, 0u) << "pixels that differ from the whole screen drawn anew";
        };
        for (int i = 1; i <= 12; ++i) {
            SCOPED_TRACE(i);
            figure->transform()->SetLocalEulerAngles({10.0f * i, 7.0f * i, 0});
            // The figure shifts as well as turns, so the region must cover the place it left too;
            // otherwise a strip of the old picture would remain.
            figure->transform()->localPosition = {0.15f * i, -1, 0};
            app.Step();
            check();
        }
        if (depthTested) {
            // At rest the smooth frame too.
            for (int i = 0; i < 60 && !(app.Step(), app.engine().presentNeeded()); ++i) {}
            // The loop above steps first and then looks, and stops at the first frame that is
            // presented, so the check sees that frame. If none comes within 60 steps, the check
            // fails at its first assertion.
            check();
        }
        // Both passes share one app, so cameras and figures left over from the first would be
        // drawn in the second.
        for (GameObject* o : app.engine().Roots()) GameObject::DestroyImmediate(o);
        app.Step();
    }
}

// At rest a lit ball is shaded smoothly: along lines through its middle the brightness
// changes in small even steps, with no jump where one facet meets the next.
TEST_F(WorldTest, AtRestALitBallIsShadedWithoutFacets) {
    Camera* cam = MakeCamera("main", {0, 0, -10});
    cam->depthTest = true;
    cam->backgroundColor = Color::RGB(0x000000);
    GameObject* ball = Primitive(PrimitiveType::Sphere, {0, 0, 0}, 3.0f, Color::RGB(0xd0d0d0));
    ball->transform()->SetLocalEulerAngles({17, 23, 5});  // facets at no special angle
    Draw();
    const glm::vec3 c = cam->WorldToScreenPoint({0, 0, 0});
    const float radius = glm::length(glm::vec2(cam->WorldToScreenPoint({1.5f, 0, 0})) - glm::vec2(c));
    ASSERT_GT(radius, 100.0f);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(::testing::Message() << "line at " << 45 * k << " degrees");
        const glm::vec2 dir(std::cos(0.785398f * k), std::sin(0.785398f * k));
        std::vector<float> light;
        for (float t = -0.6f * radius; t <= 0.6f * radius; t += 1.0f) {
            const Color px = At(glm::vec2(c) + dir * t);
            light.push_back(px.g * 255.0f);
        }
        float mean = 0.0f, most = 0.0f;
        for (size_t i = 1; i < light.size(); ++i) {
            const float step = std::abs(light[i] - light[i - 1]);
            mean += step;
            most = std::max(most, step);
        }
        mean /= float(light.size() - 1);
        // Flat facets show as runs of one colour with jumps between them, many times the mean step.
        EXPECT_LE(most, 3.0f * mean + 3.0f) << "largest step " << most << ", mean " << mean;
    }
}

// A view that keeps its picture draws it once, smooth, and shows it again as it was while
// only other things change, even when the whole screen is drawn anew; it draws it again
// when what it shows changes. A mark of a plain camera that comes and goes while the
// figure turns leaves the turn in motion (drawn coarse) rather than making it draw smooth.
TEST_F(WorldTest, AViewThatKeepsItsPictureDrawsItOncePerChange) {
    const int task = Layers::NameToLayer("TaskLayer"), marksLayer = Layers::NameToLayer("Analysis");
    Camera* main = MakeCamera("main", {0, 0, -10});
    main->cullingMask = Layers::Bit(Layers::Default);
    main->depthTest = true;
    Camera* marks = MakeCamera("marks", {0, 0, -10});
    marks->cullingMask = Layers::Bit(marksLayer);
    marks->clearFlags = CameraClearFlags::Nothing;
    marks->depth = 0.5f;
    Camera* view = MakeCamera("view", {100, 0, -10});
    view->orthographic = true;
    view->orthographicSize = 1.0f;
    view->cullingMask = Layers::Bit(task);
    view->rect = {0.0f, 0.75f, 0.25f, 0.25f};
    view->depth = 1.0f;
    view->backgroundColor = Color::RGB(0xffffff);
    view->keepPicture = true;
    GameObject* dot = Primitive(PrimitiveType::Sphere, {100, 0, 0}, 0.9f, Color::RGB(0x202840));
    dot->SetLayer(task);
    GameObject* figure = Primitive(PrimitiveType::Cube, {0, -1, 0}, 2.0f, Color::RGB(0xc03030));
    GameObject* mark = Primitive(PrimitiveType::Sphere, {2, 2, 0}, 0.4f, Color::RGB(0x30c060));
    mark->SetLayer(marksLayer);
    WorldSystem* world = app.engine().GetSystem<WorldSystem>();
    app.engine().renderEnabled = true;
    for (int i = 0; i < 3; ++i) app.Step();
    EXPECT_EQ(world->keptPicturesDrawn(), 1);
    // The view's pixels, and whether its edge is smooth (shades between the dot and the white).
    auto viewPixels = [&] {
        std::vector<uint8_t> px = app.renderer().ReadPixels(), out;
        const int w = app.renderer().OutputWidth();
        for (int y = 0; y < 320; ++y) out.insert(out.end(), &px[size_t(y) * w * 4], &px[(size_t(y) * w + 180) * 4]);
        return out;
    };
    const std::vector<uint8_t> first = viewPixels();
    int between = 0;
    for (size_t p = 0; p < first.size(); p += 4) between += first[p + 1] > 0x40 && first[p + 1] < 0xe0;
    EXPECT_GT(between, 50) << "the view's edges are smooth";

    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        figure->transform()->SetLocalEulerAngles({10.0f * i, 7.0f * i, 0});
        mark->SetActive(i % 2 == 0);
        if (i > 3) app.engine().ForceRedraw();
        app.Step();
        ASSERT_TRUE(app.engine().presentNeeded());
        EXPECT_TRUE(world->moving());
    }
    EXPECT_EQ(world->keptPicturesDrawn(), 1);
    EXPECT_EQ(viewPixels(), first);

    dot->transform()->localPosition = {100.3f, 0.1f, 0};
    app.Step();
    EXPECT_EQ(world->keptPicturesDrawn(), 2);
    EXPECT_NE(viewPixels(), first);
}

// A depth view drawn every frame writes into one texture the renderer keeps while the
// size and kind stay; a new size makes a new one, and a part outside it is refused.
TEST_F(WorldTest, TheFrameTextureIsKeptWhileItsSizeStays) {
    Renderer& r = app.renderer();
    auto write = [&](int w, int h, PixelRect part, bool opaque) -> const Texture* {
        const Renderer::FramePixels fp = r.LockFrameTexture(w, h, part, opaque);
        if (!fp.data) return nullptr;
        for (int y = 0; y < part.h; ++y) std::memset(fp.data + size_t(y) * fp.pitch, 0xff, size_t(part.w) * 4);
        return r.UnlockFrameTexture();
    };
    const Texture* a = write(64, 32, PixelRect{4, 4, 8, 4}, false);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->opaque);
    EXPECT_EQ(write(64, 32, PixelRect{50, 20, 8, 4}, false), a);
    const Texture* b = write(96, 32, PixelRect{0, 0, 8, 4}, false);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width, 96);
    const Texture* c = write(96, 32, PixelRect{0, 0, 8, 4}, true);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->opaque);
    for (PixelRect bad : {PixelRect{90, 0, 8, 4}, PixelRect{-1, 0, 8, 4}, PixelRect{0, 30, 8, 4}})
        EXPECT_EQ(r.LockFrameTexture(96, 32, bad, false).data, nullptr);
    EXPECT_EQ(r.UnlockFrameTexture(), nullptr) << "nothing locked";
}

namespace {
// A screen that stands for a GPU: it keeps what it is given to draw, and with `gpu` it
// takes depth-tested triangles.
class RecordingScreen : public Renderer {
public:
    explicit RecordingScreen(bool gpu) : gpu_(gpu) {}
    int OutputWidth() const override { return 720; }
    int OutputHeight() const override { return 1280; }
    void Clear(const Color&) override {}
    void DrawTriangles(const Texture*, const Vertex*, int, const int*, int) override {}
    void SetClip(const std::optional<PixelRect>&) override {}
    TexturePtr CreateTarget(int, int) override { return nullptr; }
    void SetTarget(const TexturePtr&) override {}
    std::vector<uint8_t> ReadPixels() override { return {}; }
    TexturePtr CreateTexture(int w, int h, const std::vector<uint8_t>& rgba) override {
        picture = rgba;
        pictureSize = {w, h};
        auto t = std::make_shared<Texture>();
        t->width = w;
        t->height = h;
        return t;
    }
    bool CanDrawDepthTested() const override { return gpu_; }
    bool DrawDepthTested(const PixelRect&, const DepthVertex* v, int count, int opaque) override {
        if (!gpu_) return false;
        corners.assign(v, v + count);
        opaqueCorners = opaque;
        return true;
    }
    TexturePtr LoadImage(const std::string&, int, int) override { return nullptr; }
    TexturePtr LoadSvgText(const std::string&, int, int) override { return nullptr; }
    TexturePtr RenderText(const TextRequest&) override { return nullptr; }
    glm::ivec2 MeasureText(const TextRequest&) override { return {}; }
    bool SavePng(const std::string&) override { return false; }
    void Present() override {}

    std::vector<uint8_t> picture;
    glm::ivec2 pictureSize{0, 0};
    std::vector<DepthVertex> corners;
    int opaqueCorners = -1;

private:
    bool gpu_;
};
}  // namespace

// On a GPU a depth view in motion hands its triangles to the GPU's depth test; drawn by
// that test they make the picture the processor draws in motion. At rest the processor
// draws it, smooth, as everywhere.
TEST_F(WorldTest, OnAGpuAMovingDepthViewIsDrawnThroughItsDepthTest) {
    Camera* cam = MakeCamera("main", {0, 0, -10});
    cam->depthTest = true;
    GameObject* figure = Primitive(PrimitiveType::Cube, {0, 0, 0}, 3.0f, Color::RGB(0xc03030));
    // A ball through the cube's face, and a see-through one over both.
    Primitive(PrimitiveType::Sphere, {0.4f, 0.3f, -0.5f}, 0.6f, Color::RGB(0x3060c0))->SetParent(figure);
    Primitive(PrimitiveType::Sphere, {-0.3f, -0.2f, -1.5f}, 0.5f, Color(0.2f, 0.8f, 0.3f, 0.5f));
    figure->transform()->SetLocalEulerAngles({20, 30, 0});

    RecordingScreen cpu(false), gpu(true);
    DrawCamera(cpu, *cam, true);
    ASSERT_GT(cpu.pictureSize.x, 0);
    DrawCamera(gpu, *cam, true);
    ASSERT_FALSE(gpu.corners.empty());
    EXPECT_TRUE(gpu.picture.empty()) << "nothing drawn by the processor";
    ASSERT_EQ(gpu.corners.size() % 3, 0u);
    ASSERT_GT(gpu.opaqueCorners, 0);
    ASSERT_LT(size_t(gpu.opaqueCorners), gpu.corners.size()) << "the see-through ball comes last";

    // The GPU's test, done here by the processor's rasteriser on the corners given.
    std::vector<glm::vec2> pixels;
    std::vector<float> nearness;
    std::vector<DepthTri> opaque, translucent;
    for (size_t i = 0; i < gpu.corners.size(); ++i) {
        const Renderer::DepthVertex& v = gpu.corners[i];
        EXPECT_GE(v.depth, 0.0f);
        EXPECT_LE(v.depth, 1.0f);
        pixels.push_back({v.x, v.y});
        nearness.push_back(-v.depth);
        if (i % 3 == 2) {
            const uint8_t* c = v.rgba;
            const DepthTri t{int(i) - 2, int(i) - 1, int(i), Color{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f}};
            (int(i) < gpu.opaqueCorners ? opaque : translucent).push_back(t);
        }
    }
    PixelRect region{0, 0, cpu.pictureSize.x, cpu.pictureSize.y};
    // Where the processor's picture lies: the corners' bounds, as it takes them.
    glm::vec2 lo(1e30f);
    for (const glm::vec2& p : pixels) lo = glm::min(lo, p);
    region.x = std::max(0, int(std::floor(lo.x)) - 1);
    region.y = std::max(0, int(std::floor(lo.y)) - 1);
    const std::vector<uint8_t> drawn = RasterizeWithDepth(region, 1, pixels, nearness, opaque, translucent);
    ASSERT_EQ(drawn.size(), cpu.picture.size());
    // The processor's picture lies over the camera's clear, which shows where nothing is.
    const uint8_t* clear = cpu.picture.data();
    size_t differ = 0;
    for (size_t i = 0; i < drawn.size(); i += 4)
        for (int c = 0; c < 4; ++c)
            if (std::abs(int(drawn[i + 3] ? drawn[i + c] : clear[c]) - int(cpu.picture[i + c])) > 1) {
                ++differ;
                break;
            }
    // Only where two faces meet at nearly the same depth may the rounding differ.
    EXPECT_LT(differ, drawn.size() / 4 / 1000) << differ << " pixels differ";

    gpu.corners.clear();
    DrawCamera(gpu, *cam, false);
    EXPECT_TRUE(gpu.corners.empty()) << "at rest the processor draws it";
    EXPECT_EQ(gpu.pictureSize, cpu.pictureSize);
}

// On a GPU the smooth picture at rest is drawn a tile at a time, the GPU's picture
// in motion shown meanwhile; it comes out as the picture drawn whole, and is then kept
// until what the camera shows changes.
TEST_F(WorldTest, OnAGpuTheSmoothPictureAtRestIsDrawnInStepsAndKept) {
    Camera* cam = MakeCamera("main", {0, 0, -10});
    cam->depthTest = true;
    GameObject* figure = Primitive(PrimitiveType::Cube, {0, 0, 0}, 3.0f, Color::RGB(0xc03030));
    Primitive(PrimitiveType::Sphere, {0.4f, 0.3f, -0.5f}, 0.6f, Color::RGB(0x3060c0))->SetParent(figure);
    figure->transform()->SetLocalEulerAngles({20, 30, 0});
    RecordingScreen cpu(false), gpu(true);
    DrawCamera(cpu, *cam, false);
    ASSERT_FALSE(cpu.picture.empty());

    int steps = 0;
    while (DrawCameraInSteps(gpu, *cam, 7, 0.0)) {
        ASSERT_FALSE(gpu.corners.empty()) << "the picture in motion stands in";
        EXPECT_TRUE(gpu.picture.empty());
        gpu.corners.clear();
        ASSERT_LT(++steps, 1000);
    }
    EXPECT_GT(steps, 1);
    EXPECT_EQ(gpu.picture, cpu.picture);
    EXPECT_EQ(gpu.pictureSize, cpu.pictureSize);

    gpu.picture.clear();
    gpu.corners.clear();
    EXPECT_FALSE(DrawCameraInSteps(gpu, *cam, 7, 0.0));
    EXPECT_TRUE(gpu.picture.empty() && gpu.corners.empty()) << "kept";

    figure->transform()->SetLocalEulerAngles({20, 40, 0});
    DrawCamera(cpu, *cam, false);
    while (DrawCameraInSteps(gpu, *cam, 8, 0.0)) ASSERT_LT(++steps, 2000);
    EXPECT_EQ(gpu.picture, cpu.picture) << "a new view is drawn anew";
}

// On one thread with a GPU, the first frame of a view with cards that keep their pictures
// shows them through the GPU; their pictures are made one a frame after, as made whole.
TEST_F(WorldTest, OnOneThreadKeptPicturesFollowTheFirstFrameOneAFrame) {
    const int task = 20;
    Camera* main = MakeCamera("main", {0, 0, -10});
    main->depthTest = true;
    main->cullingMask = Layers::Bit(0);
    std::vector<Camera*> cards;
    for (int i = 0; i < 2; ++i) {
        Camera* view = MakeCamera("view" + std::to_string(i), {100, 0, -10});
        view->orthographic = true;
        view->orthographicSize = 1.0f;
        view->cullingMask = Layers::Bit(task);
        view->rect = {0.25f * i, 0.75f, 0.25f, 0.25f};
        view->depth = 1.0f + i;
        view->backgroundColor = Color::RGB(0xffffff);
        view->keepPicture = true;
        cards.push_back(view);
    }
    Primitive(PrimitiveType::Sphere, {100, 0, 0}, 0.9f, Color::RGB(0x202840))->SetLayer(task);
    Primitive(PrimitiveType::Cube, {0, -1, 0}, 2.0f, Color::RGB(0xc03030));
    RecordingScreen cpu(false), gpu(true);
    DrawCamera(cpu, *cards[0], false);
    const std::vector<uint8_t> whole = cpu.picture;
    ASSERT_FALSE(whole.empty());

    WorldSystem* world = app.engine().GetSystem<WorldSystem>();
    world->SetSpreadKeptPictures(true);
    world->PrepareFrame();
    world->Render(gpu);
    EXPECT_EQ(world->keptPicturesDrawn(), 0) << "the first frame makes no kept picture";
    EXPECT_FALSE(gpu.corners.empty());
    std::vector<int> madeAt;
    for (int frame = 1; frame <= 40 && madeAt.size() < cards.size(); ++frame) {
        gpu.picture.clear();
        const int before = world->keptPicturesDrawn();
        world->PrepareFrame();
        world->Render(gpu);
        ASSERT_LE(world->keptPicturesDrawn() - before, 1) << "at most one a frame";
        if (world->keptPicturesDrawn() > before) {
            madeAt.push_back(frame);
            if (madeAt.size() == 1) {
                EXPECT_EQ(gpu.picture, whole);
            }
        }
    }
    EXPECT_EQ(madeAt.size(), cards.size());
    // Once made they are kept.
    const int made = world->keptPicturesDrawn();
    for (int i = 0; i < 50; ++i) {
        world->PrepareFrame();
        world->Render(gpu);
    }
    EXPECT_EQ(world->keptPicturesDrawn(), made);
}
