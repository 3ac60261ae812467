#include "engine/core/Math.h"

#include <cstdio>

namespace engine {

std::string ToString(Vector2 v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
    return buf;
}

std::string ToString(Vector3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

std::ostream& operator<<(std::ostream& os, Vector2 v) {
    return os << ToString(v);
}
std::ostream& operator<<(std::ostream& os, Vector3 v) {
    return os << ToString(v);
}
std::ostream& operator<<(std::ostream& os, Color c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine
