#include "content/services/ServicesObject.h"

#include <memory>
#include <string>

#include "content/services/CommonSoundsLoader.h"
#include "content/services/HideWhileCovered.h"
#include "content/services/ProgressPanels.h"
#include "content/services/SwitchLook.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioSource.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "promo/MoreAppsHandler.h"
#include "promo/MoreAppsScrollHandler.h"
#include "services/AdvertisingHandler.h"
#include "services/AppConstants.h"
#include "services/AudioHandler.h"
#include "services/BreakScreenHandler.h"
#include "services/CommonCanvasHandler.h"
#include "services/ParentPageHandler.h"
#include "services/ParentalGateHandler.h"
#include "services/PlayTimeKeeper.h"
#include "services/PluginManager.h"
#include "services/PopUpDialogHandler.h"
#include "services/SceneHandler.h"
#include "services/SceneTransitionEventHandler.h"
#include "services/SettingsHandler.h"
#include "services/TouchBlockHandler.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;

// Friendly colours of the panels.
constexpr Color Cream = Color::FromBytes(255, 249, 232);
constexpr Color Plum = Color::FromBytes(94, 53, 134);
constexpr Color Leaf = Color::FromBytes(106, 190, 88);
constexpr Color Coral = Color::FromBytes(242, 112, 96);
constexpr Color Sky = Color::FromBytes(86, 164, 238);
constexpr Color Sun = Color::FromBytes(255, 206, 72);
constexpr Color Cloud = Color::FromBytes(226, 232, 240);
constexpr Color White = Color::white();

// Sorting of the services' canvases above every screen's.
constexpr int CommonCanvasOrder = 800;
constexpr int TransitionCanvasOrder = 900;
// The touch blocker is highest, so it catches touches aimed at the panels as well as at the
// screen; the transition below it takes none itself.
constexpr int TouchBlockCanvasOrder = 1000;

// Where the transition panel waits, off the top of the screen, canvas units.
constexpr Vector3 TransitionAbove{0, ReferenceHeight + 200, 0};
// The panel fills the canvas, so it is off the screen only once moved by the full canvas height.
// The extra 200 units cover canvases that the scaler makes up to that much taller than the
// reference.
constexpr Vector3 TransitionBelow{0, -(ReferenceHeight + 200), 0};

// Makes the sprite on the first call and shares it among all cards and buttons. It is 96 pixels
// square with corners of 32, which leaves a middle band of 32 for sliced images to stretch.
std::shared_ptr<engine::Sprite> Rounded() {
    static std::shared_ptr<engine::Sprite> sprite = engine::Sprite::RoundedRect(96, 96, 32);
    return sprite;
}

// Returns the object's rectangle, adding one only if it has none, so it can be called repeatedly
// on the same object, as BuildMoreApps does with its content.
ui::RectTransform& Rect(GameObject& go) {
    if (auto* r = go.GetComponent<ui::RectTransform>()) return *r;
    return go.AddComponent<ui::RectTransform>();
}

// A child element with a rectangle at (x, y) of size (w, h) from its parent's centre.
GameObject& Element(const std::string& name, engine::Transform& parent, Vector2 position,
                    Vector2 size) {
    GameObject& go = GameObject::Create(name, &parent);
    // Anchors and pivot stay as a new rectangle has them; the positions in this code count on
    // these being the centre.
    ui::RectTransform& r = Rect(go);
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    return go;
}

// A child that fills its parent.
GameObject& Filling(const std::string& name, engine::Transform& parent) {
    GameObject& go = GameObject::Create(name, &parent);
    Rect(go).Stretch();
    return go;
}

ui::Image& RoundedImage(GameObject& go, Color colour) {
    ui::Image& image = go.AddComponent<ui::Image>(Rounded());
    // Slicing stretches the middle of the sprite and leaves its corners alone, so a wide button
    // and a tall card get equally round corners.
    image.SetType(ui::ImageType::Sliced);
    image.SetColor(colour);
    return image;
}

