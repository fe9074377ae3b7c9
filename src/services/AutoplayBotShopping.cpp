// The autoplay bot between runs: what it buys on the vehicle page, and how it decides on a
// prestige. Like the rest of the bot it reads only what the page shows (labels, prices,
// the carousel places) and acts only with taps.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AutoplayBot.h"

namespace {

// Seconds a person gives the page to settle after a press: a carousel move and the cover
// sliding, an unlock's spin and slam, a prestige page sliding in.
constexpr float kAfterPlaceTap = 1.0f;
constexpr float kAfterUpgrade = 0.45f;
constexpr float kAfterUnlock = 2.6f;
constexpr float kAfterPage = 0.8f;
// Runs in a row without a new level before a prestige is worth it.
constexpr int kStalledRuns = 3;

GameObject* FindActive(GameObject& g, std::string_view name) {
    if (!g.activeInHierarchy()) return nullptr;
    if (g.name() == name) return &g;
    for (Transform* child : g.transform().children())
        if (GameObject* found = FindActive(child->gameObject(), name)) return found;
    return nullptr;
}

// An amount as the game writes it: "950", "7.5", "1.23K", "2.5M".
float ParseAmount(const std::string& text) {
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) return std::numeric_limits<float>::infinity();  // unreadable: unaffordable
    switch (*end) {
        case 'K':
            return v * 1e3f;
        case 'M':
            return v * 1e6f;
        case 'B':
            return v * 1e9f;
        case 'T':
            return v * 1e12f;
        default:
            return v;
    }
}

// The last whole number in a text ("UNLOCK AT LEVEL 5" → 5), or -1.
int LastNumber(const std::string& text) {
    int value = -1;
    for (size_t i = 0; i < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        value = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            value = value * 10 + (text[i++] - '0');
    }
    return value;
}

}  // namespace

bool AutoplayBot::VehiclePageUp() {
    GameObject* page = FindShown("UI_Vehicle");
    return page && page->activeInHierarchy();
}

const std::string& AutoplayBot::ReadLabel(std::string_view panel, std::string_view name, std::string_view inside) {
    static const std::string kNothing;
    GameObject* root = FindShown(panel);
    if (root && !inside.empty()) root = FindActive(*root, inside);
    GameObject* g = root ? FindActive(*root, name) : nullptr;
    const Text* t = g ? g->GetComponentInChildren<Text>() : nullptr;
    return t ? t->GetText() : kNothing;
}

bool AutoplayBot::PlacePoint(int offset, Vec2& out) {
    GameObject* content = FindShown("PageContent");
    GameObject* view = FindShown("Carousel");
    const RectTransform* viewRect = view ? view->GetComponent<RectTransform>() : nullptr;
    if (!content || !viewRect) return false;
    const Vec2 middle = viewRect->ScreenRect().center();
    std::vector<Vec2>& places = places_;
    places.clear();
    for (Transform* child : content->transform().children())
        if (const RectTransform* r = child->gameObject().GetComponent<RectTransform>())
            places.push_back(r->ScreenRect().center());
    if (places.empty()) return false;
    size_t nearest = 0;
    for (size_t i = 1; i < places.size(); ++i)
        if (std::fabs(places[i].x - middle.x) < std::fabs(places[nearest].x - middle.x)) nearest = i;
    const long index = static_cast<long>(nearest) + offset;
    if (index < 0 || index >= static_cast<long>(places.size())) return false;
    out = places[static_cast<size_t>(index)];
    const float w = static_cast<float>(Input::screenWidth());
    return out.x > 0.0f && out.x < w;
}

float AutoplayBot::FocusedPower() {
    const float damage = ParseAmount(ReadLabel("UI_Vehicle", "Info", "DAMAGERow"));
    const float hp = ParseAmount(ReadLabel("UI_Vehicle", "Info", "HPRow"));
    return std::isfinite(damage) && std::isfinite(hp) ? damage * hp : 0.0f;
}

bool AutoplayBot::Pressed(const ButtonSeen& b, const char* what) {
    return b.visible && b.settled && !PressWhenReady(b, what);
}

void AutoplayBot::StartShopping() {
    shoppedThisBreak_ = true;
    shopStep_ = ShopStep::Look;
    shopWait_ = kAfterPage;
    lookedAhead_ = 0;
}

