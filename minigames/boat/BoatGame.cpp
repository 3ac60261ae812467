// The boat picture game's template: a sky over the sea, the boat (blue hull
// with the letter on it, a mast and a sail) that sails in from the left, the
// green dinosaur on the right bank, and 26 picture sets from the words table
// (letters.json): the letter's two words (ids 1 and 2) and two of its other
// pictures, each a colour emoji.
//
// Layout (world units, view x -12.8..12.8, y -7.2..7.2): the pictures wait
// below the screen (y -9) and rise 10.9 to a row at y 1.9; the boat ends at
// x 0 with its hull at y -5.2; the cargo spots are at (-2, -3.3) and
// (2, -3.3), on its deck, closer than twice the snap distance.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "minigames/boat/BoatGame.h"
#include "minigames/boat/BoatGame_Boat.h"
#include "minigames/boat/BoatGame_CorrectImage.h"
#include "minigames/boat/BoatGame_GameManager.h"
#include "minigames/boat/BoatGame_ImageOrder.h"
#include "minigames/boat/BoatGame_Loader.h"
#include "minigames/boat/BoatGame_OtherImage.h"
#include "minigames/boat/BoatGame_PlayerAnimation.h"
#include "minigames/shared/ClipLibrary.h"
#include "minigames/shared/DataTable.h"
#include "minigames/shared/look/FlatTiles.h"
#include "minigames/shared/look/StarTemplate.h"
#include "minigames/shared/look/TemplateParts.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

engine::Ref<GameObject> g_boatGame;

constexpr float PictureRowY = 1.9f;
constexpr float RiseTo = 10.9f;
constexpr std::array<float, 4> PictureXs{-8.4f, -2.8f, 2.8f, 8.4f};
constexpr float HullY = -5.2f;
constexpr float SpotX = 2.0f;
constexpr float SpotY = -3.3f;
constexpr int PicturePixels = 160;  // 1.6 world units at scale 1, 3.2 at rest (scale 2)

// A filled triangle, its right angle at the bottom left, pivot there.
std::shared_ptr<engine::Sprite> Sail(int w, int h, Color colour) {
    auto t = engine::Texture2D::Create(w, h);
    for (int y = 0; y < h; ++y) {
        const int width =
            static_cast<int>(static_cast<float>(w) * (1.0f - static_cast<float>(y) / h));
        for (int x = 0; x < width; ++x) t->SetPixel(x, y, colour);
    }
    return engine::Sprite::Create(t, {0, 0, static_cast<float>(w), static_cast<float>(h)},
                                  {0.0f, 0.0f}, 100);
}

// The dinosaur's states: idle (a gentle bob), dancing (hops and sways) and
// wrong (a head shake); both reactions return to idle at their end.
std::shared_ptr<const engine::AnimatorController> DinoController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "Pimbo_Dino_Abc";
    engine::AnimationState idle{"Pimbo_Dino_Abc_Idle", 1.6f, true};
    idle.scale = {{0, {1, 1, 1}}, {0.8f, {1.03f, 0.97f, 1}}, {1.6f, {1, 1, 1}}};
    engine::AnimationState dancing{boat::BoatGame_PlayerAnimation::DancingState, 1.2f, false};
    dancing.position = {
        {0, {}}, {0.3f, {0, 0.7f, 0}}, {0.6f, {}}, {0.9f, {0, 0.7f, 0}}, {1.2f, {}}};
    dancing.rotation = {{0, 0}, {0.3f, 10}, {0.6f, 0}, {0.9f, -10}, {1.2f, 0}};
    engine::AnimationState wrong{boat::BoatGame_PlayerAnimation::WrongState, 0.8f, false};
    wrong.rotation = {{0, 0}, {0.13f, -8}, {0.27f, 8}, {0.4f, -7}, {0.53f, 6}, {0.8f, 0}};
    wrong.color = {{0, Color::white()}, {0.2f, Color(1, 0.6f, 0.6f, 1)}, {0.8f, Color::white()}};
    c->states = {idle, dancing, wrong};
    c->defaultState = idle.name;
    for (const std::string& from : {dancing.name, wrong.name})
        c->transitions.push_back({from, idle.name, "", "", true, true});
    return c;
}

