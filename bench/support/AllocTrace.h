#pragma once
// Where a benchmark's counted frames allocate: with `--trace` on its command line a benchmark
// program records the call stack of every allocation made while tracing is on (through
// AllocCounter's tracer) and prints the stacks, most frequent first, with function names
// (addr2line on the program itself, when it is installed; raw offsets otherwise).
//
//     int main(int argc, char** argv) {
//         AllocTrace::TakeFlag(argc, argv);   // removes --trace before Google Benchmark sees it
//         ...
//     }
//     // in the benchmark, around the counted frames:
//     AllocTrace::Start(); ...frames... AllocTrace::StopAndPrint("steady play");
//
// Start/StopAndPrint do nothing unless the flag was given.
namespace AllocTrace {

// True when argv holds --trace; the flag is taken out of argv (argc adjusted).
bool TakeFlag(int& argc, char** argv);
bool Enabled();
// Starts (or, after Pause, resumes) recording.
void Start();
// Stops recording and keeps what was recorded, for a later Start to add to.
void Pause();
// Stops recording and prints the recorded stacks under `title` (the 60 most frequent).
void StopAndPrint(const char* title);

}  // namespace AllocTrace
