#pragma once
// Small shared helpers: the compact amount text used wherever an amount is shown, the
// "is the pointer over a button" test, and a few scene-object conveniences.
#include <cstdint>
#include <string>

class GameObject;
class Text;
class Transform;

class MyExtensions {
public:
    // 5 → "5", 1234 → "1.23K", 2500000 → "2.5M": up to three significant figures with
    // K/M/B/T, the device locale's decimal separator. Comparisons are in single precision.
    static std::string CurrencyToString(float valueToConvert);

    // The decimal separator of the device's locale (read once; "." when it cannot be read).
    static const std::string& DecimalSeparator();
    // Overrides it (tests, or a platform that knows better); empty restores the device's.
    static void SetDecimalSeparator(const std::string& separator);

    // True when the primary pointer is over a UI element on the UI layer (buttons and
    // panels), so a press there does not also steer or start the game.
    static bool Is_Pointer_Over_UI_Object();

    static void Set_Active(GameObject* obj, bool active);
    static void Set_Text(Text* label, const std::string& content);
    static void Set_Text(Text* label, int64_t content);
    static void Destroy_All_Children(Transform* transform);
};
