/*
 * Runs a laser attack as timed fades on each bar's material, with the bar's collider switched on
 * only for the burning part. The grid collects its bars in Start, hands them damage and repeat
 * interval, and starts them together from StartAppearing. From there each bar is driven by its own
 * tweens: the end of the last blink calls GoLive and the end of the closing fade calls GoDark.
 */
#include "enemies/BulletEnemyLaserGrid.h"

#include "core/GameManager.h"
#include "enemies/Enemy.h"
#include "platform/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/RenderAudioTweens.h"
#include "platform/tween/Tweens.h"

namespace {

// The warning blink, faster and faster: (start, alpha, seconds) from the call.
struct Fade {
    float at;
    float alpha;
    float duration;
};
// The alphas alternate and end at 1, so the bar is fully visible when it goes live. The last entry
// finishes at 2.5 + 0.1 = 2.6 s, which has to match kLiveAt.
constexpr Fade kBlink[] = {{0.5f, 0.0f, 0.45f}, {0.95f, 1.0f, 0.4f}, {1.3f, 0.0f, 0.35f}, {1.6f, 1.0f, 0.3f},
                           {1.85f, 0.0f, 0.25f}, {2.05f, 1.0f, 0.2f}, {2.2f, 0.0f, 0.15f}, {2.3f, 1.0f, 0.1f},
                           {2.4f, 0.0f, 0.1f},   {2.5f, 1.0f, 0.1f}};

const char* const kScrollVector = "_TextureScroll";

}  // namespace

// ---------------------------------------------------------------- a bar

void BulletEnemyLaserGridChildren::FindParts() {
    if (!gridMesh) gridMesh = GetComponentInChildren<MeshRenderer>(true);
    if (!gridCollider) gridCollider = GetComponent<Collider>();
}

void BulletEnemyLaserGridChildren::OnEnable() {
    BulletEnemy::OnEnable();
    FindParts();
    if (ParticleSystem* p = glow.Get()) p->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    if (Collider* c = gridCollider.Get()) c->SetEnabled(false);
    if (MeshRenderer* r = gridMesh.Get()) r->material().color.a = 0.0f;
}

bool BulletEnemyLaserGridChildren::IsLive() const {
    const Collider* c = gridCollider.Get();
    return c && c->enabled();
}

void BulletEnemyLaserGridChildren::StartAppearing() {
    FindParts();
    MeshRenderer* r = gridMesh.Get();
    if (Collider* c = gridCollider.Get()) c->SetEnabled(false);
    // GoLive and GoDark are called only by the material's fades, so a bar without a mesh stays
    // dark and harmless.
    if (!r) return;
    // Fades left from an earlier attack would compete with the new ones for the same alpha.
    Tweens::Kill(r);
    Material& m = r->material();
    m.mainTextureOffset = Vec2(0, 0);
    m.SetVector(kScrollVector, Vec4(0, 0, 1, 1));
    m.color = Color(warnColor.r, warnColor.g, warnColor.b, m.color.a);
    m.emissionColor = Color::Black();
    Tweens::MaterialFade(*r, 1.0f, 0.5f);
    const size_t last = std::size(kBlink) - 1;
    for (size_t i = 0; i <= last; ++i) {
        Tween t = Tweens::MaterialFade(*r, kBlink[i].alpha, kBlink[i].duration).SetDelay(kBlink[i].at);
        if (i == last) t.OnComplete([this] { GoLive(); });
    }
    // Lasts 4.0 - 3.5 = 0.5 s. The collider stays on until GoDark, so the bar still hurts while it
    // fades.
    Tweens::MaterialFade(*r, 0.0f, kOffAt - 3.5f).SetDelay(3.5f).OnComplete([this] { GoDark(); });
}

void BulletEnemyLaserGridChildren::GoLive() {
    if (MeshRenderer* r = gridMesh.Get()) {
        Material& m = r->material();
        m.mainTextureOffset = Vec2(0, 10.39f);
        m.color = Color(liveColor.r, liveColor.g, liveColor.b, m.color.a);
        m.emissionColor = liveColor;
    }
    if (Collider* c = gridCollider.Get()) c->SetEnabled(true);
    if (ParticleSystem* p = glow.Get()) p->Play();
}

void BulletEnemyLaserGridChildren::GoDark() {
    if (Collider* c = gridCollider.Get()) c->SetEnabled(false);
    if (ParticleSystem* p = glow.Get()) p->Stop();
}

// ---------------------------------------------------------------- the grid

void BulletEnemyLaserGrid::Start() {
    bulletChildren.clear();
    for (BulletEnemyLaserGridChildren* bar : gameObject().GetComponentsInChildren<BulletEnemyLaserGridChildren>(true))
        bulletChildren.emplace_back(bar);
    SetDamageAmount(damage);
}

void BulletEnemyLaserGrid::SetDamageAmount(int amount) {
    for (const auto& h : bulletChildren)
        if (BulletEnemyLaserGridChildren* bar = h.Get()) {
            // Worked out from `amount` and not from the bar's present damage, so a repeated call
            // does not compound the scaling.
            bar->damage = Enemy::ScaleByLevel(amount, GameManager::CurrentLevel());
            bar->shootRate = shootRate;
        }
}

void BulletEnemyLaserGrid::StartAppearing() {
    static constexpr float kShifts[] = {-0.5f, 0.5f, 0.0f};
    Vec3 p = transform().localPosition();
    p.x = kShifts[Random::Range(0, 3)];
    // x is replaced, not added to, so shifts do not build up from attack to attack.
    transform().SetLocalPosition(p);
    for (const auto& h : bulletChildren)
        if (BulletEnemyLaserGridChildren* bar = h.Get()) bar->StartAppearing();
}
