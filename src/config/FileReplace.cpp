#include "config/FileReplace.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {
// Whether the user may follow the symbolic link `link` that lies in the
// folder `dir`. In a sticky folder that everyone may write (such as /tmp)
// only a link of the user's own or of the folder's owner is followed, so
// that another user cannot plant a name there that leads to the user's
// files or to where a new file would appear. This is the kernel's rule for
// such folders; the links are read one by one here, where the kernel's
// check never sees them, so it is applied whatever the machine's setting.
bool MayFollow(const struct stat& dir, const struct stat& link)
{
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == geteuid() || link.st_uid == dir.st_uid;
}

// Adds the names of `path` to `rest`, the first name last, so that the walk
// takes them from the back. A name followed by '/' is followed by an empty
// one, which says that it must be a folder.
void PushNames(const std::string& path, std::vector<std::string>& rest)
{
    std::vector<std::string> names;
    size_t begin = path[0] == '/' ? 1 : 0;
    for (;;) {
        const size_t slash = path.find('/', begin);
        names.push_back(path.substr(begin, slash == std::string::npos ? slash : slash - begin));
        if (slash == std::string::npos)
            break;
        begin = slash + 1;
    }
    rest.insert(rest.end(), names.rbegin(), names.rend());
}

// The file that saving to `path` writes: every symbolic link on the way,
// in a folder name or as the last name, is resolved as the kernel would
// resolve it, so that a link stays a link and the file it leads to is
// written; the last name need not exist yet (realpath would fail for it).
// False for a link the user may not follow, a chain that does not end, and
// a folder on the way that does not exist or is none.
bool SaveTarget(const std::string& path, std::string& target)
{
    std::string resolved; // walked so far, without links: a folder, "" for the root
    if (path[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd))
            return false;
        resolved = std::strcmp(cwd, "/") == 0 ? "" : cwd;
    }
    std::vector<std::string> rest;
    PushNames(path, rest);
    int links = 0;
    while (!rest.empty()) {
        const std::string name = rest.back();
        rest.pop_back();
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            resolved.erase(std::min(resolved.size(), resolved.rfind('/')));
            continue;
        }
        const std::string next = resolved + "/" + name;
        struct stat st;
        if (lstat(next.c_str(), &st) != 0) {
            // A new file, but only as the last name.
            if (errno != ENOENT || !rest.empty())
                return false;
            resolved = next;
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            if (!rest.empty() && !S_ISDIR(st.st_mode))
                return false;
            resolved = next;
            continue;
        }
        struct stat dir;
        if (++links > 40 || lstat(resolved.empty() ? "/" : resolved.c_str(), &dir) != 0 ||
            !MayFollow(dir, st))
            return false;
        char buf[PATH_MAX];
        const ssize_t n = readlink(next.c_str(), buf, sizeof buf);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof buf)
            return false;
        // An absolute link starts again at the root, a relative one counts
        // from the folder that holds it.
        if (buf[0] == '/')
            resolved.clear();
        PushNames(std::string(buf, static_cast<size_t>(n)), rest);
    }
    target = resolved.empty() ? "/" : resolved;
    return true;
}

// Whether the user may write the existing file. access() asks the kernel
// (ACLs and read-only mounts included), but grants root every file; so for
// root the owner's write bit decides, and a write-protected file stays
// protected also when the tool runs as root.
bool MayWrite(const std::string& target, const struct stat& st)
{
    if (access(target.c_str(), W_OK) != 0)
        return false;
    return geteuid() != 0 || (st.st_mode & S_IWUSR) != 0;
}

