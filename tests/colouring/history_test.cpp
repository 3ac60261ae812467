// Undo and redo across pictures, within the memory budget, with pictures
// destroyed under the history, and strokes whose click lasts one frame.
#include <gtest/gtest.h>

#include "ColouringWorld.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace colouring_tests {
namespace {

const Color Red{1, 0, 0, 1};
const Color Blue{0, 0, 1, 1};
const Color Clear{0, 0, 0, 0};

class HistoryTest : public ColouringWorld {
protected:
    void SetUp() override {
        ColouringWorld::SetUp();
        brush->SetBrushType(colouring::BrushType::Fill);  // a stroke colours the whole picture
        PictureSettings a;
        a.name = "A";
        a.position = {-2, 0, 0};
        PictureSettings b;
        b.name = "B";
        b.position = {2, 0, 0};
        pa = &AddPicture(a);
        pb = &AddPicture(b);
    }
    // One stroke (a tap) in the colour on the picture.
    void Stroke(colouring::Paintable& p, Color c) {
        brush->SetBrushColor(c);
        pointer->Tap(p.transform().position());
    }
    Color Of(colouring::Paintable& p) { return BufferAt(p, {0, 0}); }

    colouring::Paintable* pa = nullptr;
    colouring::Paintable* pb = nullptr;
};

TEST_F(HistoryTest, UndoAndRedoWalkBackAndForthThroughStrokes) {
    history->Undo();
    history->Redo();
    EXPECT_EQ(history->t(), 0) << "empty stacks change nothing";

    Stroke(*pa, Red);   // S1
    Stroke(*pa, Blue);  // S2
    EXPECT_TRUE(Near(Of(*pa), Blue));
    history->Undo();
    EXPECT_TRUE(Near(Of(*pa), Red));
    history->Undo();
    EXPECT_TRUE(Near(Of(*pa), Clear)) << "as before S1";
    EXPECT_EQ(history->redoStack().size(), 2u);
    EXPECT_EQ(history->t(), -2);
    history->Redo();
    EXPECT_TRUE(Near(Of(*pa), Red)) << "the state after S1";
    Stroke(*pa, Blue);  // S3 drops what could be redone
    EXPECT_TRUE(history->redoStack().empty());
    EXPECT_EQ(history->t(), 0);
    history->Redo();
    EXPECT_TRUE(Near(Of(*pa), Blue)) << "nothing to redo";

    history->Undo();
    history->Redo();
    EXPECT_EQ(history->t(), 0);
    history->ResetHistory();
    history->Undo();
    EXPECT_TRUE(Near(Of(*pa), Blue)) << "after a reset undo does nothing";
    EXPECT_EQ(history->memoryUsed(), 0u);
}

TEST_F(HistoryTest, EachUndoRestoresThePictureItBelongsTo) {
    Stroke(*pa, Red);
    Stroke(*pb, Blue);
    history->Undo();
    EXPECT_TRUE(Near(Of(*pb), Clear)) << "latest stroke first";
    EXPECT_TRUE(Near(Of(*pa), Red));
    history->Undo();
    EXPECT_TRUE(Near(Of(*pa), Clear));
    history->Redo();
    history->Redo();
    EXPECT_TRUE(Near(Of(*pa), Red));
    EXPECT_TRUE(Near(Of(*pb), Blue));
}

TEST_F(HistoryTest, SnapshotsStayWithinTheMemoryBudget) {
    EXPECT_EQ(history->memoryBudget, 64u * 1024u * 1024u) << "64 MB by default";
    // Each stroke fills the picture over one flat colour: every entry is the same size.
    Stroke(*pa, {0, 1, 1, 1});
    const size_t one = history->memoryUsed();
    ASSERT_GT(one, 0u);
    EXPECT_LT(one, 256u) << "a flat area compresses to a few runs";
    history->ResetHistory();
    history->memoryBudget = one * 5 / 2;  // room for two snapshots
    const Color colours[] = {Red, Blue, {0, 1, 0, 1}, {1, 1, 0, 1}};
    for (Color c : colours) Stroke(*pa, c);
    EXPECT_EQ(history->undoStack().size(), 2u) << "the oldest snapshots went first";
    EXPECT_LE(history->memoryUsed(), history->memoryBudget);
    history->Undo();
    EXPECT_TRUE(Near(Of(*pa), colours[2]));
    history->Undo();
    EXPECT_TRUE(Near(Of(*pa), colours[1]));
    EXPECT_LE(history->memoryUsed(), history->memoryBudget) << "redo copies count too";
    history->Undo();
    EXPECT_TRUE(Near(Of(*pa), colours[1])) << "older states were dropped";
    // Two redo entries fit; the newest of them brings back the latest stroke.
    history->Redo();
    EXPECT_TRUE(Near(Of(*pa), colours[2]));
    history->Redo();
    EXPECT_TRUE(Near(Of(*pa), colours[3]));

    history->memoryBudget = one / 2;  // not even one snapshot fits
    Stroke(*pa, Red);
    EXPECT_EQ(history->memoryUsed(), 0u);
    history->Undo();
    EXPECT_TRUE(Near(Of(*pa), Red)) << "nothing kept, nothing undone";
}

// A child's session on large pictures: a hundred dots, each kept as the
// small rectangle it changed, all undone within the default budget.
TEST_F(HistoryTest, AHundredDotsOnALargePictureAreAllUndone) {
    brush->SetBrushType(colouring::BrushType::Stroke);
    brush->brushScale = 2;
    PictureSettings big;
    big.name = "Big";
    big.width = big.height = 1024;
    big.position = {0, 0, 0};
    Destroy(pa->gameObject());
    Destroy(pb->gameObject());
    Step();
    colouring::Paintable& p = AddPicture(big);
    const std::vector<Color32> blank = p.Buffer()->GetPixels32();
    for (int i = 0; i < 100; ++i) {
        brush->SetBrushColor(Color(static_cast<float>(i % 10) / 10, 0.5f, 1, 1));
        pointer->Tap(
            {-4 + 0.8f * static_cast<float>(i % 10), -4 + 0.8f * static_cast<float>(i / 10), 0});
    }
    ASSERT_EQ(history->undoStack().size(), 100u);
    EXPECT_LT(history->memoryUsed(), history->memoryBudget / 20)
        << "a dot keeps its rectangle only: " << history->memoryUsed() << " bytes";
    EXPECT_NE(p.Buffer()->GetPixels32(), blank);
    for (int i = 0; i < 100; ++i) history->Undo();
    EXPECT_EQ(p.Buffer()->GetPixels32(), blank) << "every dot was undone";
    for (int i = 0; i < 100; ++i) history->Redo();
    history->Undo();
    EXPECT_EQ(history->undoStack().size(), 99u);
}

TEST_F(HistoryTest, UndoSkipsPicturesThatAreGone) {
    Stroke(*pa, Red);
    Stroke(*pb, Blue);
    Destroy(pb->gameObject());
    Step();
    history->Undo();  // B's entry is skipped and released; A's stroke is undone
    EXPECT_TRUE(Near(Of(*pa), Clear));
    EXPECT_TRUE(history->undoStack().empty());
    EXPECT_EQ(history->t(), -1);
    EXPECT_EQ(history->redoStack().size(), 1u);
    ASSERT_EQ(history->redoStack().size(), 1u);
    EXPECT_EQ(history->memoryUsed(), history->redoStack()[0].bytes())
        << "only A's redo copy is held";

    Destroy(pa->gameObject());
    Step();
    history->Redo();
    EXPECT_EQ(history->t(), -1) << "nothing left to redo";
    EXPECT_TRUE(history->redoStack().empty());
}

// A click whose stamps were not drawn while it lasted (its frame drew none):
// the engine's input puts press and release in separate frames, so this is
// how a click ends with its points still queued and no surface active.
class LeftoverClickTest : public HistoryTest {
protected:
    void ClickWithoutDrawing(colouring::Paintable& p) {
        rendering->SetEnabled(false);
        pointer->Tap(p.transform().position());
        rendering->SetEnabled(true);
        ASSERT_EQ(input->Points().size(), 1u);
        ASSERT_EQ(input->ActivePaintable(), nullptr);
    }
};

TEST_F(LeftoverClickTest, PaintsItsOwnPictureOnTheNextFrame) {
    brush->SetBrushType(colouring::BrushType::Stroke);
    brush->SetBrushColor(Red);
    ClickWithoutDrawing(*pa);
    Step();
    EXPECT_TRUE(Near(Of(*pa), Red)) << "drawn although no surface is active";
    EXPECT_TRUE(input->Points().empty());
}

TEST_F(LeftoverClickTest, NeverLandsInTheNextStrokesPicture) {
    brush->SetBrushType(colouring::BrushType::Stroke);
    brush->SetBrushColor(Red);
    ClickWithoutDrawing(*pa);
    pointer->Press({2.5f, 0.5f, 0});  // on B, away from its centre
    EXPECT_TRUE(Near(Of(*pa), Red)) << "A's click painted A";
    EXPECT_TRUE(Near(Of(*pb), Clear)) << "nothing of A's click lands on B";
    pointer->Release();
    history->Undo();
    EXPECT_TRUE(Near(Of(*pb), Clear));
    history->Undo();
    EXPECT_TRUE(Near(Of(*pa), Clear)) << "A's click was a stroke of its own";
}

TEST_F(HistoryTest, PendingPointsAreDrawnBeforeTheNextStrokesSnapshot) {
    brush->SetBrushType(colouring::BrushType::Stroke);
    brush->SetBrushColor(Red);
    // Points queued on A but not drawn yet (no frame drawn in between).
    pointer->Tap(pa->transform().position());
    pa->ClearBuffer();
    input->Points().push_back({0, 0, RenderSize});
    // A new stroke on A: its snapshot must hold the pending paint.
    pointer->Press(pa->transform().position());
    pointer->Release();
    pa->ClearBuffer();
    history->Undo();
    EXPECT_TRUE(Near(Of(*pa), Red)) << "the snapshot was taken after the pending points were drawn";
}

}  // namespace
}  // namespace colouring_tests
