// The colouring scene as the app builds it: strokes through the real input
// paint the picture under them, the panel's buttons switch brushes and undo,
// and Save writes the picture painted last.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "colouring/BrushController.h"
#include "colouring/Paintable.h"
#include "content/colouring/ColouringPictures.h"
#include "content/colouring/ColouringScene.h"
#include "content/colouring/PageBook.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "harness/Harness.h"
#include "harness/Pointer.h"

using namespace engine;

namespace {

// Builds the colouring scene in the test harness, drives it with a pointer and with presses of the
// panel's buttons, and judges most results by the share of a picture's buffer that holds paint.
// The fixtures for the panel and for the page book derive from this one, so their tests also start
// from a newly built scene that has run one step. Buttons and pictures are found by object name,
// so the names in the scene are part of what is tested. The tests of the drawn pages need no
// scene: they call DrawPage and count silhouette pixels in bands of rows.
class ColouringSceneTest : public testing_harness::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // A renderer that is already registered is used again; a second one is never added beside
        // it.
        if (!Renderer::instance()) Engine::AddModule(std::make_unique<Renderer>());
        ASSERT_TRUE(Renderer::instance()->ok()) << "no headless graphics device";
        content::BuildColouringScene();
        Step();
    }
    // Presses the button component itself, so the result does not depend on where the button lies
    // on the screen. The step afterwards lets the scene react before the test looks. ASSERT_NE
    // leaves only this helper: with a missing button the test is marked failed, but its body goes
    // on.
    void Click(const std::string& button) {
        GameObject* go = GameObject::Find(button);
        ASSERT_NE(go, nullptr) << button;
        go->GetComponent<ui::Button>()->Press();
        Step();
    }
    // Share of the buffer's pixels that hold paint.
    float PaintedShare(const colouring::Paintable& p) {
        const std::vector<Color32>& pixels = p.Buffer()->GetPixels32();
        int n = 0;
        // Only alpha above 128 counts, so the faint edge of a soft stroke is left out. In a buffer
        // of 1024 x 1024 pixels a share of 0.005 is about 5240 pixels.
        for (Color32 c : pixels) n += c.a > 128 ? 1 : 0;
        return static_cast<float>(n) / static_cast<float>(pixels.size());
    }
};

TEST_F(ColouringSceneTest, StrokesPaintThePictureAndUndoTakesThemBack) {
    GameObject* house = GameObject::Find("House");
    ASSERT_NE(house, nullptr);
    auto* paint = house->GetComponent<colouring::Paintable>();
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->Buffer()->width(), 1024) << "512-pixel pictures at twice the resolution";
    const Vector3 c = house->transform().position();

    testing_harness::Pointer pointer(harness());
    pointer.Drag(c + Vector3{-1.5f, -1, 0}, c + Vector3{1.5f, -0.5f, 0}, 0.3f);
    // Kept as the reference for the undo and redo checks below, which must come back to this same
    // share.
    const float stroke = PaintedShare(*paint);
    EXPECT_GT(stroke, 0.005f) << "the stroke left paint";
    EXPECT_LT(stroke, 0.2f) << "a stroke, not a flood";

    Click("Fill");
    pointer.Tap(c);
    EXPECT_GT(PaintedShare(*paint), 0.4f) << "the fill covers the house (its shape only)";
    // The history now holds the stroke and then the fill. The first undo takes off the fill and
    // leaves the stroke, the second leaves nothing, and the one redo brings back the stroke but
    // not the fill.
    Click("Undo");
    EXPECT_NEAR(PaintedShare(*paint), stroke, 1e-4f);
    Click("Undo");
    // An exact comparison works here: with no painted pixel the share is 0 divided by the pixel
    // count.
    EXPECT_EQ(PaintedShare(*paint), 0);
    Click("Redo");
    EXPECT_NEAR(PaintedShare(*paint), stroke, 1e-4f);

    GameObject* notice = GameObject::Find("SavedNotice");
    ASSERT_NE(notice, nullptr);
    // The same text component is read before and after each save, so the scene must change its
    // text in place and not replace the object.
    const auto* note = notice->GetComponent<ui::Text>();
    EXPECT_EQ(note->text(), "") << "no note before anything is saved";
    Click("Save");
    EXPECT_TRUE(
        std::filesystem::exists(Application::persistentDataPath() + "/Paintings/House.png"));
    EXPECT_EQ(note->text(), "Saved") << "the screen says it was saved";
    // Also clears the way for the photo: its note is then seen to appear on an empty text, not
    // over the first one.
    RunFor(2.5f);
    EXPECT_EQ(note->text(), "") << "the note goes away by itself";
    Click("Photo");
    EXPECT_TRUE(
        std::filesystem::exists(Application::persistentDataPath() + "/Paintings/Colouring.png"));
    EXPECT_EQ(note->text(), "Photo saved");
}

