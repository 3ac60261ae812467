/*
 * Builds the child's tool panel and ties its buttons to the scene's brush, undo history and
 * picture saving. Each button is made by one helper, which runs the button's action and then
 * refreshes a PanelState component. Refresh reads the brush back, so the display follows the
 * brush's real state and not the button pressed. The callbacks outlive the building function, so
 * they hold scene objects through engine::Ref and test them before use.
 */
#include "content/colouring/ColouringPanel.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "colouring/BrushController.h"
#include "colouring/BufferPainter.h"
#include "colouring/DemoUI.h"
#include "colouring/HistoryController.h"
#include "colouring/InputController.h"
#include "colouring/Paintable.h"
#include "colouring/PaintableScreenshot.h"
#include "content/scenes/SceneKit.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::colouring {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace col = ::colouring;

// The name becomes the button object's name; the emoji serves both the button and the picture of
// the current brush.
struct BrushButton {
    const char* name;
    col::BrushType kind;
    const char* emoji;
};
// The order here is the order on screen, four to a row. The layout has room for eight: a ninth
// would land at (-120, 150), on top of the current-brush display.
const BrushButton Brushes[] = {
    {"Stroke", col::BrushType::Stroke, "🖌️"}, {"Marker", col::BrushType::Marker, "🖍️"},
    {"Spray", col::BrushType::Spray, "💨"},         {"Pattern", col::BrushType::Pattern, "🔷"},
    {"Fill", col::BrushType::Fill, "🎨"},           {"Bucket", col::BrushType::Bucket, "🪣"},
    {"Mirror", col::BrushType::Mirror, "❄️"},  {"Eraser", col::BrushType::Eraser, "🧽"},
};

const Color Swatches[] = {
    Color::FromBytes(230, 40, 50),  Color::FromBytes(255, 140, 0),  Color::FromBytes(255, 220, 0),
    Color::FromBytes(140, 210, 40), Color::FromBytes(30, 150, 60),  Color::FromBytes(80, 190, 240),
    Color::FromBytes(40, 80, 220),  Color::FromBytes(140, 60, 200), Color::FromBytes(255, 120, 180),
    Color::FromBytes(140, 80, 40),  Color::FromBytes(30, 30, 30),   Color::FromBytes(255, 255, 255),
};

// Brush sizes (brushScale) and the dots that show them, canvas units.
const float Sizes[] = {0.7f, 1.2f, 2.0f, 3.2f};
// Paired with Sizes by index, so both lists need the same length. The dots must also fit their
// 72-unit buttons.
const float SizeDots[] = {16, 26, 38, 52};

// A kind without a button of its own falls back to the stroke brush's picture.
const char* EmojiOf(col::BrushType kind) {
    for (const BrushButton& b : Brushes)
        if (b.kind == kind) return b.emoji;
    return "🖌️";
}

// Shows the current brush in the current colour (the rainbow as a rainbow),
// and a short note ("Saved") that goes away by itself.
class PanelState final : public engine::ComponentOf<PanelState> {
public:
    /// Seconds a note stays.
    static constexpr float NoteSeconds = 2;
    // BuildChildPanel sets these references after adding the component; Refresh skips whichever
    // does not resolve, and does nothing at all without a brush.
    engine::Ref<col::BrushController> brush;
    engine::Ref<engine::ui::Image> swatch;
    engine::Ref<engine::ui::Image> picture;
    engine::Ref<engine::ui::Text> note;

    // Copies the brush's state to the display. While the rainbow is on it takes precedence over
    // brushColor: the swatch turns white and the rainbow mark appears.
    void Refresh() {
        col::BrushController* b = brush.get();
        if (!b) return;
        if (engine::ui::Image* s = swatch.get())
            s->SetColor(b->rainbow ? Color::white() : b->brushColor);
        const std::string emoji = EmojiOf(b->brushType);
        // The sprite is replaced only when the emoji changes, so picking colours does not ask for
        // it again. _shown is updated only if there was an image to change.
        if (emoji != _shown)
            if (engine::ui::Image* p = picture.get()) {
                p->SetSprite(engine::Sprite::FromEmoji(EmojiOf(b->brushType), 64));
                _shown = emoji;
            }
        if (engine::ui::Image* r = _rainbow.get()) r->gameObject().SetActive(b->rainbow);
    }
    // A new note replaces the one on show and starts the two seconds afresh.
    void ShowNote(const std::string& text) {
        if (engine::ui::Text* t = note.get()) t->SetText(text);
        _left = NoteSeconds;
    }
    void Update() override {
        // With no note running there is nothing to count down, so the text is cleared once, in the
        // frame where the time runs out.
        if (_left <= 0) return;
        _left -= engine::Time::deltaTime();
        if (_left <= 0)
            if (engine::ui::Text* t = note.get()) t->SetText("");
    }
    void SetRainbowMark(engine::ui::Image& i) { _rainbow = engine::Ref<engine::ui::Image>(&i); }
    std::string TypeName() const override { return "PanelState"; }

private:
    engine::Ref<engine::ui::Image> _rainbow;
    // The emoji now on the picture; it starts empty, so the first Refresh sets the sprite.
    std::string _shown;
    float _left = 0;
};

