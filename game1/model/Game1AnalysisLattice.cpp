/*
 * Builds a root object with 27 child points, each placed by LocalPosition and given a vertex
 * component and a sphere collider. The root's Game1CubeCalc is added after the points and returned
 * to the caller.
 */
#include "game1/model/Game1AnalysisLattice.h"

#include "platform/world/Layers.h"
#include "platform/world/Physics.h"

namespace orv::game1 {

// Subtracting 1 puts point (1, 1, 1) at the origin. At spacing 1, X=0, Y=2, Z=1 gives (1, 0, 1).
glm::vec3 Game1AnalysisLattice::LocalPosition(Game1VertexNames name, float spacing) {
    const float x = static_cast<float>(Game1VertexNamesHelper::GetXbyName(name));
    const float y = static_cast<float>(Game1VertexNamesHelper::GetYbyName(name));
    const float z = static_cast<float>(Game1VertexNamesHelper::GetZbyName(name));
    return glm::vec3(y - 1.0f, z - 1.0f, 1.0f - x) * spacing;
}

Game1CubeCalc* Game1AnalysisLattice::Build(GameObject* parent, const glm::vec3& position) {
    int layer = Layers::NameToLayer("Analysis");
    // A negative index means the layer name was not found.
    if (layer < 0) layer = Layers::Default;
    GameObject* root = GameObject::Create("Game1CubeCalc", parent);
    root->SetLayer(layer);
    root->transform()->localPosition = position;
    for (int raw = 1; raw <= 27; ++raw) {
        auto name = static_cast<Game1VertexNames>(raw);
        GameObject* point = GameObject::Create(Game1VertexNamesHelper::ToString(name), root);
        point->SetLayer(layer);
        point->transform()->localPosition = LocalPosition(name);
        auto* vertex = point->AddComponent<Game1CubeCalcVertex>();
        vertex->VertexName = name;
        vertex->GObject = point;
        point->AddComponent<SphereCollider>()->radius = PointRadius;
    }
    auto* calc = root->AddComponent<Game1CubeCalc>();
    // Must follow the loop, so that every point already has its vertex component.
    calc->CollectVertexList();
    return calc;
}

}  // namespace orv::game1