TEST_F(ColouringSceneTest, APictureShowsItsPaintWhenTheSceneOpensAgain) {
    GameObject* house = GameObject::Find("House");
    ASSERT_NE(house, nullptr);
    testing_harness::Pointer pointer(harness());
    pointer.Drag(house->transform().position() + Vector3{-1, 0, 0},
                 house->transform().position() + Vector3{1, 0, 0}, 0.2f);
    const float painted = PaintedShare(*house->GetComponent<colouring::Paintable>());
    // Without this, two empty buffers would agree below and the test would pass with nothing kept.
    ASSERT_GT(painted, 0.005f);
    // No Save pressed: the stroke's end kept it. The scene is built again.
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) Destroy(*root);
    // The step stands between taking down and building, so that destruction put off within a frame
    // is done before a second "House" exists for Find to meet.
    Step();
    content::BuildColouringScene();
    Step();
    // The old pointer belongs to a destroyed object, so the picture has to be looked up again.
    house = GameObject::Find("House");
    ASSERT_NE(house, nullptr);
    EXPECT_NEAR(PaintedShare(*house->GetComponent<colouring::Paintable>()), painted, 1e-4f);
}

}  // namespace

namespace {

class ChildPanelTest : public ColouringSceneTest {
protected:
    colouring::Paintable& House() {
        return *GameObject::Find("House")->GetComponent<colouring::Paintable>();
    }
    // The screen size of a panel button, pixels (the window is 1280 x 720).
    Vector2 SizeOf(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        // EXPECT_NE does not stop the function, and ASSERT_NE cannot be used in one that returns a
        // value. A missing button therefore yields a size of zero, which also fails the caller's
        // size check.
        if (!go) return {};
        const Rect r = go->GetComponent<ui::RectTransform>()->worldRect();
        // Two opposite corners go through the main camera, so the result includes its zoom and the
        // window's size. The absolute difference holds whichever way an axis runs.
        const Vector3 a = Camera::main()->WorldToScreenPoint({r.x, r.y, 0});
        const Vector3 b = Camera::main()->WorldToScreenPoint({r.xMax(), r.yMax(), 0});
        return {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
};

TEST_F(ChildPanelTest, EveryButtonIsLargeEnoughForAChild) {
    // The limit below is in pixels, so it means something only at this window size.
    ASSERT_EQ(Screen::width(), 1280);
    ASSERT_EQ(Screen::height(), 720);
    std::vector<std::string> names = {"Stroke", "Marker", "Spray", "Pattern", "Fill",   "Bucket",
                                      "Mirror", "Eraser", "Size1", "Size4",   "Undo",   "Redo",
                                      "Clear",  "Save",   "Photo", "Rainbow", "Colour1"};
    // "Colour1" is in the list already and is simply measured twice.
    for (int i = 1; i <= 12; ++i) names.push_back("Colour" + std::to_string(i));
    for (const std::string& n : names) {
        const Vector2 s = SizeOf(n);
        // The shorter side decides: a button of 200 x 50 fails. The limit lies just under 64 to
        // allow for rounding in the projection.
        EXPECT_GE(std::min(s.x, s.y), 63.99f) << n << " is " << s.x << " x " << s.y;
    }
}

TEST_F(ChildPanelTest, TheCurrentBrushShowsInTheCurrentColour) {
    auto* brush = GameObject::FindObjectOfType<colouring::BrushController>();
    auto* swatch = GameObject::Find("CurrentBrush")->GetComponent<ui::Image>();
    Click("Colour3");
    // Compared with the brush's own colour, not a fixed one, so the palette can change without
    // breaking the test.
    EXPECT_EQ(swatch->color(), brush->BrushColor());
    Click("Bucket");
    EXPECT_EQ(brush->BrushType(), colouring::BrushType::Bucket);
    Click("Size4");
    EXPECT_FLOAT_EQ(brush->BrushScale(), 3.2f);
    Click("Rainbow");
    EXPECT_TRUE(brush->rainbow);
    Click("Colour1");
    EXPECT_FALSE(brush->rainbow) << "a colour ends the rainbow";
    // The bucket was the brush before the eraser, so the check below also shows that a colour
    // leads to the stroke, not back to the earlier brush.
    Click("Eraser");
    Click("Colour2");
    EXPECT_EQ(brush->BrushType(), colouring::BrushType::Stroke) << "a colour after erasing paints";
}

TEST_F(ChildPanelTest, TheBucketFillsOneRegionAndClearIsUndoable) {
    colouring::Paintable& house = House();
    const Vector3 c = house.transform().position();
    testing_harness::Pointer pointer(harness());
    Click("Bucket");
    // The door: 151 of the picture's 512 pixels below its centre, at the page's scale.
    const float scale = house.transform().localScale().x;
    // At 100 pixels to a unit, 151 pixels are 1.51 units; a page scaled by 0.5 would put the door
    // 0.755 units below the centre.
    pointer.Tap(c + Vector3{0, -1.51f * scale, 0});
    const float door = PaintedShare(house);
    EXPECT_GT(door, 0.01f) << "the door is filled";
    EXPECT_LT(door, 0.1f) << "and only the door";
    Click("Fill");
    pointer.Tap(c);
    EXPECT_GT(PaintedShare(house), 0.4f);
    // Clear is given no picture. The house was tapped last, so it is the one emptied, and a single
    // undo brings back all its paint.
    Click("Clear");
    EXPECT_EQ(PaintedShare(house), 0) << "clear empties the picture painted last";
    Click("Undo");
    EXPECT_GT(PaintedShare(house), 0.4f) << "and can be undone";
}

}  // namespace

namespace {

class PagesTest : public ColouringSceneTest {
protected:
    content::colouring::PageBook& Book() {
        return *GameObject::FindObjectOfType<content::colouring::PageBook>();
    }
};

TEST_F(PagesTest, EveryLetterHasAPageAndAPaintedPageShowsInItsThumbnail) {
    content::colouring::PageBook& book = Book();
    ASSERT_EQ(book.pages().size(), 30u) << "four pictures and A to Z";
    // The four pictures take indices 0 to 3, so A is 4 and Z is 4 + 25 = 29.
    EXPECT_EQ(book.pages()[4], "LetterA");
    EXPECT_EQ(book.pages()[29], "LetterZ");
    EXPECT_NE(GameObject::Find("House"), nullptr) << "the first page is open";

    // The strip moves on to the letters; a slot opens its page.
    Click("PagesOn");
    // The strip's first slot now stands for index 6. Less the four pictures that is the letter
    // with index 2, C.
    EXPECT_EQ(book.first(), 6);
    Click("PageSlot1");  // the seventh page: "LetterC"
    ASSERT_EQ(book.current(), 6);
    EXPECT_EQ(GameObject::Find("House"), nullptr) << "one page at a time";
    GameObject* page = GameObject::Find("LetterC");
    ASSERT_NE(page, nullptr);
    auto* paint = page->GetComponent<colouring::Paintable>();
    // A copy, not a reference, so that it still holds the blank pixels if the thumbnail is redrawn
    // in place.
    const std::vector<Color32> blankThumb = book.Thumbnail(6)->GetPixels32();
    Click("Fill");
    testing_harness::Pointer pointer(harness());
    // A point well inside the page's shape (a pixel whose neighbours are all in it).
    const Vector3 c = page->transform().position();
    const int w = paint->Buffer()->width(), h = paint->Buffer()->height();
    // The page's side in world units: 512 pixels at 100 to a unit, times the page's scale.
    const float side = 5.12f * page->transform().localScale().x;
    Vector3 onLetter{};
    bool found = false;
    // The margin of 8 keeps the probes, which reach 8 pixels each way, inside the buffer. Setting
    // found ends both loops.
    for (int y = 8; y < h - 8 && !found; y += 4)
        for (int x = 8; x < w - 8 && !found; x += 4) {
            bool inside = true;
            // Probes a cross of offsets -8, -4, 0, 4 and 8 along both axes. All must lie well in
            // the shape, so a tap that lands a pixel or two off still hits the letter.
            for (int d = -8; d <= 8 && inside; d += 4)
                inside = paint->Shape()[static_cast<size_t>((y + d) * w + x)] > 200 &&
                         paint->Shape()[static_cast<size_t>(y * w + x + d)] > 200;
            if (!inside) continue;
            found = true;
            // Turns a pixel into an offset from the page's centre. With w = 1024, x = 512 gives 0
            // and x = 256 gives a quarter of the side to the left.
            onLetter =
                c + Vector3{(static_cast<float>(x) / static_cast<float>(w) - 0.5f) * side,
                            (static_cast<float>(y) / static_cast<float>(h) - 0.5f) * side, 0};
        }
    ASSERT_TRUE(found) << "the letter's shape is on the page";
    pointer.Tap(onLetter);
    const float painted = PaintedShare(*paint);
    EXPECT_GT(painted, 0.05f) << "the letter is painted";
    EXPECT_NE(book.Thumbnail(6)->GetPixels32(), blankThumb) << "its thumbnail shows the paint";

    // Another page, then back: the paint came back from its file.
    Click("PageSlot2");
    EXPECT_EQ(GameObject::Find("LetterC"), nullptr);
    Click("PageSlot1");
    page = GameObject::Find("LetterC");
    ASSERT_NE(page, nullptr);
    EXPECT_NEAR(PaintedShare(*page->GetComponent<colouring::Paintable>()), painted, 1e-4f);
}

}  // namespace

namespace {

// Filled pixels of a page's silhouette in the rows [y0, y1).
int FilledInRows(const content::colouring::LineArt& page, int y0, int y1) {
    const auto* t = page.fill->texture()->asTexture2D();
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < t->width(); ++x) n += t->GetPixel32(x, y).a > 128;
    return n;
}

class ColouringPagesTest : public testing_harness::HarnessTest {};

TEST_F(ColouringPagesTest, LetterPagesShowTheirObjectBelowTheLettersWhereItReads) {
    for (const char* name : {"LetterA", "LetterK", "LetterZ"}) {
        const content::colouring::LineArt page = content::colouring::DrawPage(name);
        ASSERT_TRUE(page.fill && page.lines) << name;
        // The two bands, 70 rows low on the page and 150 rows higher up, are checked apart, so
        // letters alone cannot make up for an object that is not drawn.
        EXPECT_GT(FilledInRows(page, 30, 100), 1000) << name << ": its object is drawn";
        EXPECT_GT(FilledInRows(page, 300, 450), 1000) << name << ": its letters";
    }
    for (const char* name : {"LetterX", "LetterY"}) {
        const content::colouring::LineArt page = content::colouring::DrawPage(name);
        ASSERT_TRUE(page.fill) << name;
        // Nothing at all may be filled down here, as these two pages have no object under their
        // letters.
        EXPECT_EQ(FilledInRows(page, 0, 40), 0) << name << ": the letters alone, large";
    }
    const content::colouring::LineArt thumb = content::colouring::DrawPage("LetterA", 96);
    EXPECT_EQ(thumb.fill->texture()->width(), 96) << "thumbnails are drawn small";
}

}  // namespace
