// SPDX-License-Identifier: MIT
#include "platform/world/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/world/Physics.h"

namespace orv {
namespace {
// Generates the built-in sphere, cylinder and cube, and keeps the list of live mesh renderers.
// Each shape is built on the first request and then shared by all callers through a constant
// pointer. The sphere and cylinder carry coarser versions, from which ForPixels picks by drawn
// width. CreatePrimitive puts the parts together: an object, a renderer with the shared mesh and
// default material, and a collider.
constexpr float kPi = 3.14159265358979f;

// Lays out rings + 1 rows of vertices from the top pole to the bottom one, each with segments + 1
// entries, the last repeating the first position to close the seam. With 32 segments and 20 rings
// that is 21 x 33 = 693 vertices and 1216 triangles.
std::shared_ptr<Mesh> MakeSphere(int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    for (int i = 0; i <= rings; ++i) {
        float lat = kPi * 0.5f - kPi * i / rings;
        for (int j = 0; j <= segments; ++j) {
            float lon = 2.0f * kPi * j / segments;
            glm::vec3 n(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
            m->positions.push_back(n * 0.5f);
            m->normals.push_back(n);
        }
    }
    int row = segments + 1;
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            int a = i * row + j, b = (i + 1) * row + j, c = b + 1, d = a + 1;
            // A pole's whole row lies at one point, so the first and last bands need one triangle
            // per segment; the other would have no area.
            if (i != 0) m->indices.insert(m->indices.end(), {a, d, b});
            if (i != rings - 1) m->indices.insert(m->indices.end(), {d, c, b});
        }
    }
    m->ComputeBounds();
    return m;
}

// Side rings at the given heights (-1 .. 1). Rods usually end inside the spheres they join;
// short pieces near the ends keep the per-triangle depth order right where they meet.
std::shared_ptr<Mesh> MakeCylinder(int sides, const std::vector<float>& heights) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    int row = sides + 1;
    for (float y : heights) {
        for (int j = 0; j <= sides; ++j) {
            float t = 2.0f * kPi * j / sides;
            glm::vec3 n(std::cos(t), 0.0f, std::sin(t));
            m->positions.push_back({0.5f * n.x, y, 0.5f * n.z});
            m->normals.push_back(n);
        }
    }
    // Heights must rise: the winding below faces outwards only when ring k + 1 lies above ring k.
    int stacks = static_cast<int>(heights.size()) - 1;
    for (int k = 0; k < stacks; ++k) {
        for (int j = 0; j < sides; ++j) {
            int a = k * row + j, b = (k + 1) * row + j, c = b + 1, d = a + 1;
            m->indices.insert(m->indices.end(), {a, b, d, b, c, d});
        }
    }
    // The caps get vertices of their own, because their normals point along the axis while those
    // of the side's rim point outwards.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? 1.0f : -1.0f;
        glm::vec3 n(0.0f, y, 0.0f);
        int centre = static_cast<int>(m->positions.size());
        m->positions.push_back({0.0f, y, 0.0f});
        m->normals.push_back(n);
        int first = centre + 1;
        for (int j = 0; j <= sides; ++j) {
            float t = 2.0f * kPi * j / sides;
            m->positions.push_back({0.5f * std::cos(t), y, 0.5f * std::sin(t)});
            m->normals.push_back(n);
        }
        for (int j = 0; j < sides; ++j) {
            // The two caps wind in opposite directions so that both face out of the solid.
            if (cap == 0) m->indices.insert(m->indices.end(), {centre, first + j + 1, first + j});
            else m->indices.insert(m->indices.end(), {centre, first + j, first + j + 1});
        }
    }
    m->ComputeBounds();
    return m;
}

// Facets by drawn size: enough to look round, few enough for the software rasteriser.
// The two finest serve smooth still pictures, which pick by three times the width: the
// outline then strays from the circle by 0.4 px at most.
std::shared_ptr<Mesh> MakeSphereWithLods() {
    auto fine = MakeSphere(32, 20);
    // A still 100 pixels wide picks as if 300 wide and gets the full mesh, where an ordinary
    // picture takes the 16 x 10 version.
    fine->stillDetail = 3.0f;
    // The limits must fall from entry to entry, since ForPixels keeps the last one that matches.
    fine->lods = {{200.0f, MakeSphere(24, 16)}, {120.0f, MakeSphere(16, 10)}, {72.0f, MakeSphere(12, 8)},
                  {48.0f, MakeSphere(10, 7)},   {14.0f, MakeSphere(8, 6)},    {6.0f, MakeSphere(6, 4)}};
    return fine;
}

std::shared_ptr<Mesh> MakeCylinderWithLods() {
    const std::vector<float> fineRings = {-1.0f, -0.97f, -0.92f, -0.85f, -0.72f, -0.45f, 0.0f,
                                          0.45f, 0.72f, 0.85f, 0.92f, 0.97f, 1.0f};
    const std::vector<float> midRings = {-1.0f, -0.93f, -0.8f, 0.0f, 0.8f, 0.93f, 1.0f};
    const std::vector<float> coarseRings = {-1.0f, -0.85f, 0.0f, 0.85f, 1.0f};
    auto fine = MakeCylinder(12, fineRings);
    // Fewer sides and fewer rings both save work: the coarsest has 4 sides and 4 stacks, so 32
    // side triangles and 8 for the caps, against 312 for the finest.
    fine->lods = {{24.0f, MakeCylinder(8, midRings)}, {16.0f, MakeCylinder(6, midRings)}, {5.0f, MakeCylinder(4, coarseRings)}};
    return fine;
}

