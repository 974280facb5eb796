#include "game2/screens/Game2ItemPicture.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <regex>
#include <tuple>

#include "platform/services/Files.h"
#include "platform/ui/RectTransform.h"

namespace orv::game2 {

using namespace orv;

namespace {

const std::optional<std::string>& SvgText(const std::string& asset) {
    static std::map<std::string, std::optional<std::string>> texts;
    auto it = texts.find(asset);
    if (it == texts.end()) it = texts.emplace(asset, Files::ReadText(Files::AssetPath(asset))).first;
    return it->second;
}

// The root element declared at w x h with a view box of exactly that shape. A file
// that keeps its proportions ("xMidYMax meet") gets its view box widened or heightened
// on the side its alignment leaves free, so that its drawing lands where the alignment
// says (the rasteriser itself does not honour the alignment); a file that stretches
// ("none") keeps its view box.
std::string Redeclare(const std::string& svg, int w, int h) {
    size_t open = svg.find("<svg");
    if (open == std::string::npos) return svg;
    size_t close = svg.find('>', open);
    if (close == std::string::npos) return svg;
    std::string tag = svg.substr(open, close - open);

    static const std::regex viewBox(R"re(\sviewBox\s*=\s*"\s*([-\d.]+)[\s,]+([-\d.]+)[\s,]+([\d.]+)[\s,]+([\d.]+)\s*")re");
    static const std::regex aspect(R"re(\spreserveAspectRatio\s*=\s*"([^"]*)")re");
    std::smatch m;
    float vx = 0, vy = 0, vw = static_cast<float>(w), vh = static_cast<float>(h);
    bool hasBox = std::regex_search(tag, m, viewBox);
    if (hasBox) {
        vx = std::stof(m[1]);
        vy = std::stof(m[2]);
        vw = std::stof(m[3]);
        vh = std::stof(m[4]);
    }
    std::string align = "xMidYMid meet";  // the SVG default
    if (std::regex_search(tag, m, aspect)) align = m[1];
    if (hasBox && vw > 0 && vh > 0 && align.find("none") == std::string::npos) {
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
    static const std::regex declared(R"re(\s(width|height|viewBox|preserveAspectRatio)\s*=\s*"[^"]*")re");
    tag = std::regex_replace(tag, declared, "");
    char attrs[200];
    std::snprintf(attrs, sizeof attrs, " width=\"%d\" height=\"%d\" viewBox=\"%g %g %g %g\" preserveAspectRatio=\"none\"", w, h,
                  vx, vy, vw, vh);
    tag.insert(4, attrs);
    return svg.substr(0, open) + tag + svg.substr(close);
}

}  // namespace

SpritePtr Game2FitPicture(const SpritePtr& picture, glm::ivec2 size) {
    if (!picture || size.x <= 0 || size.y <= 0) return picture;
    const std::string& asset = picture->name();
    if (asset.size() < 4 || asset.compare(asset.size() - 4, 4, ".svg") != 0) return picture;
    static std::map<std::tuple<std::string, int, int>, SpritePtr> fitted;
    auto key = std::make_tuple(asset, size.x, size.y);
    if (auto it = fitted.find(key); it != fitted.end()) return it->second;
    const auto& text = SvgText(asset);
    if (!text) return picture;
    SpritePtr s = Sprite::FromSvg(asset + "@" + std::to_string(size.x) + "x" + std::to_string(size.y),
                                  Redeclare(*text, size.x, size.y));
    fitted[key] = s;
    return s;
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

void Game2ItemPicture::Update() {
    Image* img = Target();
    RectTransform* rt = rectTransform();
    if (!img || !rt) return;
    glm::vec2 s = rt->size();
    glm::ivec2 now{static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
    if (img->sprite != fitted_ || now != size_) Fit();
}

std::string Game2ItemPicture::Describe() const {
    SpritePtr p = Picture();
    return "picture=" + (p ? p->name() : std::string("none")) + " size=" + std::to_string(size_.x) + "x" +
           std::to_string(size_.y);
}

}  // namespace orv::game2
