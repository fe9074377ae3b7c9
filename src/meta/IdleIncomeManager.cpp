/*
 * Works out what the player earned while away, counts it up on screen and pays it once.
 * ShowIdleScreenWithAway turns the seconds into idleCoin and idleBolt; the ok button or a fully
 * watched video then leads to RewardEarning, which raises the balances and starts the effects. The
 * end of the coin effect calls FinishAndClose. Three flags keep the order: showing_ allows a
 * payment, collected marks it made, and closing_ stops a second close. Delayed callbacks reach the
 * page through a handle, because it may be gone when they run.
 */
#include "meta/IdleIncomeManager.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "enemies/CoinEffect.h"
#include "persistence/DataSaved.h"
#include "persistence/PrefsX.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Text.h"
#include "services/Ads_Controller.h"
#include "services/Firebase_Event.h"
#include "player/VehiclePageController.h"
#include "ui/MasterMenuManager.h"

namespace {

// Scale 0 now, then a pop to `end` on unscaled time.
void PopIn(GameObject* obj, float delay, float end) {
    if (!obj) return;
    Transform& t = obj->transform();
    // A pop left over from an earlier showing would otherwise keep writing the scale.
    Tweens::Kill(&t);
    t.SetLocalScale(Vec3(0.0f));
    Tweens::Scale(t, end, 0.25f).SetDelay(delay).SetEase(Ease::OutBack).SetUnscaled(true);
}

GameObject* ObjectOf(Text* t) {
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

void IdleIncomeManager::OnDisable() {
    collected = false;
    // ShowIdleScreenWithAway sets this flag but does not clear it, so without this line a capped
    // absence would mark the next, shorter one as (MAX) too.
    maxed = false;
}

// Applies no cap and no rounding, unlike the amount ShowIdleScreenWithAway pays.
float IdleIncomeManager::GetEarningEstimateForTime(float time) {
    return baseCoinEarningPerSecond * time * static_cast<float>(GameManager::CoinMultiplier());
}

void IdleIncomeManager::ShowIdleScreenWithAway(float inputTimeAway) {
    lastAwaySeconds = inputTimeAway;
    showing_ = true;
    shownCoins_ = 0;
    shownBolts_ = 0;
    closing_ = false;
    if (Text* f = feedbackText.Get()) f->gameObject().SetActive(false);
    if (Text* title = titleText.Get()) {
        Transform& t = title->transform();
        Tweens::Kill(&t);
        t.SetLocalScale(Vec3(0.0f));
        Tweens::Scale(t, 1.0f, 0.25f).SetDelay(0.5f).SetEase(Ease::OutBack).SetUnscaled(true);
    }

    float t = inputTimeAway > 0.0f ? inputTimeAway : 0.0f;
    // A limit of 2 hours gives 7200 s. A zero or negative limit gives 0, so each absence counts as
    // maxed and earns nothing.
    const float cap = static_cast<float>(maxAwayHour > 0 ? maxAwayHour : 0) * 3600.0f;
    if (t >= cap) {
        maxed = true;
        t = cap;
    }
    // Single precision, truncated toward zero, held at the int range.
    const float coins = t * baseCoinEarningPerSecond * static_cast<float>(GameManager::CoinMultiplier());
    // 2147483520 is the largest float below 2^31. Converting a float of 2^31 or more to int is
    // undefined, so the clamp has to come before the cast.
    idleCoin = coins >= 2147483520.0f ? INT32_MAX : static_cast<int>(coins);
    // Only whole bolts count: 90 s at 1 bolt per minute is 1.5, which pays 1.
    const double bolts = std::floor(static_cast<double>(t) / 60.0 * static_cast<double>(baseBoltEarningPerMinute));
    idleBolt = bolts >= 2147483647.0 ? INT32_MAX : static_cast<int>(bolts);

    for (const auto& label : earningText)
        if (Text* l = label.Get()) l->SetText("0");

    if (GameObject* ok = okButtonObj.Get()) ok->SetActive(true);
    if (GameObject* twice = doubleEarningObj.Get()) twice->SetActive(true);
    PopIn(ObjectOf(awayMessageText.Get()), 0.55f, 1.05f);
    PopIn(ObjectOf(awayTimeText.Get()), 0.60f, 1.05f);
    PopIn(earningObj[0].Get(), 0.65f, 1.0f);
    PopIn(earningObj[1].Get(), 0.65f, 1.0f);
    PopIn(okButtonObj.Get(), 0.85f, 1.0f);
    PopIn(doubleEarningObj.Get(), 0.95f, 1.0f);

    // The count-ups start with the rows' pop-in (0.65 s) and run 1.25 s after a further 0.35 s.
    Handle<IdleIncomeManager> self = this;
    // One routine serves both rows; the member pointer picks the counter and the row picks its
    // label. The counters were set to 0 above, so each run starts from 0, and a target of 0 simply
    // stays there.
    auto countUp = [self](int IdleIncomeManager::*shown, size_t row, int target) {
        IdleIncomeManager* m = self.Get();
        if (!m) return;
        Tweens::To([self, shown] { return self ? self.Get()->*shown : 0; },
                   [self, shown, row](int v) {
                       IdleIncomeManager* p = self.Get();
                       if (!p) return;
                       p->*shown = v;
                       if (Text* l = p->earningText[row].Get())
                           l->SetText(GameManager::CurrencyToString(static_cast<float>(v)));
                   },
                   target, 1.25f)
            .SetDelay(0.65f + 0.35f)
            .SetUnscaled(true)
            .SetTarget(m);
    };
    countUp(&IdleIncomeManager::shownCoins_, 0, idleCoin);
    countUp(&IdleIncomeManager::shownBolts_, 1, idleBolt);

    if (Text* m = awayMessageText.Get()) m->SetText("You were away for");
    // Shows the capped time, so the text agrees with the amount that was worked out from it.
    if (Text* a = awayTimeText.Get()) a->SetText(ConvertFloatToTime(t) + (maxed ? " (MAX)" : ""));
}

std::string IdleIncomeManager::ConvertFloatToTime(float timer) {
    // Negative time counts as 0 and fractions are dropped. 125 gives 02:05, 3725 gives 1:02:05 and
    // 90061 gives 1:1:01:01, with days first.
    const int64_t s = timer > 0.0f ? static_cast<int64_t>(timer) : 0;
    char buf[64];
    const long long d = s / 86400, h = (s % 86400) / 3600, hours = s / 3600, m = (s % 3600) / 60, sec = s % 60;
    if (s < 3600)
        std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(s / 60), sec);
    else if (s < 86400)
        std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", hours, m, sec);
    else
        std::snprintf(buf, sizeof buf, "%lld:%lld:%02lld:%02lld", d, h, m, sec);
    return buf;
}

void IdleIncomeManager::OnPressOkButton() {
    SoundManager::PlayTapSFX();
    // Once per showing: the page may already have closed (which clears `collected`).
    if (collected || !showing_) return;
    if (GameObject* twice = doubleEarningObj.Get()) twice->SetActive(false);
    if (GameObject* ok = okButtonObj.Get()) ok->SetActive(false);
    RewardEarning();
}

void IdleIncomeManager::OnPressWatchAdsToDouble() {
    SoundManager::PlayTapSFX();
    if (!Ads_Controller::Is_Avable_Video()) {
        AnimateFeedback();
        return;
    }
    Handle<IdleIncomeManager> self = this;
    // The result arrives through a callback, so nothing is doubled or paid here. An unfinished
    // video leaves the buttons up, and the player can still take the plain amount.
    Ads_Controller::Show_Video_Reward([self](bool watched) {
        IdleIncomeManager* m = self.Get();
        if (!m || !watched) return;
        m->SuccessToDouble();
        Firebase_Event::Log_Event_Ads_To_Double_Idle_Income();
    });
}

void IdleIncomeManager::SuccessToDouble() {
    if (collected) return;
    if (GameObject* twice = doubleEarningObj.Get()) twice->SetActive(false);
    if (GameObject* ok = okButtonObj.Get()) ok->SetActive(false);
    // Doubling stops at the int limit: anything above 1073741823 becomes INT32_MAX instead of
    // overflowing.
    idleCoin = idleCoin > INT32_MAX / 2 ? INT32_MAX : idleCoin * 2;
    idleBolt = idleBolt > INT32_MAX / 2 ? INT32_MAX : idleBolt * 2;
    if (Text* l = earningText[0].Get()) l->SetText(l->text + " x2");
    // A bolt row that pays nothing gets no suffix, since twice zero is still zero.
    if (idleBolt >= 1)
        if (Text* l = earningText[1].Get()) l->SetText(l->text + " x2");
    RewardEarning();
}

void IdleIncomeManager::RewardEarning() {
    if (collected || !showing_) return;
    // Cleared before any payment, so a second call returns at the check above.
    showing_ = false;
    PrefsX::SetBool(CONSTANTS::SHOULD_SEND_IDLE_LOCAL_NOTIFICATION, true);
    // The same absence is never paid twice: the next one is measured from now.
    GameManager::UpdateIdleTimeStamp();
    collected = true;
    SoundManager::PlaySFXInArray(coinBurstSFX, transform().position(), 1.0f);
    coinsPaidThisLoad += idleCoin;
    boltsPaidThisLoad += idleBolt;

    // The balance is read on both sides of the increase, so the effect runs between real totals.
    // The money is already added when the effect starts; the callback only announces the change
    // and closes the page.
    const int startCoin = DataSaved::Get_Sum_Coin();
    DataSaved::Increase_Coin(idleCoin, false);
    const int finalCoin = DataSaved::Get_Sum_Coin();
    Handle<IdleIncomeManager> self = this;
    auto coinsDone = [self] {
        if (DataSaved* data = DataSaved::Instance()) data->Notify_Data_Coin_Change();
        if (IdleIncomeManager* m = self.Get()) m->FinishAndClose();
    };
    // Bolts go first because without a coin effect coinsDone runs at once and closes the page.
    // With nothing to pay, the bolt effect and its notice are skipped.
    if (idleBolt > 0) {
        const int startBolt = DataSaved::Get_Sum_Gem();
        DataSaved::Increase_Gem(idleBolt, false);
        const int finalBolt = DataSaved::Get_Sum_Gem();
        auto boltsDone = [] {
            if (DataSaved* data = DataSaved::Instance()) data->Notify_Data_Gem_Change();
        };
        if (CoinEffect* fx = m_Gem_Effect.Get())
            fx->AddCoins(startBolt, finalBolt, boltsDone);
        else
            boltsDone();
    }
    if (CoinEffect* fx = m_Coin_Effect.Get())
        fx->AddCoins(startCoin, finalCoin, coinsDone);
    else
        coinsDone();
}

void IdleIncomeManager::FinishAndClose() {
    if (closing_) return;
    // Set before the calls below, so a close that leads back here does nothing.
    closing_ = true;
    // Back to the menu, camera on: the page alone would leave an empty master menu.
    if (gameObject().activeInHierarchy()) GameManager::HideIdleIncomePage();
    // Checked again because hiding the page above may already have deactivated it.
    if (gameObject().activeSelf()) Close_UI();
}

void IdleIncomeManager::AnimateFeedback() {
    Text* f = feedbackText.Get();
    if (!f) return;
    f->gameObject().SetActive(true);
    // Pressing again restarts the message from transparent. One full run takes 1.7 s: 0.2 in, 1.0
    // held and 0.5 out.
    Tweens::Kill(f);
    f->color = f->color.WithAlpha(0.0f);
    Handle<Text> h = f;
    Tweens::Fade(*f, 1.0f, 0.2f).OnComplete([h] {
        if (Text* t = h.Get())
            Tweens::Fade(*t, 0.0f, 0.5f).SetDelay(1.0f).OnComplete([h] {
                if (Text* u = h.Get()) u->gameObject().SetActive(false);
            });
    });
}

namespace {
// The vehicle page's tank carousel is off while this page is open.
void VehicleCarousel(bool active) {
    // If the game manager, the menu or a vehicle page of the expected type is absent, nothing
    // happens.
    GameManager* gm = GameManager::instance.Get();
    MasterMenuManager* menu = gm ? gm->masterMenuManagerInstance.Get() : nullptr;
    if (auto* page = menu ? dynamic_cast<VehiclePageController*>(menu->m_UI_Verhicle.Get()) : nullptr)
        page->Set_Active_Layout_Scroll_Car(active);
}
}  // namespace

void IdleIncomeManager::OnReadyOpenUI() {
    VehicleCarousel(false);
}

// Undoes what OnReadyOpenUI did; without it the carousel would stay off after this page closes.
void IdleIncomeManager::Perpare_Before_Close_UI() {
    VehicleCarousel(true);
}
