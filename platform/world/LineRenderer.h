// SPDX-License-Identifier: MIT
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/ui/Graphic.h"

namespace orv {

struct Vertex;
struct ScreenMapping;

// A polyline of `width` in `color` (the Graphic colour) with round joints.
//
// The points are in the object's own space (useWorldSpace false, the default) or in
// world space (true). Under a UI canvas the line must sit on a UI object (CreateUI) and
// draws with the canvas, in sibling order; there world space is canvas units, so with
// useWorldSpace the points can be RectTransform::WorldCenter() of buttons, and a line
// object whose world matrix is the identity takes them as local points too. Elsewhere it
// is a 3D line drawn by the cameras whose culling mask has its layer, facing the camera.
// It never takes the pointer.
class LineRenderer : public ComponentT<LineRenderer, Graphic> {
public:
    LineRenderer();
    LineRenderer(const LineRenderer&);
    LineRenderer& operator=(const LineRenderer&) = delete;
    ~LineRenderer() override;
    const char* TypeName() const override { return "LineRenderer"; }
    std::string Describe() const override;

    float width = 0.1f;  // world units (canvas units under a canvas)
    bool useWorldSpace = false;

    int positionCount() const { return static_cast<int>(points_.size()); }
    void SetPositionCount(int n);
    void SetPosition(int index, const glm::vec3& p);
    glm::vec3 GetPosition(int index) const { return points_.at(index); }
    void SetPositions(const std::vector<glm::vec3>& pts) { points_ = pts; }
    const std::vector<glm::vec3>& positions() const { return points_; }

    // Whether the line is under a canvas (drawn by the UI, not by cameras).
    bool OnCanvas() const;
    // The points in world space (canvas units under a canvas).
    std::vector<glm::vec3> WorldPoints() const;
    // The same into `out` (its memory kept): for what runs every frame.
    void WorldPointsInto(std::vector<glm::vec3>& out) const;
    // Hash of what the line would draw.
    uint64_t Hash() const;
    // Draws under a canvas, called by the UI in sibling order.
    void DrawOnCanvas(Renderer& r, const ScreenMapping& m) const override;

    static const std::vector<LineRenderer*>& All();

private:
    std::vector<glm::vec3> points_;
};

// Appends the triangles of a polyline given in output pixels (widths per point, in pixels):
// one quad per segment and a round joint at every inner point.
void AppendPolyline(const std::vector<glm::vec2>& pts, const std::vector<float>& widths, const Color& color,
                    std::vector<Vertex>& verts, std::vector<int>& indices);

}  // namespace orv
