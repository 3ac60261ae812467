/*
 * Moves a surface's paint between its buffer and one PNG named after its sprite. Surface decides
 * whether there is anything to work on, and FilePath gives the same path to saving, loading and
 * deleting. Loading decodes into a separate image first and touches the buffer only when that has
 * succeeded. Saving reports failure by throwing, while a load that cannot be done returns false.
 */
#include "colouring/SaveLoad.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "colouring/Paintable.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace colouring {

namespace fs = std::filesystem;

// Smallest bound on a saved picture's side, pixels.
constexpr int MinPictureBound = 2048;

// Requires both the buffer and the sprite, since the sprite's name makes the file name and the
// buffer holds the pixels.
Paintable* SaveLoad::Surface() const {
    Paintable* p = gameObject().GetComponent<Paintable>();
    return p && p->Buffer() && p->Sprite() ? p : nullptr;
}

// The name comes from the sprite alone, so two pictures with the same sprite name in one folder
// share a file.
std::string SaveLoad::FilePath(const std::string& folderName) const {
    Paintable* p = Surface();
    if (!p) return {};
    return engine::Application::persistentDataPath() + "/" + folderName + "/" +
           p->Sprite()->name() + ".png";
}

void SaveLoad::SavePNG(const std::string& folderName) {
    Paintable* p = Surface();
    if (!p) return;
    // A folder that already exists is fine here; a failure throws filesystem_error, which is a
    // std::runtime_error.
    fs::create_directories(engine::Application::persistentDataPath() + "/" + folderName);
    const std::string file = FilePath(folderName);
    // The buffer's pixels are in memory, in straight alpha as PNG keeps them.
    std::string why;
    if (!p->Buffer()->SavePNG(file, &why))
        throw std::runtime_error("cannot save the picture '" + file + "': " + why);
}

bool SaveLoad::LoadPNG(const std::string& folderName) {
    Paintable* p = Surface();
    if (!p) return false;
    const std::string file = FilePath(folderName);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    // Decoding takes the file's own size; the copy then stretches it over the
    // buffer. A picture was saved at the buffer's size: one far larger (a
    // damaged or foreign file) is refused from its header, never decoded.
    const engine::ImageBound bound{std::max(MinPictureBound, 2 * p->Buffer()->width()),
                                   std::max(MinPictureBound, 2 * p->Buffer()->height())};
    auto image = engine::Texture2D::Create(1, 1);
    if (!image->LoadImage(bytes, bound)) {
        engine::Debug::LogError("Picture file '" + file +
                                "' could not be read; the picture is kept");
        return false;
    }
    engine::Texture2D& buffer = *p->Buffer();
    const int w = buffer.width(), h = buffer.height(), iw = image->width(), ih = image->height();
    const std::vector<engine::Color32>& from = image->GetPixels32();
    // Asked for only after decoding has succeeded, so an unreadable file never reaches the buffer.
    std::vector<engine::Color32>& px = buffer.ChangingArea(0, 0, w, h);
    if (iw == w && ih == h) {
        px = from;
    } else {
        for (int y = 0; y < h; ++y) {
            // Picks the source row under the centre of each target row, in whole numbers. With 4
            // rows from 2, y = 1 gives 3 x 2 / 8 = 0 and y = 2 gives 5 x 2 / 8 = 1.
            const int sy = std::min(ih - 1, (2 * y + 1) * ih / (2 * h));
            for (int x = 0; x < w; ++x) {
                const int sx = std::min(iw - 1, (2 * x + 1) * iw / (2 * w));
                px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                    from[static_cast<size_t>(sy) * static_cast<size_t>(iw) +
                         static_cast<size_t>(sx)];
            }
        }
    }
    // Every pixel was written, so the whole buffer is marked before the picture is masked and
    // composed again.
    p->MarkChanged({0, 0, w, h});
    p->MaskToPicture();
    p->Compose();
    return true;
}

void SaveLoad::DeletePNG(const std::string& folderName) {
    const std::string file = FilePath(folderName);
    // Without a surface there is no path, and so nothing to delete.
    if (file.empty()) return;
    std::error_code ec;
    // Passing ec keeps a missing file or a failed removal from throwing.
    if (fs::is_regular_file(file, ec)) fs::remove(file, ec);
}

}  // namespace colouring
