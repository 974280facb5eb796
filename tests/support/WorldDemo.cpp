// SPDX-License-Identifier: MIT
#include "tests/support/WorldDemo.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/world/Camera.h"
#include "platform/world/Mesh.h"
#include "platform/world/Physics.h"

namespace orv {
namespace {
// Lattice edges between neighbours, in an order that draws a connected figure first.
std::vector<std::pair<glm::ivec3, glm::ivec3>> Edges() {
    // The path gives 16 edges, and they stay at indexes 0 to 15. BuildWorldDemo relies on this: it
    // colours and projects exactly those as the figure. A 3 x 3 x 3 lattice has 3 directions x 18
    // = 54 edges, so 38 follow.
    std::vector<std::pair<glm::ivec3, glm::ivec3>> e;
    // A winding path through the lattice, then every remaining neighbour edge.
    const glm::ivec3 path[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {2, 2, 1}, {2, 2, 2},
                               {1, 2, 2}, {0, 2, 2}, {0, 1, 2}, {0, 0, 2}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1},
                               {1, 2, 1}, {0, 2, 1}, {0, 2, 0}};
    for (size_t i = 0; i + 1 < std::size(path); ++i) e.push_back({path[i], path[i + 1]});
    // Compares both directions, because the path also runs towards smaller coordinates, such as
    // (2,2,2) to (1,2,2), while the scan below only forms edges towards larger ones.
    auto has = [&](glm::ivec3 a, glm::ivec3 b) {
        for (auto& [p, q] : e)
            if ((p == a && q == b) || (p == b && q == a)) return true;
        return false;
    };
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            for (int z = 0; z < 3; ++z)
                for (glm::ivec3 d : {glm::ivec3(1, 0, 0), glm::ivec3(0, 1, 0), glm::ivec3(0, 0, 1)}) {
                    glm::ivec3 a(x, y, z), b = a + d;
                    if (b.x > 2 || b.y > 2 || b.z > 2 || has(a, b)) continue;
                    e.push_back({a, b});
                }
    return e;
}

// Places the cylinder at the midpoint of a and b and turns its Y axis along b - a. The Y scale is
// half the distance, which fits a mesh two units tall. Both points are in the parent's local
// space, and they must differ, or there is no direction to turn to.
GameObject* Rod(GameObject* parent, glm::vec3 a, glm::vec3 b, float thickness, const MaterialPtr& m, const std::string& name) {
    GameObject* c = CreatePrimitive(PrimitiveType::Cylinder, parent);
    c->SetName(name);
    c->transform()->localPosition = (a + b) * 0.5f;
    c->transform()->localRotation = Quaternion::FromToRotation({0, 1, 0}, b - a);
    c->transform()->localScale = {thickness, glm::length(b - a) * 0.5f, thickness};
    c->GetComponent<MeshRenderer>()->material = m;
    return c;
}
}  // namespace

