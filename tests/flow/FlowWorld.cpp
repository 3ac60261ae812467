/*
 * Builds the world the flow tests run in and records what happens there. BuildServices makes a
 * lasting tree of service objects, and small spies on it, together with FixtureGame, append what
 * they see to the one Record behind record(). The query functions turn that record into counts and
 * states, while fixture() holds the settings the minigames and template loaders read.
 * BuildServices empties the record as it finishes, so only later events count. ResetRunState
 * clears the shared state and the asset catalogue, so templates have to be registered again after
 * it.
 */
#include "FlowWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/CategoryManager.h"
#include "flow/FlowStartOptions.h"
#include "flow/GameScreenHandler.h"
#include "flow/SelectionScreenHandler.h"
#include "flow/SoundLoader.h"
#include "services/AdvertisingHandler.h"
#include "services/AudioHandler.h"
#include "services/PluginManager.h"
#include "services/SceneHandler.h"
#include "services/SceneTransitionEventHandler.h"
#include "services/StoreReview.h"
#include "services/TouchBlockHandler.h"

namespace flow_test {

// A static inside the function is created at first use, so it exists however early a spy or a test
// asks for it.
Record& record() {
    static Record r;
    return r;
}

FixtureSettings& fixture() {
    static FixtureSettings settings;
    return settings;
}

void FixtureGame::Start() {
    // Noted before the completion settings are looked at, so a game that is left unfinished is
    // recorded too.
    record().played.push_back(
        {templateName, GameScreenHandler::CurrentLetter, engine::Time::time()});
    const float after = fixture().completeAfter;
    // A negative delay means the game does not complete by itself and stays on until something
    // else ends it.
    if (after < 0) return;
    // Waits the given time, then runs the screen handler's completion as a routine on this
    // component.
    Invoke([this] { StartRoutine(GameScreenHandler::OnGameComplete()); }, after);
}

const std::vector<std::string>& SequenceTemplateNames() {
    static const std::vector<std::string> names{
        "UpperTappingGame_0", "UpperTappingGame_1", "TracingGame_0",
        "UpperObjectGame_0",  "LowerTappingGame_0", "LowerTappingGame_1",
        "LowerObjectGame_0",  "SortingGame_0",      "SortingGame_1"};
    return names;
}

void RegisterSequenceTemplates() {
    for (const std::string& name : SequenceTemplateNames()) {
        // The loader captures the name by value, because it runs long after the loop variable is
        // gone.
        engine::Assets::Register<engine::GameObject>(
            "Assets/GamePrefabs/Minigames/" + name + ".prefab", {"GamePrefabs"}, [name] {
                // The list is read when the asset is loaded and not when it is registered, so a
                // test can make a template fail at a later point in the run.
                const auto& bad = fixture().unloadable;
                if (std::find(bad.begin(), bad.end(), name) != bad.end())
                    return std::shared_ptr<engine::GameObject>();
                engine::GameObject& t = engine::GameObject::CreateTemplate(name);
                t.AddComponent<FixtureGame>().templateName = name;
                engine::GameObject::Create("Piece", &t.transform());
                // The deleter does nothing: the handle refers to an object made by CreateTemplate,
                // and letting the handle go must not delete it.
                return std::shared_ptr<engine::GameObject>(&t, [](engine::GameObject*) {});
            });
    }
}

std::shared_ptr<engine::AudioClip> MakeClip(const std::string& name, float seconds) {
    const int rate = 8000;
    // At least one sample, so a length of zero still gives a clip with data.
    const int frames = std::max(1, static_cast<int>(seconds * rate));
    std::vector<int16_t> pcm(static_cast<size_t>(frames));
    // The name picks a pitch from 200 to 999 Hz, well below the 4000 Hz limit of an 8000 Hz sample
    // rate. Two names can share a pitch, so clips are told apart by name.
    const float hz = 200.0f + static_cast<float>(std::hash<std::string>{}(name) % 800);
    for (int i = 0; i < frames; ++i)
        pcm[static_cast<size_t>(i)] =
            static_cast<int16_t>(8000 * std::sin(2 * 3.14159265f * hz * i / rate));
    return engine::AudioClip::Create(name, std::move(pcm), 1, rate);
}

namespace {

// Counts requests for adverts and shows none.
class RecordingAdverts final : public AdvertisingProvider {
public:
    void ShowBanner() override { ++record().bannerRequests; }
    void RemoveBanner() override {}
    void LoadInterstitial() override {}
    bool IsInterstitialReady() override {
        // Counts each time the game asks, which is the sign that it wanted to show an
        // interstitial. The answer is no, so the flow has to continue without one.
        ++record().interstitialRequests;
        return false;
    }
    void ShowInterstitial() override {}
};

// Notes every start of the panel's two animations (their first events).
class PanelSpy final : public engine::ComponentOf<PanelSpy> {
public:
    // The start of closing is noted but reported as not handled, while the start of the reveal is
    // reported as handled. Other operations pass through unnoted.
    bool HandleMessage(std::string_view operation) override {
        if (operation == "OnLoadingAnimationStart") {
            record().panel.push_back({true, engine::Time::time()});
        } else if (operation == "OnRevealAnimationStart") {
            record().panel.push_back({false, engine::Time::time()});
            return true;
        }
        return false;
    }
};

// Notes every clip the effect player starts.
class EffectSpy final : public engine::ComponentOf<EffectSpy> {
public:
    // Looks at the effect player's voices late in the frame, after the frame's Update calls have
    // had the chance to start them.
    void LateUpdate() override {
        auto* audio = gameObject().GetComponent<AudioHandler>();
        engine::AudioSource* effects = audio ? audio->soundsAudioSource() : nullptr;
        if (!effects) return;
        for (const auto& voice : effects->voices()) {
            // A voice stays in the list while it sounds, so its id keeps it from being noted
            // twice: with _lastId at 4, voices 4 and 5 add just voice 5. This relies on ids rising
            // in list order.
            if (voice.id <= _lastId) continue;
            _lastId = voice.id;
            // A voice without a clip is noted under an empty name, so the number of starts stays
            // right.
            record().effects.push_back(voice.clip ? voice.clip->name() : "");
        }
    }

private:
    // Highest voice id noted so far. Ids have to start above 0 to be seen.
    uint64_t _lastId = 0;
};

std::shared_ptr<const engine::AnimatorController> TransitionController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "Transition";
    c->defaultState = "Open";
    engine::AnimationState open{"Open", 0.1f, true};
    engine::AnimationState close{"Close", 0.3f, false};
    // Event times are seconds into the state. The last one sits at 0.3, the full length of the
    // state, so loading is reported complete when the closing animation ends.
    close.events = {{0, "OnLoadingAnimationStart"},
                    {0.1f, "PlayLoadingAnimationSound"},
                    {0.3f, "OnLoadingAnimationComplete"}};
    engine::AnimationState reveal{"Reveal", 0.3f, false};
    reveal.events = {{0, "OnRevealAnimationStart"}};
    c->states = {open, close, reveal};
    return c;
}

}  // namespace

