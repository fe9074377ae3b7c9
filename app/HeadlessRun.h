#pragma once
#include "app/Options.h"

// Runs the game with the null backends on a fixed frame time; returns the exit status.
int RunHeadless(const Options& options);
