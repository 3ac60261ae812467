// Paint surfaces and their image files: buffer sizes, clearing, PNG round
// trips at their own sizes, damaged files, the square screenshot, and the
// level catalogue.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "ColouringWorld.h"
#include "colouring/ColouringResources.h"
#include "colouring/DemoUI.h"
#include "colouring/PaintableScreenshot.h"
#include "colouring/PaintingLevel_Scriptable.h"
#include "colouring/SaveLoad.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "harness/Pictures.h"

using namespace engine;
namespace fs = std::filesystem;

namespace colouring_tests {
namespace {

const Color Red{1, 0, 0, 1};
const Color Green{0, 1, 0, 1};

class SurfaceTest : public ColouringWorld {
protected:
    // Puts a relative path under the persistent data path, where SavePNG and LoadPNG keep their
    // folders, so a test can look at or damage the same file they use.
    std::string Persistent(const std::string& rel) {
        return Application::persistentDataPath() + "/" + rel;
    }
    // Paints the whole buffer one colour (a fill stroke).
    void FillWith(colouring::Paintable& p, Color c) { p.Buffer()->Fill(c); }
};

// The buffer is the picture's size times texScale, here 512 x 256 times 2, so 1024 x 512, while
// TexWidth stays at the picture's own 512.
TEST_F(SurfaceTest, SetUpGivesBufferColliderFileAndOverlay) {
    PictureSettings settings;
    settings.name = "Kite";
    settings.width = 512;
    settings.height = 256;
    settings.texScale = 2;
    colouring::Paintable& p = AddPicture(settings);
    ASSERT_TRUE(p.Buffer());
    EXPECT_EQ(p.Buffer()->width(), 1024);
    EXPECT_EQ(p.Buffer()->height(), 512);
    EXPECT_EQ(p.TexWidth(), 512);
    EXPECT_TRUE(p.PolyCollider());
    EXPECT_TRUE(p.SaveLoad());
    EXPECT_EQ(p.Sprite()->name(), "Kite");
    const Material& mat = *p.Mat();
    EXPECT_EQ(mat.shader(), Shaders::SpritesOverlay);
    EXPECT_EQ(mat.GetTexture("_OverlayTex"), p.Buffer());
    EXPECT_EQ(mat.GetTexture("_MainTex"), p.Sprite()->texture());
    EXPECT_FLOAT_EQ(mat.GetFloat("_OverlayOpacity"), 1);
    // The -1 is the fallback for a property that is not set, so this also proves that set up wrote
    // the 0.
    EXPECT_EQ(mat.GetInt("_HideBase", -1), 0);
    EXPECT_EQ(p.Renderer()->sharedMaterial(), p.Mat()) << "the renderer draws with its own copy";
    EXPECT_NE(p.Mat(), colouring::ColouringResources::SpriteMaterial());

    // SavePNG is given only a folder; the file takes its name from the sprite, hence Kite.png. It
    // is written at the buffer's size, not the picture's.
    p.SaveLoad()->SavePNG("Art");
    auto file = Texture2D::LoadFromFile(Persistent("Art/Kite.png"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->width(), 1024);
    EXPECT_EQ(file->height(), 512);
}

// With composeLineArt the screen shows one picture: the white picture, the
// paint over it and the line art over both, kept up to date with the paint.
TEST_F(SurfaceTest, AComposedPictureShowsPaintUnderItsLineArt) {
    GameObject& go = GameObject::Create("Composed");
    // The object stays inactive while it is put together, because Paintable sets itself up on
    // activation and must find lineArt and composeLineArt already set by then.
    go.SetActive(false);
    go.AddComponent<SpriteRenderer>(Sprite::Create(Texture2D::Create(64, 64, Color::white())));
    // Line art: a dark column down the middle.
    auto lines = Texture2D::Create(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 30; x < 34; ++x) lines->SetPixel(x, y, Color(0.1f, 0.1f, 0.2f, 1));
    auto& p = go.AddComponent<colouring::Paintable>();
    p.lineArt = lines;
    p.composeLineArt = true;
    go.SetActive(true);
    ASSERT_NE(p.Shown(), p.Buffer()) << "a composite of its own";
    EXPECT_EQ(p.Mat()->GetTexture("_OverlayTex"), p.Shown());
    EXPECT_EQ(p.Mat()->GetInt("_HideBase", -1), 1) << "the composite holds the picture";
    EXPECT_TRUE(Near(p.Shown()->GetPixel(10, 10), Color::white())) << "the picture, unpainted";
    // Red paint on the left half, as brushes leave it.
    std::vector<Color32>& px = p.Buffer()->ChangingArea(0, 0, 32, 64);
    // The paint covers columns 0 to 31 and the line art columns 30 to 33, so they overlap at 30
    // and 31. That is why the check of x = 31 below can tell which of the two is on top.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) px[static_cast<size_t>(y * 64 + x)] = {255, 0, 0, 255};
    // Reports the area just written, so that the composite is rebuilt there. The rebuilding waits
    // for the next frame: until Step runs, Shown() still holds the old pixels although Buffer()
    // has the new ones.
    p.MarkChanged({0, 0, 32, 64});
    EXPECT_TRUE(Near(p.Shown()->GetPixel(10, 10), Color::white())) << "until it is composed";
    Step();  // composed before the frame
    EXPECT_TRUE(Near(p.Shown()->GetPixel(10, 10), Red));
    EXPECT_TRUE(Near(p.Shown()->GetPixel(31, 10), Color(0.1f, 0.1f, 0.2f, 1))) << "lines on top";
    EXPECT_TRUE(Near(p.Shown()->GetPixel(50, 10), Color::white()));
}

TEST_F(SurfaceTest, ScreenSizedSurfaceFillsTheMainCameraView) {
    // The resolution has to be set before the object is activated, since the buffer takes its size
    // from the screen during set up.
    Screen::SetResolution(1920, 1080);
    GameObject& go = GameObject::Create("Wall");
    go.SetActive(false);
    go.AddComponent<SpriteRenderer>(Sprite::Create(Texture2D::Create(100, 100, Color::white())));
    auto& p = go.AddComponent<colouring::Paintable>();
    p.useScreenSize = true;
    go.SetActive(true);
    EXPECT_EQ(p.Buffer()->width(), 1920);
    EXPECT_EQ(p.Buffer()->height(), 1080);
    // The 100 pixel sprite is 1 unit wide at scale 1, so the scale equals the view's size in
    // units: 10 high, and 10 * 1920 / 1080 = 17.78 wide.
    EXPECT_NEAR(go.transform().localScale().x, 17.78f, 0.01f);
    EXPECT_NEAR(go.transform().localScale().y, 10, 1e-4f);
}

TEST_F(SurfaceTest, ClearBufferStartsFromColourThenStartPicture) {
    PictureSettings settings;
    settings.transparent = false;
    settings.initColor = Red;
    colouring::Paintable& p = AddPicture(settings);
    EXPECT_TRUE(Near(BufferAt(p, {0, 0}), Red));
    // Set up has already run, so these two fields change nothing on screen until ClearBuffer reads
    // them. The start picture then covers the red of initColor.
    p.useTexture = true;
    p.initTexture = Texture2D::Create(4, 4, Green);
    p.ClearBuffer();
    EXPECT_TRUE(Near(BufferAt(p, {0, 0}), Green));
    EXPECT_TRUE(Near(ReadBuffer(p)->GetPixel(0, 0), Green))
        << "the start picture is stretched over it";
}

TEST_F(SurfaceTest, PaintStaysInsideThePicturesShape) {
    // A picture whose right half is transparent.
    auto texture = Texture2D::Create(256, 256, Color::clear());
    // Only columns 0 to 127 are opaque. The fill stroke below is aimed at the whole picture, and
    // the probes at x = 60 and x = 200 lie well away from the border at 128.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 128; ++x) texture->SetPixel(x, y, Color::white());
    GameObject& go = GameObject::Create("Half");
    go.SetActive(false);
    go.AddComponent<SpriteRenderer>(Sprite::Create(texture));
    auto& p = go.AddComponent<colouring::Paintable>();
    go.SetActive(true);
    brush->SetBrushType(colouring::BrushType::Fill);
    StampAt(p, {{0, 0}});
    auto pixels = ReadBuffer(p);
    EXPECT_TRUE(Near(pixels->GetPixel(60, 128), brush->brushColor));
    EXPECT_NEAR(pixels->GetPixel(200, 128).a, 0, 0.01f) << "no paint off the picture";
}

TEST_F(SurfaceTest, LoadTakesTheDecodedSizeAndFailsCleanlyOnDamage) {
    PictureSettings settings;
    settings.name = "Boat";
    settings.width = settings.height = 1024;
    colouring::Paintable& p = AddPicture(settings);
    // The test writes Boat.png itself, so it makes the folder first. This also separates the two
    // failures below: a folder without the file, and no folder at all.
    fs::create_directories(Persistent("Art"));
    const std::string file = Persistent("Art/Boat.png");

    EXPECT_FALSE(p.SaveLoad()->LoadPNG("Art")) << "a missing file does nothing";
    EXPECT_FALSE(p.SaveLoad()->LoadPNG("Nowhere"));

    // A 256 x 256 file fills the whole 1024 x 1024 buffer, scaled up.
    ASSERT_TRUE(Texture2D::Create(256, 256, Green)->SavePNG(file));
    EXPECT_TRUE(p.SaveLoad()->LoadPNG("Art"));
    auto pixels = ReadBuffer(p);
    EXPECT_TRUE(Near(pixels->GetPixel(0, 0), Green));
    EXPECT_TRUE(Near(pixels->GetPixel(1023, 1023), Green));

    // A truncated file leaves the picture as it was, with one error line.
    FillWith(p, Red);
    // The damaged file is green and the buffer red, so any part of it that reached the picture
    // would show.
    const std::vector<uint8_t> whole = Texture2D::Create(300, 200, Green)->EncodeToPNG();
    {
        // Replaces the good file with the first half of the encoded bytes. The enclosing block
        // closes the stream, so the bytes are on file before LoadPNG opens it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(whole.data()),
                  static_cast<std::streamsize>(whole.size() / 2));
    }
    EXPECT_FALSE(p.SaveLoad()->LoadPNG("Art"));
    EXPECT_TRUE(Near(BufferAt(p, {0, 0}), Red));
    EXPECT_TRUE(log().Contains("could not be read")) << "the failure is reported";

    // Save, paint over, load: the saved picture is back.
    FillWith(p, Green);
    // Overwrites the truncated file, so the load that follows also shows that a damaged file does
    // not get in the way of a later save.
    p.SaveLoad()->SavePNG("Art");
    FillWith(p, Red);
    EXPECT_TRUE(p.SaveLoad()->LoadPNG("Art"));
    EXPECT_TRUE(Near(BufferAt(p, {1, 1}), Green));

    p.SaveLoad()->DeletePNG("Art");
    EXPECT_FALSE(fs::exists(file));
    p.SaveLoad()->DeletePNG("Art");  // already gone: nothing happens
}

// A picture file whose header claims a huge picture is refused before any
// decoding (the picture stays), and a save the disk refuses says why, once.
TEST_F(SurfaceTest, OversizedPictureFilesAreRefusedAndFailedSavesSayWhy) {
    PictureSettings settings;
    settings.name = "Kite";
    colouring::Paintable& p = AddPicture(settings);
    fs::create_directories(Persistent("Art"));
    FillWith(p, Red);
    // One file for each way of loading: Kite matches the sprite's name and is read through
    // SaveLoad, Huge is asked for by name through PaintableScreenshot.
    for (const char* name : {"Kite", "Huge"}) {
        const std::vector<uint8_t> huge = testing_harness::PngClaimingSize(30000, 30000);
        std::ofstream(Persistent(std::string("Art/") + name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(huge.data()),
                   static_cast<std::streamsize>(huge.size()));
    }
    log().Clear();
    EXPECT_FALSE(p.SaveLoad()->LoadPNG("Art"));
    EXPECT_TRUE(Near(BufferAt(p, {0, 0}), Red));
    EXPECT_EQ(log().Count(LogLevel::Error, "30000x30000 pixels"), 1);
    EXPECT_FALSE(colouring::PaintableScreenshot::Load("Art", "Huge"));
    // The log is not cleared between the two loads, so 2 means one line from each.
    EXPECT_EQ(log().Count(LogLevel::Error, "30000x30000 pixels"), 2);

    // The disk refuses to hold the file (here: a size limit on the process).
    log().Clear();
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    // Lowers only the soft limit, to 64 bytes. The hard limit stays as it was, so the process may
    // raise the soft one again afterwards.
    small.rlim_cur = 64;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with EFBIG instead, whose text is the "File too large" looked for below. It
    // must be ignored before the limit is set.
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    std::string error;
    try {
        p.SaveLoad()->SavePNG("Art");
    } catch (const std::exception& e) {
        // The message is only stored here and checked later, once the limit and the signal are
        // back to normal, since both apply to the whole test process.
        error = e.what();
    }
    // The limit goes back before the signal does; the other way round, a write in between could
    // end the process.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_EQ(log().Count(LogLevel::Error), 0) << "the caller reports it, once";
    for (const auto& e : fs::directory_iterator(Persistent("Art")))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos)
            << "no temporary file is left";
}

TEST_F(SurfaceTest, ScreenshotIsASquarePngOfThePictureLayer) {
    PictureSettings settings;
    settings.layer = colouring::ColouringResources::ColorObjectLayer();
    settings.position = {-2, 0, 0};
    colouring::Paintable& p = AddPicture(settings);
    FillWith(p, Red);
    colouring::PaintableScreenshot::Save("Art", "pic1", Color::white());
    auto shot = Texture2D::LoadFromFile(Persistent("Art/pic1.png"));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 1024);
    EXPECT_EQ(shot->height(), 1024);
    // The picture is centred at x = -2, yet it must appear in the middle of the image: the shot is
    // framed on the picture, not on the world's origin.
    EXPECT_TRUE(Near(shot->GetPixel(512, 512), Red)) << "the painted picture at the centre";
    EXPECT_TRUE(Near(shot->GetPixel(5, 5), Color::white())) << "the background elsewhere";
    // Looked up without a Step in between, so the camera used for the shot must be gone as soon as
    // Save returns.
    EXPECT_EQ(GameObject::Find("TempScreenshotCamera"), nullptr);