void BuildServices() {
    engine::GameObject& services = engine::GameObject::Create("Services");
    auto& facade = services.AddComponent<PluginManager>();
    facade.commonSounds = {{CommonSound::PlayButtonClick, MakeClip("common_playbuttonclick")},
                           {CommonSound::ButtonClick, MakeClip("common_buttonclick")}};
    // Both sources are in place before AudioHandler is added, the looping music source first.
    services.AddComponent<engine::AudioSource>().loop = true;  // music
    services.AddComponent<engine::AudioSource>();              // effects
    services.AddComponent<AudioHandler>();
    auto& scenes = services.AddComponent<SceneHandler>();
    auto& touch = services.AddComponent<TouchBlockHandler>();
    services.AddComponent<AdvertisingHandler>().SetProvider(std::make_unique<RecordingAdverts>());
    services.AddComponent<EffectSpy>();

    engine::GameObject& panel =
        engine::GameObject::Create("TransitionPanel", &services.transform());
    panel.AddComponent<SceneTransitionEventHandler>();
    panel.AddComponent<PanelSpy>();
    scenes.transitionAnimator = &panel.AddComponent<engine::Animator>(TransitionController());
    scenes.transitionObj = &panel;
    // These labels have to match the state names in TransitionController.
    scenes.closeAnimLabel = "Close";
    scenes.revealAnimLabel = "Reveal";
    // A real blocker: a full-screen element over every screen that swallows touches.
    engine::GameObject& blockCanvas =
        engine::GameObject::Create("TouchBlockCanvas", &services.transform());
    blockCanvas.AddComponent<engine::ui::Canvas>().SetSortingOrder(1000);
    engine::GameObject& blocker =
        engine::GameObject::Create("TouchBlock", &blockCanvas.transform());
    auto& blockRect = blocker.AddComponent<engine::ui::RectTransform>();
    // Anchors on the corners and no extra size make the blocker exactly as large as its canvas on
    // any screen.
    blockRect.SetAnchors({0, 0}, {1, 1});
    blockRect.SetSizeDelta({0, 0});
    // Fully transparent, so it does not hide the screens while it catches touches.
    blocker.AddComponent<engine::ui::Image>().SetColor(engine::Color::clear());
    touch.touchBlockPanel = &blocker;

    engine::GameObject& sounds = engine::GameObject::Create("SoundLoader", &services.transform());
    auto& registry = sounds.AddComponent<SoundLoader>();
    for (int i = 0; i < SoundLoader::MusicTrackCount; ++i)
        registry.backgroundMusics.push_back(MakeClip("music_" + std::to_string(i), 30.0f));
    // The three lists share one index: entry 0 holds A, A_object1 and A_object2. Tests recognise
    // clips by these names.
    for (int i = 0; i < SoundLoader::LetterCount; ++i) {
        std::string letter(1, static_cast<char>('A' + i));
        registry.alphabetClips.push_back(MakeClip(letter));
        registry.objectClips.push_back(MakeClip(letter + "_object1"));
        registry.boatObjectClips.push_back(MakeClip(letter + "_object2"));
    }
    for (const char* name : {"transition", "scroll", "click", "mainscreen_play"})
        registry.allSounds.push_back({name, MakeClip(name)});

    // Done on the root once the children are attached, so the whole tree outlives a scene change.
    engine::DontDestroyOnLoad(services);
    // Drops whatever was noted before or during the building, so tests start counting from zero.
    record() = Record{};
    StoreReview::SetService([] { ++record().ratingPrompts; });
}

