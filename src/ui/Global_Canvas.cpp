/*
 * Makes the canvas outlive scene loads, unless it is a duplicate.
 */
#include "ui/Global_Canvas.h"

void Global_Canvas::Awake() {
    Singleton<Global_Canvas>::Awake();
    if (IsDuplicate()) return;
    DontDestroyOnLoad(&gameObject());
}