    auto back = colouring::PaintableScreenshot::Load("Art", "pic1");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rect().width, 1024);
    // Smaller files load at their own size.
    ASSERT_TRUE(Texture2D::Create(300, 200, Green)->SavePNG(Persistent("Art/small.png")));
    auto small = colouring::PaintableScreenshot::Load("Art", "small");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->rect().width, 300);
    EXPECT_EQ(small->rect().height, 200);
    EXPECT_EQ(small->pivot(), (Vector2{0.5f, 0.5f}));
    EXPECT_FALSE(colouring::PaintableScreenshot::Load("Art", "missing"));
    colouring::PaintableScreenshot::Delete("Art", "pic1");
    EXPECT_FALSE(fs::exists(Persistent("Art/pic1.png")));

    auto temp = colouring::PaintableScreenshot::SaveTemp(Color::white());
    ASSERT_TRUE(temp);
    // Unlike the square 1024 pixel file from Save, the temporary shot is as wide as the screen.
    EXPECT_EQ(temp->rect().width, static_cast<float>(Screen::width()));
}

TEST_F(SurfaceTest, SaveButtonSavesThePicturePaintedLast) {
    colouring::DemoUI& ui = GameObject::Create("Panel").AddComponent<colouring::DemoUI>();
    EXPECT_EQ(brush->BrushType(), colouring::BrushType::Stroke)
        << "the panel starts on the stroke brush";
    // Save returns false when no picture has been painted, and does not even create the folder.
    EXPECT_FALSE(ui.Save());
    EXPECT_FALSE(fs::exists(Persistent("Paintings"))) << "nothing painted yet: nothing saved";
    PictureSettings settings;
    settings.name = "Owl";
    colouring::Paintable& p = AddPicture(settings);
    // The tap is what makes this the picture painted last; adding it to the scene is not enough
    // for Save to choose it.
    pointer->Tap(p.transform().position());
    EXPECT_TRUE(ui.Save());
    EXPECT_TRUE(fs::exists(Persistent("Paintings/Owl.png")));

    ui.Mirror();
    EXPECT_TRUE(brush->UseMultipleColors());
    EXPECT_EQ(brush->BrushType(), colouring::BrushType::Mirror);
    // Mirror switched multiple colours on, so choosing a plain colour has to switch them off
    // again, and it leaves the brush fully opaque.
    ui.Color();
    EXPECT_FALSE(brush->UseMultipleColors());
    EXPECT_FLOAT_EQ(brush->BrushColor().a, 1);
}

