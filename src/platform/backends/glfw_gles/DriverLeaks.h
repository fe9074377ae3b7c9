#pragma once
// Sanitizer builds only: GL drivers allocate at start-up and never free (their caches, the
// shader compiler), then get unloaded, so LeakSanitizer reports them from "unknown module"
// and fails every window run. Pinning the driver libraries keeps their names on the
// reports, and the suppressions list only those libraries: a leak of ours still fails.
// Does nothing in other builds.
void KeepGlDriversNamedInLeakReports();
