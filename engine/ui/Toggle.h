// An on/off switch: a click flips isOn; onValueChanged is called with the
// new value whenever the value changes (by a click or SetIsOn), never when
// it is set to what it already is, and not by SetIsOnWithoutNotify. The
// graphic (a check mark) is shown only while on.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Graphic;

/// A control with an on/off state.
class Toggle final : public ComponentOf<Toggle, Selectable> {
public:
    Toggle() = default;
    Toggle(const Toggle&) = default;

    /// Listeners called with the new value on every change.
    UIEvent<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    /// Sets the value; calls the listeners when it changed.
    void SetIsOn(bool on);
    /// Sets the value without calling anyone.
    void SetIsOnWithoutNotify(bool on);
    /// The graphic shown while on (may be null).
    Graphic* graphic() const { return _graphic.get(); }
    void SetGraphic(Graphic* g);

    void Awake() override;
    std::string TypeName() const override { return "Toggle"; }

protected:
    void Clicked() override { SetIsOn(!_isOn); }

private:
    void ShowGraphic();
    bool _isOn = true;
    Ref<Graphic> _graphic;
};

}  // namespace engine::ui
