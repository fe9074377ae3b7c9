#pragma once
// Runs a program (the game, usually) as a test would from a shell, without a shell: the
// arguments as given, its standard output captured (and its standard error too when
// `mergeErrors`), its wait status in `status` (-1 when it could not be started).
#include <string>
#include <vector>

std::string RunProgram(std::vector<std::string> args, int& status, bool mergeErrors = false);

// The exit code of a program that exited, -1 for one that was killed or never started.
int ExitCode(int status);