TEST_F(SurfaceTest, LoadingTheCatalogueTwiceListsEachPictureOnce) {
    GameObject& a = GameObject::CreateTemplate("Robin");
    GameObject& b = GameObject::CreateTemplate("Wren");
    colouring::ColouringResources::AddTemplate("Paint/Birds", a);
    colouring::ColouringResources::AddTemplate("Paint/Birds", b);
    colouring::PaintingLevel_Scriptable catalogue;
    colouring::PaintingLevelUIInfo birds;
    birds.levelname = colouring::PaintingLevelName::Birds;
    birds.Path = "Paint/Birds";
    // Robin is both listed here and registered as a template. The first LoadResources therefore
    // adds only Wren, and the second finds both names present and adds nothing.
    birds.levels = {"Robin"};  // listed in the data asset already
    catalogue.PaintingLevelUI.push_back(birds);
    colouring::PaintingLevelUIInfo empty;
    // No template is registered under this path, so its list must simply stay empty.
    empty.Path = "Paint/Nothing";
    catalogue.PaintingLevelUI.push_back(empty);
    catalogue.LoadResources();
    catalogue.LoadResources();
    EXPECT_EQ(catalogue.PaintingLevelUI[0].levels, (std::vector<std::string>{"Robin", "Wren"}));
    EXPECT_TRUE(catalogue.PaintingLevelUI[1].levels.empty());
    // Templates are registered through static calls and outlive this test's catalogue, so they are
    // removed here to keep them out of later tests.
    colouring::ColouringResources::ClearTemplates();
}

}  // namespace
}  // namespace colouring_tests
