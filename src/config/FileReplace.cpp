#include "config/FileReplace.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {
// An open file descriptor, closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Fd& operator=(Fd&& other) noexcept
    {
        if (this != &other) {
            Reset(other.fd_);
            other.fd_ = -1;
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    void Reset(int fd = -1)
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

constexpr int kPathFlags = O_PATH | O_CLOEXEC;

// The kernel's rules for sticky folders that other users may write (such
// as /tmp), applied whatever the machine's setting, for root too: there a
// name that `entry` stands for is used only when it is the user's own or
// the folder owner's, so that another user cannot plant it there. `others`
// are the write bits of the folder that make it shared.
bool OwnedWhereShared(const struct stat& dir, const struct stat& entry, mode_t others)
{
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & others) != 0;
    return !shared || entry.st_uid == geteuid() || entry.st_uid == dir.st_uid;
}

// A symbolic link in a folder that everyone may write is followed only
// under that rule, lest it lead to the user's files or to where a new file
// would appear. The links are read one by one here, where the kernel's own
// check never sees them.
bool MayFollow(const struct stat& dir, const struct stat& link)
{
    return OwnedWhereShared(dir, link, S_IWOTH);
}

// An existing file is opened for writing with O_CREAT, as a save opens it,
// only under that rule in a folder that others or the group may write, lest
// the saver write into a file that its owner reads and changes later.
bool MayOpenInSticky(const struct stat& dir, const struct stat& file)
{
    return OwnedWhereShared(dir, file, S_IWOTH | S_IWGRP);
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

// Whether the folder `dir` is part of /proc, whose links (a process's open
// files, its working folder, its root) lead to objects and not to a text.
bool InProc(int dir)
{
    struct statfs fs;
    return fstatfs(dir, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// The file that saving to a path writes: either the name `name` in the
// folder `dir`, or, where the path ends in a link of /proc, the object
// `self` itself, which may have no name at all (a removed file that is
// still open).
struct Target {
    Fd dir;
    std::string name;
    Fd self;

    bool Named() const { return !name.empty(); }
    // The process's own /proc link to `self`.
    std::string SelfPath() const { return "/proc/self/fd/" + std::to_string(self.Get()); }
    // The file as it is now, links not followed.
    bool Stat(struct stat& st) const
    {
        return Named() ? fstatat(dir.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
                       : fstat(self.Get(), &st) == 0;
    }
    // Opens the file itself for reading or writing, never a link put in its
    // place. An object of /proc is opened again through the process's own
    // link to it, which is the way the kernel offers.
    int Open(int flags) const
    {
        flags |= O_CLOEXEC | O_NOCTTY;
        if (Named())
            return openat(dir.Get(), name.c_str(), flags | O_NOFOLLOW);
        return open(SelfPath().c_str(), flags);
    }
    // What the kernel says of the user writing the file, for the user that
    // the open is checked for.
    bool Writable() const
    {
        if (Named())
            return faccessat(dir.Get(), name.c_str(), W_OK, AT_EACCESS) == 0;
        return faccessat(AT_FDCWD, SelfPath().c_str(), W_OK, AT_EACCESS) == 0;
    }
};

// Finds the file that saving to `path` writes, as the kernel's own open
// would find it, one name at a time with a descriptor for each folder on
// the way: a symbolic link is read and its names are walked in turn, from
// the folder that holds it (or from the root), so that a link stays a link
// and the file it leads to is written; a link of /proc is followed by the
// kernel, which alone knows where it leads. The last name need not exist
// yet. False for a link the user may not follow, a chain that does not end,
// and a folder on the way that does not exist or is none.
bool FindTarget(const std::string& path, Target& target)
{
    Fd at(open(path[0] == '/' ? "/" : ".", kPathFlags | O_DIRECTORY));
    if (!at.Valid())
        return false;
    std::vector<std::string> rest;
    PushNames(path, rest);
    int links = 0;
    while (!rest.empty()) {
        const std::string name = rest.back();
        rest.pop_back();
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            at.Reset(openat(at.Get(), "..", kPathFlags | O_DIRECTORY));
            if (!at.Valid())
                return false;
            continue;
        }
        struct stat st;
        if (fstatat(at.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // A new file, but only as the last name.
            if (errno != ENOENT || !rest.empty())
                return false;
            target.dir = std::move(at);
            target.name = name;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            if (rest.empty()) {
                target.dir = std::move(at);
                target.name = name;
                return true;
            }
            if (!S_ISDIR(st.st_mode))
                return false;
            at.Reset(openat(at.Get(), name.c_str(), kPathFlags | O_DIRECTORY | O_NOFOLLOW));
            if (!at.Valid())
                return false;
            continue;
        }
        struct stat dir;
        if (++links > 40 || fstat(at.Get(), &dir) != 0 || !MayFollow(dir, st))
            return false;
        if (InProc(at.Get())) {
            Fd object(openat(at.Get(), name.c_str(), kPathFlags));
            struct stat ost;
            if (!object.Valid() || fstat(object.Get(), &ost) != 0)
                return false;
            if (rest.empty()) {
                target.self = std::move(object);
                return true;
            }
            if (!S_ISDIR(ost.st_mode))
                return false;
            at = std::move(object);
            continue;
        }
        char buf[PATH_MAX];
        const ssize_t n = readlinkat(at.Get(), name.c_str(), buf, sizeof buf);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof buf)
            return false;
        // An absolute link starts again at the root, a relative one counts
        // from the folder that holds it.
        if (buf[0] == '/') {
            at.Reset(open("/", kPathFlags | O_DIRECTORY));
            if (!at.Valid())
                return false;
        }
        PushNames(std::string(buf, static_cast<size_t>(n)), rest);
    }
    // The path ends in a folder ("/", ".", "..", or a name and '/').
    target.self = std::move(at);
    return true;
}

// Whether the user may write the existing file. The kernel is asked (ACLs
// and read-only mounts included), but it grants root every file; so for
// root the owner's write bit decides, and a write-protected file stays
// protected also when the tool runs as root.
bool MayWrite(const Target& target, const struct stat& st)
{
    if (!target.Writable())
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

// The names of the extended attributes of the open file `fd` (the access
// control list is one of them); none where the file system keeps none.
// False when they cannot be read.
bool XattrNames(int fd, std::vector<std::string>& names)
{
    names.clear();
    std::vector<char> buf;
    for (int tries = 0; tries < 8; ++tries) {
        const ssize_t size = flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        buf.resize(static_cast<size_t>(size) + 1);
        const ssize_t got = flistxattr(fd, buf.data(), buf.size());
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

// Gives the new file `to` exactly the extended attributes of the old one
// `from`. False when one cannot be read, given or taken away.
bool CopyXattrs(int from, int to)
{
    std::vector<std::string> names, have;
    if (!XattrNames(from, names) || !XattrNames(to, have))
        return false;
    for (const std::string& name : names) {
        std::vector<char> value;
        ssize_t size = fgetxattr(from, name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<size_t>(size) + 1);
        size = fgetxattr(from, name.c_str(), value.data(), value.size());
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

// Opens the old file to read what it is (attributes, flags) without
// changing it: for reading, or, for a file the user may write but not read,
// for writing only.
Fd OpenToInspect(const Target& target)
{
    Fd fd(target.Open(O_RDONLY | O_NONBLOCK));
    if (!fd.Valid() && errno == EACCES)
        fd.Reset(target.Open(O_WRONLY | O_NONBLOCK));
    return fd;
}

// Whether the folder `dir` may refuse to let a name be replaced or removed
// once it is made: an append-only folder takes new files but keeps every
// name, so a temporary file in it could neither be renamed over the old one
// nor removed again. The kernel reports these flags also for a folder the
// user may not read.
bool KeepsEveryName(int dir)
{
    struct statx sx;
    return statx(dir, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &sx) == 0 &&
           (sx.stx_attributes & (STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE)) != 0;
}

// Makes a new, empty file of a short name that nobody else has in the
// folder `dir`, readable and writable by the user alone; -1 where none can
// be made. A short name: a long file name plus a suffix could exceed the
// longest name the folder allows.
int MakeTempFile(int dir, std::string& name)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int tries = 0; tries < 100; ++tries) {
        unsigned char random[6];
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
            return -1;
        name = ".pag-";
        for (unsigned char r : random)
            name += kChars[r % (sizeof kChars - 1)];
        const int fd = openat(dir, name.c_str(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

enum class Outcome { Saved, Failed, InPlace };

// Writes a new file beside the old one and renames it into its place, where
// the new file can be all that the old one was: one name only, and the
// owner, group, mode, extended attributes and flags of the old file. The
// old file is never touched before the rename. InPlace where it cannot.
Outcome ReplaceByRename(const Target& target, const struct stat& st, const std::string& bytes)
{
    if (!target.Named() || st.st_nlink != 1)
        return Outcome::InPlace; // no name to rename over, or a hard link would keep the old content
    const int dir = target.dir.Get();
    if (KeepsEveryName(dir))
        return Outcome::InPlace;
    const Fd old = OpenToInspect(target);
    if (!old.Valid())
        return Outcome::InPlace;
    std::string tmp;
    const int fd = MakeTempFile(dir, tmp);
    if (fd < 0)
        return Outcome::InPlace; // a folder in which no file can be made
    auto giveUp = [&](Outcome outcome) {
        close(fd);
        unlinkat(dir, tmp.c_str(), 0);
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
    int oldFlags = 0, newFlags = 0;
    if (fchmod(fd, st.st_mode & 07777) != 0 || !CopyXattrs(old.Get(), fd) ||
        !InodeFlags(old.Get(), oldFlags) || !InodeFlags(fd, newFlags) || oldFlags != newFlags)
        return giveUp(Outcome::InPlace);
    if (fstat(fd, &now) != 0 || now.st_uid != st.st_uid || now.st_gid != st.st_gid ||
        (now.st_mode & 07777) != (st.st_mode & 07777))
        return giveUp(Outcome::InPlace);

    size_t done = 0;
    if (!WriteAllAt(fd, bytes.data(), bytes.size(), 0, done) || !Synced(fd))
        return giveUp(Outcome::Failed);
    if (close(fd) != 0) {
        unlinkat(dir, tmp.c_str(), 0);
        return Outcome::Failed;
    }
    if (renameat(dir, tmp.c_str(), dir, target.name.c_str()) != 0) {
        const int err = errno;
        unlinkat(dir, tmp.c_str(), 0);
        // A folder that refuses the rename (sticky, like /tmp) may still let
        // the user write the file itself, and so may a file that is mounted
        // over its name (a bind mount, as containers use). A rename refused
        // for lack of space is a refused save: writing in place needs new
        // space too on a copy-on-write file system, and could stop midway.
        return err == EPERM || err == EACCES || err == EBUSY || err == EXDEV ? Outcome::InPlace
                                                                             : Outcome::Failed;
    }
    return Outcome::Saved;
}

// Writes the file itself, so that it stays the same file. The space the new
// content needs is reserved first: where the disk, the quota or the
// file-size limit has no room, the file is left untouched. The old bytes are
// kept in memory and put back, all of them and the old length, if a write,
// the cut or a sync still fails.
bool WriteInPlace(const Target& target, const struct stat& st, const std::string& bytes)
{
    int fd = target.Open(O_RDWR);
    // A file the user may write but not read: its old bytes cannot be kept,
    // the reservation still guards it.
    const bool keepOld = fd >= 0 || errno != EACCES;
    if (fd < 0 && !keepOld)
        fd = target.Open(O_WRONLY);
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
bool WriteNewFile(const Target& target, const std::string& bytes)
{
    const int dir = target.dir.Get();
    const int fd = openat(dir, target.name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return false;
    size_t done = 0;
    bool ok = WriteAllAt(fd, bytes.data(), bytes.size(), 0, done) && Synced(fd);
    if (close(fd) != 0)
        ok = false;
    if (!ok)
        unlinkat(dir, target.name.c_str(), 0);
    return ok;
}
} // namespace

bool ReplaceFileContents(const std::string& path, const std::string& bytes)
{
    Target target;
    if (path.empty() || !FindTarget(path, target))
        return false;
    struct stat st;
    if (!target.Stat(st))
        return target.Named() && errno == ENOENT && WriteNewFile(target, bytes);
    if (!S_ISREG(st.st_mode) || !MayWrite(target, st))
        return false;
    struct stat dir;
    if (target.Named() && (fstat(target.dir.Get(), &dir) != 0 || !MayOpenInSticky(dir, st)))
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
