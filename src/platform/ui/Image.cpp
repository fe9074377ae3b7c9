/*
 * Turns an Image's settings into AddShape calls on the draw list. Populate works out the colour
 * and the size of a pixel once, then adds one primitive for a plain shape or a series of them for
 * an icon. IconParts builds that series in icon units on each call, and Populate scales it to the
 * rectangle. The parts of an icon share one colour, so details inside it can only show as gaps.
 */
#include "platform/ui/Image.h"

#include "platform/Math.h"
#include "platform/ui/UiDrawList.h"

namespace {

constexpr float kDeg = Mathf::Deg2Rad;

// The half extents are measured before the turn: a bar at 45 degrees still has its length in
// half.x and its thickness in half.y.
struct Part {
    UiPrimitive kind;
    Vec2 center;  // icon units: the icon spans [-1, 1] in its shorter side
    Vec2 half;
    float angleDeg = 0;
    float radius = 0;  // RoundedRect corner / Ring thickness, icon units
};

// Icons are drawn from a handful of primitives in a unit square; triangles point along +x
// before turning.
std::vector<Part> IconParts(UiIcon icon) {
    using P = UiPrimitive;
    std::vector<Part> out;
    // Turns the centres itself and passes deg on so that each part turns by the same angle. At 90
    // degrees the head's centre goes from (0.4, 0) to (0, 0.4). Before the turn the shaft ends at
    // x = 0.2 and the head begins at 0, so the overlap hides the joint.
    auto arrow = [&](float deg) {
        const float c = Mathf::Cos(deg * kDeg), s = Mathf::Sin(deg * kDeg);
        auto rot = [&](Vec2 v) { return Vec2(c * v.x - s * v.y, s * v.x + c * v.y); };
        out.push_back({P::Rect, rot({-0.25f, 0.0f}), {0.45f, 0.13f}, deg});
        out.push_back({P::Triangle, rot({0.4f, 0.0f}), {0.4f, 0.5f}, deg});
    };
    switch (icon) {
        case UiIcon::None:
            break;
        case UiIcon::Pause:
            out.push_back({P::RoundedRect, {-0.35f, 0}, {0.17f, 0.65f}, 0, 0.06f});
            out.push_back({P::RoundedRect, {0.35f, 0}, {0.17f, 0.65f}, 0, 0.06f});
            break;
        case UiIcon::Play:
            out.push_back({P::Triangle, {0.1f, 0}, {0.6f, 0.65f}});
            break;
        case UiIcon::Close:
            out.push_back({P::RoundedRect, {0, 0}, {0.75f, 0.13f}, 45, 0.06f});
            out.push_back({P::RoundedRect, {0, 0}, {0.75f, 0.13f}, -45, 0.06f});
            break;
        case UiIcon::Plus:
            out.push_back({P::RoundedRect, {0, 0}, {0.7f, 0.14f}, 0, 0.06f});
            out.push_back({P::RoundedRect, {0, 0}, {0.14f, 0.7f}, 0, 0.06f});
            break;
        case UiIcon::Minus:
            out.push_back({P::RoundedRect, {0, 0}, {0.7f, 0.14f}, 0, 0.06f});
            break;
        case UiIcon::Check:
            // Short stroke down to the corner at (-0.2, -0.4), long stroke up from it.
            out.push_back({P::RoundedRect, {-0.4f, -0.2f}, {0.36f, 0.13f}, -45, 0.06f});
            out.push_back({P::RoundedRect, {0.2f, 0.02f}, {0.68f, 0.13f}, 48, 0.06f});
            break;
        case UiIcon::ArrowRight:
            arrow(0);
            break;
        case UiIcon::ArrowUp:
            arrow(90);
            break;
        case UiIcon::ArrowLeft:
            arrow(180);
            break;
        case UiIcon::ArrowDown:
            arrow(270);
            break;
        case UiIcon::Gear:
            for (int k = 0; k < 8; ++k) {
                const float a = static_cast<float>(k) * 45.0f;
                // A tooth reaches from 0.72 - 0.2 = 0.52 to 0.92 from the centre, so its inner end
                // sinks into the ring, which goes out to 0.65.
                out.push_back(
                    {P::Rect, Vec2(Mathf::Cos(a * kDeg), Mathf::Sin(a * kDeg)) * 0.72f, {0.2f, 0.16f}, a});
            }
            out.push_back({P::Ring, {0, 0}, {0.65f, 0.65f}, 0, 0.35f});
            break;
        case UiIcon::Coin:
            out.push_back({P::Ring, {0, 0}, {0.95f, 0.95f}, 0, 0.14f});
            // The disc stops at 0.65, which leaves a gap between it and the rim.
            out.push_back({P::Ellipse, {0, 0}, {0.65f, 0.65f}});
            break;
        case UiIcon::Bolt:
            // A zigzag of three strokes.
            out.push_back({P::RoundedRect, {0.05f, 0.475f}, {0.56f, 0.14f}, 59.5f, 0.05f});
            // Slopes down to the right, from the foot of the upper stroke near (-0.23, -0.01) to
            // the head of the lower one near (0.23, 0.01). The lower stroke is the upper one
            // turned by 180 degrees about the centre, so a change to one needs the mirrored change
            // in the other.
            out.push_back({P::RoundedRect, {0.0f, 0.0f}, {0.32f, 0.14f}, -11.3f, 0.05f});
            out.push_back({P::RoundedRect, {-0.05f, -0.475f}, {0.56f, 0.14f}, 59.5f, 0.05f});
            break;
        case UiIcon::Star:
            for (int k = 0; k < 5; ++k) {
                // The first point faces straight up and the others follow every 72 degrees. Each
                // spans 0.13 to 0.97 from the centre, and the disc added last covers the middle
                // where their bases meet.
                const float a = 90.0f + static_cast<float>(k) * 72.0f;
                out.push_back(
                    {P::Triangle, Vec2(Mathf::Cos(a * kDeg), Mathf::Sin(a * kDeg)) * 0.55f, {0.42f, 0.3f}, a});
            }
            out.push_back({P::Ellipse, {0, 0}, {0.42f, 0.42f}});
            break;
        case UiIcon::Lock:
            // The shackle is a full ring from y = -0.2 to 0.8. Its lower part disappears into the
            // body, whose top edge is at -0.3 + 0.5 = 0.2.
            out.push_back({P::Ring, {0, 0.3f}, {0.42f, 0.5f}, 0, 0.15f});
            out.push_back({P::RoundedRect, {0, -0.3f}, {0.65f, 0.5f}, 0, 0.1f});
            break;
        case UiIcon::Sound:
            out.push_back({P::Rect, {-0.55f, 0}, {0.15f, 0.25f}});
            // Turned to point left, so its tip at x = -0.6 lies inside the block (-0.7 to -0.4)
            // and its wide end faces the waves.
            out.push_back({P::Triangle, {-0.3f, 0}, {0.3f, 0.55f}, 180});
            out.push_back({P::RoundedRect, {0.25f, 0}, {0.08f, 0.3f}, 0, 0.06f});
            out.push_back({P::RoundedRect, {0.55f, 0}, {0.08f, 0.55f}, 0, 0.06f});
            break;
        case UiIcon::Heart:
            out.push_back({P::Ellipse, {-0.32f, 0.22f}, {0.38f, 0.38f}});
            out.push_back({P::Ellipse, {0.32f, 0.22f}, {0.38f, 0.38f}});
            // At -90 degrees the point faces down and half.x runs vertically, from y = -0.68 to
            // 0.28. The base is 0.66 wide to each side, just within the lobes, which reach 0.32 +
            // 0.38 = 0.7.
            out.push_back({P::Triangle, {0, -0.2f}, {0.48f, 0.66f}, -90});
            break;
        case UiIcon::Magnet:
            // A horseshoe: two legs, the bend at the bottom, light tips cut off by gaps.
            out.push_back({P::RoundedRect, {-0.5f, 0.05f}, {0.2f, 0.55f}, 0, 0.05f});
            out.push_back({P::RoundedRect, {0.5f, 0.05f}, {0.2f, 0.55f}, 0, 0.05f});
            out.push_back({P::RoundedRect, {0, -0.5f}, {0.7f, 0.2f}, 0, 0.12f});
            // The legs end at y = 0.6 and the tips begin at 0.82 - 0.12 = 0.7, which leaves a gap
            // of 0.1.
            out.push_back({P::Rect, {-0.5f, 0.82f}, {0.2f, 0.12f}});
            out.push_back({P::Rect, {0.5f, 0.82f}, {0.2f, 0.12f}});
            break;
        case UiIcon::Shield:
            // A square top whose lower edge is the base of the point.
            out.push_back({P::RoundedRect, {0, 0.45f}, {0.62f, 0.35f}, 0, 0.1f});
            // The base lies at -0.45 + 0.55 = 0.1, level with the plate's lower edge at 0.45 -
            // 0.35, and both reach 0.62 to each side. Move or resize them together.
            out.push_back({P::Triangle, {0, -0.45f}, {0.55f, 0.62f}, -90});
            break;
        case UiIcon::RapidFire:
            // Three shells side by side, tips up.
            for (int k = -1; k <= 1; ++k) {
                const float x = static_cast<float>(k) * 0.55f;
                // The middle shell stands 0.2 higher than its neighbours.
                const float y = k == 0 ? 0.1f : -0.1f;
                out.push_back({P::RoundedRect, {x, y - 0.2f}, {0.16f, 0.45f}, 0, 0.05f});
                out.push_back({P::Triangle, {x, y + 0.42f}, {0.2f, 0.16f}, 90});
            }
            break;
        case UiIcon::Tank:
            // Seen from the side: tracks, hull, turret and barrel.
            out.push_back({P::RoundedRect, {0, -0.55f}, {0.9f, 0.2f}, 0, 0.18f});
            out.push_back({P::Rect, {0, -0.18f}, {0.72f, 0.2f}});
            out.push_back({P::RoundedRect, {-0.15f, 0.2f}, {0.35f, 0.2f}, 0, 0.1f});
            // The barrel starts at x = 0, inside the turret, which ends at 0.2, so the two join
            // without a gap.
            out.push_back({P::Rect, {0.45f, 0.25f}, {0.45f, 0.07f}});
            break;
    }
    return out;
}

}  // namespace

