/*
 * Maps key codes to names through a table indexed by the enum's value.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace engine {

std::string_view KeyCodeName(KeyCode key) {
    // Entries must follow the order of KeyCode exactly. A key added to the enum without a name
    // here still compiles: it shifts later names or leaves an empty one at the end.
    static constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> Names = {
        "None",      "Backspace",  "Tab",        "Return",      "Escape",
        "Space",     "Delete",     "Alpha0",     "Alpha1",      "Alpha2",
        "Alpha3",    "Alpha4",     "Alpha5",     "Alpha6",      "Alpha7",
        "Alpha8",    "Alpha9",     "A",          "B",           "C",
        "D",         "E",          "F",          "G",           "H",
        "I",         "J",          "K",          "L",           "M",
        "N",         "O",          "P",          "Q",           "R",
        "S",         "T",          "U",          "V",           "W",
        "X",         "Y",          "Z",          "UpArrow",     "DownArrow",
        "LeftArrow", "RightArrow", "Home",       "End",         "PageUp",
        "PageDown",  "LeftShift",  "RightShift", "LeftControl", "RightControl",
        "LeftAlt",   "RightAlt",   "Menu",       "F1",          "F2",
        "F3",        "F4",         "F5",         "F6",          "F7",
        "F8",        "F9",         "F10",        "F11",         "F12",
    };
    // The cast makes a negative value huge, so one comparison catches both ends; Count itself also
    // gives "Unknown".
    auto i = static_cast<size_t>(key);
    return i < Names.size() ? Names[i] : std::string_view("Unknown");
}

}  // namespace engine
