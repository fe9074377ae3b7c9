#pragma once
// Vehicle identifiers; they index vehicle templates, records and sidekick slots.
enum class ID : int { Tank01 = 0, Tank02, Tank03, Tank04, Tank05, Tank06, Tank07, Tank08, Tank09, Tank10 };
