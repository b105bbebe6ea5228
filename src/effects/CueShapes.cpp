/*
 * Builds each cue from coloured vertices in screen pixels and hands them to the render context as
 * indexed triangles. Texture 0 and zero texture coordinates are used throughout, so colour comes
 * from the vertices alone. The arrow is put together from the plain triangle, while the ring and
 * the gradient fill their own vertex and index arrays.
 */
#include "effects/CueShapes.h"

#include <cmath>

#include "platform/render/RenderContext.h"

namespace Brackenholt::CueShapes {

namespace {

constexpr float Pi = 3.14159265f;

RenderVertex Vertex(Vec2 p, Color color) {
    Rgba8 c = ToRgba8(color);
    return RenderVertex{p.x, p.y, c.R, c.G, c.B, c.A, 0, 0};
}

// With y down, turning (1, 0) by 90 degrees gives (0, -1), which is up on screen.
Vec2 Turn(Vec2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    // Screen y grows downward: a counter-clockwise turn on screen negates the usual sine.
    return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

}  // namespace

void Triangle(RenderContext& ctx, Vec2 a, Vec2 b, Vec2 c, Color color) {
    RenderVertex v[3] = {Vertex(a, color), Vertex(b, color), Vertex(c, color)};
    static const int kIndices[3] = {0, 1, 2};
    ctx.DrawTriangles(0, v, 3, kIndices, 3);
}

void Arrow(RenderContext& ctx, Vec2 at, float degrees, float size, Color fill, Color outline) {
    float r = degrees * Pi / 180.0f;
    // A notched head, longer than wide, so that which way it points reads at a glance.
    auto shape = [&](float s, Color color) {
        Vec2 tip = at + Turn({s, 0}, r);
        Vec2 left = at + Turn({-s * 0.7f, -s * 0.65f}, r);
        Vec2 notch = at + Turn({-s * 0.25f, 0}, r);
        Vec2 right = at + Turn({-s * 0.7f, s * 0.65f}, r);
        // The notch makes the outline concave, so the head is split along the line from tip to
        // notch into two triangles.
        Triangle(ctx, tip, left, notch, color);
        Triangle(ctx, tip, notch, right, color);
    };
    // The larger shape goes first so that the fill covers its middle and leaves a rim. At size 10
    // the outline's tip lies 13 pixels from `at` and the fill's 10.
    shape(size * 1.3f, outline);
    shape(size, fill);
}

void Ring(RenderContext& ctx, Vec2 centre, float radius, float thickness, Color color) {
    constexpr int Segments = 48;
    RenderVertex v[Segments * 2];
    int indices[Segments * 6];
    // The thickness straddles the radius: radius 10 and thickness 4 run from 8 to 12. A thickness
    // above twice the radius stops at the centre.
    float inner = std::fmax(0.0f, radius - thickness * 0.5f), outer = radius + thickness * 0.5f;
    for (int i = 0; i < Segments; ++i) {
        float a = static_cast<float>(i) * 2 * Pi / Segments;
        Vec2 dir{std::cos(a), std::sin(a)};
        v[i * 2] = Vertex(centre + dir * inner, color);
        v[i * 2 + 1] = Vertex(centre + dir * outer, color);
        // The last segment wraps to vertex pair 0, which closes the ring.
        int n = (i + 1) % Segments;
        int* q = indices + i * 6;
        q[0] = i * 2;
        q[1] = i * 2 + 1;
        q[2] = n * 2 + 1;
        q[3] = i * 2;
        q[4] = n * 2 + 1;
        q[5] = n * 2;
    }
    ctx.DrawTriangles(0, v, Segments * 2, indices, Segments * 6);
}

void VerticalGradient(RenderContext& ctx, const Rect& px, Color top, Color bottom) {
    RenderVertex v[4] = {Vertex({px.x, px.y}, top), Vertex({px.x + px.w, px.y}, top),
                         Vertex({px.x + px.w, px.y + px.h}, bottom), Vertex({px.x, px.y + px.h}, bottom)};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    ctx.DrawTriangles(0, v, 4, kIndices, 6);
}

}  // namespace Brackenholt::CueShapes
