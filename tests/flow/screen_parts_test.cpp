// The small components of the screens: the endless-scroll trigger, the
// render target for a video in a canvas image, and the mascot's unit
// conversion.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InfiniteScroll.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "flow/CreateRenderTexture.h"
#include "flow/DinoPosition.h"
#include "flow/TriggerInfiniteScroll.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

// These tests build small object trees by hand, step or toggle them, and read back what the
// component did to its neighbours: wrapping turned on in a scroll view, or one render target
// shared by an image and a video player. The failing setup is judged by the log instead. The unit
// conversion needs no objects, so it runs from a table of numbers.
class ScreenPartsTest : public testing_harness::HarnessTest {};

TEST_F(ScreenPartsTest, EveryEnablingMakesTheScrollViewEndlessAgain) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<ui::Canvas>();
    GameObject& view = GameObject::Create("View", &canvas.transform());
    view.AddComponent<ui::RectTransform>();
    auto& snap = view.AddComponent<ui::ScrollSnap>();
    auto& endless = view.AddComponent<ui::InfiniteScroll>();
    GameObject& content = GameObject::Create("Content", &view.transform());
    content.AddComponent<ui::RectTransform>();
    snap.SetContent(content.GetComponent<ui::RectTransform>());

    GameObject& holder = GameObject::Create("Trigger");
    // The holder goes inactive before the component is added, so enabling cannot happen until
    // infiniteScroll points at the scroll view.
    holder.SetActive(false);
    holder.AddComponent<TriggerInfiniteScroll>().infiniteScroll = &endless;
    EXPECT_FALSE(snap.endless());
    holder.SetActive(true);
    EXPECT_TRUE(snap.endless());

    snap.SetEndless(false);  // something switched wrapping off while the trigger was off
    // A second off and on enables the component again; a trigger that acted only the first time
    // would leave wrapping off here.
    holder.SetActive(false);
    holder.SetActive(true);
    EXPECT_TRUE(snap.endless());
}

TEST_F(ScreenPartsTest, AVideoInACanvasImageGetsATargetOfTheRectangleSize) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<ui::Canvas>();
    GameObject& frame = GameObject::Create("Frame", &canvas.transform());
    auto& frameRect = frame.AddComponent<ui::RectTransform>();
    // The fractions are above one half so that truncation and rounding differ: 320.7 must give
    // 320, not 321, and 180.9 must give 180.
    frameRect.SetSizeDelta({320.7f, 180.9f});
    GameObject& screen = GameObject::Create("Screen", &canvas.transform());
    screen.AddComponent<ui::RectTransform>();
    auto& image = screen.AddComponent<ui::RawImage>();
    auto& player = screen.AddComponent<VideoPlayer>();
    player.playOnAwake = false;
    auto& maker = screen.AddComponent<CreateRenderTexture>();
    maker.canvasRectTransform = &frameRect;
    Step();

    ASSERT_NE(maker.renderTexture(), nullptr);
    EXPECT_EQ(maker.renderTexture()->width(), 320) << "whole pixels, truncated";
    EXPECT_EQ(maker.renderTexture()->height(), 180);
    EXPECT_EQ(image.texture(), maker.renderTexture());
    EXPECT_EQ(player.renderMode, VideoRenderMode::RenderTexture);
    EXPECT_EQ(player.targetTexture, maker.renderTexture());
}

TEST_F(ScreenPartsTest, AVideoTargetWithoutItsPartsIsReported) {
    GameObject& screen = GameObject::Create("Screen");
    // No image, player or rectangle is supplied, so the component must log one error naming its
    // object and leave the target null.
    auto& maker = screen.AddComponent<CreateRenderTexture>();
    Step();
    EXPECT_EQ(maker.renderTexture(), nullptr);
    EXPECT_EQ(log().Count(LogLevel::Error, "CreateRenderTexture on \"Screen\""), 1);
}

TEST_F(ScreenPartsTest, PixelsToWorldUnitsThroughTheCamera) {
    struct Case {
        float pixels, size;
        int height;
        float units;
    };
    // The size is half the visible height, so units are pixels * 2 * size / height: 100 * 10 /
    // 1000 = 1. A height of zero must yield 0 rather than a division by zero.
    for (Case c : {Case{360, 7.2f, 720, 7.2f}, Case{720, 7.2f, 720, 14.4f},
                   Case{100, 5.0f, 1000, 1.0f}, Case{100, 5.0f, 0, 0.0f}})
        EXPECT_FLOAT_EQ(DinoPosition::PixelsToWorldUnits(c.pixels, c.size, c.height), c.units)
            << c.pixels << " px at size " << c.size << ", height " << c.height;
}

}  // namespace
