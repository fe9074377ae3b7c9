#pragma once
// Runs a program (the game, usually) as a test would from a shell, without a shell: the
// arguments as given, its standard output captured (and its standard error too when
// `mergeErrors`), its wait status in `status` (-1 when it could not be started).
#include <string>
#include <vector>

std::string RunProgram(std::vector<std::string> args, int& status, bool mergeErrors = false);

// The same with standard error merged in, but the program is killed with SIGKILL the moment
// its output holds `needle` (as a crash or a phone taking the app away would end it).
std::string RunProgramUntil(std::vector<std::string> args, const std::string& needle, int& status);

// The exit code of a program that exited, -1 for one that was killed or never started.
int ExitCode(int status);
