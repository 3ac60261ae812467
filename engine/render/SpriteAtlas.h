// A named collection of sprites (a sprite sheet, a set of emoji pictures):
// content code fills it, game code asks for sprites by name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite;

/// Sprites by name.
class SpriteAtlas {
public:
    explicit SpriteAtlas(std::string name = "SpriteAtlas") : _name(std::move(name)) {}
    /// A shared new atlas.
    static std::shared_ptr<SpriteAtlas> Create(std::string name) {
        return std::make_shared<SpriteAtlas>(std::move(name));
    }

    const std::string& name() const { return _name; }
    /// Adds or replaces the sprite under the name (a null sprite is refused: false).
    bool Add(const std::string& name, std::shared_ptr<Sprite> sprite);
    /// The sprite of that name, or null.
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
    /// Every sprite, ordered by name.
    std::vector<std::shared_ptr<Sprite>> GetSprites() const;
    /// Every name, in order.
    std::vector<std::string> names() const;
    /// Number of sprites.
    int spriteCount() const { return static_cast<int>(_sprites.size()); }

private:
    std::string _name;
    std::map<std::string, std::shared_ptr<Sprite>> _sprites;
};

}  // namespace engine
