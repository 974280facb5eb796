// SPDX-License-Identifier: MIT
#include "game2/screens/Game2ItemPicture.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

#include "platform/services/Files.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SvgRoot.h"

namespace orv::game2 {

using namespace orv;

namespace {

std::shared_ptr<const std::optional<std::string>> SvgText(const std::string& asset) {
    return PictureCache::Get().MemoText(asset, [&] { return Files::ReadText(Files::AssetPath(asset)); });
}

// The root element declared at w x h with a view box of exactly that shape. A file
// that keeps its proportions ("xMidYMax meet") gets its view box widened or heightened
// on the side its alignment leaves free, so that its drawing lands where the alignment
// says (the rasteriser itself does not honour the alignment); a file that stretches
// ("none") keeps its view box.
std::string Redeclare(const std::string& svg, int w, int h) {
    SvgViewBox v{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
    auto box = ParseSvgViewBox(SvgRootAttribute(svg, "viewBox"));
    if (box) v = *box;
    auto& [vx, vy, vw, vh] = v;
    std::string align = SvgRootAttribute(svg, "preserveAspectRatio");
    if (align.empty()) align = "xMidYMid meet";  // the SVG default
    if (box && vw > 0 && vh > 0 && align.find("none") == std::string::npos) {
        // Where the free room goes: 0 before the drawing, 0.5 both sides, 1 after it.
        auto share = [&align](const char* lo, const char* hi) {
            return align.find(lo) != std::string::npos ? 0.0f : align.find(hi) != std::string::npos ? 1.0f : 0.5f;
        };
        const float slot = static_cast<float>(w) / static_cast<float>(h);
        if (slot < vw / vh) {
            float nh = vw / slot;
            vy -= (nh - vh) * share("YMin", "YMax");
            vh = nh;
        } else {
            float nw = vh * slot;
            vx -= (nw - vw) * share("xMin", "xMax");
            vw = nw;
        }
    }
    std::string out = SvgWithRoot(svg, static_cast<float>(w), static_cast<float>(h), v);
    return out.empty() ? svg : out;
}

}  // namespace

SpritePtr Game2FitPicture(const SpritePtr& picture, glm::ivec2 size) {
    if (!picture || size.x <= 0 || size.y <= 0) return picture;
    const std::string& asset = picture->name();
    if (asset.size() < 4 || asset.compare(asset.size() - 4, 4, ".svg") != 0) return picture;
    const std::string key = asset + "@" + std::to_string(size.x) + "x" + std::to_string(size.y);
    const auto text = SvgText(asset);
    if (!*text) return picture;
    return PictureCache::Get().Memo("fitted\n" + key, [&] { return Sprite::FromSvg(key, Redeclare(**text, size.x, size.y)); });
}

Image* Game2ItemPicture::Target() {
    if (!image_) image_ = GetComponent<Image>();
    return image_;
}

SpritePtr Game2ItemPicture::Picture() const {
    const Image* img = image_ ? image_ : GetComponent<Image>();
    if (img && img->sprite && img->sprite != fitted_) return img->sprite;
    return source_;
}

void Game2ItemPicture::Fit() {
    Image* img = Target();
    RectTransform* rt = rectTransform();
    if (!img || !rt) return;
    if (img->sprite != fitted_) source_ = img->sprite;
    glm::vec2 s = rt->size();
    glm::ivec2 now{static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
    size_ = now;
    fitted_ = Game2FitPicture(source_, now);
    if (img->sprite != fitted_) img->SetSprite(fitted_);
}

std::string Game2ItemPicture::Describe() const {
    SpritePtr p = Picture();
    return "picture=" + (p ? p->name() : std::string("none")) + " size=" + std::to_string(size_.x) + "x" +
           std::to_string(size_.y);
}

}  // namespace orv::game2
