/*
 * Dresses the banner for one vehicle, plays its animation and times its own hiding.
 */
#include "player/PowerUpSidekickFXController.h"

#include "platform/render/Animator.h"
#include "platform/ui/Text.h"

namespace {
constexpr const char* kHideObj = "Hide_Obj";
}

void PowerUpSidekickFXController::ActivateSidekickForVehicle(ID vehicleID) {
    const size_t i = static_cast<size_t>(vehicleID);
    // The picture, colour and name are each bounds-checked, so an ID beyond one list keeps that
    // part's previous look.
    if (Image* tank = tankImage.Get(); tank && i < tankImages.size()) {
        tank->icon = tankImages[i].icon;
        tank->color = tankImages[i].color;
    }
    if (Image* back = backgroundImage.Get(); back && i < backgroundColor.size())
        back->color = backgroundColor[i];
    if (Text* name = nameText.Get(); name && i < vehicleNames.size()) name->SetText(vehicleNames[i]);
    if (Animator* anim = m_Anim.Get(); anim && anim->HasState("Play")) anim->Play("Play");
    // Without the cancel, a banner shown at 0 s and again at 1.5 s would vanish at 2 s instead of
    // 3.5 s.
    CancelInvoke(kHideObj);
    Invoke(kHideObj, kShowFor, [this] { Hide_Obj(); });
}

void PowerUpSidekickFXController::Hide_Obj() {
    gameObject().SetActive(false);
}
