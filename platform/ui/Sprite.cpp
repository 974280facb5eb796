#include "platform/ui/Sprite.h"

#include <cstdio>
#include <list>
#include <map>
#include <regex>
#include <tuple>

#include "platform/services/Files.h"
#include "platform/services/Log.h"

namespace orv {
namespace {
struct Cache {
    std::map<std::tuple<std::string, int, int>, TexturePtr> entries;
    std::list<std::tuple<std::string, int, int>> order;
    std::map<std::string, bool> failed;
};
Cache& C() { static Cache c; return c; }
constexpr size_t kMaxEntries = 600;

float SvgAspect(const std::string& text) {
    std::smatch m;
    static const std::regex vb(R"(viewBox\s*=\s*"\s*[-\d.]+[\s,]+[-\d.]+[\s,]+([\d.]+)[\s,]+([\d.]+))");
    if (std::regex_search(text, m, vb)) {
        float w = std::stof(m[1]), h = std::stof(m[2]);
        if (w > 0 && h > 0) return w / h;
    }
    return 1.0f;
}
}  // namespace

void ClearSpriteCache() {
    C().entries.clear();
    C().order.clear();
    C().failed.clear();
}

SpritePtr Sprite::FromAsset(const std::string& rel) {
    auto s = std::make_shared<Sprite>();
    s->key_ = rel;
    s->path_ = Files::AssetPath(rel);
    return s;
}

SpritePtr Sprite::FromSvg(const std::string& key, const std::string& svg) {
    auto s = std::make_shared<Sprite>();
    s->key_ = "svg:" + key;
    s->svg_ = svg;
    return s;
}

SpritePtr Sprite::FromTexture(TexturePtr tex, glm::vec2 pivot, float ppu) {
    auto s = std::make_shared<Sprite>();
    s->key_ = "texture";
    s->texture_ = std::move(tex);
    s->pivot = pivot;
    s->pixelsPerUnit = ppu;
    return s;
}

float Sprite::Aspect() const {
    if (texture_ && texture_->height > 0) return static_cast<float>(texture_->width) / texture_->height;
    if (aspect_ > 0) return aspect_;
    if (!svg_.empty()) aspect_ = SvgAspect(svg_);
    else if (path_.size() > 4 && path_.substr(path_.size() - 4) == ".svg") {
        auto t = Files::ReadText(path_);
        aspect_ = t ? SvgAspect(*t) : 1.0f;
    } else aspect_ = 1.0f;
    return aspect_;
}

TexturePtr Sprite::TextureFor(Renderer& r, int w, int h) const {
    if (texture_) return texture_;
    bool png = path_.size() > 4 && path_.substr(path_.size() - 4) == ".png";
    if (png) w = h = 0;  // natural size
    w = std::max(w, 0);
    h = std::max(h, 0);
    auto& c = C();
    auto key = std::make_tuple(key_, w, h);
    auto it = c.entries.find(key);
    if (it != c.entries.end()) return it->second;
    if (c.failed.count(key_)) return nullptr;
    TexturePtr t = svg_.empty() ? r.LoadImage(path_, w, h) : r.LoadSvgText(svg_, w, h);
    if (!t) {
        c.failed[key_] = true;
        Log::Error("Cannot load picture " + (path_.empty() ? key_ : path_));
        return nullptr;
    }
    c.entries[key] = t;
    c.order.push_back(key);
    if (c.order.size() > kMaxEntries) {
        c.entries.erase(c.order.front());
        c.order.pop_front();
    }
    return t;
}

}  // namespace orv
