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
// The rename of a file that a kill may have cut short, finished: as RenameNoReplace, and where `to` is a plain empty
// file of this user's, the claim a kill left before its check was written, that claim is replaced too. Only for a
// whole source whose name was free when it was made, so that nothing but its own claim can be there: a held file
// whose row came.
int FinishCutRename(int fromDir, const char *from, int toDir, const char *to);

} // namespace vl