GameObject& BoatTemplate() {
    GameObject& b = GameObject::CreateTemplate("BoatTemplate");
    auto& script = b.AddComponent<boat::BoatGame_Boat>();
    Picture(Child(b, "Hull"),
            engine::Sprite::RoundedRect(1000, 220, 90, Color::FromBytes(40, 110, 200)), "Default",
            10);
    Picture(Child(b, "Deck", {0, 1.0f, 0}),
            engine::Sprite::RoundedRect(940, 30, 12, Color::FromBytes(160, 110, 70)), "Default",
            11);
    Picture(Child(b, "Mast", {0, 2.6f, 0}),
            engine::Sprite::RoundedRect(16, 300, 6, Color::FromBytes(120, 80, 50)), "Default", 9);
    Picture(Child(b, "Sail", {0.1f, 1.3f, 0}), Sail(110, 260, Color::FromBytes(255, 250, 235)),
            "Default", 9);
    for (float x : {-SpotX, SpotX})
        Picture(Child(b, "CargoMark", {x, SpotY - HullY, 0}),
                engine::Sprite::RoundedRect(170, 170, 30, Color(1, 1, 1, 0.35f)), "Default", 12);
    GameObject& labelObject = Child(b, "Letter", {0, -0.1f, 0});
    auto& label = labelObject.AddComponent<engine::TextMesh>();
    label.SetText("");
    label.SetFontSize(180);
    label.SetColor(Color::white());
    label.SetSortingLayerName("Default");
    label.SetSortingOrder(13);
    script.boatText = label;
    return b;
}

// One picture: its emoji at rest scale 2, a collider the size of the picture.
GameObject& PictureOf(GameObject& set, const std::string& word, const std::string& emoji) {
    GameObject& p = Child(set, word);
    p.transform().SetLocalScale({2, 2, 2});
    Picture(p, engine::Sprite::FromEmoji(emoji, PicturePixels), "Foreground", 100);
    p.AddComponent<engine::BoxCollider2D>().SetSize({1.6f, 1.6f});
    p.AddComponent<boat::BoatGame_ImageOrder>();
    return p;
}

std::string Entry(const DataTable& t, char letter, const nlohmann::json& item, const char* field) {
    if (!item.is_object() || !item.contains(field) || !item[field].is_string())
        t.Fail(letter, field, "needs a text");
    return item[field].get<std::string>();
}

// The words of a letter's picture set: two others, then the two words
// (ids 1, 2), each a word and its emoji. Throws DataTableError on a bad entry.
struct SetWords {
    char letter = 'A';
    std::array<std::pair<std::string, std::string>, 2> others, right;
};

SetWords ReadSet(const DataTable& words, char letter) {
    const nlohmann::json& right = words.FieldJson(letter, "words");
    const nlohmann::json& others = words.FieldJson(letter, "others");
    if (!right.is_array() || right.size() < 2) words.Fail(letter, "words", "needs two words");
    if (!others.is_array() || others.size() < 2) words.Fail(letter, "others", "needs two pictures");
    SetWords set;
    set.letter = letter;
    for (size_t i = 0; i < 2; ++i)
        set.others[i] = {Entry(words, letter, others[i], "word"),
                         Entry(words, letter, others[i], "emoji")};
    for (size_t i = 0; i < 2; ++i)
        set.right[i] = {Entry(words, letter, right[i], "word"),
                        Entry(words, letter, right[i], "emoji")};
    return set;
}

// The picture set of a letter: the two others, then the two words.
GameObject& PictureSet(const SetWords& words) {
    GameObject& set = GameObject::CreateTemplate(std::string("BoatPictures_") + words.letter);
    for (const auto& [word, emoji] : words.others)
        PictureOf(set, word, emoji).AddComponent<boat::BoatGame_OtherImage>();
    for (int i = 0; i < 2; ++i)
        PictureOf(set, words.right[static_cast<size_t>(i)].first,
                  words.right[static_cast<size_t>(i)].second)
            .AddComponent<boat::BoatGame_CorrectImage>()
            .id = i + 1;
    return set;
}

// One letter's picture set exists at a time: made when its letter is
// played, destroyed when another letter's is made (instances live on).
std::vector<SetWords> g_sets;
engine::Ref<GameObject> g_set;

