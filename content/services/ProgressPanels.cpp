/*
 * Assembles the grown-ups' progress page, the button that leads to it, and the break screen. The
 * page and break builders create objects at fixed coordinates, counted from the parent's centre,
 * and write pointers to them into the handler passed in. Texts that depend on progress are left
 * empty and the marks hidden, to be filled in later through those pointers. The page button works
 * at tap time instead: it goes through PluginManager's parental gate, and the gate's callback asks
 * ParentPageHandler to show the page.
 */
#include "content/services/ProgressPanels.h"

#include <algorithm>
#include <string>

#include "content/services/PanelKit.h"
#include "content/services/ServicesObject.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/AppConstants.h"
#include "services/BreakScreenHandler.h"
#include "services/CommonSound.h"
#include "services/ParentPageHandler.h"
#include "services/PluginManager.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace content::panels;
namespace ui = engine::ui;

constexpr Color Night = Color::FromBytes(32, 42, 92);
constexpr Color Moonlight = Color::FromBytes(255, 244, 214);
constexpr Color Dusk = Color::FromBytes(84, 96, 150);

// The page: a wide card, the letters on the left, play time and the limit on the right.
constexpr Vector2 PageSize{1840, 1020};
// Centres of the card's two parts. Seven tiles reach from -864 to 264 and seven bars from 339 to
// 861, inside the card's half-width of 920; widening either part eats into the 75 units between
// them.
constexpr float LettersX = -300;
constexpr float SideX = 600;
constexpr int Columns = 7;
constexpr Vector2 TileSize{150, 170};
constexpr Vector2 TileStep{163, 180};
constexpr float FirstRowY = 290;

// Places letter number index (0 to 25) in the grid and records the parts that change later. For
// example, V is 21, so row 3, place 0; that row holds min(7, 26 - 21) = 5 tiles, which gives x =
// -300 + (0 - 2) * 163 = -626 and y = 290 - 3 * 180 = -250.
void BuildLetterTile(engine::Transform& parent, int index, ParentLetterTile& tile) {
    const int row = index / Columns;
    const int inRow = index % Columns;
    // The last row has only five letters; using its real length centres it under the full rows
    // instead of lining it up on the left.
    const int rowLength = std::min(Columns, 26 - row * Columns);
    const float x = LettersX + (static_cast<float>(inRow) - (rowLength - 1) / 2.0f) * TileStep.x;
    const float y = FirstRowY - static_cast<float>(row) * TileStep.y;
    const std::string capital(1, static_cast<char>('A' + index));
    const std::string small(1, static_cast<char>('a' + index));

    GameObject& go = Element(capital, parent, {x, y}, TileSize);
    tile.background = &RoundedImage(go, ParentPageHandler::NotPlayedColour);
    tile.button = &go.AddComponent<ui::Button>();
    Label(Element("Letter", go.transform(), {-12, 32}, {120, 90}), capital + small, 62, Plum)
        .SetFontStyle(engine::FontStyle::Bold);
    tile.star = &Emoji("Star", go.transform(), "⭐", {52, 62}, 46);
    tile.brightStar = &Emoji("BrightStar", go.transform(), "🌟", {50, 60}, 62);
    // The two stars sit at nearly the same spot, so showing both would stack them; both start
    // hidden.
    tile.star->SetActive(false);
    tile.brightStar->SetActive(false);
    tile.lastPlayed =
        &Label(Element("LastPlayed", go.transform(), {0, -24}, {150, 36}), "", 24, Plum);
    GameObject& sign = Element("Sign", go.transform(), {0, -62}, {132, 40});
    tile.signBackground = &RoundedImage(sign, ParentPageHandler::EasyColour);
    tile.sign = &Label(Filling("Label", sign.transform()), "", 26, Color::white());
    tile.sign->SetFontStyle(engine::FontStyle::Bold);
    // This hides the label inside the sign as well, so activating tile.sign's object alone shows
    // nothing: the Sign object itself must be switched on.
    sign.SetActive(false);
}

