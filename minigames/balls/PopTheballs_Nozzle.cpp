/*
 * Shoots the balls and turns each tap into a pop or a wrong move. Start launches the Spawning
 * routine, which labels and tags each ball and gives it a click handler that leads to BallClicked.
 * BallClicked asks BallAt which ball is drawn on top under the pointer, hands a letter ball to the
 * manager and starts the manager's end check; on a win the manager calls Stop. Taps, the tutorial
 * hand and the end check go by the tag set while spawning, not by the label.
 */
#include "minigames/balls/PopTheballs_Nozzle.h"

#include <algorithm>
#include <cctype>

#include "common/ClickHandler.h"
#include "common/HandInstruction.h"
#include "engine/animation/Tween.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/TextMesh.h"
#include "minigames/balls/PopTheballs_GameManager.h"
#include "minigames/shared/CurrentLetter.h"
#include "minigames/shared/Feedback.h"
#include "minigames/shared/GameSounds.h"
#include "minigames/shared/Mascot.h"

namespace balls {

char PopTheballs_Nozzle::DistractorLetter(char small, std::vector<char>& used) {
    if (small < 'a' || small > 'z') return '\0';
    // The candidates run from lo up to but not including hi, clamped to the alphabet: 'c' gives
    // 'a' to 'h', 'm' gives 'h' to 'r' and 'y' gives 't' to 'z'.
    const int lo = small <= 'e' ? 'a' : small - 5;
    const int hi = std::min(small + 5, static_cast<int>('z')) + 1;
    auto allowed = [&](int g) {
        return g != small && !(small == 'd' && g == 'b') && !(small == 'b' && g == 'd') &&
               std::find(used.begin(), used.end(), static_cast<char>(g)) == used.end();
    };
    // This scan must come before the draw below, which repeats until it hits an allowed letter and
    // would never end if there were none. The narrowest cases, 'a', 'b' and 'z', start with five
    // allowed letters, enough for the four distractors of one nozzle.
    bool any = false;
    for (int g = lo; g < hi && !any; ++g) any = allowed(g);
    if (!any) return '\0';
    int g = 0;
    do {
        g = engine::Random::Range(lo, hi);
    } while (!allowed(g));
    used.push_back(static_cast<char>(g));
    return static_cast<char>(g);
}

void PopTheballs_Nozzle::Start() {
    currentLetter = minigames::FirstLetter();
    manager = transform().root().gameObject().GetComponentInChildren<PopTheballs_GameManager>();
    if (!manager) engine::Debug::LogError("Pop the balls: the nozzle finds no game manager");
    engine::Tweens::MoveY(transform(), nozzleMovePosition, 1.0f);
    // The handle is kept so that Stop can end the routine at whichever wait it has reached. The
    // letter must be set before this, since the labels and tags are made from it.
    _spawning = StartRoutine(Spawning());
}

void PopTheballs_Nozzle::Stop() {
    if (_stopped) return;
    _stopped = true;
    // The victory ends the shooting: no ball flies in over the victory and
    // the instruction (spoken after the last shot) never comes.
    StopRoutine(_spawning);
    // Once the instruction has started, Spawning has already sent the nozzle down, so a second
    // move is needed only when the routine was cut short.
    if (!_instructionShown) engine::Tweens::MoveY(transform(), -10.0f, 1.0f);
}

std::string PopTheballs_Nozzle::LabelFor(int i) {
    if (i < LetterBallCount) return std::string(1, currentLetter);
    // The rule works on small letters; a capital slot shows the capital of the pick.
    const bool capital = std::isupper(static_cast<unsigned char>(currentLetter)) != 0;
    const char small = static_cast<char>(std::tolower(static_cast<unsigned char>(currentLetter)));
    const char g = DistractorLetter(small, _usedDistractors);
    // Reached when the current letter is not a to z in either case. The empty label differs from
    // the letter's own text, so Spawning tags such a ball as a wrong one.
    if (!g) return "";
    return std::string(1, capital ? static_cast<char>(std::toupper(g)) : g);
}

engine::Routine PopTheballs_Nozzle::Spawning() {
    co_await engine::WaitForSeconds(2.0f);
    minigames::PlayClip("poptheball_popall");
    // The upper bound is exclusive, so this range holds one value and gives BallCount.
    const int count = engine::Random::Range(BallCount, BallCount + 1);
    engine::Transform& top = transform().root();
    for (int i = 0; i < count; ++i) {
        if (ballPrefabs.empty()) {
            engine::Debug::LogError("Pop the balls: the nozzle has no ball templates");
            break;
        }
        const int r = engine::Random::Range(0, static_cast<int>(ballPrefabs.size()));
        const engine::GameObject* look = ballPrefabs[static_cast<size_t>(r)].get();
        if (!look) continue;
        const engine::Vector3 at = transform().position();
        // The ball hangs under the root rather than under the nozzle, so the nozzle's sinking does
        // not drag it along.
        engine::GameObject& ball =
            engine::Instantiate(*look, {at.x, at.y + 0.5f, 0}, transform().rotationZ(), &top);
        const std::string text = LabelFor(i);
        if (i < LetterBallCount && !_ball) _ball = ball;
        _labels.push_back(text);
        if (auto* label = ball.GetComponentInChildren<engine::TextMesh>(true)) {
            label->SetText(text);
            // The tag goes on the label's grandparent, while BallClicked reads it from the ball's
            // top object. A ball template must therefore keep its label exactly two levels below
            // its top, or its taps are not judged.
            engine::Transform* holder = label->transform().parent();
            engine::Transform* carrier = holder ? holder->parent() : nullptr;
            if (carrier)
                carrier->gameObject().SetTag(
                    text == std::string(1, currentLetter) ? DestroyableTag : UndestroyableTag);
        }
        const float s = engine::Random::Range(1.5f, 2.5f);
        _allBalls.emplace_back(ball);
        ball.transform().SetLocalScale({s, s, 0});
        horizontalSpeed = static_cast<float>(engine::Random::Range(-60, 60));
        if (auto* body = ball.GetComponent<engine::Rigidbody2D>())
            body->SetVelocity({horizontalSpeed, verticalSpeed});
        // Each ball wholly over the ones shot before it, label included, so
        // that the ball a finger sees on top is the one judged.
        for (engine::RendererComponent* r :
             ball.GetComponentsInChildren<engine::RendererComponent>(true))
            r->SetSortingOrder(r->sortingOrder() + OrderStepPerBall * i);
        auto& click = ball.AddComponent<ClickHandler>();
        click.SetAction([this](engine::GameObject* b) { BallClicked(b); }, this);
        // The sixth letter ball comes about 1 s after the first, with four others still to be
        // shot, so a win can arrive while this loop is running; Stop then ends it at the wait
        // below.
        if (i < LetterBallCount) ++_letterBallsOut;
        co_await engine::WaitForSeconds(0.2f);
    }

    minigames::PlayInQueue(
        {minigames::NamedClip("poptheball_instruction"), minigames::LetterClip(currentLetter)});
    engine::Tweens::MoveY(transform(), -10.0f, 3.0f);
    _instructionShown = true;
    engine::GameObject* target = _ball.get();
    // The tag test leaves out a first ball that was tapped while the others were still being shot:
    // popping changes its tag at once, before the ball is removed.
    if (target && !target->isDestroyRequested() && target->CompareTag(DestroyableTag)) {
        if (HandInstruction* hands = HandInstruction::Instance()) {
            _instructionKey = hands->ShowTapInstruction(target->transform().position(), 0);
            _hand = hands->GetHand(_instructionKey).MObject;
        } else {
            engine::Debug::LogError("Pop the balls: no tutorial hand in the scene");
        }
    }
}

void PopTheballs_Nozzle::Update() {
    engine::GameObject* hand = _hand.get();
    engine::GameObject* ball = _ball.get();
    if (hand && ball) hand->transform().SetPosition(ball->transform().position());
}

engine::GameObject* PopTheballs_Nozzle::BallAt(engine::Vector2 worldPoint) const {
    engine::GameObject* top = nullptr;
    int topOrder = 0;
    for (const engine::Ref<engine::GameObject>& ref : _allBalls) {
        engine::GameObject* b = ref.get();
        if (!b || b->isDestroyRequested()) continue;
        const auto* collider = b->GetComponent<engine::Collider2D>();
        if (!collider || !collider->OverlapPoint(worldPoint)) continue;
        // The ball's lowest drawn order says where it lies in the stack; of
        // equal ones the later shot is drawn over the earlier.
        int order = 0;
        bool any = false;
        for (const engine::RendererComponent* r :
             b->GetComponentsInChildren<engine::RendererComponent>(false))
            if (!any || r->sortingOrder() < order) order = r->sortingOrder(), any = true;
        // Each shot raises the orders by 3 times its index, so balls 2 and 5 from looks whose
        // lowest order is 0 stand at 6 and 15, and ball 5 wins. On a tie, >= picks the later shot
        // only because _allBalls is in spawning order.
        if (!top || order >= topOrder) {
            top = b;
            topOrder = order;
        }
    }
    return top;
}

void PopTheballs_Nozzle::BallClicked(engine::GameObject* ball) {
    if (HandInstruction* hands = HandInstruction::Instance())
        hands->HideInstruction(_instructionKey);
    if (!ball) return;
    // Without a main camera the tapped ball's own centre stands in for the pointer's position.
    engine::Vector2 point = ball->transform().position().XY();
    if (engine::Camera* camera = engine::Camera::main())
        point = camera->ScreenToWorldPoint(engine::Input::mousePosition()).XY();
    // The ball drawn on top under the finger is the one judged (and shaken):
    // the first collider a ray meets may be a ball hidden under it.
    engine::GameObject* under = BallAt(point);
    if (!under) under = ball;
    PopTheballs_GameManager* m = manager.get();
    if (under->CompareTag(DestroyableTag)) {
        if (m) m->DestroyProcess(under);
        isReadyCall = true;
        if (m) StartRoutine(m->PlayAgainProcess());
        return;
    }
    if (!under->CompareTag(UndestroyableTag)) return;  // popped a moment ago
    minigames::WrongMove(*under);
    if (m) m->ShowWrong();
    if (isReadyCall && m) StartRoutine(m->PlayAgainProcess());
}

}  // namespace balls
