// A child's paint stays: every stroke's end and every undo saves the
// picture, and a scene that opens again shows what was painted on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ColouringWorld.h"
#include "colouring/PictureKeeper.h"
#include "colouring/SaveLoad.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"

using namespace engine;
namespace fs = std::filesystem;

namespace colouring_tests {
namespace {

const Color Red{1, 0, 0, 1};

class KeeperTest : public ColouringWorld {
protected:
    colouring::PictureKeeper& AddKeeper() {
        auto& k = GameObject::Create("Keeper").AddComponent<colouring::PictureKeeper>();
        Step();  // it loads the pictures when it starts
        return k;
    }
    std::string File() {
        return Application::persistentDataPath() + "/" + colouring::PictureKeeper::DefaultFolder +
               "/Owl.png";
    }
    // The saved file's pixel at the picture's centre.
    Color SavedCentre() {
        auto t = Texture2D::LoadFromFile(File());
        EXPECT_TRUE(t);
        return t ? t->GetPixel(t->width() / 2, t->height() / 2) : Color::clear();
    }
    PictureSettings owl = [] {
        PictureSettings s;
        s.name = "Owl";
        return s;
    }();
};

TEST_F(KeeperTest, EveryStrokeAndUndoIsSavedAndComesBackWhenTheSceneOpensAgain) {
    colouring::Paintable* p = &AddPicture(owl);
    colouring::PictureKeeper* keeper = &AddKeeper();
    EXPECT_FALSE(fs::exists(File())) << "nothing painted yet";
    brush->SetBrushColor(Red);
    pointer->Tap(p->transform().position());
    EXPECT_EQ(keeper->saves(), 1) << "the stroke's end saved the picture";
    EXPECT_TRUE(Near(SavedCentre(), Red)) << "with the stroke in it";

    // A second stroke, then its undo: the file follows the picture.
    brush->SetBrushColor({0, 0, 1, 1});
    pointer->Tap(p->transform().position());
    history->Undo();
    EXPECT_EQ(keeper->saves(), 3);
    EXPECT_TRUE(Near(SavedCentre(), Red)) << "the undone stroke is gone from the file";

    // The scene closes and opens again.
    Destroy(p->gameObject());
    Destroy(keeper->gameObject());
    Step();
    p = &AddPicture(owl);
    EXPECT_TRUE(Near(BufferAt(*p, {0, 0}), Color::clear())) << "a new picture starts blank";
    keeper = &AddKeeper();
    EXPECT_TRUE(Near(BufferAt(*p, {0, 0}), Red)) << "and shows its paint once the keeper starts";
    EXPECT_EQ(keeper->saves(), 0) << "loading saves nothing";
}

TEST_F(KeeperTest, APictureThatCannotBeWrittenIsReportedAndKeptOnScreen) {
    colouring::Paintable& p = AddPicture(owl);
    colouring::PictureKeeper& keeper = AddKeeper();
    // A file where the folder should be.
    std::ofstream(Application::persistentDataPath() + "/" + colouring::PictureKeeper::DefaultFolder)
        << "x";
    brush->SetBrushColor(Red);
    pointer->Tap(p.transform().position());
    EXPECT_EQ(keeper.saves(), 0);
    EXPECT_TRUE(log().Contains("Picture not saved"));
    EXPECT_TRUE(Near(BufferAt(p, {0, 0}), Red)) << "the paint stays";
}

}  // namespace
}  // namespace colouring_tests
