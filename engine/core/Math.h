// Small value types of the engine: vectors, colours, rectangles and the
// float helpers game code uses with them. World units are metres-like units
// of the 2D scene (100 sprite pixels per unit); angles are degrees.
#pragma once

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace engine {

/// Float helpers shared by game and engine code.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    /// Clamps v into [lo, hi].
    static float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
    /// Clamps v into [0, 1].
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    /// Linear interpolation with t clamped to [0, 1].
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    /// Linear interpolation without clamping.
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// True when a and b differ by less than a few float steps.
    static bool Approximately(float a, float b) {
        return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
    }
};

/// A 2-vector of 32-bit floats.
struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;
    /// Length of the vector.
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    /// Dot product.
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    /// Distance between two points.
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    /// Unit vector in the same direction, or zero for a zero vector.
    Vector2 Normalized() const {
        float m = Magnitude();
        return m > 1e-9f ? Vector2{x / m, y / m} : Vector2{};
    }
    /// Interpolation with t clamped to [0, 1].
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
};

/// A 3-vector of 32-bit floats (z is depth in the 2D scene).
struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like a 2D engine
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    /// The x and y components.
    constexpr Vector2 XY() const { return {x, y}; }
    /// Length of the vector.
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    /// Unit vector in the same direction, or zero for a zero vector.
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1e-9f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    /// Component-wise product.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    /// Distance between two points.
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    /// Interpolation with t clamped to [0, 1].
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
    /// Interpolation without clamping.
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
};

/// A colour with four 32-bit float channels in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    /// Interpolation with t clamped to [0, 1].
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    /// Interpolation without clamping (overshooting eases).
    static Color LerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    /// The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// A colour from 8-bit channels.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// A colour from hue, saturation and value (each 0-1; hue wraps, 1 is red
    /// again) with the given alpha.
    static Color HSVToRGB(float h, float s, float v, float alpha = 1);
    /// Hue, saturation and value (each 0-1) of the colour's r, g and b
    /// (grey has hue 0 and saturation 0).
    static void RGBToHSV(Color c, float& h, float& s, float& v);
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

/// An axis-aligned rectangle: x, y is the bottom-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    /// True when the point lies inside or on the border.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

/// The smallest rectangle holding the points (x and y; zero rectangle for none).
template <class Point>
Rect BoundingRect(const Point* points, int count) {
    if (count <= 0) return {};
    float x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x);
        x1 = std::max(x1, points[i].x);
        y0 = std::min(y0, points[i].y);
        y1 = std::max(y1, points[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

/// An axis-aligned box in world space.
struct Bounds {
    Vector3 min, max;
    constexpr Vector3 center() const { return (min + max) * 0.5f; }
    constexpr Vector3 size() const { return max - min; }
    /// True when the boxes overlap or touch on every axis.
    constexpr bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
};

/// Text forms used in log lines, matching the engine's conventions: "(1.00, 2.00)".
std::string ToString(Vector2 v);
std::string ToString(Vector3 v);
std::ostream& operator<<(std::ostream& os, Vector2 v);
std::ostream& operator<<(std::ostream& os, Vector3 v);
std::ostream& operator<<(std::ostream& os, Color c);

}  // namespace engine
