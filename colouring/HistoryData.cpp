/*
 * Takes an undo snapshot by blitting a paint buffer into a new render target with the same size
 * and sampling settings, and numbers it from a process-wide counter.
 */
#include "colouring/HistoryData.h"

#include "colouring/Paintable.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

namespace colouring {

namespace {
uint64_t g_sequence = 0;
}

// The counter rises before it is read, so the first copy gets number 1.
HistoryData::HistoryData(Paintable* p, const engine::RenderTexture& source)
    : paintable(p), _sequence(++g_sequence) {
    buffer = engine::RenderTexture::Create(source.width(), source.height());
    buffer->SetName(source.name() + " undo");
    buffer->SetFilterMode(source.filterMode());
    buffer->SetWrapMode(source.wrapMode());
    buffer->Create();
    engine::Graphics::Blit(source, *buffer);
}

void HistoryData::Release() {
    if (!buffer) return;
    buffer->Release();
    buffer.reset();
}

// Both sides are widened before multiplying; a 1024 x 1024 copy gives 4,194,304.
size_t HistoryData::bytes() const {
    return buffer ? static_cast<size_t>(buffer->width()) * static_cast<size_t>(buffer->height()) * 4
                  : 0;
}

}  // namespace colouring
