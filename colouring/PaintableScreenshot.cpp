/*
 * Takes pictures of the painted layer and keeps them as PNG files or in memory. Save and SaveTemp
 * share one rendering helper that reports failure as null; Save turns that into an exception,
 * while SaveTemp passes the null on. Save, Load and Delete build the path in the same way, so the
 * same folder and file name lead back to the same file.
 */
#include "colouring/PaintableScreenshot.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "colouring/ColouringResources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace colouring {

namespace fs = std::filesystem;

namespace {
// The file name is given without its extension, which is added here.
std::string FilePath(const std::string& folderName, const std::string& fileName) {
    return engine::Application::persistentDataPath() + "/" + folderName + "/" + fileName + ".png";
}

// Renders the ColorObject layer once through a temporary copy of the main
// camera into a target of the size; the pixels, or null.
std::shared_ptr<engine::Texture2D> RenderPictures(int width, int height, bool moved,
                                                  engine::Color background) {
    engine::Camera* main = engine::Camera::main();
    if (!main) return nullptr;
    // Remembered so that whatever was being drawn to can be made current again at the end; no path
    // returns between here and that restore.
    const std::shared_ptr<engine::RenderTexture> previous = engine::Graphics::activeRenderTarget();
    auto target = engine::RenderTexture::Create(width, height);
    target->SetName("Screenshot");
    engine::GameObject& go = engine::GameObject::Create("TempScreenshotCamera");
    go.transform().SetPosition(main->transform().position());
    go.transform().SetEulerAngles(main->transform().eulerAngles());
    auto& cam = go.AddComponent<engine::Camera>();
    // Copies the main camera's settings first; the background, clear flags, culling mask and
    // target set below would be overwritten if this came later.
    cam.CopyFrom(*main);
    cam.SetEnabled(false);
    if (moved) {
        const engine::Vector3 p = go.transform().position();
        // Keeps z, so the camera stays at the main camera's depth while x and y are replaced.
        go.transform().SetPosition({-2, 0, p.z});
    }
    cam.SetBackgroundColor(background);
    cam.SetClearFlags(engine::CameraClearFlags::SolidColor);
    // The mask holds one bit per layer: layer 8, for instance, gives 256, and objects on other
    // layers are left out.
    cam.SetCullingMask(1u << ColouringResources::ColorObjectLayer());
    cam.SetTargetTexture(target);
    const bool drawn = cam.Render();
    // Removed at once, and also after a failed render, so the temporary camera does not outlive
    // this call.
    engine::DestroyImmediate(&go);
    std::shared_ptr<engine::Texture2D> pixels;
    if (drawn) {
        pixels = engine::Texture2D::Create(width, height);
        // A failed read-back gives null, just as a failed render does.
        if (!pixels->ReadPixels(*target)) pixels.reset();
    }
    engine::Graphics::SetRenderTarget(previous);
    return pixels;
}
}  // namespace

void PaintableScreenshot::Save(const std::string& folderName, const std::string& fileName,
                               engine::Color backgroundColor) {
    // An existing folder is no error. The folder is made before rendering, so it remains even when
    // the screenshot then fails.
    fs::create_directories(engine::Application::persistentDataPath() + "/" + folderName);
    const std::string file = FilePath(folderName, fileName);
    std::shared_ptr<engine::Texture2D> pixels = RenderPictures(Size, Size, true, backgroundColor);
    if (!pixels)
        throw std::runtime_error("screenshot '" + file +
                                 "' not taken: no main camera or graphics device");
    pixels->SetName(fileName);
    std::string why;
    if (!pixels->SavePNG(file, &why))
        throw std::runtime_error("cannot save the picture '" + file + "': " + why);
}

std::shared_ptr<engine::Sprite> PaintableScreenshot::SaveTemp(engine::Color backgroundColor) {
    std::shared_ptr<engine::Texture2D> pixels =
        RenderPictures(engine::Screen::width(), engine::Screen::height(), false, backgroundColor);
    if (!pixels) return nullptr;
    pixels->SetName("TempScreenshot");
    return engine::Sprite::Create(pixels);
}

std::shared_ptr<engine::Sprite> PaintableScreenshot::Load(const std::string& folderName,
                                                          const std::string& fileName) {
    const std::string file = FilePath(folderName, fileName);
    std::error_code ec;
    // The error_code form reports a missing or inaccessible path as false instead of throwing, so
    // the caller gets null.
    if (!fs::is_regular_file(file, ec)) return nullptr;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    auto image = engine::Texture2D::Create(Size, Size);
    // The decoded size counts: a smaller file makes a smaller picture. One
    // larger than a screenshot is (a damaged or foreign file) is refused
    // from its header, never decoded.
    if (!image->LoadImage(bytes, {Size, Size})) return nullptr;
    image->SetName(fileName);
    // The rectangle comes from the decoded image, not from Size: a 512 x 512 file gives a 512 x
    // 512 sprite.
    return engine::Sprite::Create(
        image, {0, 0, static_cast<float>(image->width()), static_cast<float>(image->height())});
}

void PaintableScreenshot::Delete(const std::string& folderName, const std::string& fileName) {
    const std::string file = FilePath(folderName, fileName);
    std::error_code ec;
    // Only a regular file is removed, never a folder. A missing file or a failed removal passes
    // silently, since ec is not looked at.
    if (fs::is_regular_file(file, ec)) fs::remove(file, ec);
}

}  // namespace colouring
