#pragma once
// Brings every saved preference of the key table (SaveKeys::kTable) into its valid range,
// once per scene build, before any game component reads one. A value outside its range,
// or stored as another kind than the table says, is logged with its key and replaced by
// the table's default (a time stamp, which has none, is removed and reads as missing; one
// later than the trusted clock's now by more than a day becomes now), and the fix is
// flushed at once. Saves are outside input: nothing here trusts them. Every key of the
// table (slot keys aside) gets its entry in the store here, so play never makes one.
namespace SaveValueCheck {
// Returns the number of values that were replaced.
int Run();
}  // namespace SaveValueCheck
