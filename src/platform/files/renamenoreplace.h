#pragma once

namespace vl {

// Gives the entry from (in the folder fromDir, or AT_FDCWD) the name to (in toDir) unless something has that name,
// and never replaces it, an empty folder neither: 0, or the system's error number (EEXIST for a name that is
// taken). The one rule of the program for a rename that must not replace, also where the file system lacks
// RENAME_NOREPLACE. There the name is first claimed by an empty entry; a file's claim holds a check of the two
// names, and the claim a kill left before the rename is the one taken name that the same rename later replaces.
int RenameNoReplace(int fromDir, const char *from, int toDir, const char *to);
// Whether what has the name `to` is the claim a rename of the file `from` to it made and a kill left.
bool ClaimedFor(int fromDir, const char *from, int toDir, const char *to);
// Whether what has the name `to` is a claim a rename of the file `from` to it made and a kill left, with its check
// (ClaimedFor) or before it: a plain empty file of this user's with one link. Only for a source whose name was free
// when the file was made (a held file), so that nothing but its own claim can be an empty file there.
bool ClaimLeftFor(int fromDir, const char *from, int toDir, const char *to);
// The rename of such a source that a kill may have cut short, finished: as RenameNoReplace, and over the claim
// ClaimLeftFor finds, the one a kill left before its check included.
int FinishCutRename(int fromDir, const char *from, int toDir, const char *to);

} // namespace vl