// Gives each day a bar with its minutes above and weekday below, and passes the base line and
// greatest height on in the same record. Day index 3 falls on SideX, so day 0 stands at 600 - 3 *
// 78 = 366.
void BuildChart(engine::Transform& card, ParentPageHandler& page) {
    Label(Element("PlayTimeTitle", card, {SideX, 430}, {560, 80}), "Play time", 48, Plum)
        .SetFontStyle(engine::FontStyle::Bold);
    constexpr float BaseY = 50;
    // A full bar rises from 50 to 310, which leaves room for its minutes below the title, whose
    // lower edge is at 390.
    constexpr float MaxHeight = 260;
    for (int d = 0; d < ParentPageHandler::ChartDays; ++d) {
        const float x = SideX + (static_cast<float>(d) - 3) * 78;
        PlayDayBar& day = page.days[static_cast<size_t>(d)];
        // Starts 4 units high with its centre 2 above BaseY, so its foot rests on the base line.
        GameObject& bar = Element("Day" + std::to_string(d + 1), card, {x, BaseY + 2}, {54, 4});
        RoundedImage(bar, Sky).SetRaycastTarget(false);
        day.bar = &Rect(bar);
        day.minutes =
            &Label(Element("Minutes" + std::to_string(d + 1), card, {x, BaseY + 34}, {90, 36}), "",
                   24, Plum);
        day.weekday =
            &Label(Element("Weekday" + std::to_string(d + 1), card, {x, BaseY - 26}, {90, 36}), "",
                   24, Plum);
        day.baseY = BaseY;
        day.maxHeight = MaxHeight;
    }
}

void BuildLimitChoices(engine::Transform& card, ParentPageHandler& page) {
    Label(Element("LimitTitle", card, {SideX, -70}, {560, 70}), "Daily play time", 44, Plum)
        .SetFontStyle(engine::FontStyle::Bold);
    for (size_t i = 0; i < PlayTimeKeeper::LimitChoices.size(); ++i) {
        const int minutes = PlayTimeKeeper::LimitChoices[i];
        // Index 2 lands on SideX, so the row is centred for five choices; another count needs a
        // different offset.
        const float x = SideX + (static_cast<float>(i) - 2) * 106;
        ui::Button& button = MakeButton("Limit" + std::to_string(minutes), card, {x, -160},
                                        {98, 90}, ParentPageHandler::ChoiceColour,
                                        minutes == 0 ? "Off" : std::to_string(minutes), 36);
        // The image is the rounded one MakeButton put on the button's own object, not on its label
        // child.
        page.limits[i] = {&button, button.gameObject().GetComponent<ui::Image>(), minutes};
    }
    Label(Element("LimitUnit", card, {SideX, -230}, {560, 40}), "minutes a day", 28, Plum);
}

}  // namespace

void BuildParentPage(engine::Transform& canvas, ParentPageHandler& page) {
    GameObject& panel = Filling("ParentPage", canvas);
    // Invisible, yet still a touch target across the canvas, so touches beside the card stop here
    // instead of reaching what lies beneath.
    panel.AddComponent<ui::Image>().SetColor(Color::clear());
    GameObject& card = Element("Card", panel.transform(), {0, 0}, PageSize);
    RoundedImage(card, Cream);
    page.parentPage = &panel;
    page.card = &card;

    Label(Element("Title", card.transform(), {LettersX, 430}, {900, 90}), "Progress", 64, Plum)
        .SetFontStyle(engine::FontStyle::Bold);
    // Has the same size and centre as the card, so tile positions worked out for the card hold
    // unchanged inside it.
    GameObject& grid = Element("Letters", card.transform(), {0, 0}, PageSize);
    for (int i = 0; i < 26; ++i)
        BuildLetterTile(grid.transform(), i, page.letters[static_cast<size_t>(i)]);
    page.detail =
        &Label(Element("Detail", card.transform(), {LettersX, -420}, {1180, 70}), "", 32, Plum);

    BuildChart(card.transform(), page);
    BuildLimitChoices(card.transform(), page);
    page.resetButton = &MakeButton("ResetButton", card.transform(), {SideX, -380}, {420, 100},
                                   Coral, "Reset progress", 40);
    // Centred at (900, 490), it hangs 30 units over the card's corner, and being made after the
    // card it is drawn on top. No listener is added and no pointer stored here; the shared
    // AppConstants name identifies it.
    MakeButton(std::string(AppConstants::CloseButton), panel.transform(),
               {PageSize.x / 2 - 20, PageSize.y / 2 - 20}, {100, 100}, Coral, "X", 52);
}

