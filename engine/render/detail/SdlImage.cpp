/*
 * Converts between encoded pictures and bottom-row-first pixel arrays, with SDL surfaces as the
 * form in between. Decoding checks the format, loads a surface and hands it to SurfaceToPixels,
 * which rendered glyphs also pass through by way of TakeRenderedPixels. Encoding flips a copy of
 * the pixels, wraps it in a surface and lets the PNG writer append to a byte vector through a
 * small custom stream. Failures return false with a reason in error, except that
 * TakeRenderedPixels logs its own.
 */
#include "engine/render/detail/SdlImage.h"

#include "engine/core/Debug.h"
#include "engine/core/DurableFile.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine::detail {

void FlipRows(std::vector<Color32>& pixels, int width, int height) {
    const size_t w = static_cast<size_t>(width);
    // The indices meet in the middle, so with height 5 rows 0 and 4 swap, then 1 and 3, and row 2
    // stays where it is.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + static_cast<ptrdiff_t>(top * w),
                         pixels.begin() + static_cast<ptrdiff_t>((top + 1) * w),
                         pixels.begin() + static_cast<ptrdiff_t>(bottom * w));
}

bool SurfaceToPixels(SDL_Surface* surface, std::vector<Color32>& out, int& width, int& height,
                     std::string& error) {
    if (!surface) {
        error = "no image";
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    width = rgba->w;
    height = rgba->h;
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Copied row by row because the surface's pitch may be more than width * 4 bytes. With height
    // 3, surface row 0 lands in row 2 of out.
    for (int y = 0; y < height; ++y)  // surface row y is image row height-1-y from the bottom
        std::memcpy(&out[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width)],
                    src + static_cast<ptrdiff_t>(y) * rgba->pitch, static_cast<size_t>(width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool TakeRenderedPixels(SDL_Surface* surface, const std::string& what, std::vector<Color32>& out,
                        int& width, int& height) {
    std::string error;
    bool ok = SurfaceToPixels(surface, out, width, height, error);
    // Freed even when the conversion failed. A null surface is fine here: it was reported as "no
    // image", and SDL_FreeSurface ignores null.
    SDL_FreeSurface(surface);
    if (!ok) Debug::LogError("Cannot convert the pixels of " + what + ": " + error);
    return ok;
}

bool DecodeImageBytes(const std::vector<uint8_t>& bytes, std::vector<Color32>& out, int& width,
                      int& height, std::string& error) {
    if (bytes.empty()) {
        error = "no bytes";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    // Only the two formats pictures come in are decoded: bytes from the
    // network never reach the decoders of other formats.
    const bool png = IMG_isPNG(rw) != 0;
    // The format checks put the stream back where it was, so the second check and the loader both
    // start at the first byte.
    const bool jpg = !png && IMG_isJPG(rw) != 0;
    if (!png && !jpg) {
        SDL_RWclose(rw);
        error = "not a PNG or JPEG image";
        return false;
    }
    SDL_Surface* s = png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    // The loaders leave the stream open, and the surface holds its own decoded pixels, so the
    // stream can go first.
    SDL_RWclose(rw);
    if (!s) {
        error = IMG_GetError();
        return false;
    }
    bool ok = SurfaceToPixels(s, out, width, height, error);
    SDL_FreeSurface(s);
    return ok;
}

namespace {
// An SDL stream that appends what is written to a byte vector.
size_t AppendWrite(SDL_RWops* ctx, const void* ptr, size_t size, size_t num) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
    const auto* p = static_cast<const uint8_t*>(ptr);
    v->insert(v->end(), p, p + size * num);
    // SDL counts writes in items of size bytes, so this is num and not the byte count.
    return num;
}
Sint64 AppendSize(SDL_RWops* ctx) {
    return static_cast<Sint64>(
        static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1)->size());
}
Sint64 AppendSeek(SDL_RWops* ctx, Sint64 offset, int whence) {
    // Only "where am I" queries are answered; the PNG writer never seeks back.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return AppendSize(ctx);
    return -1;
}
size_t NoRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
int CloseKeep(SDL_RWops* ctx) {
    SDL_FreeRW(ctx);
    return 0;
}
}  // namespace

bool EncodePng(const std::vector<Color32>& pixels, int width, int height, std::vector<uint8_t>& out,
               std::string& error) {
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) || width <= 0 ||
        height <= 0) {
        error = "pixel count does not match the size";
        return false;
    }
    std::vector<Color32> topDown = pixels;
    FlipRows(topDown, width, height);
    // The surface borrows topDown's memory instead of copying it, so topDown must stay alive and
    // unresized until the surface is freed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(topDown.data(), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    out.clear();
    SDL_RWops* rw = SDL_AllocRW();
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = AppendSize;
    rw->seek = AppendSeek;
    rw->read = NoRead;
    rw->write = AppendWrite;
    rw->close = CloseKeep;
    rw->hidden.unknown.data1 = &out;
    // The last argument makes the writer close the stream, which frees rw through CloseKeep; the
    // bytes stay in out, which the stream only points to.
    int rc = IMG_SavePNG_RW(s, rw, 1);
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = IMG_GetError();
        out.clear();
        return false;
    }
    return true;
}

bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes,
                        std::string& error) {
    // Flushed to the disk before the rename, so a crash leaves the old
    // picture or the new one, never an empty file.
    if (const int err = WriteFileDurably(path, bytes.data(), bytes.size())) {
        error = std::strerror(err);
        return false;
    }
    return true;
}

}  // namespace engine::detail