ui::Text& Label(GameObject& go, const std::string& text, int size, Color colour,
                engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
    ui::Text& label = go.AddComponent<ui::Text>(text);
    label.SetFontSize(size);
    label.SetColor(colour);
    label.SetAlignment(anchor);
    // Labels lie over buttons and toggles, so they must leave touches to the control beneath.
    label.SetRaycastTarget(false);
    return label;
}

// A rounded button with its label as its first child.
ui::Button& MakeButton(const std::string& name, engine::Transform& parent, Vector2 position,
                       Vector2 size, Color colour, const std::string& text, int fontSize = 44) {
    GameObject& go = Element(name, parent, position, size);
    RoundedImage(go, colour);
    ui::Button& button = go.AddComponent<ui::Button>();
    Label(Filling("Label", go.transform()), text, fontSize, White)
        .SetFontStyle(engine::FontStyle::Bold);
    return button;
}

ui::Canvas& MakeCanvas(const std::string& name, engine::Transform& parent, int order) {
    GameObject& go = GameObject::Create(name, &parent);
    ui::Canvas& canvas = go.AddComponent<ui::Canvas>();
    // Overlay mode needs no camera, so these long-lived canvases do not depend on the main camera
    // that each scene makes for itself.
    canvas.SetRenderMode(ui::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingOrder(order);
    ui::CanvasScaler& scaler = go.AddComponent<ui::CanvasScaler>();
    scaler.SetUiScaleMode(ui::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({ReferenceWidth, ReferenceHeight});
    scaler.SetMatchWidthOrHeight(0.5f);
    // Makes sure the canvas object has a rectangle for its stretched children to fill.
    Rect(go);
    return canvas;
}

// A panel of the common canvas: a full-screen root (whose own image the
// canvas handler keeps transparent, so it only catches touches) holding a
// rounded card.
GameObject& MakePanel(const std::string& name, engine::Transform& canvas, Vector2 cardSize,
                      GameObject*& card) {
    GameObject& panel = Filling(name, canvas);
    panel.AddComponent<ui::Image>().SetColor(Color::clear());
    // The card is handed back through the reference parameter, because callers put their content
    // on the card but the close button on the panel.
    card = &Element("Card", panel.transform(), {0, 0}, cardSize);
    RoundedImage(*card, Cream);
    return panel;
}

// The close button: a direct child of the panel, at the card's top-right corner.
ui::Button& MakeCloseButton(GameObject& panel, Vector2 cardSize) {
    // The name is a shared constant and no listener is added here, so the name is what marks this
    // button as the closing one. For a 900 by 960 card the centre is at (430, 460), and the
    // 100-unit button reaches 30 units past the card's edges.
    return MakeButton(std::string(AppConstants::CloseButton), panel.transform(),
                      {cardSize.x / 2 - 20, cardSize.y / 2 - 20}, {100, 100}, Coral, "X", 52);
}

// Fills the dialog handler's fields with the parts of an empty dialog. Title, message and button
// labels have no text yet; the button labels have no field of their own and are reached as each
// button's first child.
void BuildDialog(engine::Transform& canvas, PopUpDialogHandler& dialog) {
    const Vector2 cardSize{1100, 620};
    GameObject* card = nullptr;
    GameObject& panel = MakePanel("PopUpDialog", canvas, cardSize, card);
    dialog.popUpDailog = &panel;
    dialog.titleField =
        &Label(Element("Title", card->transform(), {0, 210}, {980, 110}), "", 64, Plum);
    dialog.titleField->SetFontStyle(engine::FontStyle::Bold);
    dialog.messageField =
        &Label(Element("Message", card->transform(), {0, 30}, {980, 240}), "", 44, Plum);
    // At 400 wide and 230 either side of the centre, the two buttons leave a gap of 60 between
    // them.
    dialog.positiveBtn =
        &MakeButton("PositiveButton", card->transform(), {-230, -200}, {400, 120}, Leaf, "");
    dialog.negativeBtn =
        &MakeButton("NegativeButton", card->transform(), {230, -200}, {400, 120}, Coral, "");
}

// An on/off switch a parent reads at a glance: the row is green while on and
// grey while off, a word says "On" or "Off", and the knob of the small track
// on the right sits at its right end (on, with a green check mark) or its
// left end (off).
ui::Toggle& MakeToggle(const std::string& name, engine::Transform& parent, Vector2 position,
                       const std::string& text) {
    GameObject& go = Element(name, parent, position, {560, 120});
    ui::Image& row = RoundedImage(go, Cloud);
    ui::Toggle& toggle = go.AddComponent<ui::Toggle>();
    Label(Element("Label", go.transform(), {-70, 0}, {360, 110}), text, 48, Plum,
          engine::TextAnchor::MiddleLeft);
    ui::Text& state = Label(Element("State", go.transform(), {65, 0}, {110, 110}), "", 40, Plum,
                            engine::TextAnchor::MiddleRight);
    state.SetFontStyle(engine::FontStyle::Bold);
    GameObject& track = Element("Track", go.transform(), {200, 0}, {120, 64});
    RoundedImage(track, White).SetRaycastTarget(false);
    GameObject& knob = Element("Knob", track.transform(), {-28, 0}, {56, 56});
    ui::Image& knobImage = knob.AddComponent<ui::Image>(engine::Sprite::Circle(56));
    knobImage.SetColor(Color::FromBytes(150, 150, 150));
    knobImage.SetRaycastTarget(false);
    GameObject& check = Element("Checkmark", knob.transform(), {0, 0}, {56, 56});
    ui::Image& mark = check.AddComponent<ui::Image>(engine::Sprite::Circle(56));
    mark.SetColor(Leaf);
    mark.SetRaycastTarget(false);
    toggle.SetGraphic(&mark);

    SwitchLook& look = go.AddComponent<SwitchLook>();
    look.toggle = &toggle;
    look.background = &row;
    look.knob = &Rect(knob);
    look.stateText = &state;
    look.knobOffX = -28;
    look.knobOnX = 28;
    return toggle;
}

// The icon button of the more-apps strip: a template the panel clones per entry.
GameObject& MoreAppIconTemplate() {
    static engine::Ref<GameObject> made;  // absent again after an engine shutdown
    // The reference tests false once its object is gone, so a later call builds a new template
    // instead of returning a dead one.
    if (made) return *made;
    GameObject& icon = GameObject::CreateTemplate("MoreAppIcon");
    ui::RectTransform& rect = icon.AddComponent<ui::RectTransform>();
    rect.SetSizeDelta({300, 300});
    ui::Image& image = icon.AddComponent<ui::Image>();
    image.SetPreserveAspect(true);
    icon.AddComponent<ui::Button>();
    made = &icon;
    return icon;
}

// The maker's other apps, beside the settings card (where parents look): a
// snapping strip of icons that shows itself once the catalogue is ready.
void BuildMoreApps(GameObject& settingsPanel) {
    // The handler stays active while its panel waits hidden for the catalogue.
    GameObject& strip = Element("MoreApps", settingsPanel.transform(), {720, 0}, {400, 560});
    GameObject& panel = Filling("MoreAppsPanel", strip.transform());
    RoundedImage(panel, Cream);
    Label(Element("Title", panel.transform(), {0, 215}, {380, 90}), "More apps", 48, Plum)
        .SetFontStyle(engine::FontStyle::Bold);
    GameObject& view = Element("ScrollView", panel.transform(), {0, -40}, {360, 400});
    view.AddComponent<ui::Image>().SetColor(Color::clear());  // catches swipes
    // Clips the strip to the view, so icons scrolled aside do not show over the rest of the panel.
    view.AddComponent<ui::RectMask2D>();
    GameObject& content = Element("Content", view.transform(), {0, 0}, {300, 300});
    ui::ScrollSnap& snap = view.AddComponent<ui::ScrollSnap>();
    snap.SetContent(&Rect(content));
    // A page is as wide as the view. Icons are 300 wide, so the next one starts 360 - 150 = 210
    // from the centre, past the view's edge at 180, and a single icon shows when the strip is at
    // rest.
    snap.SetPanelWidth(360);
    snap.SetEnabled(false);  // switched on once the icons are in

    MoreAppsScrollHandler& handler = strip.AddComponent<MoreAppsScrollHandler>();
    handler.moreAppPanel = &panel;
    handler.moreAppPrefab = &MoreAppIconTemplate();
    handler.contentTransform = &Rect(content);
    handler.snapScroll = &snap;
}

void BuildSettings(engine::Transform& canvas, SettingsHandler& settings) {
    const Vector2 cardSize{900, 960};
    GameObject* card = nullptr;
    GameObject& panel = MakePanel("SettingsPanel", canvas, cardSize, card);
    settings.settings = &panel;
    Label(Element("Title", card->transform(), {0, 390}, {800, 110}), "Settings", 68, Plum)
        .SetFontStyle(engine::FontStyle::Bold);
    settings.musicToggleBtn = &MakeToggle("MusicToggle", card->transform(), {0, 240}, "Music");
    settings.soundsToggleBtn = &MakeToggle("SoundsToggle", card->transform(), {0, 90}, "Sounds");
    engine::Ref<SettingsHandler> handler = &settings;
    MakeButton("SupportButton", card->transform(), {0, -70}, {560, 120}, Sky, "Support")
        .onClick.AddListener(&settings, [handler] {
            if (handler) handler->OnSupportClicked();
        });
    MakeButton("RateUsButton", card->transform(), {0, -220}, {560, 120}, Sun, "Rate us")
        .onClick.AddListener(&settings, [handler] {
            if (handler) handler->OnRateUsClicked();
        });
    // The publisher's pages are for grown-ups: both open behind the parental gate.
    MakeButton("PrivacyButton", card->transform(), {-150, -365}, {270, 90}, Leaf, "Privacy", 36)
        .onClick.AddListener(&settings, [] {
            if (PluginManager* facade = PluginManager::Instance())
                facade->OpenPrivacyPolicy(/*showParentalGate=*/true, /*playButtonClickSound=*/true);
        });
    MakeButton("TermsButton", card->transform(), {150, -365}, {270, 90}, Leaf, "Terms", 36)
        .onClick.AddListener(&settings, [] {
            if (PluginManager* facade = PluginManager::Instance())
                facade->OpenTermsOfService(/*showParentalGate=*/true,
                                           /*playButtonClickSound=*/true);
        });
    MakeCloseButton(panel, cardSize);
    BuildMoreApps(panel);
    BuildParentPageButton(panel);
}

void BuildParentalGate(engine::Transform& canvas, ParentalGateHandler& gate) {
    const Vector2 cardSize{1000, 880};
    GameObject* card = nullptr;
    GameObject& panel = MakePanel("ParentalGate", canvas, cardSize, card);
    gate.parentalGate = &panel;
    // The card's first child holds the slots' and the keys' panels.
    GameObject& content = Filling("Content", card->transform());
    GameObject& slots = Element(std::string(ParentalGateHandler::InputTextsPanelLabel),
                                content.transform(), {0, 170}, {560, 130});
    for (int i = 0; i < 4; ++i)
        Label(Element("Slot" + std::to_string(i + 1), slots.transform(),
                      {-210.0f + 140.0f * static_cast<float>(i), 0}, {120, 130}),
              std::string(ParentalGateHandler::EmptySlot), 96, Plum)
            .SetFontStyle(engine::FontStyle::Bold);
    GameObject& keys = Element(std::string(ParentalGateHandler::InputButtonsPanelLabel),
                               content.transform(), {0, -170}, {900, 320});
    // Two rows of five: 1-5, then 6-9 and 0; the handler numbers them in order.
    for (int i = 0; i < 10; ++i) {
        const float x = -340.0f + 170.0f * static_cast<float>(i % 5);
        const float y = i < 5 ? 80.0f : -80.0f;
        MakeButton("Key" + std::to_string(i + 1), keys.transform(), {x, y}, {140, 140}, Sky, "",
                   64);
    }
    Label(Element("Question", card->transform(), {0, 350}, {900, 120}),
          "Grown-ups only: enter your year of birth", 46, Plum);
    // Where a refused answer is explained, between the slots and the keys.
    gate.messageText =
        &Label(Element("Message", card->transform(), {0, 60}, {900, 80}), "", 36, Coral);
    MakeCloseButton(panel, cardSize);
}

// Describes the transition as three states: hidden waits above the screen, close brings the panel
// down over it, and reveal carries it on downwards. Close ends and reveal begins at the same place
// and in full colour, so the scene can change under a panel that does not jump.
std::shared_ptr<const engine::AnimatorController> TransitionController() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "Transition";
    // The default state keeps the panel off the screen and transparent until another state is
    // played.
    controller->defaultState = std::string(TransitionHiddenState);

    engine::AnimationState hidden{std::string(TransitionHiddenState), 1.0f, true};
    hidden.position = {{0, TransitionAbove}};
    hidden.color = {{0, Sun.WithAlpha(0)}};

    // Drops from above and fades in; covers the screen at its end.
    engine::AnimationState close{std::string(TransitionCloseState), TransitionCloseSeconds, false};
    close.position = {{0, TransitionAbove}, {TransitionCloseSeconds, Vector3{}}};
    // Full colour is reached at half time, so the panel is already opaque when it settles over the
    // screen.
    close.color = {{0, Sun.WithAlpha(0.6f)}, {TransitionCloseSeconds * 0.5f, Sun}};
    // The events are plain strings, which the compiler cannot check against the code that handles
    // them. The last one falls at the very end of the state, when the panel covers the screen.
    close.events = {{0, "OnLoadingAnimationStart"},
                    {0, "PlayLoadingAnimationSound"},
                    {TransitionCloseSeconds, "OnLoadingAnimationComplete"}};

    // Falls away below and fades out, uncovering the new screen.
    engine::AnimationState reveal{std::string(TransitionRevealState), TransitionRevealSeconds,
                                  false};
    reveal.position = {{0, Vector3{}}, {TransitionRevealSeconds, TransitionBelow}};
    // The first colour key is at half time, so the fade takes up only the second half of the fall.
    reveal.color = {{TransitionRevealSeconds * 0.5f, Sun},
                    {TransitionRevealSeconds, Sun.WithAlpha(0)}};

    controller->states = {hidden, close, reveal};
    return controller;
}

void BuildTransition(engine::Transform& root, SceneHandler& scenes) {
    ui::Canvas& canvas = MakeCanvas("TransitionCanvas", root, TransitionCanvasOrder);
    GameObject& panel = Filling("TransitionPanel", canvas.transform());
    ui::Image& image = panel.AddComponent<ui::Image>();
    image.SetColor(Sun.WithAlpha(0));
    image.SetRaycastTarget(false);  // the touch blocker does the blocking
    Label(Element("Letters", panel.transform(), {0, 0}, {1200, 400}), "A B C", 220, Plum)
        .SetFontStyle(engine::FontStyle::Bold);
    // Placed on the same object as the animator, whose close state names the events of the
    // transition.
    panel.AddComponent<SceneTransitionEventHandler>();
    engine::Animator& animator = panel.AddComponent<engine::Animator>(TransitionController());
    scenes.transitionObj = &panel;
    scenes.transitionAnimator = &animator;
    // These are the same constants the controller names its states with, so the handler's labels
    // always match existing states.
    scenes.closeAnimLabel = std::string(TransitionCloseState);
    scenes.revealAnimLabel = std::string(TransitionRevealState);
}

void BuildTouchBlock(engine::Transform& root, TouchBlockHandler& blocker) {
    ui::Canvas& canvas = MakeCanvas("TouchBlockCanvas", root, TouchBlockCanvasOrder);
    GameObject& panel = Filling("TouchBlockPanel", canvas.transform());
    panel.AddComponent<ui::Image>().SetColor(Color::clear());  // invisible, catches every touch
    blocker.touchBlockPanel = &panel;
}

}  // namespace