bool AutoplayBot::ShopFrame() {
    if (!VehiclePageUp()) return false;
    if (shopWait_ > 0.0f) {
        shopWait_ -= dt_;
        return true;
    }
    auto tapPlace = [this](int offset) {
        Vec2 at;
        if (!PlacePoint(offset, at)) return false;
        Tap(at);
        shopWait_ = kAfterPlaceTap;
        return true;
    };
    const float coins = ParseAmount(ReadLabel("Counters", "Value", "Coins"));
    const float bolts = ParseAmount(ReadLabel("Counters", "Value", "Bolts"));

    switch (shopStep_) {
        case ShopStep::Look: {
            shopLevel_ = std::max(1, LastNumber(ReadLabel("UI_Vehicle", "CurrentLevel")));
            if (shopLevel_ > bestLevel_) {
                bestLevel_ = shopLevel_;
                runsWithoutNewLevel_ = 0;
            } else {
                ++runsWithoutNewLevel_;
            }
            mainPower_ = FocusedPower();
            shopStep_ = tapPlace(+1) ? ShopStep::Decide : ShopStep::Upgrade;
            return true;
        }
        case ShopStep::Next:
            shopStep_ = (lookedAhead_ < 9 && tapPlace(+1)) ? ShopStep::Decide : ShopStep::Upgrade;
            return true;
        case ShopStep::Decide: {
            ++lookedAhead_;
            GameObject* requirement = FindShown("Requirement");
            const bool locked = requirement && FindActive(*requirement, "RequirementText");
            if (!locked) {
                // Already ours, and focusing it made it the main vehicle: keep the stronger.
                const float power = FocusedPower();
                if (power >= mainPower_) {
                    mainPower_ = power;
                    shopStep_ = ShopStep::Next;
                } else {
                    tapPlace(-1);
                    shopStep_ = ShopStep::Upgrade;
                }
                return true;
            }
            nextVehicleLevel_ = LastNumber(ReadLabel("UI_Vehicle", "RequirementText"));
            nextVehicleBolts_ = static_cast<int>(ParseAmount(ReadLabel("UI_Vehicle", "UnlockButton")));
            if (shopLevel_ >= nextVehicleLevel_ && bolts >= static_cast<float>(nextVehicleBolts_)) {
                const ButtonSeen unlock = FindButton("UI_Vehicle", "UnlockButton");
                if (Pressed(unlock, "unlock")) {
                    ++vehiclesUnlocked;
                    shopWait_ = kAfterUnlock;
                    shopStep_ = ShopStep::Compare;
                }
                return true;
            }
            tapPlace(-1);  // back to the main vehicle
            shopStep_ = ShopStep::Upgrade;
            return true;
        }
        case ShopStep::Compare: {
            // The new vehicle is the main one now; the old one may still be the stronger.
            nextVehicleLevel_ = 0;
            nextVehicleBolts_ = 0;
            if (FocusedPower() >= mainPower_) {
                mainPower_ = FocusedPower();
                shopStep_ = ShopStep::Next;
            } else {
                tapPlace(-1);
                shopStep_ = ShopStep::Upgrade;
            }
            return true;
        }
        case ShopStep::Upgrade: {
            if (FindShown("Requirement")) {
                shopStep_ = ShopStep::PeekPrestige;  // a locked vehicle in focus: nothing to buy
                return true;
            }
            if (GameObject* page = FindShown("UI_Vehicle"); page && FindActive(*page, "UpgradeCover")) {
                shopWait_ = 0.2f;  // still sliding away
                return true;
            }
            struct Option {
                const char* button;
                float price;
                bool paidInBolts;
            };
            const Option options[] = {
                {"UpgradeAttackButton", ParseAmount(ReadLabel("UI_Vehicle", "UpgradeAttackButton")), false},
                {"UpgradeHPButton", ParseAmount(ReadLabel("UI_Vehicle", "UpgradeHPButton")), false},
                {"UpgradeChargeButton", ParseAmount(ReadLabel("UI_Vehicle", "UpgradeChargeButton")), true}};
            // Bolts for the next vehicle are kept once its level is close.
            const float keep = nextVehicleLevel_ > 0 && shopLevel_ + 2 >= nextVehicleLevel_
                                   ? static_cast<float>(nextVehicleBolts_)
                                   : 0.0f;
            const Option* best = nullptr;
            for (const Option& o : options) {
                const float purse = o.paidInBolts ? bolts - keep : coins;
                if (!(o.price <= purse)) continue;
                // Coins first, the cheapest; charge levels with the spare bolts after.
                if (!best || (best->paidInBolts && !o.paidInBolts) ||
                    (best->paidInBolts == o.paidInBolts && o.price < best->price))
                    best = &o;
            }
            if (!best) {
                shopStep_ = ShopStep::PeekPrestige;
                return true;
            }
            if (Pressed(FindButton("UI_Vehicle", best->button), best->button)) {
                ++upgradesBought;
                shopWait_ = kAfterUpgrade;
            }
            return true;
        }
        case ShopStep::PeekPrestige: {
            const bool curious = prestigeRequirement_ == 0;
            const bool ready = prestigeRequirement_ > 0 && shopLevel_ >= prestigeRequirement_ &&
                               runsWithoutNewLevel_ >= kStalledRuns;
            if (!curious && !ready) {
                shopStep_ = ShopStep::Leave;
                return true;
            }
            if (Pressed(FindButton("UI_Vehicle", "PrestigeButton"), "prestige page")) {
                shopWait_ = kAfterPage;
                shopStep_ = ShopStep::Prestige;
            }
            return true;
        }
        case ShopStep::Prestige: {
            // Read the requirement ("LEVEL 20 is required to Prestige") where the page shows it.
            const std::string& needs = ReadLabel("UI_Prestige", "Requirement");
            const std::string& level = ReadLabel("UI_Prestige", "CurrentLevel");
            if (!needs.empty()) {
                const size_t digits = needs.find_first_of("0123456789");
                if (digits != std::string::npos) prestigeRequirement_ = std::atoi(needs.c_str() + digits);
            }
            const int shownLevel = LastNumber(level);
            // The label is hidden once the level is past the requirement.
            const bool allowed =
                needs.empty() || (prestigeRequirement_ > 0 && shownLevel >= prestigeRequirement_);
            if (prestigeRequirement_ == 0) prestigeRequirement_ = std::max(1, shownLevel);
            if (allowed && runsWithoutNewLevel_ >= kStalledRuns) {
                if (Pressed(FindButton("UI_Prestige", "OkButton"), "prestige")) {
                    ++prestiges;
                    bestLevel_ = 0;
                    runsWithoutNewLevel_ = 0;
                    shopWait_ = 5.0f;  // the sequence, then the restart
                }
                return true;
            }
            if (Pressed(FindButton("UI_Prestige", "NoButton"), "no prestige")) {
                shopWait_ = kAfterPage;
                shopStep_ = ShopStep::Leave;
            }
            return true;
        }
        case ShopStep::Leave:
            Pressed(FindButton("UI_Vehicle", "CloseButton"), "leave");
            return true;
    }
    return true;
}

