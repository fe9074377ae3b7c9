#pragma once
// A mission template's difficulty tag. The slots' mission choice does not consult it; it
// tells a reader of the template list where a template sits.
enum class MissionLevel : int { Level1 = 0, Level2 = 1, Level3 = 2, Level4 = 3, Level5 = 4, Level6 = 5 };