GameObject& BuildServicesObject() {
    GameObject& root = GameObject::Create("Services");
    root.AddComponent<PluginManager>();
    // A second services object (scene 0 loaded again) is already on its way out.
    if (root.isDestroyRequested()) return root;

    engine::AudioSource& music = root.AddComponent<engine::AudioSource>();
    music.loop = true;
    music.playOnAwake = false;
    music.volume = 0.6f;
    engine::AudioSource& sounds = root.AddComponent<engine::AudioSource>();
    sounds.playOnAwake = false;
    root.AddComponent<AudioHandler>();
    SceneHandler& scenes = root.AddComponent<SceneHandler>();
    SettingsHandler& settings = root.AddComponent<SettingsHandler>();
    TouchBlockHandler& blocker = root.AddComponent<TouchBlockHandler>();
    PopUpDialogHandler& dialog = root.AddComponent<PopUpDialogHandler>();
    ParentalGateHandler& gate = root.AddComponent<ParentalGateHandler>();
    root.AddComponent<AdvertisingHandler>();
    root.AddComponent<CommonSoundsLoader>();
    root.AddComponent<MoreAppsHandler>();  // checks the catalogue once per run
    root.AddComponent<PlayTimeKeeper>();
    BreakScreenHandler& breaks = root.AddComponent<BreakScreenHandler>();
    ParentPageHandler& parentPage = root.AddComponent<ParentPageHandler>();

    ui::Canvas& common = MakeCanvas("CommonCanvas", root.transform(), CommonCanvasOrder);
    CommonCanvasHandler& canvasHandler = common.gameObject().AddComponent<CommonCanvasHandler>();
    canvasHandler.commonCanvas = &common;
    GameObject& background = Filling("BackgroundPanel", common.transform());
    background.AddComponent<ui::Image>().SetColor(Color::clear());
    canvasHandler.backgroundPanel = &background;
    BuildDialog(common.transform(), dialog);
    BuildSettings(common.transform(), settings);
    BuildParentPage(common.transform(), parentPage);  // under the gate, which it opens again
    BuildParentalGate(common.transform(), gate);
    // The small message strip, over the panels at the bottom of the screen.
    GameObject& notice =
        Element("Notice", common.transform(), {0, -ReferenceHeight / 2 + 56}, {1100, 84});
    RoundedImage(notice, Plum).SetRaycastTarget(false);
    canvasHandler.noticePanel = &notice;
    canvasHandler.noticeText = &Label(Filling("Text", notice.transform()), "", 38, White,
                                      engine::TextAnchor::MiddleCenter);
    // Over the settings the gate's own close button is the one shown.
    if (engine::Transform* close = settings.settings->transform().Find(AppConstants::CloseButton)) {
        HideWhileCovered& hide = settings.settings->AddComponent<HideWhileCovered>();
        hide.hidden = &close->gameObject();
        hide.cover = gate.parentalGate.get();
    }
    BuildBreakScreen(root.transform(), breaks);

    BuildTransition(root.transform(), scenes);
    BuildTouchBlock(root.transform(), blocker);
    return root;
}

}  // namespace content
