// The level catalogue of the colouring pictures: groups of pictures by name,
// each with its interface images and the resource folder of its picture
// templates.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace colouring {

/// The picture groups.
enum class PaintingLevelName {
    Birds = 0,
    Cats = 1,
    MixAnimals = 2,
    Christmas = 3,
    Eggs = 4,
    vehicals = 5,
    Food = 6,
    Fruits = 7,
    Fish = 8,
};

/// One group of the catalogue.
struct PaintingLevelUIInfo {
    PaintingLevelName levelname = PaintingLevelName::Birds;
    std::shared_ptr<engine::Sprite> leftSideBg;
    std::shared_ptr<engine::Sprite> rightButtonBg;
    std::shared_ptr<engine::Sprite> rightButtonImage;
    /// Resource folder of the group's picture templates (ColouringResources).
    std::string Path;
    /// Template the group's pictures animate with.
    engine::GameObject* animationTemplate = nullptr;
    /// Names of the group's pictures.
    std::vector<std::string> levels;
    std::vector<std::shared_ptr<engine::Sprite>> levelImage;
};

/// The catalogue (a data asset).
class PaintingLevel_Scriptable {
public:
    std::vector<PaintingLevelUIInfo> PaintingLevelUI;

    /// Appends to each group's levels the names of the templates in its
    /// folder, in folder order; a name the group already lists is not added
    /// again, so loading twice lists each picture once.
    void LoadResources();
};

}  // namespace colouring
