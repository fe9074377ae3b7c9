// The real scene: the plain kinds sit in MasterPoolManager under their NormalType, the
// pickups and popup are the game controller's, and waves of these kinds play.
#include <gtest/gtest.h>

#include <set>

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "core/MasterPoolManager.h"
#include "enemies/CoinController.h"
#include "enemies/EnemyNormal.h"
#include "enemies/ExtraScoreController.h"
#include "enemies/GemController.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "scene/WaveKindsCheck.h"
#include "support/World.h"
#include "world/WaveManager.h"
#include "world/WorldContent.h"

namespace {

// Walks every root of the scene and gathers the enemies beneath it, so an enemy is found whatever
// object it is parented to. The wave test relies on pooled, inactive enemies staying out of the
// list, since it expects a wave parent on each result.
std::vector<EnemyNormal*> ActiveEnemies(World& w) {
    std::vector<EnemyNormal*> out;
    for (Transform* root : w.engine().scene().roots())
        for (EnemyNormal* e : root->gameObject().GetComponentsInChildren<EnemyNormal>()) out.push_back(e);
    return out;
}

TEST(EnemyScene, ThePlainKindsArePooledUnderTheirTypeAndThePickupsAreTheControllers) {
    World w;
    w.Frames(1);
    MasterPoolManager& master = *w.gm().masterPoolManagerInstance;
    for (NormalType t :
         {NormalType::Enemy01, NormalType::Enemy02, NormalType::Enemy03, NormalType::Enemy04}) {
        // The pool array is indexed by the enum's numeric value, so the order of NormalType and
        // the order of the pools have to agree.
        PoolManager* pool = master.enemyTypePool[static_cast<size_t>(t)].Get();
        ASSERT_NE(pool, nullptr) << static_cast<int>(t);
        // The pool must already hold its whole stock. This is an assertion because the next line
        // reads entry 0, which an empty list would not have.
        ASSERT_EQ(pool->pooledObjectsList.size(), static_cast<size_t>(pool->pooledAmount));
        GameObject* g = pool->pooledObjectsList[0].Get();
        EXPECT_FALSE(g->activeSelf());
        EXPECT_EQ(g->layer(), CONSTANTS::LAYER_ENEMY);
        EnemyNormal* e = g->GetComponent<EnemyNormal>();
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->myRenderer);
        EXPECT_TRUE(e->healthBarInstance);
    }
    GameManager& gm = w.gm();
    ASSERT_EQ(gm.coinList.size(), static_cast<size_t>(GameManager::kCoinsMadeAhead[0]));
    EXPECT_NE(gm.coinList[0]->GetComponent<CoinController>(), nullptr);
    // Coins and big coins are told apart from bolts by component: the bolt carries a
    // GemController, while the big coin must not.
    EXPECT_EQ(gm.coinBigList[0]->GetComponent<GemController>(), nullptr);
    EXPECT_NE(gm.boltList[0]->GetComponent<GemController>(), nullptr);
    EXPECT_EQ(gm.coinList[0]->layer(), CONSTANTS::LAYER_COIN);
    EXPECT_NE(gm.extraScoreList[0]->scoreText.Get(), nullptr);
}

TEST(EnemyScene, EveryKindTheWavesNameHasAPoolAndAForgottenOneIsNamedByItsWaveField) {
    World w;
    MasterPoolManager& master = *w.gm().masterPoolManagerInstance;
    // Shipped content: every kind has its template, the placeholder included, so no wave slot
    // is ever handed to the wave's first kind for want of one.
    for (int t = 0; t < kNormalTypeCount; ++t)
        EXPECT_NE(master.enemyTypePool[static_cast<size_t>(t)].Get(), nullptr)
            << NormalTypeName(static_cast<NormalType>(t));
    EXPECT_TRUE(WaveKindsWithoutPool(WorldContent::Get(), master).empty());

    // A builder that forgot a kind: the check names each wave field that needs it.
    WorldContent content;
    // Slot 0 names a kind that keeps its pool and slot 1 the one about to lose it, so a correct
    // check reports exactly one fault, with index 1 in its path.
    WaveDef gates;
    gates.enemyType = {NormalType::Enemy01, NormalType::EnemyLazerGateShort};
    content.waves["gates"] = gates;
    // Clearing the handle stands in for the forgotten kind. It comes after the shipped content was
    // checked, which needs this pool present.
    master.enemyTypePool[static_cast<size_t>(NormalType::EnemyLazerGateShort)] = Handle<PoolManager>();
    const std::vector<std::string> faults = WaveKindsWithoutPool(content, master);
    ASSERT_EQ(faults.size(), 1u);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test, and whatever follows "template" in the message is left free.
    EXPECT_EQ(faults[0].rfind("content/waves/waves.json: waves.gates.enemyType[1]: EnemyLazerGateShort has no "
                              "template",
                              0),
              0u)
        << faults[0];
}

