#pragma once
// Where counted frames allocate: while recording, every allocation's call stack is kept
// (with the counting allocator's tracer), and Print lists the most frequent ones first, as
// offsets into the program (feed them to `addr2line -Cfpie PROGRAM`).
//
//     AllocStacks::Record(true);
//     ... frames ...
//     AllocStacks::Record(false);
//     AllocStacks::Print(40);
#include <cstddef>

namespace AllocStacks {

void Record(bool on);
// Prints up to `most` stacks with their counts and forgets them.
void Print(std::size_t most);

}  // namespace AllocStacks
