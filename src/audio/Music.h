/*
 * Numbers the music tracks by their position in SoundManager::music.
 */
#pragma once
enum class Music : int { MainMusic = 0, BossMusic = 1 };
