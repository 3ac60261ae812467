/*
 * Stores shared sprites in a map ordered by name, refusing null on entry so that a null lookup
 * result can only mean the name is absent.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/render/Sprite.h"

namespace engine {

bool SpriteAtlas::Add(const std::string& name, std::shared_ptr<Sprite> sprite) {
    if (!sprite) return false;
    _sprites[name] = std::move(sprite);
    return true;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Sprite>> SpriteAtlas::GetSprites() const {
    std::vector<std::shared_ptr<Sprite>> out;
    for (const auto& [n, s] : _sprites) out.push_back(s);
    return out;
}

// Walks the same map as GetSprites, so equal indexes match while the atlas is unchanged.
std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    for (const auto& [n, s] : _sprites) out.push_back(n);
    return out;
}

}  // namespace engine
