/*
 * Turns quads and indexed triangle meshes into device vertices and hands them to the batcher. Both
 * entry points split the material into passes, then for each pass bind its texture, scale and
 * offset the texture coordinates and multiply in the tint. Binding comes first because the region
 * it returns decides how coordinates map to the device. A repeating pass whose coordinates leave
 * 0-1 is cut at whole-number coordinates, so that each piece samples one copy of the texture;
 * everything else goes to the batcher uncut.
 */
#include "engine/render/detail/RenderDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace engine::detail {

namespace {
// A quad repeating its texture more often than this is drawn with this many tiles.
constexpr int MaxTiles = 4096;

// A pass without a texture still gets a region to map through, so callers need no separate
// untextured path. The handle can still be null when there is no device, and callers test for
// that.
GpuRegion BindPass(const MaterialPass& p) {
    return BindRegion(p.texture ? *p.texture : *Texture2D::White());
}

SDL_Vertex At(Vector2 pos, SDL_Color col, const GpuRegion& b, float u, float v) {
    return SDL_Vertex{SDL_FPoint{pos.x, pos.y}, col, b.Map(u, v)};
}

// Corner 0 takes (u0, v0) and corner 2 takes (u1, v1), so a mirrored picture is passed as u0 > u1
// or v0 > v1.
void PushQuad(Batcher& batcher, const GpuRegion& b, SDL_BlendMode blend, const Vector2 c[4],
              SDL_Color col, float u0, float v0, float u1, float v1) {
    // With an atlas region at u0 = 0.5, du = 0.25, an unclamped u of 1.2 would map to 0.8, past
    // the region's edge at 0.75 and into a neighbouring picture.
    if (b.du != 1 || b.dv != 1) {
        // Inside an atlas rectangle coordinates cannot leave 0-1 (clamped sampling).
        u0 = std::clamp(u0, 0.0f, 1.0f), u1 = std::clamp(u1, 0.0f, 1.0f);
        v0 = std::clamp(v0, 0.0f, 1.0f), v1 = std::clamp(v1, 0.0f, 1.0f);
    }
    SDL_Vertex q[4] = {At(c[0], col, b, u0, v0), At(c[1], col, b, u1, v0), At(c[2], col, b, u1, v1),
                       At(c[3], col, b, u0, v1)};
    batcher.AddQuad(b.handle, blend, q);
}

// Splits the quad into one piece per texture copy it touches. A u range of 0.5 to 2.25 gives cells
// 0 to 2 and the pieces 0.5-1, 1-2 and 2-2.25, drawn with local coordinates 0.5-1, 0-1 and 0-0.25.
void PushTiled(Batcher& batcher, const GpuRegion& b, SDL_BlendMode blend, const Quad& q,
               SDL_Color col, float U0, float V0, float U1, float V1) {
    // Corner 2 is not read when tiling: positions come from corner 0 and two edges, which treats
    // the quad as a parallelogram.
    const Vector2 o = q.corner[0], ex = q.corner[1] - q.corner[0], ey = q.corner[3] - q.corner[0];
    const float du = U1 - U0, dv = V1 - V0;
    // The position lookup below divides by both spans, so a quad with practically no u or v span
    // draws nothing here.
    if (std::fabs(du) < 1e-9f || std::fabs(dv) < 1e-9f) return;
    const float ulo = std::min(U0, U1), uhi = std::max(U0, U1);
    const float vlo = std::min(V0, V1), vhi = std::max(V0, V1);
    const int i0 = static_cast<int>(std::floor(ulo)), i1 = static_cast<int>(std::ceil(uhi));
    const int j0 = static_cast<int>(std::floor(vlo)), j1 = static_cast<int>(std::ceil(vhi));
    if (static_cast<long>(i1 - i0) * static_cast<long>(j1 - j0) > MaxTiles) {
        PushQuad(batcher, b, blend, q.corner, col, U0, V0, U1, V1);
        return;
    }
    // Finds the target position of a texture coordinate. With U0 = 0.5 and U1 = 2.5, u = 1 lies a
    // quarter of the way along the bottom edge.
    auto at = [&](float u, float v) { return o + ex * ((u - U0) / du) + ey * ((v - V0) / dv); };
    for (int j = j0; j < j1; ++j) {
        const float c0 = std::max(vlo, static_cast<float>(j)),
                    c1 = std::min(vhi, static_cast<float>(j + 1));
        if (c1 <= c0) continue;
        for (int i = i0; i < i1; ++i) {
            const float a0 = std::max(ulo, static_cast<float>(i)),
                        a1 = std::min(uhi, static_cast<float>(i + 1));
            if (a1 <= a0) continue;
            // Keep the quad's own orientation (mirrored quads stay mirrored).
            const float ua = du > 0 ? a0 : a1, ub = du > 0 ? a1 : a0;
            const float va = dv > 0 ? c0 : c1, vb = dv > 0 ? c1 : c0;
            const Vector2 corners[4] = {at(ua, va), at(ub, va), at(ub, vb), at(ua, vb)};
            PushQuad(batcher, b, blend, corners, col, ua - i, va - j, ub - i, vb - j);
        }
    }
}
// One corner of a triangle being cut along the texture's repeat lines.
struct CutVertex {
    Vector2 pos;  // target pixels
    Vector2 uv;   // repeated texture coordinates
    // Stays in floating point through the cuts and is clamped and rounded only when the final
    // vertex is made.
    Color colour;
};

CutVertex Mix(const CutVertex& a, const CutVertex& b, float t) {
    return {a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t,
            Color::LerpUnclamped(a.colour, b.colour, t)};
}

// Keeps the part of the polygon where sign * (uv[axis] - edge) >= 0.
int ClipPolygon(const CutVertex* in, int n, CutVertex* out, int axis, float edge, float sign) {
    int m = 0;
    // An empty polygon skips the loop and its modulo, so one that was cut away entirely can still
    // pass through the remaining cuts.
    for (int i = 0; i < n; ++i) {
        const CutVertex& a = in[i];
        const CutVertex& b = in[(i + 1) % n];
        const float da = sign * ((axis == 0 ? a.uv.x : a.uv.y) - edge);
        const float db = sign * ((axis == 0 ? b.uv.x : b.uv.y) - edge);
        if (da >= 0) out[m++] = a;
        // The ends lie on different sides, so the divisor is not zero. Distances of 0.25 and -0.75
        // put the new corner at t = 0.25.
        if ((da >= 0) != (db >= 0)) out[m++] = Mix(a, b, da / (da - db));
    }
    return m;
}

// Cuts each triangle along the integer lines of its texture coordinates so
// that every piece samples inside one copy of the texture (a repeating
// texture on any mesh; the device itself only clamps).
void PushRepeated(Batcher& batcher, const GpuRegion& b, SDL_BlendMode blend, const CutVertex* v,
                  const int* indices, int indexCount) {
    // Both buffers keep their capacity between calls and are shared by all of them, so this must
    // not run on two threads at once.
    static std::vector<SDL_Vertex> verts;
    static std::vector<int> out;
    verts.clear();
    out.clear();
    for (int t = 0; t + 2 < indexCount; t += 3) {
        const CutVertex tri[3] = {v[indices[t]], v[indices[t + 1]], v[indices[t + 2]]};
        const float ulo = std::min({tri[0].uv.x, tri[1].uv.x, tri[2].uv.x});
        const float uhi = std::max({tri[0].uv.x, tri[1].uv.x, tri[2].uv.x});
        const float vlo = std::min({tri[0].uv.y, tri[1].uv.y, tri[2].uv.y});
        const float vhi = std::max({tri[0].uv.y, tri[1].uv.y, tri[2].uv.y});
        // A triangle with constant u = 2 has equal floor and ceiling; forcing one cell keeps it
        // from vanishing.
        const int i0 = static_cast<int>(std::floor(ulo)),
                  i1 = std::max(i0 + 1, static_cast<int>(std::ceil(uhi)));
        const int j0 = static_cast<int>(std::floor(vlo)),
                  j1 = std::max(j0 + 1, static_cast<int>(std::ceil(vhi)));
        // Past the limit the loops run once with i = j = 0, and the triangle goes out whole with
        // its coordinates clamped to 0-1.
        const bool tooMany = static_cast<long>(i1 - i0) * static_cast<long>(j1 - j0) > MaxTiles;
        for (int j = tooMany ? 0 : j0; j < (tooMany ? 1 : j1); ++j) {
            for (int i = tooMany ? 0 : i0; i < (tooMany ? 1 : i1); ++i) {
                // Each cut adds at most one corner to a convex polygon, so four cuts turn 3
                // corners into at most 7. The arrays swap roles at each cut, and the even number
                // of cuts leaves the result in a.
                CutVertex a[8], c[8];
                int n = 3;
                std::copy(tri, tri + 3, a);
                if (!tooMany) {
                    n = ClipPolygon(a, n, c, 0, static_cast<float>(i), 1);
                    n = ClipPolygon(c, n, a, 0, static_cast<float>(i + 1), -1);
                    n = ClipPolygon(a, n, c, 1, static_cast<float>(j), 1);
                    n = ClipPolygon(c, n, a, 1, static_cast<float>(j + 1), -1);
                }
                // The cells cover the triangle's bounding box, so some may miss the triangle
                // itself.
                if (n < 3) continue;
                const int base = static_cast<int>(verts.size());
                for (int k = 0; k < n; ++k) {
                    // Interpolation can land a hair outside the cell, which the clamp pulls back
                    // to its edge.
                    const float u = std::clamp(a[k].uv.x - static_cast<float>(i), 0.0f, 1.0f);
                    const float w = std::clamp(a[k].uv.y - static_cast<float>(j), 0.0f, 1.0f);
                    verts.push_back(At(a[k].pos, ToSdlColor(a[k].colour), b, u, w));
                }
                // The piece is convex, so a fan from its first corner fills it: 5 corners give 3
                // triangles.
                for (int k = 1; k + 1 < n; ++k)
                    out.insert(out.end(), {base, base + k, base + k + 1});
            }
        }
    }
    if (!out.empty())
        batcher.Add(b.handle, blend, verts.data(), static_cast<int>(verts.size()), out.data(),
                    static_cast<int>(out.size()));
}
}  // namespace