void BuildParentPageButton(GameObject& settingsPanel) {
    // Beside the card, where a grown-up looks; the page opens behind the gate.
    // Within the width of a 4:3 screen too.
    ui::Button& button = MakeButton("ParentPageButton", settingsPanel.transform(), {-690, 0},
                                    {280, 200}, Plum, "Progress", 48);
    // The label fills the button, so raising it by 22 shifts its centred text and makes room for
    // the second line at -50.
    if (auto* label = button.transform().Find("Label"))
        Rect(label->gameObject()).SetAnchoredPosition({0, 22});
    Label(Element("For", button.transform(), {0, -50}, {270, 50}), "for grown-ups", 30, Moonlight);
    button.onClick.AddListener(&button, [] {
        PluginManager* facade = PluginManager::Instance();
        if (!facade) return;
        facade->PlaySound(CommonSound::ButtonClick);
        // The page is looked up inside the callback, so no pointer to it is held while the gate is
        // open; if there is no page by then, nothing happens.
        facade->ShowParentalGate([] {
            if (ParentPageHandler* page = ParentPageHandler::Instance()) page->ShowParentPage();
        });
    });
}

// Gives the break its own overlay canvas, whose sorting order decides what it covers. The handler
// receives the screen object rather than the canvas, so switching the screen off leaves the canvas
// and its scaler in place.
void BuildBreakScreen(engine::Transform& root, BreakScreenHandler& breaks) {
    GameObject& canvasObject = GameObject::Create("BreakCanvas", &root);
    ui::Canvas& canvas = canvasObject.AddComponent<ui::Canvas>();
    canvas.SetRenderMode(ui::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingOrder(BreakCanvasOrder);
    ui::CanvasScaler& scaler = canvasObject.AddComponent<ui::CanvasScaler>();
    scaler.SetUiScaleMode(ui::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({ReferenceWidth, ReferenceHeight});
    scaler.SetMatchWidthOrHeight(0.5f);
    // Called for its side effect: the canvas object needs a rectangle for the screen below to
    // stretch over.
    Rect(canvasObject);

    // A night sky that takes every touch, with the mascot asleep under the moon.
    GameObject& screen = Filling("BreakScreen", canvasObject.transform());
    screen.AddComponent<ui::Image>().SetColor(Night);
    Emoji("Moon", screen.transform(), "🌙", {-640, 300}, 220);
    Emoji("Star1", screen.transform(), "⭐", {-420, 200}, 70);
    Emoji("Star2", screen.transform(), "✨", {520, 330}, 90);
    Emoji("Star3", screen.transform(), "⭐", {760, 120}, 56);
    // The eye parts are children placed in units from this picture's centre: they move with it,
    // but a size other than 460 needs new offsets for them.
    GameObject& mascot = Emoji("Mascot", screen.transform(), "🦕", {-40, -90}, 460);
    // Its eye closed: a lid of the mascot's green with a dark line across.
    GameObject& lid = Element("EyeLid", mascot.transform(), {-122, 180}, {30, 30});
    auto& lidImage = lid.AddComponent<ui::Image>(engine::Sprite::Circle(30));
    lidImage.SetColor(Color::FromBytes(2, 171, 71));
    lidImage.SetRaycastTarget(false);
    // Made after the lid so that the line is drawn over it; in the other order the lid would cover
    // it.
    RoundedImage(Element("ClosedEye", mascot.transform(), {-122, 176}, {28, 7}),
                 Color::FromBytes(40, 40, 52))
        .SetRaycastTarget(false);
    Emoji("Sleeping", screen.transform(), "💤", {250, 150}, 170);
    Label(Element("Title", screen.transform(), {0, 400}, {1400, 130}), "Time for a break", 96,
          Moonlight)
        .SetFontStyle(engine::FontStyle::Bold);
    Label(Element("Subtitle", screen.transform(), {0, -400}, {1400, 90}), "See you tomorrow!", 60,
          Moonlight);
    ui::Button& grownUps = MakeButton("GrownUpsButton", screen.transform(), {790, -455}, {280, 96},
                                      Dusk, "Grown-ups", 36);
    breaks.breakScreen = &screen;
    breaks.grownUpsButton = &grownUps;
}

}  // namespace content