void Image::Populate(UiDrawList& list, const UiElementState& st) {
    const Color c = st.DrawColor(color);
    const UiRect& r = st.localRect;
    const Vec2 center = r.center(), half = r.size() * 0.5f;
    // The width of one pixel in local units: at 2 pixels per unit it is 0.5.
    const float aa = 1.0f / list.PixelsPerUnit(st.world);
    UiFill fill;
    if (type == ImageType::Filled) {
        fill.method = static_cast<int>(fillMethod);
        fill.amount = Mathf::Clamp01(fillAmount);
        fill.origin = fillOrigin;
        fill.clockwise = fillClockwise;
        // This test comes before the shape is chosen, so it holds for icons as well.
        if (fill.amount <= 0.0f) return;
    }
    switch (shape) {
        case UiShape::Rect:
            list.AddShape(st.world, center, half, 0, c, UiPrimitive::Rect, 0, 0, aa, fill);
            break;
        case UiShape::RoundedRect:
            // The radius is held to half the shorter side. A 200 × 20 rectangle with a radius of
            // 16 gets 10, which makes its ends round.
            list.AddShape(st.world, center, half, 0, c, UiPrimitive::RoundedRect,
                          std::min(cornerRadius, std::min(half.x, half.y)), 0, aa, fill);
            break;
        case UiShape::Circle:
            list.AddShape(st.world, center, half, 0, c, UiPrimitive::Ellipse, 0, 0, aa, fill);
            break;
        case UiShape::Ring:
            list.AddShape(st.world, center, half, 0, c, UiPrimitive::Ring, 0, ringThickness, aa, fill);
            break;
        case UiShape::Icon: {
            // Icons keep their proportions inside the rectangle; fills do not apply to them.
            const float unit = std::min(half.x, half.y);
            for (const Part& p : IconParts(icon)) {
                // Part::radius means a thickness for a ring and a corner radius for a rounded
                // rectangle; the other kinds get 0 for both.
                const float thick = p.kind == UiPrimitive::Ring ? p.radius * unit : 0.0f;
                const float radius = p.kind == UiPrimitive::RoundedRect ? p.radius * unit : 0.0f;
                // In a 60 × 40 rectangle unit is 20, so the left pause bar at -0.35 sits 7 units
                // left of the centre and is 2 × 0.17 × 20 = 6.8 units wide.
                list.AddShape(st.world, center + p.center * unit, p.half * unit, p.angleDeg * kDeg, c, p.kind,
                              radius, thick, aa);
            }
            break;
        }
    }
}
