#pragma once
// The processes a program starts, and whatever they start in turn, end
// with the work they were started for. A process group is not enough: a
// process may leave it (setsid) and its parent may exit, which on its own
// would hand it to init. A program that keeps its descendants is their
// reaper instead (Linux: PR_SET_CHILD_SUBREAPER): every process started
// below it stays its descendant, and EndDescendants finds them all.

namespace vestrin {

// Makes this process the reaper of its orphaned descendants; from then on
// the signal handlers of InstallTemporaryFileCleanup (file_commit.h) end
// every descendant too before the program ends.
void KeepDescendants() noexcept;

// Whether KeepDescendants was called. Async-signal-safe.
bool DescendantsKept() noexcept;

// Ends (SIGKILL) every process descended from this one, round after round
// until none is left running (a process may start another before it is
// ended), for at most a fraction of a second; those that were its own
// children are waited for. Async-signal-safe: the processes are found in
// /proc with system calls alone.
void EndDescendants() noexcept;

}  // namespace vestrin