// Writes all of `bytes` at `offset`; `done` says how many were written.
bool WriteAllAt(int fd, const char* bytes, size_t size, off_t offset, size_t& done)
{
    done = 0;
    while (done < size) {
        const ssize_t w = pwrite(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        done += static_cast<size_t>(w);
    }
    return true;
}

// Reaching the disk is part of success; a file system that cannot sync at
// all does not count as a failure.
bool Synced(int fd) { return fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP; }

// All of an open file's bytes.
bool ReadAllOf(int fd, std::string& out)
{
    out.clear();
    char buf[8192];
    for (off_t offset = 0;;) {
        const ssize_t n = pread(fd, buf, sizeof buf, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        out.append(buf, static_cast<size_t>(n));
        offset += n;
    }
}

// The names of a file's extended attributes (the access control list is
// one of them); none where the file system keeps none. False when they
// cannot be read.
bool XattrNames(const std::string* path, int fd, std::vector<std::string>& names)
{
    names.clear();
    std::vector<char> buf;
    for (int tries = 0; tries < 8; ++tries) {
        const ssize_t size = path ? listxattr(path->c_str(), nullptr, 0) : flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        buf.resize(static_cast<size_t>(size) + 1);
        const ssize_t got = path ? listxattr(path->c_str(), buf.data(), buf.size())
                                 : flistxattr(fd, buf.data(), buf.size());
        if (got < 0 && errno == ERANGE)
            continue; // grew in between
        if (got < 0)
            return false;
        for (ssize_t i = 0; i < got;) {
            const std::string name(buf.data() + i);
            if (!name.empty())
                names.push_back(name);
            i += static_cast<ssize_t>(name.size()) + 1;
        }
        return true;
    }
    return false;
}

// Gives the new file exactly the extended attributes of the old one. False
// when one cannot be read, given or taken away.
bool CopyXattrs(const std::string& from, int to)
{
    std::vector<std::string> names, have;
    if (!XattrNames(&from, -1, names) || !XattrNames(nullptr, to, have))
        return false;
    for (const std::string& name : names) {
        std::vector<char> value;
        ssize_t size = getxattr(from.c_str(), name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<size_t>(size) + 1);
        size = getxattr(from.c_str(), name.c_str(), value.data(), value.size());
        if (size < 0 || fsetxattr(to, name.c_str(), value.data(), static_cast<size_t>(size), 0) != 0)
            return false;
    }
    // What the new file got from its folder (a default ACL) and the old one
    // does not have.
    for (const std::string& name : have)
        if (std::find(names.begin(), names.end(), name) == names.end() &&
            fremovexattr(to, name.c_str()) != 0)
            return false;
    return true;
}

// The inode flags (append-only, no-dump, no copy-on-write, ...) of a file; 0
// where the file system has none.
bool InodeFlags(int fd, int& flags)
{
    flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0)
        return true;
    return errno == ENOTTY || errno == ENOTSUP || errno == EINVAL;
}

// Whether the flags of the old file at `target` are those of the new one.
// A file the user may write but not read is opened for writing only, which
// reads its flags without changing it.
bool SameFlags(const std::string& target, int fd)
{
    const int how = O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    int old = open(target.c_str(), O_RDONLY | how);
    if (old < 0 && errno == EACCES)
        old = open(target.c_str(), O_WRONLY | how);
    if (old < 0)
        return false;
    int a = 0, b = 0;
    const bool same = InodeFlags(old, a) && InodeFlags(fd, b) && a == b;
    close(old);
    return same;
}

// Whether the folder `dir` may refuse to let a name be replaced or removed
// once it is made: an append-only folder takes new files but keeps every
// name, so a temporary file in it could neither be renamed over the old one
// nor removed again. The kernel reports these flags also for a folder the
// user may not read.
bool KeepsEveryName(const std::string& dir)
{
    struct statx sx;
    return statx(AT_FDCWD, dir.c_str(), 0, STATX_BASIC_STATS, &sx) == 0 &&
           (sx.stx_attributes & (STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE)) != 0;
}

enum class Outcome { Saved, Failed, InPlace };

// Writes a new file beside `target` and renames it into its place, where
// the new file can be all that the old one was: one name only, and the
// owner, group, mode, extended attributes and flags of the old file. The
// old file is never touched before the rename. InPlace where it cannot.
Outcome ReplaceByRename(const std::string& target, const struct stat& st, const std::string& bytes)
{
    if (st.st_nlink != 1)
        return Outcome::InPlace; // a hard link would keep the old content
    const std::string dir = target.substr(0, target.rfind('/') + 1);
    if (KeepsEveryName(dir))
        return Outcome::InPlace;
    // A short name: a long file name plus a suffix could exceed the longest
    // name the folder allows.
    std::string tmp = dir + ".pag-XXXXXX";
    const int fd = mkostemp(&tmp[0], O_CLOEXEC);
    if (fd < 0)
        return Outcome::InPlace; // a folder in which no file can be made
    auto giveUp = [&](Outcome outcome) {
        close(fd);
        unlink(tmp.c_str());
        return outcome;
    };
    // Owner first: a change of owner clears set-id bits of the mode. Only
    // root, or the owner giving a group of its own, may give them.
    struct stat now;
    if (fstat(fd, &now) != 0)
        return giveUp(Outcome::InPlace);
    if ((now.st_uid != st.st_uid || now.st_gid != st.st_gid) &&
        fchown(fd, st.st_uid, st.st_gid) != 0)
        return giveUp(Outcome::InPlace);
    if (fchmod(fd, st.st_mode & 07777) != 0 || !CopyXattrs(target, fd) || !SameFlags(target, fd))
        return giveUp(Outcome::InPlace);
    if (fstat(fd, &now) != 0 || now.st_uid != st.st_uid || now.st_gid != st.st_gid ||
        (now.st_mode & 07777) != (st.st_mode & 07777))
        return giveUp(Outcome::InPlace);

    size_t done = 0;
    if (!WriteAllAt(fd, bytes.data(), bytes.size(), 0, done) || !Synced(fd))
        return giveUp(Outcome::Failed);
    if (close(fd) != 0) {
        unlink(tmp.c_str());
        return Outcome::Failed;
    }
    if (rename(tmp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        unlink(tmp.c_str());
        // A folder that refuses the rename (sticky, like /tmp) may still let
        // the user write the file itself.
        return err == EPERM || err == EACCES ? Outcome::InPlace : Outcome::Failed;
    }
    return Outcome::Saved;
}

// Writes the file itself, so that it stays the same file. The space the new
// content needs is reserved first: where the disk, the quota or the
// file-size limit has no room, the file is left untouched. The old bytes are
// kept in memory and put back, all of them and the old length, if a write,
// the cut or a sync still fails.
bool WriteInPlace(const std::string& target, const struct stat& st, const std::string& bytes)
{
    int fd = open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    // A file the user may write but not read: its old bytes cannot be kept,
    // the reservation still guards it.
    const bool keepOld = fd >= 0 || errno != EACCES;
    if (fd < 0 && !keepOld)
        fd = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat now;
    std::string old;
    if (fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != st.st_dev ||
        now.st_ino != st.st_ino || (keepOld && !ReadAllOf(fd, old))) {
        close(fd); // swapped for another file in between, or unreadable
        return false;
    }
    if (!bytes.empty() &&
        fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
        close(fd);
        return false;
    }
    // Other refusals of the reservation (a file system that cannot reserve)
    // leave the kept bytes as the guard. A shorter content is cut only once
    // it is on the disk: until then the old tail stays where it was, and
    // putting the old bytes back needs no new space.
    const off_t size = static_cast<off_t>(bytes.size());
    size_t done = 0;
    const bool ok = WriteAllAt(fd, bytes.data(), bytes.size(), 0, done) && Synced(fd) &&
                    (size >= now.st_size || (ftruncate(fd, size) == 0 && Synced(fd)));
    if (!ok && keepOld) {
        size_t back = 0;
        if (WriteAllAt(fd, old.data(), old.size(), 0, back) &&
            ftruncate(fd, static_cast<off_t>(old.size())) == 0)
            Synced(fd);
    }
    return close(fd) == 0 && ok;
}

// A file that did not exist: made anew, and removed again if it could not
// be written whole.
bool WriteNewFile(const std::string& target, const std::string& bytes)
{
    const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return false;
    size_t done = 0;
    bool ok = WriteAllAt(fd, bytes.data(), bytes.size(), 0, done) && Synced(fd);
    if (close(fd) != 0)
        ok = false;
    if (!ok)
        unlink(target.c_str());
    return ok;
}
} // namespace

bool ReplaceFileContents(const std::string& path, const std::string& bytes)
{
    std::string target;
    if (path.empty() || !SaveTarget(path, target))
        return false;
    struct stat st;
    if (lstat(target.c_str(), &st) != 0)
        return errno == ENOENT && WriteNewFile(target, bytes);
    if (!S_ISREG(st.st_mode) || !MayWrite(target, st))
        return false;
    switch (ReplaceByRename(target, st, bytes)) {
    case Outcome::Saved:
        return true;
    case Outcome::Failed:
        return false;
    case Outcome::InPlace:
        break;
    }
    return WriteInPlace(target, st, bytes);
}