void EmitQuad(Batcher& batcher, const Quad& quad, const Material* material, const Texture* base,
              Color colour) {
    MaterialPass passes[2];
    const int n = ResolvePasses(material, base, passes);
    for (int k = 0; k < n; ++k) {
        const MaterialPass& p = passes[k];
        const GpuRegion b = BindPass(p);
        if (!b.handle) continue;
        const SDL_Color col = ToSdlColor(Multiply(colour, p.tint));
        const float U0 = quad.u0 * p.uvScale.x + p.uvOffset.x,
                    U1 = quad.u1 * p.uvScale.x + p.uvOffset.x;
        const float V0 = quad.v0 * p.uvScale.y + p.uvOffset.y,
                    V1 = quad.v1 * p.uvScale.y + p.uvOffset.y;
        const SDL_BlendMode blend = ToSdl(p.blend);
        // The bounds are inclusive, since a quad spanning exactly 0 to 1 shows a single copy and
        // needs no tiling.
        const bool inside = std::min(U0, U1) >= 0 && std::max(U0, U1) <= 1 &&
                            std::min(V0, V1) >= 0 && std::max(V0, V1) <= 1;
        if (p.repeat && !inside)
            PushTiled(batcher, b, blend, quad, col, U0, V0, U1, V1);
        else
            PushQuad(batcher, b, blend, quad.corner, col, U0, V0, U1, V1);
    }
}

