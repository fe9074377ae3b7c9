#pragma once
// What one camera draws this frame, worked out without any graphics API: visible meshes
// split into opaque (near to far) and transparent (far to near), the shadow casters whose
// flattened shadow can fall into view, the particle systems (far to near), and the light,
// ambient and shadow set-up. The GL renderer only submits these lists; keeping the
// decisions here lets them be tested headless.
//
// Shadows are planar: casters are flattened along the light onto the ground plane
// (RenderWorld::shadowPlaneY). They are on when the main light asks for them, the quality
// level allows them and the light comes from above; casters must be opaque, allow shadows,
// reach above the plane and lie within the level's shadow distance.
#include <vector>

#include "platform/Math.h"

class Camera;
class MeshRenderer;
class ParticleSystem;
class RenderWorld;

// Six planes (a, b, c, d) of a view-projection, inside where a·x + b·y + c·z + d >= 0.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& viewProjection);
    bool Overlaps(const Vec3& boxMin, const Vec3& boxMax) const;
};

// Flattens geometry onto the plane y = planeY along `lightDir` (which must point down).
Mat4 PlanarShadowMatrix(const Vec3& lightDir, float planeY);

class RenderQueue {
public:
    struct Item {
        MeshRenderer* renderer;
        float depth;  // along the camera's forward axis
    };
    struct Emitter {
        ParticleSystem* system;
        float depth;
    };

    void Build(const RenderWorld& world, const Camera& camera);

    std::vector<Item> opaque;
    std::vector<Item> transparent;
    std::vector<MeshRenderer*> shadowCasters;
    std::vector<Emitter> particles;
    int culled = 0;

    Mat4 viewProjection{1.0f};
    Vec3 toLight{0, 1, 0};     // unit, toward the light
    Vec3 lightColor{0, 0, 0};  // colour × intensity; black without a light
    Vec3 ambient{0, 0, 0};
    bool shadows = false;
    Mat4 shadowMatrix{1.0f};
    float shadowAlpha = 0.0f;
};