// The picture the panel's Clear acts on: the one painted last.
col::Paintable* CurrentPicture() {
    col::InputController* input = GameObject::FindObjectOfType<col::InputController>();
    return input ? input->LastPaintable() : nullptr;
}

}  // namespace

void BuildChildPanel(engine::Camera& camera) {
    engine::ui::Canvas& canvas = kit::CreateCanvas("Canvas", camera, 10);
    // Scaled with the screen's height, as the page is: the panel stays whole
    // on wide phones.
    canvas.gameObject().GetComponent<engine::ui::CanvasScaler>()->SetMatchWidthOrHeight(1);
    canvas.UpdateLayout();
    GameObject& panel =
        kit::CreateRect(canvas.transform(), "ChildPanel", {1, 0.5f}, {-175, 0}, {340, 710})
            .gameObject();
    kit::CreateBackground(panel.transform(), Color::FromBytes(236, 226, 206));
    // The demo panel's actions (brush kinds, save) stay available to the buttons.
    auto& demo = panel.AddComponent<col::DemoUI>();
    auto& state = panel.AddComponent<PanelState>();
    state.brush =
        engine::Ref<col::BrushController>(GameObject::FindObjectOfType<col::BrushController>());
    // The button callbacks copy these references, because the local variables are gone by the time
    // a button is pressed.
    engine::Ref<PanelState> ui(state);
    engine::Ref<col::DemoUI> demoRef(demo);
    engine::Ref<col::HistoryController> history(
        GameObject::FindObjectOfType<col::HistoryController>());
    engine::Transform& root = panel.transform();

    // The helper itself captures locals by reference and may be used only inside this function.
    // The listener it adds captures by value and can outlive it.
    auto button = [&](const std::string& name, Color colour, Vector2 at, Vector2 size,
                      const std::string& emoji,
                      std::function<void()> action) -> engine::ui::Button& {
        engine::ui::Button& b =
            kit::CreateButton(root, name, colour, {0.5f, 0.5f}, at, size, emoji);
        // The action runs before Refresh, so that the display shows what the action changed.
        b.onClick.AddListener(&state, [ui, action = std::move(action)] {
            action();
            if (PanelState* s = ui.get()) s->Refresh();
        });
        return b;
    };
    // Runs f on the brush, or does nothing when the panel's state or the brush is gone.
    auto withBrush = [ui](const std::function<void(col::BrushController&)>& f) {
        if (PanelState* s = ui.get())
            if (col::BrushController* b = s->brush.get()) f(*b);
    };

    // Brushes: two rows of four.
    const Color brushBg = Color::FromBytes(255, 236, 200);
    for (size_t i = 0; i < std::size(Brushes); ++i) {
        const BrushButton& bb = Brushes[i];
        // The remainder picks the column and the quotient the row: Bucket, index 5, sits in column
        // 1 of row 1, at (-40, 230). Steps of 80 leave 8 units between buttons.
        const Vector2 at{-120.0f + 80.0f * static_cast<float>(i % 4),
                         310.0f - 80.0f * static_cast<float>(i / 4)};
        button(bb.name, brushBg, at, {72, 72}, bb.emoji, [withBrush, kind = bb.kind] {
            withBrush([kind](col::BrushController& b) { b.SetBrushType(kind); });
        });
    }

    // The current brush in the current colour.
    GameObject& current =
        kit::CreateRect(root, "CurrentBrush", {0.5f, 0.5f}, {0, 150}, {312, 72}).gameObject();
    // White, so that Refresh can give it the brush's colour through SetColor.
    auto& swatch = current.AddComponent<engine::ui::Image>(
        engine::Sprite::RoundedRect(312, 72, 18, Color::white()));
    // This is a display and not a button, so it takes no part in pointer hits.
    swatch.SetRaycastTarget(false);
    state.swatch = engine::Ref<engine::ui::Image>(swatch);
    // The emoji given here is only a start; the Refresh at the end replaces it with the brush's
    // own.
    GameObject& pictureGo = kit::CreateEmoji(current.transform(), "CurrentBrushPicture", "🖌️",
                                             {0.5f, 0.5f}, {0, 0}, {60, 60});
    state.picture = engine::Ref<engine::ui::Image>(pictureGo.GetComponent<engine::ui::Image>());
    GameObject& rainbowMark = kit::CreateEmoji(current.transform(), "CurrentRainbow", "🌈",
                                               {0.5f, 0.5f}, {-100, 0}, {56, 56});
    state.SetRainbowMark(*rainbowMark.GetComponent<engine::ui::Image>());

    // Sizes: four dots.
    for (size_t i = 0; i < std::size(Sizes); ++i) {
        const Vector2 at{-120.0f + 80.0f * static_cast<float>(i), 70};
        engine::ui::Button& b =
            button("Size" + std::to_string(i + 1), brushBg, at, {72, 72}, "",
                   [withBrush, scale = Sizes[i]] {
                       withBrush([scale](col::BrushController& br) { br.SetBrushScale(scale); });
                   });
        // The button was made without an emoji, and this dot shows the size instead.
        kit::CreateEmoji(b.transform(), "Dot", "⚫", {0.5f, 0.5f}, {0, 0},
                         {SizeDots[i], SizeDots[i]});
    }

    // Colours: twelve swatches and the rainbow, five to a row.
    for (size_t i = 0; i <= std::size(Swatches); ++i) {
        // The loop runs once more than there are swatches. That last pass, i = 12, places the
        // rainbow in column 2 of row 2, at (0, -142).
        const Vector2 at{-132.0f + 66.0f * static_cast<float>(i % 5),
                         -10.0f - 66.0f * static_cast<float>(i / 5)};
        if (i == std::size(Swatches)) {
            button("Rainbow", Color::white(), at, {64, 64}, "🌈", [withBrush] {
                withBrush([](col::BrushController& b) {
                    // Choosing the rainbow while erasing goes back to the stroke brush; any other
                    // brush is kept.
                    if (b.brushType == col::BrushType::Eraser)
                        b.SetBrushType(col::BrushType::Stroke);
                    b.SetRainbow(true);
                });
            });
            // Must leave the pass here, because Swatches[i] below would read past the end of the
            // list.
            continue;
        }
        button("Colour" + std::to_string(i + 1), Swatches[i], at, {64, 64}, "",
               [withBrush, c = Swatches[i]] {
                   withBrush([c](col::BrushController& b) {
                       // A colour picked after erasing is meant to paint.
                       if (b.brushType == col::BrushType::Eraser)
                           b.SetBrushType(col::BrushType::Stroke);
                       b.SetBrushColor(c);
                   });
               });
    }

    // Undo, redo, clear, save; photo and the note below.
    const Color actionBg = Color::FromBytes(200, 230, 255);
    button("Undo", actionBg, {-120, -230}, {72, 72}, "↩️", [history] {
        if (history) history->Undo();
    });
    button("Redo", actionBg, {-40, -230}, {72, 72}, "↪️", [history] {
        if (history) history->Redo();
    });
    button("Clear", actionBg, {40, -230}, {72, 72}, "🗑️", [history] {
        // Looked up at each press, since the picture painted last changes as the child paints.
        col::Paintable* p = CurrentPicture();
        if (!p || !p->Buffer()) return;
        // Undoable, and kept like a stroke.
        if (history) history->BeginChange(*p);
        // The clearing has to lie between BeginChange and EndChange to be recorded as one change.
        // Without a history the picture is still cleared, but cannot be brought back.
        col::BufferPainter(*p).Clear();
        if (history) history->EndChange(*p);
    });
    button("Save", actionBg, {120, -230}, {72, 72}, "💾", [demoRef, ui] {
        PanelState* s = ui.get();
        if (!demoRef || !s) return;
        try {
            // When Save returns false no note appears; only an exception gives "Not saved".
            if (demoRef->Save()) s->ShowNote("Saved");
        } catch (const std::exception& e) {
            // The failure ends here and does not leave the click callback: the cause goes to the
            // log and the child sees a short note.
            engine::Debug::LogError(std::string("Picture not saved: ") + e.what());
            s->ShowNote("Not saved");
        }
    });
    button("Photo", actionBg, {-120, -310}, {72, 72}, "📷", [ui] {
        PanelState* s = ui.get();
        if (!s) return;
        try {
            col::PaintableScreenshot::Save(col::DemoUI::SaveFolder, "Colouring", Color::white());
            // Save's result is not looked at here: reaching this line without an exception counts
            // as saved.
            s->ShowNote("Photo saved");
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("Photo not saved: ") + e.what());
            s->ShowNote("Not saved");
        }
    });
    GameObject& note = kit::CreateLabel(root, "SavedNotice", "", 36, Color::FromBytes(30, 110, 50),
                                        {0.5f, 0.5f}, {45, -310}, {230, 72});
    state.note = engine::Ref<engine::ui::Text>(note.GetComponent<engine::ui::Text>());
    // Comes last, because it fills the swatch, picture and rainbow mark set above; the panel then
    // matches the brush before the first press.
    state.Refresh();
}

}  // namespace content::colouring
