#pragma once
// The mixer's buses: each source plays into one, and each bus has its own volume.
enum class AudioBus { Music = 0, Effects = 1, UI = 2 };
