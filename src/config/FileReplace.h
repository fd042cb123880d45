// Saving a file so that nothing is lost: the saved file keeps the identity
// of the one it replaces, and a save that cannot complete leaves the old
// content exactly as it was.
#pragma once

#include <string>

// Puts `bytes` at `path`. A symbolic link stays and the file at the end of
// its chain is written; a link in a sticky folder that everyone may write is
// followed only when it is the user's own or the folder owner's, and
// otherwise nothing is written. An existing file stays the same file:
// owner, group, mode, access control list and other extended attributes,
// and every hard link to it. Where a new file can take all of that over and
// the folder lets it be renamed, it is written beside the old one and
// renamed into its place; everywhere else the file is written in place,
// after the space the new content needs has been reserved, and its old
// bytes are put back if a write, the cut or a sync still fails. A file the
// user may not write (a write-protected file also for root) or that is no
// regular file is not touched. False when the file was not saved; the old
// content is then as it was.
bool ReplaceFileContents(const std::string& path, const std::string& bytes);