TEST(EnemyScene, WavesOfThePlainKindsComeDownAndCountTheirDestroyedEnemies) {
    World w;
    w.Step(4.0f);  // the menu
    GameManager::StartGame();
    std::vector<EnemyNormal*> enemies;
    // Polls in half-second steps for up to 20 seconds of game time and stops at the first step
    // that shows an enemy, so the test does not depend on when a wave arrives.
    for (int s = 0; s < 40 && enemies.empty(); ++s) {
        w.Step(0.5f);
        enemies = ActiveEnemies(w);
    }
    ASSERT_FALSE(enemies.empty());
    // A set, because enemies can share a wave. If three came from the same one, a plain list would
    // add that wave's counter three times and spoil the difference below.
    std::set<WaveManager*> waves;
    for (EnemyNormal* e : enemies) {
        WaveManager* wave = e->waveParentInstance.Get();
        ASSERT_NE(wave, nullptr);
        waves.insert(wave);
    }
    int before = 0;
    for (WaveManager* wave : waves) before += wave->numberOfChildrenEnemyDestroyed;
    // Damage equal to the remaining health is enough to destroy. No frame runs between the two
    // sums, so the difference comes from these calls alone.
    for (EnemyNormal* e : enemies) e->ApplyDamage(e->currentHealth, "boom");
    int after = 0;
    for (WaveManager* wave : waves) after += wave->numberOfChildrenEnemyDestroyed;
    EXPECT_EQ(after - before, static_cast<int>(enemies.size()));
    EXPECT_GT(w.gm().currentScore, 0);
}

// Frees every one-shot source, so a request is not dropped for the gun's shots.
void QuietOneShots() {
    if (SoundManager* s = SoundManager::instance.Get())
        for (const Handle<AudioSource>& h : s->audioSourceArray)
            if (AudioSource* src = h.Get()) src->Stop();
}

// Which clip each one-shot source of the sound manager is playing.
std::vector<const AudioClip*> PlayingClips() {
    // The clips are returned as plain pointers for comparison by identity. The caller keeps its
    // own shared pointers, so the addresses stay valid while they are compared.
    std::vector<const AudioClip*> out;
    if (SoundManager* s = SoundManager::instance.Get())
        for (const Handle<AudioSource>& h : s->audioSourceArray)
            if (AudioSource* src = h.Get(); src && src->isPlaying()) out.push_back(src->clip.get());
    return out;
}

TEST(EnemyScene, DestructionAndCollectionAreHeardThroughTheOneShotSources) {
    World w;
    w.Step(4.0f);
    GameManager::StartGame();
    w.Frames(1);
    ASSERT_NE(SoundManager::instance.Get(), nullptr);
    // 44100 samples at 44100 Hz make one second of sound, and the test checks for it without
    // advancing time, so the clip cannot have run out.
    auto boom = std::make_shared<AudioClip>("boom", 1, 44100, std::vector<float>(44100, 0.1f));
    auto ding = std::make_shared<AudioClip>("ding", 1, 44100, std::vector<float>(44100, 0.1f));

    GameObject* g = w.gm().masterPoolManagerInstance->GetNormalEnemyType(NormalType::Enemy01);
    ASSERT_NE(g, nullptr);
    Enemy* e = g->GetComponent<Enemy>();
    e->destroyedArraySFX = {boom};
    e->destroyedSFXLength = 1;
    // With no chance of a power-up the enemy must leave a coin pickup, which the second half of
    // this test needs.
    e->powerUpDropProbability = 0.0f;
    QuietOneShots();
    e->DestroyEnemy();
    std::vector<const AudioClip*> playing = PlayingClips();
    EXPECT_NE(std::find(playing.begin(), playing.end(), boom.get()), playing.end());

    // The drop may come from any of the three lists, so all are searched. If several pickups were
    // active, the last one found would be used.
    CoinController* coin = nullptr;
    for (auto* list : {&w.gm().coinList, &w.gm().coinBigList, &w.gm().boltList})
        for (const auto& h : *list)
            if (h->activeSelf()) coin = h->GetComponent<CoinController>();
    ASSERT_NE(coin, nullptr);
    coin->randomCollectSFX = {ding};
    // Silences the sources again, so the destruction clip does not occupy one when the pickup asks
    // for its own.
    QuietOneShots();
    coin->Taken();
    playing = PlayingClips();
    EXPECT_NE(std::find(playing.begin(), playing.end(), ding.get()), playing.end());
}

}  // namespace
