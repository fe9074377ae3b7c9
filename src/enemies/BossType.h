#pragma once
// The boss kinds, Boss01 = 0 … Boss23 = 22; each names a pooled boss template.
enum class BossType : int {
    Boss01 = 0,
    Boss02,
    Boss03,
    Boss04,
    Boss05,
    Boss06,
    Boss07,
    Boss08,
    Boss09,
    Boss10,
    Boss11,
    Boss12,
    Boss13,
    Boss14,
    Boss15,
    Boss16,
    Boss17,
    Boss18,
    Boss19,
    Boss20,
    Boss21,
    Boss22,
    Boss23,
};
inline constexpr int kBossTypeCount = 23;
