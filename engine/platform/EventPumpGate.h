// Whether a frame's event pump has to ask the display server for events.
// On X11, pumping SDL reads the connection four times even when nothing
// came (Xlib looks for events twice, and for replies each time): in a
// virtual machine some 15 to 25 µs a frame, most of what an idle frame
// costs. Events from the server make its connection readable, so a frame
// whose connection has nothing to read and whose Xlib queue is empty has
// nothing to pump, unless something read the connection since the last
// pump and left events in a library's queue: a frame drawn or shown (both
// wait for the server) or a call on the window. Those, and every Backstop
// frames at the latest (for what SDL does on a pump besides reading events:
// the screen saver's keep-alive, signals turned into a quit), pump anyway.
// The window's own check (Window::PumpEvents) asks MustPump first, then
// looks at the queue and the connection.
#pragma once

#include <cstdint>

namespace engine {

/// The part of the pump decision that needs no system call.
class EventPumpGate {
public:
    /// A frame pumps at least once in this many.
    static constexpr int Backstop = 15;

    /// True when this frame pumps whatever the connection says; frames is the
    /// count of frames the graphics device drew or showed so far.
    bool MustPump(uint64_t frames) const {
        return _touched || frames != _framesAtPump || _sincePump + 1 >= Backstop;
    }
    /// The frame pumped; frames as for MustPump.
    void Pumped(uint64_t frames) {
        _touched = false;
        _framesAtPump = frames;
        _sincePump = 0;
    }
    /// The frame did not pump.
    void Skipped() { ++_sincePump; }
    /// Something used the window outside the pump (the next frame pumps).
    void Touch() { _touched = true; }

private:
    bool _touched = true;
    uint64_t _framesAtPump = 0;
    int _sincePump = 0;  // frames since the last pump
};

}  // namespace engine
