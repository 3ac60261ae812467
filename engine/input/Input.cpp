/*
 * Collects raw input events in a queue and turns them once per frame into the state that the Input
 * getters read. Platform code and the Simulate functions only queue; nothing changes for readers
 * until ApplyQueuedInput clears the one-frame flags and applies events in order. MustWait stops it
 * when the next event would hide a press or a release inside a single frame, and the rest of the
 * queue stays for the next call. Apply also records the pointer actions that the event system
 * replays. All of it shares the one State returned by S().
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/WakeStamp.h"
#include "engine/input/detail/InputState.h"
#include "engine/platform/Application.h"

namespace engine {
namespace {

using detail::PointerAction;
using detail::RawInputEvent;
using Kind = RawInputEvent::Kind;

constexpr int ButtonCount = 3;
constexpr size_t KeyCount = static_cast<size_t>(KeyCode::Count);

// Everything the input code remembers between calls. The Down and Up arrays, the scroll and the
// actions describe one frame and are cleared by ApplyQueuedInput; the held flags and the
// unfinished touches carry over.
struct State {
    Vector2 mousePosition;
    std::array<bool, ButtonCount> buttonHeld{}, buttonDown{}, buttonUp{};
    // Which of the held mouse buttons come from a real mouse (not a touch).
    std::array<bool, ButtonCount> buttonFromMouse{};
    Vector2 scroll;
    std::vector<Touch> touches;
    std::vector<int> ignoredFingers;  // fingers that do not count (multi-touch off)
    // While this is set, button 0 follows the finger and real mouse moves are ignored.
    int mouseFinger = -1;             // the finger that drives the mouse, or -1
    bool touchSeen = false;
    bool simulateMouse = true;
    std::array<bool, KeyCount> keyHeld{}, keyDown{}, keyUp{};
    std::vector<PointerAction> actions;
    // Events not yet applied, oldest first. They can stay for several frames when MustWait holds
    // the front one back.
    std::deque<RawInputEvent> queue;
    // Simulated pointers: the finger used by SimulatePress on phones, and the
    // simulated fingers handed out and not yet lifted.
    int simPrimaryFinger = -1;
    // An id is listed as soon as SimulateTouchBegin returns it, before its event is applied, so
    // two touches begun in the same tick get different ids.
    std::vector<int> simFingers;
    // Platform fingers (SDL finger ids) mapped to small finger numbers.
    std::map<long long, int> platformFingers;
};

State& S() {
    static State s;
    return s;
}

bool ValidButton(int b) {
    return b >= 0 && b < ButtonCount;
}
size_t KeyIndex(KeyCode k) {
    return static_cast<size_t>(k);
}
// The key arrays are indexed directly with the code, so each access checks this first. None counts
// as no key at all.
bool ValidKey(KeyCode k) {
    return k != KeyCode::None && KeyIndex(k) < KeyCount;
}

// Finds only a touch that is still down. One that ended stays in the list for the rest of the
// frame but must not be moved or ended again.
Touch* FindTouch(State& s, int fingerId) {
    for (Touch& t : s.touches)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended &&
            t.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

bool FingerIgnored(const State& s, int fingerId) {
    return std::find(s.ignoredFingers.begin(), s.ignoredFingers.end(), fingerId) !=
           s.ignoredFingers.end();
}

// An id is taken while it is simulated, mapped to a platform finger or still listed as a touch,
// including one that ended this frame. With simulated finger 0 and a platform finger mapped to 1,
// the result is 2.
int LowestFreeFinger(const State& s) {
    for (int id = 0;; ++id) {
        bool used = std::find(s.simFingers.begin(), s.simFingers.end(), id) != s.simFingers.end();
        for (const auto& [platform, mapped] : s.platformFingers) used = used || mapped == id;
        for (const Touch& t : s.touches) used = used || t.fingerId == id;
        if (!used) return id;
    }
}

// True when applying the event now would put a press and its release (or a
// release and a new press) of the same button, finger or key in one frame.
bool MustWait(const State& s, const RawInputEvent& e) {
    switch (e.kind) {
        case Kind::MouseUp:
            // Without the wait, a fast tap would set Down and Up in the same frame and no frame
            // would show the button held at its end.
            return ValidButton(e.id) && s.buttonDown[e.id];
        case Kind::MouseDown:
            return ValidButton(e.id) && s.buttonUp[e.id];
        case Kind::TouchEnd:
        case Kind::TouchCancel:
            for (const Touch& t : s.touches)
                if (t.fingerId == e.id && t.phase == TouchPhase::Began) return true;
            return false;
        case Kind::TouchBegin:
            // Also what makes reusing an id work: begin, end and begin of finger 0 queued together
            // take effect in three successive frames, as the ended touch leaves the list only at
            // the start of the third.
            for (const Touch& t : s.touches)
                if (t.fingerId == e.id) return true;  // its previous touch ends in this frame
            return false;
        case Kind::KeyDown:
            return ValidKey(e.key) && s.keyUp[KeyIndex(e.key)];
        case Kind::KeyUp:
            return ValidKey(e.key) && s.keyDown[KeyIndex(e.key)];
        case Kind::ReleaseAll:
            // Releasing everything ends every press at once, so a single touch, button or key that
            // went down this frame is enough to delay it.
            for (const Touch& t : s.touches)
                if (t.phase == TouchPhase::Began) return true;
            return std::any_of(s.buttonDown.begin(), s.buttonDown.end(),
                               [](bool b) { return b; }) ||
                   std::any_of(s.keyDown.begin(), s.keyDown.end(), [](bool b) { return b; });
        // Moves and scrolling add up within a frame and never have to wait.
        default:
            return false;
    }
}

// Sets the held flag and the one-frame Down flag. fromMouse records who holds the button, so that
// a mouse release cannot end a press made by a finger.
void PressButton(State& s, int button, bool fromMouse) {
    if (s.buttonHeld[button]) return;
    s.buttonHeld[button] = true;
    s.buttonDown[button] = true;
    s.buttonFromMouse[button] = fromMouse;
}

void ReleaseButton(State& s, int button) {
    if (!s.buttonHeld[button]) return;
    s.buttonHeld[button] = false;
    s.buttonUp[button] = true;
    s.buttonFromMouse[button] = false;
}

// Marks the touch as ended or cancelled but leaves it in the list, so that the game can read its
// last phase this frame; the next ApplyQueuedInput removes it. A finger being ignored is merely
// forgotten, and its next touch may count again.
void EndTouch(State& s, int fingerId, TouchPhase phase) {
    std::erase(s.ignoredFingers, fingerId);
    Touch* t = FindTouch(s, fingerId);
    if (!t) return;
    t->phase = phase;
    s.actions.push_back(
        {phase == TouchPhase::Ended ? PointerAction::Kind::Up : PointerAction::Kind::Cancel,
         fingerId, t->position});
    // The finger that drove the mouse also lets go of button 0. No action for pointer -1 is added,
    // since the finger's own action already reports the release.
    if (s.mouseFinger == fingerId) {
        s.mouseFinger = -1;
        ReleaseButton(s, 0);
    }
}

void Apply(State& s, const RawInputEvent& e) {
    switch (e.kind) {
        case Kind::MouseDown:
            if (!ValidButton(e.id)) return;
            // The position is taken over even when the button is already held and the press itself
            // is ignored.
            s.mousePosition = e.position;
            if (s.buttonHeld[e.id]) return;
            PressButton(s, e.id, true);
            // Only button 0 produces pointer events; the other buttons can be read through the
            // getters alone.
            if (e.id == 0) s.actions.push_back({PointerAction::Kind::Down, -1, e.position});
            return;
        case Kind::MouseUp:
            // A button held by a finger is left alone here; EndTouch releases it.
            if (!ValidButton(e.id) || !s.buttonHeld[e.id] || !s.buttonFromMouse[e.id]) return;
            ReleaseButton(s, e.id);
            // The release happens at the last known mouse position. The position in the event is
            // not used, and SimulateMouseUp leaves it empty.
            if (e.id == 0) s.actions.push_back({PointerAction::Kind::Up, -1, s.mousePosition});
            return;
        case Kind::MouseMove:
            if (s.mouseFinger >= 0) return;  // a touch drives the mouse now
            if (s.mousePosition == e.position) return;
            s.mousePosition = e.position;
            s.actions.push_back({PointerAction::Kind::Move, -1, e.position});
            return;
        case Kind::Scroll:
            // Summed, so wheel steps of 1 and 2 applied in one frame read as 3.
            s.scroll += e.delta;
            return;
        case Kind::TouchBegin: {
            s.touchSeen = true;
            bool anyDown = false;
            for (const Touch& t : s.touches)
                anyDown =
                    anyDown || (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled);
            if (FindTouch(s, e.id) || FingerIgnored(s, e.id)) return;
            // With multi-touch off, a second finger is remembered as ignored. It never enters the
            // touch list, so its later moves find nothing and have no effect.
            if (anyDown && !Application::multiTouchEnabled()) {
                s.ignoredFingers.push_back(e.id);
                return;
            }
            s.touches.push_back({e.id, e.position, {}, TouchPhase::Began});
            s.actions.push_back({PointerAction::Kind::Down, e.id, e.position});
            // Only one finger at a time can act as the mouse, and not while button 0 is held. The
            // Down action above goes out under the finger's id alone, so the event system sees one
            // press and not two.
            if (s.simulateMouse && s.mouseFinger < 0 && !s.buttonHeld[0]) {
                s.mouseFinger = e.id;
                s.mousePosition = e.position;
                PressButton(s, 0, false);
            }
            return;
        }
        case Kind::TouchMove: {
            Touch* t = FindTouch(s, e.id);
            if (!t || t->position == e.position) return;
            // Deltas add up over the frame: moves from x 10 to 14 and then to 20 give 10, the
            // whole distance.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // A touch that began this frame keeps Began even if it also moved; otherwise its start
            // would go unseen and MustWait would let its end into the same frame.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            if (s.mouseFinger == e.id) s.mousePosition = e.position;
            s.actions.push_back({PointerAction::Kind::Move, e.id, e.position});
            return;
        }
        case Kind::TouchEnd:
            EndTouch(s, e.id, TouchPhase::Ended);
            return;
        case Kind::TouchCancel:
            EndTouch(s, e.id, TouchPhase::Canceled);
            return;
        case Kind::KeyDown:
            // Repeated key-down events for a held key stop here, so the Down flag is set only by
            // the first one.
            if (!ValidKey(e.key) || s.keyHeld[KeyIndex(e.key)]) return;
            s.keyHeld[KeyIndex(e.key)] = true;
            s.keyDown[KeyIndex(e.key)] = true;
            return;
        case Kind::KeyUp:
            if (!ValidKey(e.key) || !s.keyHeld[KeyIndex(e.key)]) return;
            s.keyHeld[KeyIndex(e.key)] = false;
            s.keyUp[KeyIndex(e.key)] = true;
            return;
        case Kind::ReleaseAll: {
            std::vector<int> fingers;
            for (const Touch& t : s.touches)
                if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
                    fingers.push_back(t.fingerId);
            // Touches go first: if one of them drives the mouse, ending it also releases button 0.
            // The loop below then adds an Up for pointer -1 only when the real mouse holds that
            // button.
            for (int f : fingers) EndTouch(s, f, TouchPhase::Canceled);
            s.ignoredFingers.clear();
            for (int b = 0; b < ButtonCount; ++b) {
                if (!s.buttonHeld[b]) continue;
                ReleaseButton(s, b);
                if (b == 0) s.actions.push_back({PointerAction::Kind::Up, -1, s.mousePosition});
            }
            for (size_t k = 0; k < KeyCount; ++k) {
                if (!s.keyHeld[k]) continue;
                s.keyHeld[k] = false;
                s.keyUp[k] = true;
            }
            return;
        }
    }
}

void Queue(const RawInputEvent& e) {
    S().queue.push_back(e);
}

}  // namespace

namespace detail {

void QueueInputEvent(const RawInputEvent& event) {
    Queue(event);
}

// Starts a new input frame: clears the one-frame values, drops the touches that ended in the last
// frame and then applies queued events. It has to run once per frame, as the Down and Up flags
// last exactly until the next call.
void ApplyQueuedInput() {
    State& s = S();
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.scroll = {};
    s.actions.clear();
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        // The remaining touches count as resting until a move event of this frame says otherwise.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    bool applied = false;
    while (!s.queue.empty()) {
        // Stops at the first event that must wait instead of skipping it, which keeps the order.
        // With mouse down, mouse up and key down queued, this call applies the first, and the next
        // call applies the other two.
        if (MustWait(s, s.queue.front())) break;
        RawInputEvent e = s.queue.front();
        s.queue.pop_front();
        Apply(s, e);
        // Set even when Apply ignored the event, for example a mouse move to the same position.
        applied = true;
    }
    // What the input changes may show before anything moves (a pressed look):
    // an idle screen's frame is looked at on this tick.
    if (applied) WakeStamp::Advance();
}

const std::vector<PointerAction>& FramePointerActions() {
    return S().actions;
}

std::vector<int> HeldPointers() {
    const State& s = S();
    std::vector<int> out;
    // When a finger holds button 0, the mouse is left out, as that finger is listed by its own id
    // below.
    if (s.buttonHeld[0] && s.buttonFromMouse[0]) out.push_back(-1);
    for (const Touch& t : s.touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            out.push_back(t.fingerId);
    return out;
}

Vector2 PointerPosition(int pointerId) {
    const State& s = S();
    if (pointerId < 0) return s.mousePosition;
    // Ended touches count as well, so the position of a finger lifted this frame can still be
    // read. An unknown finger falls back to the mouse position.
    for (const Touch& t : s.touches)
        if (t.fingerId == pointerId) return t.position;
    return s.mousePosition;
}

// Gives a platform finger a small number that stays the same until its release. With release set,
// the mapping is removed only after the number was read, so the end event still carries the right
// one.
int FingerIdFor(long long platformFinger, bool release) {
    State& s = S();
    auto it = s.platformFingers.find(platformFinger);
    int id;
    if (it != s.platformFingers.end()) {
        id = it->second;
    } else {
        id = LowestFreeFinger(s);
        s.platformFingers[platformFinger] = id;
    }
    if (release) s.platformFingers.erase(platformFinger);
    return id;
}

}  // namespace detail

Vector3 Input::mousePosition() {
    return {S().mousePosition.x, S().mousePosition.y, 0};
}
bool Input::GetMouseButton(int b) {
    return ValidButton(b) && S().buttonHeld[b];
}
bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && S().buttonDown[b];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && S().buttonUp[b];
}
Vector2 Input::mouseScrollDelta() {
    return S().scroll;
}
bool Input::anyPointerHeld() {
    return !detail::HeldPointers().empty() || S().buttonHeld[0];
}

int Input::touchCount() {
    // Includes touches that ended or were cancelled this frame, so a count above zero does not
    // mean that a finger is down.
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw std::out_of_range("Input::GetTouch(" + std::to_string(index) + "): only " +
                                std::to_string(t.size()) + " touches in this frame");
    return t[static_cast<size_t>(index)];
}

bool Input::touchSupported() {
    // A platform that is not mobile reports touch support from its first applied touch on.
    return Application::isMobilePlatform() || S().touchSeen;
}
bool Input::simulateMouseWithTouches() {
    return S().simulateMouse;
}
void Input::SetSimulateMouseWithTouches(bool on) {
    S().simulateMouse = on;
}

bool Input::GetKey(KeyCode k) {
    return ValidKey(k) && S().keyHeld[KeyIndex(k)];
}
bool Input::GetKeyDown(KeyCode k) {
    return ValidKey(k) && S().keyDown[KeyIndex(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    return ValidKey(k) && S().keyUp[KeyIndex(k)];
}
bool Input::anyKey() {
    const auto& h = S().keyHeld;
    return std::any_of(h.begin(), h.end(), [](bool b) { return b; });
}
bool Input::anyKeyDown() {
    const auto& d = S().keyDown;
    return std::any_of(d.begin(), d.end(), [](bool b) { return b; });
}

// Presses with whatever the platform uses: a finger on phones, else mouse button 0. SimulateMove
// and SimulateRelease follow the finger stored here, so the three belong together. A second press
// before the release does nothing on phones.
void Input::SimulatePress(Vector2 p) {
    State& s = S();
    if (Application::isMobilePlatform()) {
        if (s.simPrimaryFinger >= 0) return;  // already pressed
        s.simPrimaryFinger = SimulateTouchBegin(p);
    } else {
        SimulateMouseDown(p, 0);
    }
}

void Input::SimulateMove(Vector2 p) {
    State& s = S();
    if (s.simPrimaryFinger >= 0)
        SimulateTouchMove(s.simPrimaryFinger, p);
    else
        SimulateMouseMove(p);
}

void Input::SimulateRelease() {
    State& s = S();
    if (s.simPrimaryFinger >= 0) {
        SimulateTouchEnd(s.simPrimaryFinger);
        s.simPrimaryFinger = -1;
    } else {
        SimulateMouseUp(0);
    }
}

void Input::SimulateMouseDown(Vector2 p, int button) {
    Queue({Kind::MouseDown, p, {}, button, KeyCode::None});
}
void Input::SimulateMouseMove(Vector2 p) {
    Queue({Kind::MouseMove, p, {}, 0, KeyCode::None});
}
void Input::SimulateMouseUp(int button) {
    Queue({Kind::MouseUp, {}, {}, button, KeyCode::None});
}
void Input::SimulateScroll(Vector2 d) {
    Queue({Kind::Scroll, {}, d, 0, KeyCode::None});
}

// The id is valid at once for SimulateTouchMove and SimulateTouchEnd, although the touch appears
// in the state only when its event is applied.
int Input::SimulateTouchBegin(Vector2 p) {
    State& s = S();
    int id = LowestFreeFinger(s);
    s.simFingers.push_back(id);
    Queue({Kind::TouchBegin, p, {}, id, KeyCode::None});
    return id;
}

void Input::SimulateTouchMove(int fingerId, Vector2 p) {
    Queue({Kind::TouchMove, p, {}, fingerId, KeyCode::None});
}

void Input::SimulateTouchEnd(int fingerId) {
    // The id is given back before the end event is applied. If it is handed out again at once,
    // MustWait keeps the new touch apart from the old one.
    std::erase(S().simFingers, fingerId);
    Queue({Kind::TouchEnd, {}, {}, fingerId, KeyCode::None});
}

void Input::SimulateKeyDown(KeyCode k) {
    Queue({Kind::KeyDown, {}, {}, 0, k});
}
void Input::SimulateKeyUp(KeyCode k) {
    Queue({Kind::KeyUp, {}, {}, 0, k});
}

// Forgets the simulated fingers at once, but the releases take effect only when the queued event
// is applied, after those already waiting.
void Input::SimulateReleaseAll() {
    State& s = S();
    s.simFingers.clear();
    s.simPrimaryFinger = -1;
    Queue({Kind::ReleaseAll, {}, {}, 0, KeyCode::None});
}

int Input::pendingEventCount() {
    return static_cast<int>(S().queue.size());
}

void Input::Reset() {
    // Drops the pending events and finger mappings too, and turns mouse simulation by touch back
    // on. No release is reported for what was held.
    S() = State{};
}

}  // namespace engine
