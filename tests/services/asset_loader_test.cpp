// Loading by key through the facade: the label index, the substring rule,
// many-key loads and the two failure messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/TextAsset.h"
#include "engine/render/Material.h"
#include "services/AddressableAssetHandler.h"
#include "tests/services/ServicesFixture.h"

using engine::Assets;
using engine::GameObject;
using engine::TextAsset;

namespace {

// Checks how assets are found by key: a type selects a label, and the label's identifiers are
// searched for the key as a substring. The fixture registers two templates and two JSON texts
// before scene 0 loads, since the index fills one label per frame from then on. Most tests
// therefore call WaitForIndex first, while others look at the time before the index is complete.
// The catalogue is shared by the whole process, so TearDown empties it.
std::shared_ptr<GameObject> TemplateNamed(const std::string& name) {
    GameObject& t = GameObject::CreateTemplate(name);
    // The deleter does nothing: the template belongs to the engine, and the shared pointer only
    // gives it the type the catalogue expects.
    return std::shared_ptr<GameObject>(&t, [](GameObject*) {});
}

class AssetLoaderTest : public services_test::ServicesTest {
protected:
    // The base SetUp calls this before it loads scene 0, so the entries exist before any label is
    // asked for.
    void RegisterScenes() override {
        ServicesTest::RegisterScenes();
        const std::string prefix = "Assets/GamePrefabs/Minigames/UpperTappingGame_";
        // The order matters: 0 is registered before 1, and the substring test expects the
        // ambiguous key to pick 0.
        for (const char* digit : {"0", "1"}) {
            std::string id = prefix + digit + ".prefab";
            // Captures the pointer by value. It points to a string literal, so it is still valid
            // when the loader runs after the loop has ended.
            Assets::Register<GameObject>(id, {"GamePrefabs"}, [digit] {
                return TemplateNamed(std::string("Upper_") + digit);
            });
        }
        Assets::Register<TextAsset>("Assets/Json/ab.json", {"Json"}, [] {
            return std::make_shared<TextAsset>(TextAsset{"ab", "{}"});
        });
        // "b" occurs in both JSON identifiers, but "a" only in ab.json: the A in "Assets" is a
        // capital, and matching is case-sensitive.
        Assets::Register<TextAsset>("Assets/Json/b.json", {"Json"}, [] {
            return std::make_shared<TextAsset>(TextAsset{"b", "[]"});
        });
    }
    void TearDown() override {
        Assets::ClearCatalogue();
        ServicesTest::TearDown();
    }
    void WaitForIndex() {
        // One second is ample for five labels at one per frame.
        ASSERT_TRUE(RunUntil(
            [] { return PluginManager::Instance()->addressableAssetHandler()->IsIndexComplete(); },
            1.0f));
    }
};

TEST_F(AssetLoaderTest, RequestBeforeItsLabelArrivedFailsWithoutQueueing) {
    // The facade's first frame has run; the template label is the last one indexed.
    auto early = facade().LoadAsset<GameObject>("UpperTappingGame_1");
    // The failure is known at once: the handle is done but not valid, and no frame has to pass.
    EXPECT_TRUE(early.IsDone());
    EXPECT_FALSE(early.IsValid());
    EXPECT_EQ(Logged("Plugin Manager: No label found: engine::GameObject"), 1);
    WaitForIndex();
    // By now the same key would be found, so a queued request would have had time to deliver its
    // asset.
    RunFrames(3);
    EXPECT_EQ(early.Result(), nullptr) << "a failed request is not retried later";
}

TEST_F(AssetLoaderTest, KeysMatchIdentifiersBySubstringCaseSensitively) {
    WaitForIndex();
    struct Case {
        std::string key;
        std::string loaded;  // "" when nothing matches
    };
    const std::vector<Case> cases = {
        {"UpperTappingGame_1", "Upper_1"}, {"UpperTappingGame_0", "Upper_0"},
        {"pperTappingGame_1", "Upper_1"},  // the tail of the name is enough
        {"UpperTappingGame_", "Upper_0"},  // the first match in catalogue order wins
        {"uppertappinggame_1", ""},        {"LowerTappingGame_1", ""},
    };
    for (const Case& c : cases) {
        // Cleared for each key, so a count of 1 below refers to this request alone.
        log().Clear();
        auto handle = facade().LoadAsset<GameObject>(c.key);
        RunFrames(2);
        ASSERT_TRUE(handle.IsDone()) << c.key;
        if (c.loaded.empty()) {
            EXPECT_FALSE(handle.IsValid()) << c.key;
            EXPECT_EQ(Logged("Plugin Manager: No asset found: " + c.key), 1) << c.key;
        } else {
            ASSERT_TRUE(handle.Succeeded()) << c.key;
            EXPECT_EQ(handle.Result()->name(), c.loaded) << c.key;
            // Skips the six characters of "Upper_", so "Upper_1" gives "1" and the expected
            // identifier ends in "UpperTappingGame_1.prefab".
            EXPECT_EQ(Logged("Plugin Manager: Loading asset: Assets/GamePrefabs/Minigames/"
                             "UpperTappingGame_" +
                             c.loaded.substr(6) + ".prefab"),
                      1)
                << c.key;
        }
    }
}

TEST_F(AssetLoaderTest, TypeOutsideTheLabelTableHasNoLabel) {
    // With the index complete, a missing label can only mean that the type is not in the table.
    WaitForIndex();
    auto handle = facade().LoadAsset<engine::Material>("Anything");
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_EQ(Logged("Plugin Manager: No label found: " + Assets::TypeName<engine::Material>()), 1);
}

TEST_F(AssetLoaderTest, ManyKeysCollectEveryMatchKeyByKey) {
    WaitForIndex();
    // "a" matches ab.json; "b" matches ab.json and b.json: ab.json twice.
    auto handle = facade().LoadAssets<TextAsset>({"a", "b"});
    ASSERT_TRUE(RunUntil([&] { return handle.IsDone(); }, 0.5f));
    ASSERT_TRUE(handle.Succeeded());
    std::vector<std::string> names;
    for (const auto& asset : *handle.Result()) names.push_back(asset->name);
    // Results follow the order of the keys, and duplicates stay: "a" gives ab, then "b" gives ab
    // and b.
    EXPECT_EQ(names, (std::vector<std::string>{"ab", "ab", "b"}));
    // Compares pointers, not contents: both matches share one loaded object.
    EXPECT_EQ(handle.Result()->at(0), handle.Result()->at(1)) << "the same asset, loaded once";

    auto none = facade().LoadAssets<engine::Material>({"a"});
    EXPECT_TRUE(none.IsDone());
    EXPECT_EQ(Logged("No label found: " + Assets::TypeName<engine::Material>()), 1);
}

TEST_F(AssetLoaderTest, LabelTableIsIndexedInItsOrder) {
    std::vector<std::string> labels;
    for (const AssetLabel& entry : facade().addressablesLabelsAndTypes())
        labels.push_back(entry.label);
    // The order is part of the contract, because labels arrive in table order and GamePrefabs has
    // to be last for the early request test.
    EXPECT_EQ(labels, (std::vector<std::string>{"Audios", "Sprites", "SpriteAtlas", "Json",
                                                "GamePrefabs"}));
    WaitForIndex();
    const auto* templates = facade().addressableAssetHandler()->LocationsOf(typeid(GameObject));
    ASSERT_NE(templates, nullptr);
    ASSERT_EQ(templates->size(), 2u);
    EXPECT_EQ(templates->at(0).ToString(),
              "Assets/GamePrefabs/Minigames/UpperTappingGame_0.prefab");
}

// Watched frame by frame: the labels arrive one per frame, in the table's
// order, so the catalogue ("Json") is indexed a frame before the templates.
TEST_F(AssetLoaderTest, TheIndexFillsOneLabelPerFrameInTableOrder) {
    AddressableAssetHandler& loader = *facade().addressableAssetHandler();
    const AssetLabelTable& table = facade().addressablesLabelsAndTypes();
    // -1 marks a label that has not arrived yet.
    std::vector<int> arrivedAt(table.size(), -1);
    // Stores the first frame at which LocationsOf stops returning null for a type; later calls
    // leave that number alone.
    auto note = [&](int frame) {
        for (size_t i = 0; i < table.size(); ++i)
            if (arrivedAt[i] < 0 && loader.LocationsOf(table[i].type)) arrivedAt[i] = frame;
    };
    // Frame 0 is the state after SetUp, which has already run the scene's first frame.
    note(0);
    // The limit of 20 ends the loop if the index never completes; the checks below then name the
    // label that is missing.
    for (int frame = 1; frame <= 20 && !loader.IsIndexComplete(); ++frame) {
        Step();
        note(frame);
    }
    for (size_t i = 0; i < table.size(); ++i) {
        ASSERT_GE(arrivedAt[i], 0) << table[i].label << " never arrived";
        if (i > 0) {
            // Exactly one frame apart: a label seen at frame 2 must be followed by the next at
            // frame 3, neither together with it nor later.
            EXPECT_EQ(arrivedAt[i], arrivedAt[i - 1] + 1)
                << table[i].label << " one frame after " << table[i - 1].label;
        }
    }
    const auto json = std::find_if(table.begin(), table.end(),
                                   [](const AssetLabel& l) { return l.label == "Json"; });
    const auto prefabs = std::find_if(table.begin(), table.end(),
                                      [](const AssetLabel& l) { return l.label == "GamePrefabs"; });
    ASSERT_TRUE(json != table.end() && prefabs != table.end());
    // Subtracting begin() turns the iterators into indices: Json is entry 3 and GamePrefabs entry
    // 4.
    EXPECT_LT(arrivedAt[static_cast<size_t>(json - table.begin())],
              arrivedAt[static_cast<size_t>(prefabs - table.begin())]);
}

}  // namespace
