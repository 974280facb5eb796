// SPDX-License-Identifier: MIT
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Graphics.h"

namespace orv {

// Triangles in an object's local space. Faces wind so that cross(b - a, c - a) points
// out of the solid; the drawing culls faces that turn away from the camera.
struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // one per position
    std::vector<int> indices;        // three per triangle
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    glm::vec3 BoundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }
    // Coarser versions, finest first: drawn when the object's width across its local x and z
    // (world units times pixels per unit) is below belowPixels. Small things need few facets.
    struct Lod {
        float belowPixels;
        std::shared_ptr<const Mesh> mesh;
    };
    std::vector<Lod> lods;
    // A smooth still picture shows an outline to a fraction of a pixel: it picks the version
    // by this many times the width. A ball's round outline needs it; a rod's straight one
    // does not, its blended shading hides its facets.
    float stillDetail = 1.0f;
    // The version to draw at a width in pixels.
    const Mesh& ForPixels(float widthPixels) const;
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    void ComputeBounds();

    // The shared primitives, generated once: a sphere 1 across, a cylinder 2 tall along
    // local up and 1 across, a cube of side 1; all centred on the origin.
    static std::shared_ptr<const Mesh> Sphere();
    static std::shared_ptr<const Mesh> Cylinder();
    static std::shared_ptr<const Mesh> Cube();
};
using MeshPtr = std::shared_ptr<const Mesh>;

// What a surface looks like. Renderers share materials by pointer: changing one
// recolours every object that uses it.
class Material {
public:
    std::string name;
    Color color = Color::White();
    // Lit by the world's directional light and ambient; unlit draws the plain colour.
    bool lit = true;
    static std::shared_ptr<Material> Create(const Color& color, const std::string& name = "Material", bool lit = true) {
        auto m = std::make_shared<Material>();
        m->name = name;
        m->color = color;
        m->lit = lit;
        return m;
    }
    // The light grey material that new primitives start with.
    static std::shared_ptr<Material> Default();
};
using MaterialPtr = std::shared_ptr<Material>;

// The scene's light: one directional light and ambient (colour factors 0..1).
struct WorldLight {
    glm::vec3 direction = glm::normalize(glm::vec3(0.45f, -0.6f, 0.66f));  // the way the light travels
    float ambient = 0.42f;
    float diffuse = 0.68f;
    static WorldLight& Get();
};

// Draws a mesh with a material through the cameras whose culling mask has the object's layer.
class MeshRenderer : public ComponentT<MeshRenderer> {
public:
    MeshRenderer();
    MeshRenderer(MeshPtr m, MaterialPtr mat);
    MeshRenderer(const MeshRenderer&);
    MeshRenderer& operator=(const MeshRenderer&) = delete;
    ~MeshRenderer() override;
    const char* TypeName() const override { return "MeshRenderer"; }
    std::string Describe() const override;
    MeshPtr mesh;
    MaterialPtr material;
    // The world-space centre of the mesh's bounds (the object's position without a mesh).
    glm::vec3 BoundsCenterWorld() const;
    // Every live renderer, in creation order.
    static const std::vector<MeshRenderer*>& All();
};

enum class PrimitiveType { Sphere, Cylinder, Cube };

// Creates "Sphere", "Cylinder" or "Cube" under parent (nullptr: a scene root) with a
// mesh renderer (default material) and a fitting collider: a sphere collider, a capsule
// collider of the cylinder's extent, a box collider.
GameObject* CreatePrimitive(PrimitiveType type, GameObject* parent = nullptr);

}  // namespace orv