namespace {

// Whether the scene holds an object of this name at all, shown or not.
bool Exists(const GameObject& g, std::string_view name) {
    if (g.name() == name) return true;
    for (Transform* child : g.transform().children())
        if (Exists(child->gameObject(), name)) return true;
    return false;
}

void CollectActive(GameObject& g, std::string_view name, std::vector<GameObject*>& out) {
    if (!g.activeInHierarchy()) return;
    if (g.name() == name) out.push_back(&g);
    for (Transform* child : g.transform().children()) CollectActive(child->gameObject(), name, out);
}

}  // namespace

bool AutoplayBot::PowerUpShopFrame(GameState state) {
    // The page belongs to the menu: in play there is nothing to look for, and the search
    // (a walk of the whole scene by name) would cost every frame.
    if (state == GameState::PlayState) return false;
    GameObject* page = FindShown("UI_PowerUp");
    if (!page) {
        // From the menu, once per break, after the vehicle page: open the power-up page when
        // the game has one (the button falls back to the vehicle page otherwise).
        if (state != GameState::MenuState || !shoppedThisBreak_ || powerUpsShoppedThisBreak_) return false;
        bool hasPage = false;
        for (Transform* root : engine().scene().roots())
            hasPage = hasPage || Exists(root->gameObject(), "UI_PowerUp");
        if (!hasPage) {
            powerUpsShoppedThisBreak_ = true;
            return false;
        }
        const ButtonSeen open = FindButton("MainMenu", "PowerUpButton");
        if (!open.visible) return false;
        if (Pressed(open, "power-ups")) {
            powerUpsShoppedThisBreak_ = true;
            shopWait_ = kAfterPage;
        }
        return true;
    }
    if (shopWait_ > 0.0f) {
        shopWait_ -= dt_;
        return true;
    }
    const float coins = ParseAmount(ReadLabel("Counters", "Value", "Coins"));
    std::vector<GameObject*>& buttons = upgradeButtons_;
    buttons.clear();
    CollectActive(*page, "UpgradeButton", buttons);
    GameObject* cheapest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (GameObject* b : buttons) {
        const Text* t = b->GetComponentInChildren<Text>();
        const float price = t ? ParseAmount(t->GetText()) : std::numeric_limits<float>::infinity();
        if (price <= coins && price < best) {
            best = price;
            cheapest = b;
        }
    }
    if (!cheapest) {
        Pressed(FindButton("UI_PowerUp", "CloseButton"), "close power-ups");
        return true;
    }
    // The rows' buttons share a name; the row names them apart.
    const Transform* row = cheapest->transform().parent();
    const std::string_view rowName = row ? std::string_view(row->gameObject().name()) : std::string_view();
    if (Pressed(FindButton(rowName, "UpgradeButton"), "power-up level")) {
        ++upgradesBought;
        shopWait_ = kAfterUpgrade;
    }
    return true;
}