std::shared_ptr<Mesh> MakeCube() {
    auto m = std::make_shared<Mesh>();
    m->name = "Cube";
    const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    // (normal, u, v) with cross(u, v) = normal.
    const glm::vec3 faces[6][3] = {{X, Y, Z}, {-X, Z, Y}, {Y, Z, X}, {-Y, X, Z}, {Z, X, Y}, {-Z, Y, X}};
    // Each face adds four vertices of its own, 24 in all: sharing corners would leave one normal
    // for three faces.
    for (auto& f : faces) {
        int base = static_cast<int>(m->positions.size());
        glm::vec3 n = f[0], u = f[1], v = f[2];
        glm::vec3 c = n * 0.5f;
        // The corners go round from u towards v, so with cross(u, v) = normal both triangles face
        // outwards.
        for (glm::vec2 s : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            m->positions.push_back(c + u * (0.5f * s.x) + v * (0.5f * s.y));
            m->normals.push_back(n);
        }
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->ComputeBounds();
    return m;
}
}  // namespace

// The bounds are stored, not worked out on demand, so call this again after changing positions. An
// empty mesh gets a zero box at the origin.
void Mesh::ComputeBounds() {
    if (positions.empty()) { boundsMin = boundsMax = glm::vec3(0.0f); return; }
    // Starts from a real point; starting from zero would stretch the box to the origin for a mesh
    // that lies away from it.
    boundsMin = boundsMax = positions[0];
    for (auto& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

MeshPtr Mesh::Sphere() { static MeshPtr m = MakeSphereWithLods(); return m; }
MeshPtr Mesh::Cylinder() { static MeshPtr m = MakeCylinderWithLods(); return m; }

const Mesh& Mesh::ForPixels(float widthPixels) const {
    const Mesh* m = this;
    // There is no early exit: every limit above the width matches and the last match, the
    // coarsest, wins. A sphere 50 pixels wide passes 200, 120 and 72 but not 48, so it gets 12 x
    // 8. A width equal to a limit keeps the finer version.
    for (const Lod& l : lods)
        if (widthPixels < l.belowPixels && l.mesh) m = l.mesh.get();
    return *m;
}
MeshPtr Mesh::Cube() { static MeshPtr m = MakeCube(); return m; }

MaterialPtr Material::Default() {
    // One instance serves all callers; to recolour a single primitive, give its renderer another
    // material instead of editing this one.
    static MaterialPtr m = Create(Color::RGB(0xcfd2d8), "Default-Material");
    return m;
}

WorldLight& WorldLight::Get() {
    static WorldLight l;
    return l;
}

namespace {
// A static inside the function exists before the first renderer registers, even one created during
// static initialisation.
std::vector<MeshRenderer*>& Renderers() {
    static std::vector<MeshRenderer*> r;
    return r;
}
}  // namespace

MeshRenderer::MeshRenderer() { Renderers().push_back(this); }
MeshRenderer::MeshRenderer(MeshPtr m, MaterialPtr mat) : mesh(std::move(m)), material(std::move(mat)) {
    Renderers().push_back(this);
}
// The copy shares the mesh and material of the original and adds its own address to the list.
MeshRenderer::MeshRenderer(const MeshRenderer& o) : ComponentT(o), mesh(o.mesh), material(o.material) {
    Renderers().push_back(this);
}
MeshRenderer::~MeshRenderer() {
    auto& r = Renderers();
    // Closes the gap without reordering, which keeps All in creation order.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}
const std::vector<MeshRenderer*>& MeshRenderer::All() { return Renderers(); }

std::string MeshRenderer::Describe() const {
    char buf[160];
    Color c = material ? material->color : Color::Clear();
    // Adding 0.5 rounds to the nearest byte: a channel of 0.5 gives 128, printed as 80.
    std::snprintf(buf, sizeof buf, "mesh=%s material=%s color=#%02x%02x%02x%02x",
                  mesh ? mesh->name.c_str() : "none", material ? material->name.c_str() : "none",
                  int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f), int(c.a * 255 + 0.5f));
    return buf;
}

glm::vec3 MeshRenderer::BoundsCenterWorld() const {
    glm::vec3 local = mesh ? mesh->BoundsCenter() : glm::vec3(0.0f);
    // Uses the transform directly, so the renderer must already be on an object.
    return transform()->TransformPoint(local);
}

GameObject* CreatePrimitive(PrimitiveType type, GameObject* parent) {
    const char* name = type == PrimitiveType::Sphere ? "Sphere" : type == PrimitiveType::Cylinder ? "Cylinder" : "Cube";
    GameObject* o = GameObject::Create(name, parent);
    // The colliders are added without arguments, so their default sizes have to fit the shared
    // meshes; a change to a mesh's dimensions must be matched there.
    switch (type) {
    case PrimitiveType::Sphere:
        o->AddComponent<MeshRenderer>(Mesh::Sphere(), Material::Default());
        o->AddComponent<SphereCollider>();
        break;
    case PrimitiveType::Cylinder:
        o->AddComponent<MeshRenderer>(Mesh::Cylinder(), Material::Default());
        o->AddComponent<CapsuleCollider>();
        break;
    case PrimitiveType::Cube:
        o->AddComponent<MeshRenderer>(Mesh::Cube(), Material::Default());
        o->AddComponent<BoxCollider>();
        break;
    }
    return o;
}

}  // namespace orv
