/*
 * Builds five states from keys of time and value, then links them by a trigger, a bool or the end
 * of a state. States that follow each other at their ends share the pose at the joint: Press ends
 * at PressedScale and -10, where Held stays and Release begins, so the picture does not jump
 * there.
 */
#include "common/HandAnimation.h"

#include "common/HandInstruction.h"

using engine::AnimationState;
using engine::AnimatorTransition;
using engine::Vector3;

namespace {

Vector3 Uniform(float s) {
    return {s, s, 1};
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> HandAnimation::BuildController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "Hand";
    c->defaultState = IdleState;

    AnimationState idle;
    idle.name = IdleState;
    idle.length = IdleLength;
    idle.loop = true;
    // The scale goes from 1 to 1.04 at 0.3 s and back to 1 at 0.6 s; equal first and last keys
    // keep the loop seamless.
    idle.scale = {{0, Uniform(1)}, {IdleLength / 2, Uniform(1.04f)}, {IdleLength, Uniform(1)}};

    AnimationState press;
    press.name = PressState;
    press.length = PressLength;
    press.scale = {{0, Uniform(1)}, {PressLength, Uniform(PressedScale)}};
    press.rotation = {{0, 0}, {PressLength, -10}};

    AnimationState held;
    held.name = HeldState;
    held.length = HeldLength;
    held.loop = true;
    // A single key keeps the pose constant, so looping shows no movement.
    held.scale = {{0, Uniform(PressedScale)}};
    held.rotation = {{0, -10}};

    AnimationState release;
    release.name = ReleaseState;
    release.length = ReleaseLength;
    release.scale = {{0, Uniform(PressedScale)}, {ReleaseLength, Uniform(1)}};
    release.rotation = {{0, -10}, {ReleaseLength, 0}};

    AnimationState tap;
    tap.name = TapState;
    tap.length = TapLength;
    // The dip is over at 0.45 s, which leaves 0.15 s at rest before the state ends and returns to
    // Idle.
    tap.scale = {
        {0, Uniform(1)}, {0.2f, Uniform(0.8f)}, {0.45f, Uniform(1)}, {TapLength, Uniform(1)}};
    tap.rotation = {{0, 0}, {0.2f, -12}, {0.45f, 0}};

    c->states = {idle, press, held, release, tap};

    auto onBool = [](const char* from, const char* to, bool value) {
        AnimatorTransition t;
        t.from = from;
        t.to = to;
        t.boolName = HandInstruction::Hold;
        t.boolValue = value;
        return t;
    };
    auto atEnd = [](const char* from, const char* to) {
        AnimatorTransition t;
        t.from = from;
        t.to = to;
        t.atEnd = true;
        return t;
    };
    AnimatorTransition click;
    click.to = TapState;  // from any state
    click.trigger = HandInstruction::Click;

    // Press has two exits: Hold turning false leads to Release, while reaching its end leads to
    // Held.
    c->transitions = {
        click,
        onBool(IdleState, PressState, true),
        onBool(PressState, ReleaseState, false),
        onBool(HeldState, ReleaseState, false),
        atEnd(PressState, HeldState),
        atEnd(ReleaseState, IdleState),
        atEnd(TapState, IdleState),
    };
    return c;
}
