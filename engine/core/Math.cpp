/*
 * Formats vectors and colours as text and converts colours between RGB and hue, saturation and
 * value, keeping no state between calls.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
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
Color Color::HSVToRGB(float h, float s, float v, float alpha) {
    // Wraps hue into one turn: 1.25 and -0.75 both become 0.25.
    h = h - std::floor(h);
    s = Mathf::Clamp01(s);
    v = Mathf::Clamp01(v);
    const float sector = h * 6;
    // A tiny negative hue can round to exactly 1 after wrapping, giving sector 6; the remainder
    // maps it back to 0. Hue 0.5 at full s and v gives sector 3, f = 0 and {0, 1, 1}.
    const int i = static_cast<int>(sector) % 6;
    const float f = sector - std::floor(sector);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0:
            return {v, t, p, alpha};
        case 1:
            return {q, v, p, alpha};
        case 2:
            return {p, v, t, alpha};
        case 3:
            return {p, q, v, alpha};
        case 4:
            return {t, p, v, alpha};
        default:
            return {v, p, q, alpha};
    }
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    // Grey has no dominant channel, and returning here avoids dividing by zero below.
    if (d <= 0) {
        h = 0;
        return;
    }
    float sector;
    if (mx == c.r)
        sector = (c.g - c.b) / d;
    else if (mx == c.g)
        sector = 2 + (c.b - c.r) / d;
    else
        sector = 4 + (c.r - c.g) / d;
    h = sector / 6;
    // Reds with more blue than green come out negative: (1, 0, 0.5) gives sector -0.5, h about
    // -0.083, wrapped to 0.917.
    if (h < 0) h += 1;
}

std::ostream& operator<<(std::ostream& os, Color c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine
