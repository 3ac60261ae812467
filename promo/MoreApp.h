// One finished entry of the cross-promotion list: the icon to show and the
// store link its tap opens.
#pragma once

#include <memory>
#include <string>

namespace engine {
class Sprite;
}

/// An entry of the cross-promotion panel.
struct MoreApp {
    /// The icon picture, or null when its cached file is missing.
    std::shared_ptr<engine::Sprite> sprite;
    /// The address opened (behind the parental gate) when the icon is tapped.
    std::string storeLink;
};
