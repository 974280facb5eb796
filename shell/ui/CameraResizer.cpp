/*
 * Recomputes the main camera's orthographic size from the current output shape, writing it only
 * when it differs.
 */
#include "shell/ui/CameraResizer.h"

#include "platform/world/Camera.h"

namespace orv {

void CameraResizer::Resize() {
    Camera* cam = Camera::main();
    if (!cam) return;
    glm::vec2 screen = cam->OutputSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    // Half the visible height in world units: 720 across on a 720 x 1280 screen gives 720 / 0.5625
    // / 200 = 6.4.
    float size = horizontalResolution / (screen.x / screen.y) / 200.0f;
    if (cam->orthographicSize != size) cam->orthographicSize = size;
}

}  // namespace orv
