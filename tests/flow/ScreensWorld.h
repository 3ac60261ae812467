// The real screens (main, selection, game) as content builds them, over the
// test services of FlowWorld, driven through taps and swipes on their
// buttons.
#pragma once

#include <memory>
#include <string>

#include "FlowWorld.h"
#include "harness/Harness.h"
#include "harness/Pointer.h"

namespace flow_test {

/// A fixture with the services in scene 0 and content's scenes 1 to 3; the
/// letter catalogue comes from the source tree unless a test registers its own.
class ScreensTest : public testing_harness::HarnessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Registers the catalogue (the shipped one unless text is given), then
    /// loads scene 0 and waits for the services to be ready.
    void Boot(const std::string* catalogueText = nullptr, bool registerCatalogue = true);
    /// Switches to the main screen and waits until it is revealed.
    void GoToMainScreen();
    /// Taps the centre of the active interface element of that name.
    void Tap(const std::string& name);
    /// Swipes across the middle of the screen by dx pixels over 0.3 s.
    void Swipe(float dxPixels);
    /// Runs until the active scene has the name and touch is released.
    bool RunUntilRevealed(const std::string& sceneName, float timeout = 10.0f);
    /// True while the touch blocker is shown.
    bool TouchBlocked() const;

    std::unique_ptr<testing_harness::Pointer> pointer;
};

}  // namespace flow_test
