#include "ui/Base_UI.h"

void Base_UI::Open_UI() {
    isOpen = true;
    gameObject().SetActive(true);
}

void Base_UI::Close_UI() {
    isOpen = false;
    gameObject().SetActive(false);
}
