#include "core/MyExtensions.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <vector>

#include "core/CONSTANTS.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

std::string g_overrideSeparator;

std::string DeviceDecimalSeparator() {
    // The user's locale as the environment names it; a locale that is not installed (or a
    // platform without locales, like the browser build) reads as ".".
    try {
        std::locale device("");
        const char point = std::use_facet<std::numpunct<char>>(device).decimal_point();
        return std::string(1, point);
    } catch (const std::exception&) {
        return ".";
    }
}

// Writes `value` with at most `decimals` decimals ("0", "0.#", "0.##"): rounded half away
// from zero, trailing zeros and a bare separator dropped.
std::string FormatPattern(double value, int decimals, const std::string& separator) {
    // Single-precision values are first taken to 7 significant digits (what a float can
    // carry), then rounded to the pattern's decimals on those digits: 1.005f shows 1.01.
    char sig[64];
    std::snprintf(sig, sizeof sig, "%.6e", value);
    // sig = [-]d.dddddde[+-]XX
    const bool negative = sig[0] == '-';
    const char* p = sig + (negative ? 1 : 0);
    std::string digits;
    digits.push_back(p[0]);
    for (const char* q = p + 2; *q && *q != 'e'; ++q) digits.push_back(*q);
    const char* e = std::strchr(p, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    // value = 0.digits × 10^(exponent + 1): the integer part has (exponent + 1) digits.
    int intDigits = exponent + 1;
    if (intDigits < 0) {
        digits.insert(0, static_cast<size_t>(-intDigits), '0');
        intDigits = 0;
    }
    const size_t keep = static_cast<size_t>(intDigits + decimals);
    if (digits.size() < keep) digits.append(keep - digits.size(), '0');
    bool roundUp = digits.size() > keep && digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
        int i = static_cast<int>(keep) - 1;
        for (; i >= 0; --i) {
            if (digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
            } else {
                ++digits[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++intDigits;
        }
    }
    std::string whole = digits.substr(0, static_cast<size_t>(intDigits));
    std::string frac = digits.substr(static_cast<size_t>(intDigits));
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    const size_t nz = whole.find_first_not_of('0');
    whole = nz == std::string::npos ? "0" : whole.substr(nz);
    std::string out = whole;
    if (!frac.empty()) out += separator + frac;
    // A value that rounds to zero shows "0", never "-0".
    if (negative && (whole != "0" || !frac.empty())) return std::string(1, '-').append(out);
    return out;
}

// The general text of a float: its shortest round-trip digits, in exponent form from 1e15 up.
std::string GeneralText(float v, const std::string& separator) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    // buf = [-]d.ddde[+-]XX → [-]d.dddE+XX (mantissa trailing zeros dropped).
    std::string s(buf);
    const size_t epos = s.find('e');
    std::string mant = s.substr(0, epos);
    std::string exp = s.substr(epos + 1);
    if (mant.find('.') != std::string::npos) {
        while (mant.back() == '0') mant.pop_back();
        if (mant.back() == '.') mant.pop_back();
    }
    const size_t dot = mant.find('.');
    if (dot != std::string::npos) mant.replace(dot, 1, separator);
    const char sign = exp[0] == '-' ? '-' : '+';
    std::string expDigits = exp.substr(exp[0] == '-' || exp[0] == '+' ? 1 : 0);
    while (expDigits.size() > 2 && expDigits[0] == '0') expDigits.erase(0, 1);
    return mant + "E" + sign + expDigits;
}

}  // namespace

const std::string& MyExtensions::DecimalSeparator() {
    static const std::string device = DeviceDecimalSeparator();
    return g_overrideSeparator.empty() ? device : g_overrideSeparator;
}

void MyExtensions::SetDecimalSeparator(const std::string& separator) {
    g_overrideSeparator = separator;
}

std::string MyExtensions::CurrencyToString(float v) {
    const std::string& separator = DecimalSeparator();
    float shown = v;
    const char* suffix = "";
    if (v < 1000.0f) {
        // shown as is
    } else if (v < 1000000.0f) {
        shown = v / 1000.0f;
        suffix = "K";
    } else if (v < 1000000000.0f) {
        shown = v / 1000000.0f;
        suffix = "M";
    } else if (v < 1e12f) {
        shown = v / 1e9f;
        suffix = "B";
    } else if (v < 1e15f) {
        shown = v / 1e12f;
        suffix = "T";
    } else {
        return GeneralText(v, separator);  // 10^15 and beyond, and NaN
    }
    const int decimals = shown >= 100.0f ? 0 : (shown >= 10.0f ? 1 : 2);
    return FormatPattern(static_cast<double>(shown), decimals, separator) + suffix;
}

bool MyExtensions::Is_Pointer_Over_UI_Object() {
    Engine* engine = Engine::CurrentOrNull();
    UiSystem* ui = engine ? engine->FindModule<UiSystem>() : nullptr;
    if (!ui) return false;
    Graphic* hit = ui->Raycast(Input::mousePosition());
    return hit && hit->gameObject().layer() == CONSTANTS::UILAYER;
}

void MyExtensions::Set_Text(Text* label, const std::string& content) {
    if (label) label->SetText(content);
}

void MyExtensions::Set_Text(Text* label, int64_t content) {
    if (label) label->SetText(std::to_string(content));
}

void MyExtensions::Set_Active(GameObject* obj, bool active) {
    if (obj) obj->SetActive(active);
}

void MyExtensions::Destroy_All_Children(Transform* transform) {
    if (!transform) return;
    const std::vector<Transform*> kids = transform->children();
    for (Transform* k : kids) Destroy(&k->gameObject());
}
