// A small colouring set-up on the real headless renderer: a main camera, a
// render camera with stroke input and brush rendering, a brush with a solid
// square stamp, an undo history, and pictures made paintable on demand.
// Buffers are read back to the CPU here, in tests only.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "colouring/BrushController.h"
#include "colouring/HistoryController.h"
#include "colouring/InputController.h"
#include "colouring/Paintable.h"
#include "colouring/RenderingController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"
#include "harness/Harness.h"
#include "harness/Pointer.h"

namespace colouring_tests {

/// Settings of a picture made by ColouringWorld::AddPicture.
struct PictureSettings {
    std::string name = "Picture";
    int width = 256, height = 256;  ///< picture texture, pixels (100 per world unit)
    engine::Vector3 position{0, 0, 0};
    int texScale = 1;
    bool transparent = true;
    engine::Color initColor = engine::Color::white();
    int layer = 0;
};

/// True when every channel is within tolerance (0-1 units).
bool Near(engine::Color a, engine::Color b, float tolerance = 0.03f);

class ColouringWorld : public testing_harness::HarnessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A picture object with a solid white texture, made paintable.
    colouring::Paintable& AddPicture(const PictureSettings& settings = {});
    /// The buffer's pixels (read back from the device).
    std::shared_ptr<engine::Texture2D> ReadBuffer(const colouring::Paintable& p);
    /// The buffer pixel at a render-camera point (the picture's centre is 0, 0).
    engine::Color BufferAt(const colouring::Paintable& p, engine::Vector2 renderPoint);
    /// The buffer pixel of a render-camera point.
    engine::Vector2 BufferPixelOf(const colouring::Paintable& p, engine::Vector2 renderPoint) const;
    /// Draws stamps at the points on the surface, starting from its cleared
    /// state (ClearBuffer).
    void StampAt(colouring::Paintable& p, std::initializer_list<engine::Vector2> renderPoints);

    engine::Camera* mainCamera = nullptr;
    engine::Camera* renderCamera = nullptr;
    colouring::InputController* input = nullptr;
    colouring::RenderingController* rendering = nullptr;
    colouring::BrushController* brush = nullptr;
    colouring::HistoryController* history = nullptr;
    std::unique_ptr<testing_harness::Pointer> pointer;
    /// Render camera size: the view is 10 units high.
    static constexpr float RenderSize = 5;
};

}  // namespace colouring_tests
