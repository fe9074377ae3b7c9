/*
 * Drives a laser grid that is a separate object from the boss. OnAwakeFunction() makes it, the
 * sequence starts it twice a cycle through StartLaserGrid(), and OnDisable() stops its bars and
 * switches it off. Without a grid the attacks do nothing and the rest of the cycle still runs.
 */
#include "enemies/EnemyBossLazerGrid.h"

#include "enemies/BulletEnemyLaserGrid.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

void EnemyBossLazerGrid::OnAwakeFunction() {
    EnemyBoss::OnAwakeFunction();
    if (laserGridTemplate.valid())
        if (GameObject* g = Instantiate(laserGridTemplate, Vec3(0, 0, kGridZ), Quat(1, 0, 0, 0)))
            laserGrid = g->GetComponent<BulletEnemyLaserGrid>();
}

void EnemyBossLazerGrid::StartLaserGrid() {
    BulletEnemyLaserGrid* grid = laserGrid.Get();
    if (!grid) return;
    // Woken first, because OnDisable() leaves the grid inactive.
    grid->gameObject().SetActive(true);
    grid->SetDamageAmount(grid->damage);
    grid->StartAppearing();
}

void EnemyBossLazerGrid::OnDisable() {
    EnemyBoss::OnDisable();
    BulletEnemyLaserGrid* grid = laserGrid.Get();
    if (!grid) return;
    // The bars' warn-and-burn runs on tweens of their looks: stopped here, started afresh
    // by the next attack.
    for (const auto& h : grid->bulletChildren)
        if (BulletEnemyLaserGridChildren* bar = h.Get())
            if (MeshRenderer* r = bar->gridMesh.Get()) Tweens::Kill(r);
    grid->gameObject().SetActive(false);
}

void EnemyBossLazerGrid::ExtraFunctionOnEnable() {
    Sequence s = NewBossSequence();
    InsertEntry(s);
    InsertFire(s, 1.0f, 0);
    s.InsertCallback(2.5f, [this] { StartLaserGrid(); });
    InsertEscort(s, 5.5f, 0);
    InsertEscort(s, 7.5f, 1);
    InsertFire(s, 9.5f, 1);
    s.InsertCallback(11.0f, [this] { StartLaserGrid(); });
    InsertEscort(s, 14.0f, 0);
    InsertEscort(s, 16.0f, 1);
    // The last escort is called at 16 s; the padding holds the next cycle back until 19.5 s.
    PadTo(s, 19.5f);
}
