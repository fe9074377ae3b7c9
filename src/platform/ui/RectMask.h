#pragma once
// Clips the graphics below it to its own rectangle, both when drawn and for the ray cast
// (a scroll view's viewport). Clipping is by the screen-aligned bounds of the rectangle.
#include "platform/GameObject.h"

class RectMask : public Component {};