int EffectsPlayed(const std::string& clipName) {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const std::string& e : record().effects) n += e == clipName;
    return n;
}

int PanelCloses() {
    int n = 0;
    for (const PanelPlay& p : record().panel) n += p.closing;
    return n;
}

// Replays the panel's starts in the order they were noted, and the last one at or before the given
// time decides. With a close at 1.0 and a reveal at 2.0, the panel is shut at 1.5 and open from
// 2.0 on, as soon as the reveal begins. Before the first entry it counts as open.
bool PanelOpenAt(float time) {
    bool open = true;
    for (const PanelPlay& p : record().panel)
        if (p.time <= time) open = !p.closing;
    return open;
}

// Gives null when the services, the audio handler or its music source do not exist, so it can be
// called at any stage of a run.
std::shared_ptr<engine::AudioClip> CurrentMusic() {
    PluginManager* facade = PluginManager::Instance();
    if (!facade) return nullptr;
    AudioHandler* audio = facade->gameObject().GetComponent<AudioHandler>();
    engine::AudioSource* music = audio ? audio->bgAudioSource() : nullptr;
    return music ? music->clip() : nullptr;
}

engine::Vector2 ScreenPointOf(const engine::GameObject& element) {
    auto* rect = element.GetComponent<engine::ui::RectTransform>();
    // Without a rectangle the result is the point (0, 0).
    if (!rect) return {};
    engine::Rect r = rect->worldRect();
    engine::Vector3 centre{r.x + r.width / 2, r.y + r.height / 2, 0};
    engine::ui::Canvas* canvas = rect->canvas();
    // The root canvas decides how the tree is shown, so nested canvases are followed up to it.
    engine::ui::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    engine::Camera* camera = root && root->renderMode() == engine::ui::RenderMode::ScreenSpaceCamera
                                 ? root->worldCamera()
                                 : nullptr;
    // On an overlay canvas world units are already screen pixels. Under a camera canvas the centre
    // is in world units and has to go through the camera.
    if (!camera) return centre.XY();
    return camera->WorldToScreenPoint(centre).XY();
}

// Searches depth first, the root included, and returns the first match in child order, or null.
// With equal names, one deep in an early branch wins over one higher up in a later branch.
engine::GameObject* FindUnder(engine::GameObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (engine::Transform* child : root.transform().children())
        if (engine::GameObject* found = FindUnder(child->gameObject(), name)) return found;
    return nullptr;
}

namespace {
class CanvasLayoutModule final : public engine::EngineModule {
public:
    // Lays out the canvases at the end of each frame, so positions read between frames match the
    // latest changes.
    void EndFrame() override { engine::ui::Canvas::ForceUpdateCanvases(); }
};
}  // namespace

void InstallCanvasLayout() {
    // Checks first, because modules stay with the engine and a second one would repeat the layout.
    if (!engine::Engine::GetModule<CanvasLayoutModule>())
        engine::Engine::AddModule(std::make_unique<CanvasLayoutModule>());
}

// Selections, options and the catalogue are static and would otherwise leak from one test into the
// next.
void ResetRunState() {
    CategoryManager::SelectedCategory.clear();
    GameScreenHandler::CurrentLetter.clear();
    SelectionScreenHandler::ResetRunState();
    FlowStartOptions::Reset();
    // Removes the counting callback that BuildServices installed.
    StoreReview::SetService(nullptr);
    engine::Assets::ClearCatalogue();
    record() = Record{};
    fixture() = FixtureSettings{};
}

}  // namespace flow_test