const GameObject* SetTemplate(char capital) {
    if (g_set && g_set->name() == std::string("BoatPictures_") + capital) return g_set.get();
    const auto it = std::find_if(g_sets.begin(), g_sets.end(),
                                 [capital](const SetWords& w) { return w.letter == capital; });
    if (it == g_sets.end()) return nullptr;
    if (g_set) engine::DestroyImmediate(g_set.get());
    g_set = &PictureSet(*it);
    return g_set.get();
}

void Scenery(GameObject& root) {
    // Sky and sea cover the view of a 20:9 phone (x ±16) and of a 4:3 tablet
    // (y ±9.6); the sea's top edge is at y -5.0.
    AddFlatTiles(root, "Sky", {0, 0, 0}, {33.75f, 21}, Color::FromBytes(170, 220, 250),
                 "Background", 0);
    Picture(Child(root, "Sun", {-4.5f, 5.8f, 0}),
            engine::Sprite::FromEmoji("\xE2\x98\x80\xEF\xB8\x8F", 200), "Background", 1);
    Picture(Child(root, "Cloud", {5.5f, 5.9f, 0}),
            engine::Sprite::FromEmoji("\xE2\x98\x81\xEF\xB8\x8F", 180), "Background", 1);
    AddFlatTiles(root, "Sea", {0, -7.7f, 0}, {36, 5.4f}, Color::FromBytes(60, 150, 220),
                 "Background", 2);
    AddFlatTiles(root, "Waves", {0, -6.9f, 0}, {36, 0.8f}, Color::FromBytes(90, 180, 235),
                 "Default", 20);
    // The mascot's bank runs from x 9.1 off the right edge of a 20:9 view.
    Picture(Child(root, "Bank", {13.0f, -6.0f, 0}),
            engine::Sprite::RoundedRect(780, 300, 80, Color::FromBytes(120, 200, 90)), "Default",
            21);
}

engine::TemplateBuild Build() {
    std::vector<SetWords> sets;
    try {
        const DataTable words = DataTable::Load("letters.json").Section("letters");
        words.RequireLetters();
        for (char c : DataTable::AllLetters) sets.push_back(ReadSet(words, c));
    } catch (const DataTableError& e) {
        engine::Debug::LogError(std::string("Boat game left out: ") + e.what());
        co_return nullptr;
    }
    GameObject& root = GameObject::CreateTemplate("BoatGame");
    DecodeClipsAhead(root, {"boat_instruction1", "boat_instruction2", "boat_drop", "boat_wave",
                            "try_again", "victory_2"});
    root.AddComponent<boat::BoatGame_Loader>();
    Scenery(root);
    co_await engine::BuildPiece{};
    GameObject& game = Child(root, "Game");
    auto& manager = game.AddComponent<boat::BoatGame_GameManager>();
    g_sets = std::move(sets);
    g_set = {};
    manager.imageTemplate = SetTemplate;
    for (float x : PictureXs) manager.imageSpawnPosition.push_back({x, PictureRowY - RiseTo, 0});
    manager.spawnStar = StarTemplate();
    co_await engine::BuildPiece{};
    manager.boatPrefab = BoatTemplate();
    co_await engine::BuildPiece{};
    manager.boatPosition = {-22.0f, HullY, 2.0f};
    for (int k = 0; k < 2; ++k)
        manager.boatBoxPositions.emplace_back(
            Child(game, "CargoSpot_" + std::to_string(k), {k == 0 ? -SpotX : SpotX, SpotY, 0}));
    if (minigames::HasClipLibrary()) {
        manager.instructionClip1 = minigames::LibraryClip("boat_instruction1");
        manager.instructionClip2 = minigames::LibraryClip("boat_instruction2");
    }
    GameObject& dino = Child(game, "Dino", {10.4f, -4.3f, 0});
    dino.AddComponent<boat::BoatGame_PlayerAnimation>();
    GameObject& rig = Child(dino, "Pimbo_Dino_Abc");
    Picture(rig, engine::Sprite::FromEmoji("\xF0\x9F\xA6\x96", 260), "Default", 22).SetFlipX(true);
    rig.AddComponent<engine::Animator>(DinoController());
    g_boatGame = engine::Ref<GameObject>(root);
    co_return &root;
}

}  // namespace

engine::TemplateBuild BoatGameTemplate() {
    if (g_boatGame) co_return g_boatGame.get();
    co_return co_await Build();
}

}  // namespace content