// Builds the lattice first, then three flat copies of its figure. A rodCount above the edge count
// is cut down to it, and zero or less gives spheres without rods.
WorldDemo BuildWorldDemo(int rodCount) {
    WorldDemo d;
    d.root = GameObject::Create("WorldDemo");

    MaterialPtr point = Material::Create(Color::RGB(0x9aa3b5), "Point");
    MaterialPtr groups[4] = {Material::Create(Color::RGB(0xf0a020), "Used0"), Material::Create(Color::RGB(0x2fb8e0), "Used1"),
                             Material::Create(Color::RGB(0xe0457b), "Used2"), Material::Create(Color::RGB(0x5cc85a), "Used3")};
    MaterialPtr task = Material::Create(Color::RGB(0x2a3350), "TaskLine", false);
    MaterialPtr taskPoint = Material::Create(Color::RGB(0x2a3350), "TaskPoint");

    // Main camera: whole screen, perspective, the default layer only.
    GameObject* camObj = GameObject::Create("Main Camera", d.root);
    camObj->transform()->localPosition = {0.0f, 0.0f, -10.0f};
    d.mainCamera = camObj->AddComponent<Camera>();
    d.mainCamera->isMainCamera = true;
    d.mainCamera->fieldOfView = 42.0f;
    // Leaves out the task layer, so the flat copies show only through their own cameras.
    d.mainCamera->cullingMask = Layers::Bit(Layers::Default);
    d.mainCamera->backgroundColor = Color::RGB(0x151a26);

    // The lattice: 27 spheres, spacing 1, under a turned root.
    d.lattice = GameObject::Create("Lattice", d.root);
    d.lattice->transform()->localPosition = {0.0f, -1.0f, 0.0f};
    d.lattice->transform()->SetLocalEulerAngles({24.0f, -36.0f, 0.0f});
    auto* area = d.lattice->AddComponent<BoxCollider>();
    area->size = glm::vec3(3.0f);
    // Moves lattice coordinates 0 to 2 to -1 to 1, centred on the turned root: (2, 0, 1) becomes
    // (1, -1, 0).
    auto pos = [](glm::ivec3 p) { return glm::vec3(p) - glm::vec3(1.0f); };
    // The nesting x, z, y makes the sphere index x * 9 + z * 3 + y, which the colouring below
    // uses: point (2, 1, 0) is number 19. Reordering the loops would colour the wrong spheres.
    for (int x = 0; x < 3; ++x)
        for (int z = 0; z < 3; ++z)
            for (int y = 0; y < 3; ++y) {
                GameObject* s = CreatePrimitive(PrimitiveType::Sphere, d.lattice);
                s->SetName("Point" + std::to_string(x) + std::to_string(y) + std::to_string(z));
                s->transform()->localPosition = pos({x, y, z});
                s->transform()->localScale = glm::vec3(0.24f);
                s->GetComponent<MeshRenderer>()->material = point;
                d.spheres.push_back(s);
            }
    auto edges = Edges();
    if (rodCount > static_cast<int>(edges.size())) rodCount = static_cast<int>(edges.size());
    for (int i = 0; i < rodCount; ++i) {
        auto [a, b] = edges[i];
        // The figure is group 0. Later rods take the groups 1, 2, 3 in turn: rod 16 gets 1, rod 18
        // gets 3, rod 19 gets 1 again.
        int group = i < 16 ? 0 : 1 + (i - 16) % 3;
        d.rods.push_back(Rod(d.lattice, pos(a), pos(b), 0.08f, groups[group], "Rod" + std::to_string(i)));
    }
    // The figure's points take their group colour.
    for (int i = 0; i < rodCount; ++i) {
        // Must be the same rule as for the rods. A point shared by several rods ends with the
        // colour of the last one.
        int group = i < 16 ? 0 : 1 + (i - 16) % 3;
        for (glm::ivec3 p : {edges[i].first, edges[i].second})
            d.spheres[p.x * 9 + p.z * 3 + p.y]->GetComponent<MeshRenderer>()->material = groups[group];
    }

    // Three views: the figure projected along X, Y and Z onto 3 x 3 grids far from the lattice.
    int taskLayer = Layers::NameToLayer("TaskLayer");
    const char* names[3] = {"ViewX0", "ViewY0", "ViewZ0"};
    for (int v = 0; v < 3; ++v) {
        GameObject* view = GameObject::Create(names[v], d.root);
        // The views share one layer, so distance keeps them out of each other's cameras: they
        // stand at x = 100, 120 and 140.
        view->transform()->localPosition = {100.0f + 20.0f * v, 0.0f, 0.0f};
        view->SetLayer(taskLayer);
        auto flat = [v](glm::ivec3 p) {
            // View X0 keeps (z, y), Y0 keeps (x, z), Z0 keeps (x, y).
            glm::ivec2 q = v == 0 ? glm::ivec2(p.z, p.y) : v == 1 ? glm::ivec2(p.x, p.z) : glm::ivec2(p.x, p.y);
            return glm::vec3(q.x - 1.0f, q.y - 1.0f, 0.0f);
        };
        for (int i = 0; i < 9; ++i) {
            GameObject* s = CreatePrimitive(PrimitiveType::Sphere, view);
            s->SetName("P" + std::to_string(i + 1));
            s->SetLayer(taskLayer);
            // Row by row from the top left: P1 is at (-1, 1), P6 at (1, 0) and P9 at (1, -1).
            s->transform()->localPosition = {float(i % 3) - 1.0f, 1.0f - float(i / 3), 0.0f};
            s->transform()->localScale = glm::vec3(0.22f);
            s->GetComponent<MeshRenderer>()->material = taskPoint;
        }
        // Only the figure is projected, even when more rods were built.
        for (int i = 0; i < std::min(rodCount, 16); ++i) {
            glm::vec3 a = flat(edges[i].first), b = flat(edges[i].second);
            // An edge along the viewing direction shrinks to a point, so it has no rod and its
            // number is missing from the names: ViewX0 starts at CylinderTask_2. Edges that fall
            // on one segment, such as 0 and 11 in ViewZ0, each get a rod.
            if (a == b) continue;
            GameObject* r = Rod(view, a, b, 0.1f, task, "CylinderTask_" + std::to_string(i));
            r->SetLayer(taskLayer);
        }
        GameObject* vc = GameObject::Create(std::string(names[v]) + "Camera", view);
        vc->transform()->localPosition = {0.0f, 0.0f, -5.0f};
        vc->SetLayer(taskLayer);
        Camera* c = vc->AddComponent<Camera>();
        c->orthographic = true;
        c->orthographicSize = 1.45f;
        c->cullingMask = Layers::Bit(taskLayer);
        c->depth = 1.0f + v;
        c->backgroundColor = Color::RGB(0xd9dce4);
        // The factor 720 / 1280 makes the view square on a 720 x 1280 screen: 0.29 x 720 is 208.8
        // pixels both ways. The left edges are at 0.03, 0.355 and 0.68.
        c->rect = {0.03f + v * 0.325f, 0.79f, 0.29f, 0.29f * 720.0f / 1280.0f};
        d.views.push_back(c);
    }
    return d;
}

void RegisterWorldDemoScene() {
    Engine::RegisterScene("WorldDemoScene", [] { BuildWorldDemo(); });
}

}  // namespace orv
