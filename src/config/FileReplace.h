// Saving a file so that nothing is lost: the saved file keeps the identity
// of the one it replaces, and a save that cannot complete leaves the old
// content exactly as it was.
#pragma once

#include <string>

// Puts `bytes` at `path`, into the file that the kernel's own open of the
// path reaches. A symbolic link stays and the file at the end of its chain
// is written; a link in a sticky folder that everyone may write is followed
// only when it is the user's own or the folder owner's, and otherwise
// nothing is written. The links of /proc (a process's open files, working
// folder and root) lead where the kernel leads them. An existing file in a
// sticky folder that others or the group may write is written only by its
// owner, or where it belongs to the folder's owner. An existing file stays
// the same file: owner, group, mode, access control list and other
// extended attributes, and every hard link to it. Where a new file can take
// all of that over and the folder lets it be renamed over the old name, it
// is written beside the old one and renamed into its place; everywhere else
// (a second name, a locked folder, a file mounted over its name) the file
// is written in place, after the space the new content needs has been
// reserved, and its old bytes are put back if a write, the cut or a sync
// still fails. A file the user may not write (a write-protected file also
// for root) or that is no regular file is not touched. False when the file
// was not saved; the old content is then as it was.
bool ReplaceFileContents(const std::string& path, const std::string& bytes);