// Positions go through m to target pixels. Null uvs count as (0, 0) and null colours leave just
// the tint; when given, both need vertexCount entries.
void EmitTriangles(Batcher& batcher, const Affine2D& m, const Vector2* positions, int vertexCount,
                   const Vector2* uvs, const Color* colours, const int* indices, int indexCount,
                   const Material* material, const Texture* base, Color colour) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    static std::vector<SDL_Vertex> scratch;
    MaterialPass passes[2];
    const int n = ResolvePasses(material, base, passes);
    for (int k = 0; k < n; ++k) {
        const MaterialPass& p = passes[k];
        const GpuRegion b = BindPass(p);
        if (!b.handle) continue;
        const bool inAtlas = b.du != 1 || b.dv != 1;
        const Color tint = Multiply(colour, p.tint);
        if (p.repeat) {
            static std::vector<CutVertex> cut;
            cut.resize(static_cast<size_t>(vertexCount));
            bool inside = true;
            for (int i = 0; i < vertexCount; ++i) {
                Vector2 uv = uvs ? uvs[i] : Vector2{0, 0};
                uv = {uv.x * p.uvScale.x + p.uvOffset.x, uv.y * p.uvScale.y + p.uvOffset.y};
                inside = inside && uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1;
                cut[static_cast<size_t>(i)] = {m.Apply(positions[i]), uv,
                                               colours ? Multiply(colours[i], tint) : tint};
            }
            // If every vertex is within 0-1, so is every point between them, and the mesh can take
            // the plain path below with its own indices and shared vertices.
            if (!inside) {
                PushRepeated(batcher, b, ToSdl(p.blend), cut.data(), indices, indexCount);
                continue;
            }
        }
        scratch.resize(static_cast<size_t>(vertexCount));
        for (int i = 0; i < vertexCount; ++i) {
            Vector2 uv = uvs ? uvs[i] : Vector2{0, 0};
            uv = {uv.x * p.uvScale.x + p.uvOffset.x, uv.y * p.uvScale.y + p.uvOffset.y};
            // Clamping is per vertex and only for atlas regions; a texture of its own gets the
            // coordinates unchanged.
            if (inAtlas) uv = {std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f)};
            Color c = colours ? Multiply(colours[i], tint) : tint;
            scratch[static_cast<size_t>(i)] =
                At(m.Apply(positions[i]), ToSdlColor(c), b, uv.x, uv.y);
        }
        batcher.Add(b.handle, ToSdl(p.blend), scratch.data(), vertexCount, indices, indexCount);
    }
}

}  // namespace engine::detail
