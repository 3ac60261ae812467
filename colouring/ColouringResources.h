// What the colouring engine loads by name: the overlay material "Sprite",
// the layer "ColorObject" that screenshots see, and resource folders of
// picture templates that level catalogues list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace colouring {

/// The colouring engine's named resources (main thread only).
class ColouringResources {
public:
    /// The resource material "Sprite" (shader kind "Sprites/Overlay"); paint
    /// surfaces take copies of it.
    static const std::shared_ptr<engine::Material>& SpriteMaterial();
    /// Index of the layer "ColorObject" (defined at layer 8 when the project has none).
    static int ColorObjectLayer();

    /// Adds an object template to a resource folder (content set-up); the
    /// folder holds templates by name, in the order they were added; a second
    /// template of the same name replaces the first.
    static void AddTemplate(const std::string& folder, engine::GameObject& objectTemplate);
    /// The templates of a folder that still exist, in order (empty for an unknown folder).
    static std::vector<engine::GameObject*> LoadAll(const std::string& folder);
    /// Forgets every folder (tests).
    static void ClearTemplates();
};

}  // namespace colouring
