// SPDX-License-Identifier: MIT
#include "game1/screens/Game1FigureParts.h"

#include <algorithm>

#include "platform/world/Camera.h"

namespace orv::game1 {

// Turns the state of a lattice point into the material its renderer shows, and keeps a view letter
// turned to the camera. Each setter of a point stores its piece of state and then runs
// UpdateByCurrentStates, which finds the scene's Game1Resources and picks the material afresh.
// Code that writes the fields directly has to call it too, or the old look stays.
MaterialPtr Game1Resources::GetMaterialUsedByGroupIndex(int32_t groupIndex) const {
    // The remainder keeps the sign of the index, so every negative index is "no group".
    switch (groupIndex % 4) {
        case 0: return MaterialUsed0;
        // Index 5 leaves 1 and so shares this material with group 1.
        case 1: return MaterialUsed1;
        case 2: return MaterialUsed2;
        case 3: return MaterialUsed3;
        default: return MaterialUsedDefault;
    }
}

Game1Resources* Game1Resources::Find() { return GameObject::FindObjectOfType<Game1Resources>(true); }

std::string Game1CubeVertex::Describe() const {
    std::string s = Game1VertexNamesHelper::ToString(VertexName);
    s += UsedState == UsedStates::Used ? " used" : " free";
    if (SelectedState == SelectedStates::Selected) s += " selected";
    if (isBusy) s += " busy";
    s += " group=" + std::to_string(groupIndex);
    return s;
}

void Game1CubeVertex::SetUsed(bool value) {
    UsedState = value ? UsedStates::Used : UsedStates::NotUsed;
    UpdateByCurrentStates();
}

void Game1CubeVertex::SetBusy(bool value) {
    isBusy = value;
    UpdateByCurrentStates();
}

void Game1CubeVertex::SetSelected(bool value) {
    SelectedState = value ? SelectedStates::Selected : SelectedStates::NotSelected;
    UpdateByCurrentStates();
}

void Game1CubeVertex::SetGroupIndex(int32_t index) {
    groupIndex = index;
    UpdateByCurrentStates();
}

// Writes the fields directly rather than through the setters, so the material is chosen once, from
// the finished state.
void Game1CubeVertex::ResetPoint() {
    isBusy = false;
    UsedState = UsedStates::NotUsed;
    SelectedState = SelectedStates::NotSelected;
    groupIndex = -1;
    UpdateByCurrentStates();
}

void Game1CubeVertex::UpdateByCurrentStates() {
    auto* r = GetComponent<MeshRenderer>();
    Game1Resources* res = Game1Resources::Find();
    // The state is kept even when there is no look to change; the next call that finds both
    // applies it.
    if (!r || !res) return;
    if (isBusy) {
        r->material = res->MaterialBusyPoint;
        return;
    }
    MaterialPtr m = res->MaterialNotUsed;
    if (UsedState == UsedStates::Used) m = res->GetMaterialUsedByGroupIndex(groupIndex);
    // Comes after the used colour so that it overwrites it.
    if (SelectedState == SelectedStates::Selected) m = res->MaterialSelected;
    r->material = m;
}

MaterialPtr Game1CubeVertex::CurrentMaterial() const {
    auto* r = GetComponent<MeshRenderer>();
    return r ? r->material : nullptr;
}

void Game1FacingMark::Update() {
    Transform* parent = transform()->parent();
    if (keepInView) {
        // Zoomed in past its place, the mark hides rather than crowd the edge or another mark.
        bool inside = true;
        glm::vec3 world = parent ? glm::vec3(parent->WorldMatrix() * glm::vec4(anchor, 1.0f)) : anchor;
        if (Camera* cam = Camera::main()) {
            Rect r = cam->PixelRect();
            glm::vec3 s = cam->WorldToScreenPoint(world);
            // The letter grows with the figure: so does its room from the edge.
            float m = margin * (parent ? parent->LossyScale().x : 1.0f);
            // The depth test comes first because a place behind the camera can still project
            // inside the rectangle. A margin of 36 at a parent scale of 1.5 asks for 54 units.
            inside = s.z > 0.0f && s.x >= r.x + m && s.x <= r.x + r.width - m && s.y >= r.y + m && s.y <= r.y + r.height - m;
        }
        if (transform()->localPosition != anchor) transform()->localPosition = anchor;
        // The children are switched, not the mark's own object, so that this Update goes on
        // running and can show them again.
        for (auto& child : gameObject()->children())
            if (child->activeSelf() != inside) child->SetActive(inside);
    }
    glm::quat local = parent ? glm::inverse(parent->WorldRotation()) * facing : facing;
    // A quaternion and its negative are the same turn, hence the absolute value. Differences under
    // about 0.16 degrees are not written.
    if (glm::abs(glm::dot(local, transform()->localRotation)) < 0.999999f) transform()->localRotation = local;
}

}  // namespace orv::game1
