// How an on/off switch of the settings shows its state at a glance: its
// background is coloured while on and grey while off, its knob sits at the
// left (off) or the right (on), and a word says "On" or "Off". The switch's
// value may change without a notice (the settings set it when they open), so
// the look follows the value itself, changing only when the value does.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
class Text;
class Toggle;
class RectTransform;
}  // namespace engine::ui

namespace content {

/// The look of one on/off switch.
class SwitchLook final : public engine::ComponentOf<SwitchLook> {
public:
    static constexpr std::string_view OnWord = "On";
    static constexpr std::string_view OffWord = "Off";

    engine::Ref<engine::ui::Toggle> toggle;
    /// The switch's background, coloured by state.
    engine::Ref<engine::ui::Image> background;
    /// The knob, moved between the two ends of its track.
    engine::Ref<engine::ui::RectTransform> knob;
    /// The word saying the state.
    engine::Ref<engine::ui::Text> stateText;
    engine::Color onColour = engine::Color::FromBytes(205, 238, 196);
    engine::Color offColour = engine::Color::FromBytes(214, 214, 214);
    /// The knob's x (anchored position) when off and when on.
    float knobOffX = 0;
    float knobOnX = 0;

    void Start() override { Apply(); }
    void LateUpdate() override;
    std::string TypeName() const override { return "SwitchLook"; }

private:
    void Apply();
    bool _shown = false;
    bool _applied = false;
};

}  // namespace content
