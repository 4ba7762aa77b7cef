#pragma once

namespace vl::SystemReason {

// The catalogue's connections open their files through this VFS: the system's own, which also notes the error
// number of a file call that failed. SQLite says "disk I/O error" alike for a full disk, a size limit and a
// failing drive, and keeps the system's number for only some of its calls (not for a commit's failed flush).
const char *vfsName();

// Forgets what a failed file call noted on this thread, so that a statement is told only of its own.
void forget();

// The error number of the first file call that failed on this thread since forget(), or 0; forgets it.
int take();

} // namespace vl::SystemReason
