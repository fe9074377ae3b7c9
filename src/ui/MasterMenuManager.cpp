#include "ui/MasterMenuManager.h"

#include "audio/SoundManager.h"
#include "core/GameManager.h"

void MasterMenuManager::Btn_Setting_OnClick() {
    SoundManager::PlayTapSFX();
    // The holder is kept inactive while no page is up; a page under it would not show.
    gameObject().SetActive(true);
    if (Base_UI* page = m_UI_Setting.Get()) page->Open_UI();
}

void MasterMenuManager::Btn_Start_On_Click() {
    SoundManager::PlayTapSFX();
    GameManager::RestartGame();
}
