#pragma once
// The colour of a floating value popup: an index into the popup's colour list.
enum class ScoreType : int { Damage = 0, Coin = 1 };
