// A headless engine with the real services object of scene 0 loaded, and
// small helpers the services tests share.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/services/ServicesObject.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/media/AudioClip.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "harness/Harness.h"
#include "harness/Pointer.h"
#include "harness/Wav.h"
#include "services/PluginManager.h"

namespace services_test {

/// A real decoded clip of `seconds` (8 kHz tone).
inline std::shared_ptr<engine::AudioClip> ClipOf(double seconds, const std::string& name = "clip") {
    const int rate = 8000;
    const int frames = static_cast<int>(seconds * rate + 0.5);
    auto bytes = testing_harness::MakeWav(testing_harness::Tone(frames, 1, rate), 1, rate);
    return engine::AudioClip::LoadFromMemory(bytes, name);
}

/// Game time now, seconds.
inline double Now() {
    return engine::Time::timeAsDouble();
}

/// Registers scene 0 (the services object) and three empty screens, loads
/// scene 0 and runs its first frame: every services component has started,
/// and the asset index has only begun to fill (one label per frame).
class ServicesTest : public testing_harness::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        RegisterScenes();
        pointer();  // the input module and the event system join before the first frame
        engine::SceneManager::LoadScene(0);
        Step();
        ASSERT_NE(PluginManager::Instance(), nullptr);
    }

    /// Scene 0 builds the services object; 1..3 are empty screens.
    virtual void RegisterScenes() {
        engine::SceneManager::RegisterScene(0, "Scene0_Splash",
                                            [] { content::BuildServicesObject(); });
        engine::SceneManager::RegisterScene(1, "Scene1_MainScreen",
                                            [] { engine::GameObject::Create("MainRoot"); });
        engine::SceneManager::RegisterScene(2, "Scene2_SelectionScreen",
                                            [] { engine::GameObject::Create("SelectionRoot"); });
        engine::SceneManager::RegisterScene(3, "Scene3_GameScreen",
                                            [] { engine::GameObject::Create("GameRoot"); });
    }

    PluginManager& facade() { return *PluginManager::Instance(); }
    /// Taps the centre of an interface element through the real event system.
    void Tap(const engine::GameObject& element) {
        const auto* rect = element.GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(rect, nullptr) << element.name() << " is no interface element";
        // Lay the canvas out now: without a renderer nothing else does it
        // before the hit test of the next frame.
        if (engine::ui::Canvas* canvas = rect->canvas()) canvas->rootCanvas()->UpdateLayout();
        const engine::Rect r = rect->worldRect();
        pointer().TapScreen({r.x + r.width / 2, r.y + r.height / 2});
    }
    testing_harness::Pointer& pointer() {
        if (!_pointer) _pointer = std::make_unique<testing_harness::Pointer>(harness());
        return *_pointer;
    }
    /// Number of captured entries containing the text.
    int Logged(const std::string& text) { return log().Count(engine::LogLevel::Info, text); }

private:
    std::unique_ptr<testing_harness::Pointer> _pointer;
};

}  // namespace services_test
