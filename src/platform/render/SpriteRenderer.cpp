/*
 * Computes a sprite's four world corners from its size, pivot, flips and object transform, and
 * caches them for repeated queries such as the bounds. Sprites on a dynamic body also have a drawn
 * pose: Start looks the body up once, and DrawnPose then moves the sprite along with the body's
 * interpolated pose, bypassing the cache. That pose has the form WorldCorners takes.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::DeclareFields(FieldList<SpriteRenderer>& f) {
    RendererComponent::DeclareFields(f);
    f.Add("Sprite", &SpriteRenderer::Sprite)
        .Add("Color", &SpriteRenderer::Color)
        .Add("FlipX", &SpriteRenderer::FlipX)
        .Add("FlipY", &SpriteRenderer::FlipY)
        .Add("Material", &SpriteRenderer::Material);
}

void SpriteRenderer::Start() {
    // Bodies are added with the object's other components, so they are all there by now.
    mBody = Ref<Rigidbody2D>(Object().GetComponentInParent<Rigidbody2D>());
}

bool SpriteRenderer::WorldCorners(Vec2 position, float rotationDegrees, Vec2 scale, Vec2 out[4]) const {
    if (!Sprite) return false;
    Vec2 size = Sprite->WorldSize();
    // The pivot is a fraction of the size and becomes the local origin: width 2 and pivot 0.25
    // give x from -0.5 to 1.5.
    float x0 = -Sprite->Pivot.x * size.x, x1 = x0 + size.x;
    float y0 = -Sprite->Pivot.y * size.y, y1 = y0 + size.y;
    // Negating both edges without swapping them mirrors about the pivot, and out[0] stays the
    // unflipped sprite's bottom-left: -0.5 and 1.5 become 0.5 and -1.5.
    if (FlipX) {
        x0 = -x0;
        x1 = -x1;
    }
    if (FlipY) {
        y0 = -y0;
        y1 = -y1;
    }
    const Vec2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    float c = std::cos(rotationDegrees * kDegToRad), s = std::sin(rotationDegrees * kDegToRad);
    for (int i = 0; i < 4; ++i) {
        // Scaling comes before rotation, so it acts along the sprite's own axes.
        float lx = local[i].x * scale.x, ly = local[i].y * scale.y;
        out[i] = Vec2{position.x + lx * c - ly * s, position.y + lx * s + ly * c};
    }
    return true;
}

namespace {

// Versions only grow, so their sum over the chain changes whenever any pose in it does (a
// silent pose write by physics bumps the body's version, not its children's).
std::uint32_t ChainVersion(const GameObject& o) {
    std::uint32_t sum = 0;
    for (const GameObject* p = &o; p; p = p->Parent()) sum += p->TransformVersion();
    return sum;
}

}  // namespace

const Vec2* SpriteRenderer::TransformCorners() const {
    if (!Sprite) return nullptr;
    const GameObject& o = Object();
    CornerCache& c = mCache;
    std::uint32_t version = ChainVersion(o);
    // The key covers each input of WorldCorners; a new input must be compared here too, or old
    // corners would be returned.
    if (!c.Valid || c.Version != version || c.SpritePtr != Sprite.get() || c.FlipX != FlipX || c.FlipY != FlipY) {
        Vec3 scale = o.LossyScale();
        WorldCorners(o.Position().XY(), o.Rotation(), Vec2{scale.x, scale.y}, c.Corners);
        c.Version = version;
        c.SpritePtr = Sprite.get();
        c.FlipX = FlipX;
        c.FlipY = FlipY;
        c.Valid = true;
    }
    return c.Corners;
}

bool SpriteRenderer::WorldBounds(Rect& out) const {
    const Vec2* corners = TransformCorners();
    if (!corners) return false;
    out = Rect::AroundCorners(corners);
    return true;
}

bool SpriteRenderer::Interpolated() const {
    const Rigidbody2D* body = mBody.Get();
    return body && body->BodyType() == RigidbodyType::Dynamic;
}

void SpriteRenderer::DrawnPose(float alpha, Vec2& position, float& rotationDegrees) const {
    const GameObject& o = Object();
    position = o.Position().XY();
    rotationDegrees = o.Rotation();
    const Rigidbody2D* body = mBody.Get();
    if (!body || body->BodyType() != RigidbodyType::Dynamic) return;
    // The sprite keeps its place relative to the body, which is drawn at its interpolated pose.
    const GameObject& host = body->Object();
    // With the body at 30 degrees and drawn at 24, turn is -6: the sprite's offset from the body
    // and its own rotation both turn by -6.
    float turn = body->InterpolatedRotation(alpha) - host.Rotation();
    position = body->InterpolatedPosition(alpha) + Rotate(position - host.Position().XY(), turn);
    rotationDegrees += turn;
}

}  // namespace Brackenholt
