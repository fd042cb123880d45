// Saving over real files: the saved file keeps the identity of the one it
// replaces, and a save that cannot complete leaves the old bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "config/FileReplace.h"

#include "FailingCalls.h"

#include "../common/Files.h"

TEST(FileReplace, WritesTheWholeFile)
{
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/a.pag";
    EXPECT_TRUE(ReplaceFileContents(path, "new\r\n"));
    EXPECT_EQ(ReadAll(path), "new\r\n");
    WriteAll(path, std::string(5000, 'o'));
    chmod(path.c_str(), 0640);
    EXPECT_TRUE(ReplaceFileContents(path, "short"));
    EXPECT_EQ(ReadAll(path), "short");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(DirNames(dir), std::vector<std::string>{"a.pag"});

    // A name of the longest length the folder allows.
    const std::string longName = dir + "/" + std::string(251, 'l') + ".pag";
    EXPECT_TRUE(ReplaceFileContents(longName, "lang"));
    EXPECT_EQ(ReadAll(longName), "lang");
    unlink(longName.c_str());
    unlink(path.c_str());
    rmdir(dir.c_str());
}

TEST(FileReplace, FailedReplaceKeepsTheOldFile)
{
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/old.pag";
    const std::string old(300, 'o');
    WriteAll(path, old);

    // A write error part way through: the file size limit stops the write.
    bool ok = true;
    {
        FileSizeLimit limit(100);
        ASSERT_TRUE(limit.Active());
        ok = ReplaceFileContents(path, std::string(5000, 'n'));
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(DirNames(dir), std::vector<std::string>{"old.pag"});

    // A folder that does not exist, a folder that is a file, a directory as target.
    EXPECT_FALSE(ReplaceFileContents(dir + "/missing/x.pag", "x"));
    EXPECT_FALSE(ReplaceFileContents(path + "/x.pag", "x"));
    EXPECT_EQ(ReadAll(path), old);
    mkdir((dir + "/sub").c_str(), 0755);
    EXPECT_FALSE(ReplaceFileContents(dir + "/sub", "x"));
    struct stat st;
    ASSERT_EQ(stat((dir + "/sub").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(DirNames(dir).size(), 2u);

    rmdir((dir + "/sub").c_str());
    unlink(path.c_str());
    rmdir(dir.c_str());
}

TEST(FileReplace, KeepsModeOwnerAndLinks)
{
    const std::string dir = MakeTempDir();
    // Mode, and owner and group where the process may give them: root saving
    // a user's file gives it back to the user.
    const std::string path = dir + "/eigen.pag";
    WriteAll(path, "alt");
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (uid == 0) {
        uid = Nobody().uid;
        gid = Nobody().gid;
        ASSERT_EQ(chown(path.c_str(), uid, gid), 0);
    }
    EXPECT_TRUE(ReplaceFileContents(path, "neu"));
    EXPECT_EQ(ReadAll(path), "neu");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(st.st_uid, uid);
    EXPECT_EQ(st.st_gid, gid);

    // Symbolic links stay; the file at the end of the chain is replaced, also
    // one that does not exist yet.
    const std::string sub = dir + "/ziel";
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    WriteAll(sub + "/z.pag", "alt");
    ASSERT_EQ(chmod((sub + "/z.pag").c_str(), 0640), 0);
    ASSERT_EQ(symlink("ziel/z.pag", (dir + "/link.pag").c_str()), 0);
    ASSERT_EQ(symlink("link.pag", (dir + "/link2.pag").c_str()), 0);
    ASSERT_EQ(symlink((sub + "/neu.pag").c_str(), (dir + "/neu-link.pag").c_str()), 0);
    EXPECT_TRUE(ReplaceFileContents(dir + "/link2.pag", "\xFC" "ber zwei"));
    EXPECT_TRUE(ReplaceFileContents(dir + "/neu-link.pag", "neu"));
    EXPECT_TRUE(IsLink(dir + "/link.pag"));
    EXPECT_TRUE(IsLink(dir + "/link2.pag"));
    EXPECT_TRUE(IsLink(dir + "/neu-link.pag"));
    EXPECT_EQ(ReadAll(sub + "/z.pag"), "\xFC" "ber zwei");
    EXPECT_EQ(ModeOf(sub + "/z.pag"), 0640u);
    EXPECT_EQ(ReadAll(sub + "/neu.pag"), "neu");
    EXPECT_EQ(DirNames(sub), (std::vector<std::string>{"neu.pag", "z.pag"}));

    // A link chain that never ends.
    ASSERT_EQ(symlink("kreis.pag", (dir + "/kreis.pag").c_str()), 0);
    EXPECT_FALSE(ReplaceFileContents(dir + "/kreis.pag", "x"));
    EXPECT_TRUE(IsLink(dir + "/kreis.pag"));
    RemoveTree(dir);
}

TEST(FileReplace, WriteProtectedFilesAndLockedFolders)
{
    const std::string dir = MakeTempDir();
    // Root passes the kernel's check; the protection holds all the same.
    const std::string own = dir + "/schutz.pag";
    WriteAll(own, "alt");
    ASSERT_EQ(chmod(own.c_str(), 0444), 0);
    EXPECT_FALSE(ReplaceFileContents(own, "neu"));
    EXPECT_EQ(ReadAll(own), "alt");
    ASSERT_EQ(unlink(own.c_str()), 0);

    // As a user who is not root, in a folder of the user's own.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir.c_str(), Nobody().uid, Nobody().gid), 0);
    }
    const std::string failures = InChildAsUser([&dir] {
        std::string bad;
        auto expect = [&bad](bool ok, const char* what) {
            if (!ok)
                bad += std::string(what) + "\n";
        };
        const std::string prot = dir + "/schutz.pag";
        WriteAll(prot, "alt");
        chmod(prot.c_str(), 0444);
        expect(!ReplaceFileContents(prot, "neu"), "a write-protected file was replaced");
        expect(ReadAll(prot) == "alt", "the write-protected file changed");
        expect(ModeOf(prot) == 0444, "the write-protected file lost its mode");

        // No temporary file can be made in a locked folder: a file the user
        // may write is written in place, a write-protected one is kept.
        const std::string locked = dir + "/gesperrt";
        mkdir(locked.c_str(), 0755);
        WriteAll(locked + "/offen.pag", std::string(300, 'o'));
        chmod((locked + "/offen.pag").c_str(), 0640);
        WriteAll(locked + "/zu.pag", "alt");
        chmod((locked + "/zu.pag").c_str(), 0444);
        chmod(locked.c_str(), 0555);
        expect(ReplaceFileContents(locked + "/offen.pag", "neu"),
               "a writable file in a locked folder was not written");
        expect(ReadAll(locked + "/offen.pag") == "neu", "the writable file holds the wrong bytes");
        expect(ModeOf(locked + "/offen.pag") == 0640, "the writable file lost its mode");
        expect(!ReplaceFileContents(locked + "/zu.pag", "neu"),
               "a write-protected file in a locked folder was written");
        expect(ReadAll(locked + "/zu.pag") == "alt", "the write-protected file changed");
        expect(!ReplaceFileContents(locked + "/neu.pag", "neu"), "a file was made in a locked folder");
        expect(DirNames(locked) == std::vector<std::string>{"offen.pag", "zu.pag"},
               "the locked folder holds other files");
        chmod(locked.c_str(), 0755);
        expect(DirNames(dir) == std::vector<std::string>{"gesperrt", "schutz.pag"},
               "the folder holds other files");
        return bad;
    });
    EXPECT_EQ(failures, "");
    RemoveTree(dir);
}

namespace {
// The folders a desktop saves into: a disk (the home, /tmp) and a memory
// file system (/dev/shm, /run/user, /tmp on many systems).
std::vector<std::string> SaveFolders()
{
    std::vector<std::string> out{"/tmp"};
    struct stat st;
    if (stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode))
        out.push_back("/dev/shm");
    return out;
}

ino_t InodeOf(const std::string& path) { return StatOf(path).st_ino; }

// The access control list as getfacl prints it, without the file's name.
std::string Acl(const std::string& path)
{
    const std::string cmd = "getfacl -c -p '" + path + "' 2>&1";
    std::string out;
    if (std::FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    return out;
}

void SetAcl(const std::string& path, const std::string& entry)
{
    const std::string cmd = "setfacl -m '" + entry + "' '" + path + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

std::string Xattr(const std::string& path, const char* name)
{
    char buf[256];
    const ssize_t n = getxattr(path.c_str(), name, buf, sizeof buf);
    return n < 0 ? std::string("(none)") : std::string(buf, static_cast<size_t>(n));
}

// The inode flags of a file (no-dump, append-only, ...); -1 where the file
// system has none.
int FlagsOf(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY);
    int flags = -1;
    if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        flags = -1;
    if (fd >= 0)
        close(fd);
    return flags;
}

// Sets or clears an inode flag of a file or folder: no-dump, which an owner
// may set, or append-only, which needs root; false where it cannot be.
bool SetFlag(const std::string& path, int flag, bool on = true)
{
    const int fd = open(path.c_str(), O_RDONLY);
    int flags = 0;
    bool ok = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | flag : flags & ~flag;
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        close(fd);
    return ok;
}

// Bytes of a given length that show where a cut would fall.
std::string Lines(size_t size, char mark)
{
    std::string out;
    for (int i = 0; out.size() < size; ++i)
        out += "Eintrag:" + std::to_string(i) + " " + mark + "\r\n";
    out.resize(size);
    return out;
}
} // namespace

TEST(FileReplace, HardLinksSeeTheNewContent)
{
    for (const std::string& folder : SaveFolders()) {
        SCOPED_TRACE(folder);
        const std::string dir = MakeTempDir(folder);
        const std::string a = dir + "/a.pag", b = dir + "/b.pag";
        WriteAll(a, Lines(1500, 'o'));
        ASSERT_EQ(link(a.c_str(), b.c_str()), 0);
        const ino_t inode = InodeOf(a);
        EXPECT_TRUE(ReplaceFileContents(a, "neu"));
        EXPECT_EQ(ReadAll(b), "neu");
        EXPECT_EQ(InodeOf(a), inode);
        EXPECT_EQ(StatOf(a).st_nlink, 2u);
        EXPECT_EQ(DirNames(dir), (std::vector<std::string>{"a.pag", "b.pag"}));
        RemoveTree(dir);
    }
}

TEST(FileReplace, AccessListAndExtendedAttributesStay)
{
    for (const std::string& folder : SaveFolders()) {
        SCOPED_TRACE(folder);
        const std::string dir = MakeTempDir(folder);
        // The user's own file with an entry for a second user and an
        // attribute of its own.
        const std::string path = dir + "/liste.pag";
        WriteAll(path, "alt");
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);
        ASSERT_NO_FATAL_FAILURE(SetAcl(path, "u:" + std::to_string(kUserB.uid) + ":rw"));
        ASSERT_EQ(setxattr(path.c_str(), "user.kommentar", "Theke", 5, 0), 0);
        const std::string acl = Acl(path);
        const mode_t mode = ModeOf(path);
        EXPECT_NE(acl.find("user:4202:rw-"), std::string::npos) << acl;
        EXPECT_TRUE(ReplaceFileContents(path, "neu"));
        EXPECT_EQ(ReadAll(path), "neu");
        EXPECT_EQ(Acl(path), acl);
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_EQ(Xattr(path, "user.kommentar"), "Theke");
        EXPECT_EQ(DirNames(dir), std::vector<std::string>{"liste.pag"});

        // An inode flag (no-dump) stays too, where the file system has one.
        if (SetFlag(path, FS_NODUMP_FL)) {
            const int flags = FlagsOf(path);
            EXPECT_TRUE(ReplaceFileContents(path, "neuer"));
            EXPECT_EQ(ReadAll(path), "neuer");
            EXPECT_EQ(FlagsOf(path), flags);
            EXPECT_EQ(DirNames(dir), std::vector<std::string>{"liste.pag"});
        }

        if (geteuid() == 0) {
            // A's private file, which B may write through the list, in B's
            // folder: B's save leaves it A's, with the list, and A can still
            // read it.
            ASSERT_EQ(chown(dir.c_str(), kUserB.uid, kUserB.gid), 0);
            ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
            const std::string priv = dir + "/privat.pag";
            WriteAll(priv, "alt");
            ASSERT_EQ(chown(priv.c_str(), kUserA.uid, kUserA.gid), 0);
            ASSERT_EQ(chmod(priv.c_str(), 0600), 0);
            ASSERT_NO_FATAL_FAILURE(SetAcl(priv, "u:" + std::to_string(kUserB.uid) + ":rw"));
            const std::string privAcl = Acl(priv);
            const ino_t inode = InodeOf(priv);
            EXPECT_EQ(InChildAs(kUserB,
                                [&priv] {
                                    return ReplaceFileContents(priv, "von B") ? ""
                                                                              : "B could not save";
                                }),
                      "");
            EXPECT_EQ(StatOf(priv).st_uid, kUserA.uid);
            EXPECT_EQ(StatOf(priv).st_gid, kUserA.gid);
            EXPECT_EQ(InodeOf(priv), inode);
            EXPECT_EQ(Acl(priv), privAcl);
            EXPECT_EQ(InChildAs(kUserA,
                                [&priv] {
                                    return ReadAll(priv) == "von B" ? "" : "A cannot read it";
                                }),
                      "");
            EXPECT_EQ(DirNames(dir), (std::vector<std::string>{"liste.pag", "privat.pag"}));
        }
        RemoveTree(dir);
    }
}

TEST(FileReplace, AnotherUsersFileIsRefusedInAStickyFolderAndStaysTheirsElsewhere)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs a second user";
    for (const std::string& folder : SaveFolders()) {
        SCOPED_TRACE(folder);
        const std::string dir = MakeTempDir(folder);
        // A folder like /tmp, where A could have planted the file for B to
        // write into, and a folder of B's own, where A's file is A's to share.
        const std::string sticky = dir + "/sticky", own = dir + "/b";
        ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(sticky.c_str(), 0755), 0);
        ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
        ASSERT_EQ(mkdir(own.c_str(), 0755), 0);
        ASSERT_EQ(chown(own.c_str(), kUserB.uid, kUserB.gid), 0);
        const std::string planted = sticky + "/a.pag", shared = own + "/a.pag";
        for (const std::string& f : {planted, shared}) {
            WriteAll(f, "alt");
            ASSERT_EQ(chown(f.c_str(), kUserA.uid, kUserA.gid), 0);
            ASSERT_EQ(chmod(f.c_str(), 0666), 0);
        }
        const ino_t inode = InodeOf(shared);
        EXPECT_EQ(InChildAs(kUserB,
                            [&] {
                                std::string bad;
                                if (ReplaceFileContents(planted, "von B"))
                                    bad += "saved into A's file in the sticky folder\n";
                                if (!ReplaceFileContents(shared, "von B"))
                                    bad += "not saved in B's folder\n";
                                return bad;
                            }),
                  "");
        // Root is refused there too.
        EXPECT_FALSE(ReplaceFileContents(planted, "von root"));
        EXPECT_EQ(ReadAll(planted), "alt");
        EXPECT_EQ(ReadAll(shared), "von B");
        for (const std::string& f : {planted, shared}) {
            EXPECT_EQ(StatOf(f).st_uid, kUserA.uid) << f;
            EXPECT_EQ(StatOf(f).st_gid, kUserA.gid) << f;
            EXPECT_EQ(ModeOf(f), 0666u) << f;
        }
        EXPECT_EQ(InodeOf(shared), inode);
        EXPECT_EQ(DirNames(sticky), std::vector<std::string>{"a.pag"});
        EXPECT_EQ(DirNames(own), std::vector<std::string>{"a.pag"});
        RemoveTree(dir);
    }
}

TEST(FileReplace, AWriteThatFailsPartWayLeavesTheOldBytes)
{
    const std::string old = Lines(1500, 'o'), next = Lines(6000, 'n');
    for (const std::string& folder : SaveFolders()) {
        SCOPED_TRACE(folder);
        const std::string dir = MakeTempDir(folder);
        // Replaced by rename, and written in place (a second name).
        const std::string plain = dir + "/eins.pag", linked = dir + "/zwei.pag";
        WriteAll(plain, old);
        WriteAll(linked, old);
        ASSERT_EQ(link(linked.c_str(), (dir + "/zwei-link.pag").c_str()), 0);
        const ino_t inode = InodeOf(linked);
        {
            FileSizeLimit limit(3000);
            ASSERT_TRUE(limit.Active());
            EXPECT_FALSE(ReplaceFileContents(plain, next));
            EXPECT_FALSE(ReplaceFileContents(linked, next));
        }
        EXPECT_EQ(ReadAll(plain), old);
        EXPECT_EQ(ReadAll(linked), old);
        EXPECT_EQ(InodeOf(linked), inode);
        EXPECT_EQ(DirNames(dir), (std::vector<std::string>{"eins.pag", "zwei-link.pag", "zwei.pag"}));

        // As a user, in a folder where no file can be made: written in place.
        if (geteuid() == 0) {
            ASSERT_EQ(chown(dir.c_str(), Nobody().uid, Nobody().gid), 0);
        }
        EXPECT_EQ(InChildAsUser([&dir, &old, &next] {
                      const std::string locked = dir + "/gesperrt", file = locked + "/offen.pag";
                      mkdir(locked.c_str(), 0755);
                      WriteAll(file, old);
                      chmod(locked.c_str(), 0555);
                      std::string bad;
                      {
                          FileSizeLimit limit(3000);
                          if (ReplaceFileContents(file, next))
                              bad += "a failed write was reported as saved\n";
                      }
                      if (ReadAll(file) != old)
                          bad += "the old bytes are gone\n";
                      if (!ReplaceFileContents(file, next) || ReadAll(file) != next)
                          bad += "the file was not saved without the limit\n";
                      chmod(locked.c_str(), 0755);
                      return bad;
                  }),
                  "");
        RemoveTree(dir);
    }
}

TEST(FileReplace, AFullDiskLeavesTheOldBytes)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a small file system";
    const std::string mnt = MakeTempDir();
    if (mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0) {
        rmdir(mnt.c_str());
        GTEST_SKIP() << "no small file system can be mounted here";
    }
    const std::string old = Lines(1500, 'o'), next = Lines(5900, 'n');
    // Replaced by rename, written in place by root (a second name), and
    // written in place by a user in a folder where no file can be made.
    const std::string plain = mnt + "/eins.pag", linked = mnt + "/zwei.pag";
    const std::string locked = mnt + "/gesperrt", userFile = locked + "/drei.pag";
    WriteAll(plain, old);
    WriteAll(linked, old);
    ASSERT_EQ(link(linked.c_str(), (mnt + "/zwei-link.pag").c_str()), 0);
    ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
    WriteAll(userFile, old);
    ASSERT_EQ(chown(userFile.c_str(), Nobody().uid, Nobody().gid), 0);

    // Fill the rest.
    const std::string filler = mnt + "/voll";
    {
        std::FILE* f = std::fopen(filler.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string block(512, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
    }
    EXPECT_FALSE(ReplaceFileContents(plain, next));
    EXPECT_FALSE(ReplaceFileContents(linked, next));
    EXPECT_EQ(InChildAsUser([&userFile, &next] {
                  return ReplaceFileContents(userFile, next) ? "saved on a full disk" : "";
              }),
              "");
    EXPECT_EQ(ReadAll(plain), old);
    EXPECT_EQ(ReadAll(linked), old);
    EXPECT_EQ(ReadAll(userFile), old);
    EXPECT_EQ(DirNames(mnt),
              (std::vector<std::string>{"eins.pag", "gesperrt", "voll", "zwei-link.pag", "zwei.pag"}));
    EXPECT_EQ(DirNames(locked), std::vector<std::string>{"drei.pag"});

    // With room again, every one of them saves.
    ASSERT_EQ(unlink(filler.c_str()), 0);
    EXPECT_TRUE(ReplaceFileContents(plain, next));
    EXPECT_TRUE(ReplaceFileContents(linked, next));
    EXPECT_EQ(InChildAsUser([&userFile, &next] {
                  return ReplaceFileContents(userFile, next) ? "" : "not saved with room";
              }),
              "");
    EXPECT_EQ(ReadAll(plain), next);
    EXPECT_EQ(ReadAll(mnt + "/zwei-link.pag"), next);
    EXPECT_EQ(ReadAll(userFile), next);
    EXPECT_EQ(umount2(mnt.c_str(), MNT_DETACH), 0);
    rmdir(mnt.c_str());
}

namespace {
// Where a file's bytes differ from `want`, for a message; "" where they do
// not. A file of the user's own that the user may not read is read all the
// same, its mode kept.
std::string Differs(const std::string& path, const std::string& want)
{
    const mode_t mode = ModeOf(path);
    if (!(mode & S_IRUSR))
        chmod(path.c_str(), mode | S_IRUSR);
    const std::string got = ReadAll(path);
    if (!(mode & S_IRUSR))
        chmod(path.c_str(), mode);
    if (got == want)
        return "";
    size_t first = 0;
    while (first < got.size() && first < want.size() && got[first] == want[first])
        ++first;
    return path + " holds " + std::to_string(got.size()) + " bytes, not " +
           std::to_string(want.size()) + "; they differ from byte " + std::to_string(first) +
           " on; " + std::to_string(std::count(got.begin(), got.end(), '\0')) + " are NUL\n";
}

struct Step {
    FailingCall call;
    int nth;
    const char* what;
};
const Step kWrite{FailingCall::Write, 1, "a write"};
const Step kSync{FailingCall::Sync, 1, "the sync"};
const Step kCut{FailingCall::Cut, 1, "the cut"};
const Step kSyncAfterCut{FailingCall::Sync, 2, "the sync after the cut"};

// Puts `old` into the file at `path` (which stays the same file) and saves
// `next` over it with `step` failing: the save must say so, and the file
// keep exactly its old bytes and length, stay the same file, and its folder
// gain no name. What went wrong, "" for nothing.
std::string SaveFailingAt(const std::string& path, const std::string& old, const std::string& next,
                          const Step& step)
{
    WriteAll(path, old);
    const std::string dir = path.substr(0, path.rfind('/'));
    const std::vector<std::string> names = DirNames(dir);
    struct stat before, after;
    if (stat(path.c_str(), &before) != 0)
        return path + " is missing\n";
    std::string bad;
    {
        CallFailure failure(step.call, step.nth);
        if (ReplaceFileContents(path, next))
            bad += "reported as saved\n";
        if (!failure.Happened())
            bad += "the save never came to that step\n";
    }
    bad += Differs(path, old);
    if (stat(path.c_str(), &after) != 0 || after.st_ino != before.st_ino)
        bad += "another file stands at " + path + "\n";
    if (DirNames(dir) != names)
        bad += "the folder's names changed\n";
    return bad.empty() ? "" : path + ", " + step.what + " failing:\n" + bad;
}
} // namespace

TEST(FileReplace, AFailedStepPutsBackTheWholeOldFile)
{
    // New content shorter than the old (it is cut after its write) and longer.
    struct Sizes {
        size_t old, next;
    };
    for (const Sizes& sizes : {Sizes{12000, 3000}, Sizes{1500, 6000}}) {
        const std::string old = Lines(sizes.old, 'o'), next = Lines(sizes.next, 'n');
        std::vector<Step> inPlace{kWrite, kSync};
        if (sizes.next < sizes.old)
            inPlace.insert(inPlace.end(), {kCut, kSyncAfterCut});
        for (const std::string& folder : SaveFolders()) {
            SCOPED_TRACE(folder + ", " + std::to_string(sizes.old) + " bytes to " +
                         std::to_string(sizes.next));
            const std::string dir = MakeTempDir(folder);
            // Replaced by rename (the new file fails, the old one is not
            // touched), and written in place (a second name).
            const std::string alone = dir + "/eins.pag", linked = dir + "/zwei.pag";
            WriteAll(alone, old);
            WriteAll(linked, old);
            ASSERT_EQ(link(linked.c_str(), (dir + "/zwei-link.pag").c_str()), 0);
            for (const Step& step : {kWrite, kSync})
                EXPECT_EQ(SaveFailingAt(alone, old, next, step), "");
            for (const Step& step : inPlace)
                EXPECT_EQ(SaveFailingAt(linked, old, next, step), "");
            EXPECT_EQ(Differs(dir + "/zwei-link.pag", old), "");

            // As a user, in place in a folder where no file can be made.
            if (geteuid() == 0) {
                ASSERT_EQ(chown(dir.c_str(), Nobody().uid, Nobody().gid), 0);
            }
            EXPECT_EQ(InChildAsUser([&] {
                          const std::string locked = dir + "/gesperrt";
                          const std::string file = locked + "/offen.pag";
                          mkdir(locked.c_str(), 0755);
                          WriteAll(file, old);
                          chmod(locked.c_str(), 0555);
                          std::string bad;
                          for (const Step& step : inPlace)
                              bad += SaveFailingAt(file, old, next, step);
                          chmod(locked.c_str(), 0755);
                          return bad;
                      }),
                      "");
            RemoveTree(dir);
        }
    }
}

TEST(FileReplace, AFileTheUserMayWriteButNotReadIsReplacedWhole)
{
    for (const std::string& folder : SaveFolders()) {
        SCOPED_TRACE(folder);
        const std::string dir = MakeTempDir(folder);
        if (geteuid() == 0) {
            ASSERT_EQ(chown(dir.c_str(), Nobody().uid, Nobody().gid), 0);
        }
        EXPECT_EQ(InChildAsUser([&dir] {
                      const std::string path = dir + "/nur-schreiben.pag";
                      const std::string old = Lines(1500, 'o'), next = Lines(3000, 'n');
                      WriteAll(path, old);
                      chmod(path.c_str(), 0200);
                      std::string bad;
                      for (const Step& step : {kWrite, kSync})
                          bad += SaveFailingAt(path, old, next, step);
                      if (!ReplaceFileContents(path, next))
                          bad += "not saved\n";
                      struct stat st;
                      if (stat(path.c_str(), &st) != 0 || (st.st_mode & 07777) != 0200 ||
                          st.st_uid != geteuid() || st.st_gid != getegid())
                          bad += "mode or owner changed\n";
                      bad += Differs(path, next);
                      if (DirNames(dir) != std::vector<std::string>{"nur-schreiben.pag"})
                          bad += "the folder holds other files\n";
                      return bad;
                  }),
                  "");
        RemoveTree(dir);
    }
}

namespace {
// While it lives, the folders are append-only, where they can be made so
// (it needs root, and a file system that has the flag).
class AppendOnly {
public:
    explicit AppendOnly(std::vector<std::string> dirs) : dirs_(std::move(dirs))
    {
        for (const std::string& d : dirs_)
            set_ = SetFlag(d, FS_APPEND_FL) && set_;
    }
    ~AppendOnly()
    {
        for (const std::string& d : dirs_)
            SetFlag(d, FS_APPEND_FL, false);
    }
    bool Set() const { return set_; }

private:
    std::vector<std::string> dirs_;
    bool set_ = true;
};
} // namespace

TEST(FileReplace, AnAppendOnlyFolderGetsNoStrayFile)
{
    const std::string old = Lines(3000, 'o'), next = Lines(1500, 'n');
    bool tried = false;
    for (const std::string& folder : SaveFolders()) {
        SCOPED_TRACE(folder);
        const std::string dir = MakeTempDir(folder);
        // A folder of the user's own inside, for the same as a user.
        const std::string own = dir + "/eigen", path = dir + "/a.pag", userFile = own + "/b.pag";
        ASSERT_EQ(mkdir(own.c_str(), 0755), 0);
        WriteAll(path, old);
        WriteAll(userFile, old);
        if (geteuid() == 0) {
            ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
            ASSERT_EQ(chown(own.c_str(), Nobody().uid, Nobody().gid), 0);
            ASSERT_EQ(chown(userFile.c_str(), Nobody().uid, Nobody().gid), 0);
        }
        {
            const AppendOnly appendOnly({dir, own});
            if (appendOnly.Set()) {
                tried = true;
                const ino_t inode = InodeOf(path);
                EXPECT_TRUE(ReplaceFileContents(path, next));
                EXPECT_EQ(ReadAll(path), next);
                EXPECT_EQ(InodeOf(path), inode);
                EXPECT_EQ(SaveFailingAt(path, next, old, kSync), "");
                EXPECT_EQ(DirNames(dir), (std::vector<std::string>{"a.pag", "eigen"}));
                // A new file the user asks for is the one name that may appear.
                EXPECT_TRUE(ReplaceFileContents(dir + "/neu.pag", next));
                EXPECT_EQ(DirNames(dir), (std::vector<std::string>{"a.pag", "eigen", "neu.pag"}));

                EXPECT_EQ(InChildAsUser([&] {
                              std::string bad;
                              if (!ReplaceFileContents(userFile, next))
                                  bad += "not saved\n";
                              bad += Differs(userFile, next);
                              bad += SaveFailingAt(userFile, next, old, kSync);
                              if (DirNames(own) != std::vector<std::string>{"b.pag"})
                                  bad += "the folder holds other files\n";
                              return bad;
                          }),
                          "");
            }
        }
        RemoveTree(dir);
    }
    if (!tried)
        GTEST_SKIP() << "no folder here can be made append-only (it needs root)";
}

namespace {
// A symbolic link at `at` to `to`, owned by `owner`.
void LinkOf(const User& owner, const std::string& to, const std::string& at)
{
    ASSERT_EQ(symlink(to.c_str(), at.c_str()), 0) << at;
    ASSERT_EQ(lchown(at.c_str(), owner.uid, owner.gid), 0) << at;
}
} // namespace

TEST(FileReplace, ALinkPlantedInASharedFolderIsNotFollowed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "links of a third user need root";
    for (const std::string& folder : SaveFolders()) {
        for (const User& saver : {User{0, 0}, kUserB}) {
            SCOPED_TRACE(folder + ", saved by " + std::to_string(saver.uid));
            const std::string dir = MakeTempDir(folder);
            ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
            // The saver's folder with its files; a shared folder like /tmp;
            // one of A's that everyone may write; an ordinary one of A's.
            const std::string home = dir + "/home", shared = dir + "/shared",
                              sharedOfA = dir + "/shared-a", plainOfA = dir + "/a";
            for (const std::string& d : {home, shared, sharedOfA, plainOfA})
                ASSERT_EQ(mkdir(d.c_str(), 0755), 0);
            ASSERT_EQ(chown(home.c_str(), saver.uid, saver.gid), 0);
            ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
            ASSERT_EQ(chown(sharedOfA.c_str(), kUserA.uid, kUserA.gid), 0);
            ASSERT_EQ(chmod(sharedOfA.c_str(), 01777), 0);
            ASSERT_EQ(chown(plainOfA.c_str(), kUserA.uid, kUserA.gid), 0);
            const std::vector<std::string> files{"eigen.pag", "ordinary.pag", "pager.pag",
                                                 "von-a.pag"};
            for (const std::string& f : files) {
                WriteAll(home + "/" + f, "alt");
                ASSERT_EQ(chown((home + "/" + f).c_str(), saver.uid, saver.gid), 0);
            }
            // Planted by A, the third user: to an existing file of the
            // saver's, to where a new one would appear, to the saver's folder.
            LinkOf(kUserA, home + "/pager.pag", shared + "/pager.pag");
            LinkOf(kUserA, home + "/neu.pag", shared + "/neu.pag");
            LinkOf(kUserA, home, shared + "/ordner");
            // The saver's own links: one that leads on to A's, one to a file.
            LinkOf(saver, "pager.pag", shared + "/kette.pag");
            LinkOf(saver, home + "/eigen.pag", shared + "/eigen.pag");
            // A's links where the rule lets them be followed.
            LinkOf(kUserA, home + "/von-a.pag", sharedOfA + "/a.pag");
            LinkOf(kUserA, home + "/ordinary.pag", plainOfA + "/a.pag");
            const std::vector<std::string> sharedNames = DirNames(shared);
            std::vector<std::string> refused;
            for (const char* name :
                 {"pager.pag", "neu.pag", "ordner/pager.pag", "ordner/neu.pag", "kette.pag"})
                refused.push_back(shared + "/" + name);
            const std::vector<std::string> followed{shared + "/eigen.pag", sharedOfA + "/a.pag",
                                                    plainOfA + "/a.pag"};

            EXPECT_EQ(InChildAs(saver,
                                [&] {
                                    std::string bad;
                                    for (const std::string& link : refused)
                                        if (ReplaceFileContents(link, "neu"))
                                            bad += "followed: " + link + "\n";
                                    for (const std::string& link : followed)
                                        if (!ReplaceFileContents(link, "neu"))
                                            bad += "not followed: " + link + "\n";
                                    return bad;
                                }),
                      "");
            EXPECT_EQ(ReadAll(home + "/pager.pag"), "alt");
            EXPECT_EQ(ReadAll(home + "/eigen.pag"), "neu");
            EXPECT_EQ(ReadAll(home + "/von-a.pag"), "neu");
            EXPECT_EQ(ReadAll(home + "/ordinary.pag"), "neu");
            EXPECT_EQ(DirNames(home), files);
            EXPECT_EQ(DirNames(shared), sharedNames);
            for (const std::string& link : sharedNames)
                EXPECT_TRUE(IsLink(shared + "/" + link)) << link;
            EXPECT_TRUE(IsLink(sharedOfA + "/a.pag"));
            EXPECT_TRUE(IsLink(plainOfA + "/a.pag"));
            RemoveTree(dir);
        }
    }
}

TEST(FileReplace, LinksOfProcLeadWhereTheKernelLeads)
{
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/a.pag";
    WriteAll(path, Lines(1500, 'o'));
    // A file that is open but no longer has a name: its link names it
    // "a.pag (deleted)", which is no file to make.
    const int removed = open(path.c_str(), O_RDWR);
    ASSERT_GE(removed, 0);
    ASSERT_EQ(unlink(path.c_str()), 0);
    const std::string fd = std::to_string(removed);
    EXPECT_TRUE(ReplaceFileContents("/proc/self/fd/" + fd, "neu"));
    EXPECT_EQ(ReadFd(removed), "neu");
    EXPECT_TRUE(ReplaceFileContents("/dev/fd/" + fd, "neuer"));
    EXPECT_EQ(ReadFd(removed), "neuer");
    EXPECT_TRUE(DirNames(dir).empty());
    close(removed);

    // A write-protected file stays protected when named through /proc.
    const std::string prot = dir + "/schutz.pag";
    WriteAll(prot, "alt");
    ASSERT_EQ(chmod(prot.c_str(), 0444), 0);
    const int readOnly = open(prot.c_str(), O_RDONLY);
    ASSERT_GE(readOnly, 0);
    EXPECT_FALSE(ReplaceFileContents("/proc/self/fd/" + std::to_string(readOnly), "neu"));
    EXPECT_EQ(ReadAll(prot), "alt");
    close(readOnly);
    ASSERT_EQ(unlink(prot.c_str()), 0);

    // A folder reached through an open descriptor: a new file in it, then
    // that file replaced.
    const int folder = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    const std::string inFolder = "/proc/self/fd/" + std::to_string(folder) + "/b.pag";
    EXPECT_TRUE(ReplaceFileContents(inFolder, "neu"));
    EXPECT_TRUE(ReplaceFileContents(inFolder, "neuer"));
    EXPECT_EQ(ReadAll(dir + "/b.pag"), "neuer");
    EXPECT_EQ(DirNames(dir), std::vector<std::string>{"b.pag"});
    close(folder);
    RemoveTree(dir);
}

TEST(FileReplace, LinksMayLeadFurtherThanTheLongestPath)
{
    // Seventeen folders of 250-character names, one inside the other, so
    // that the whole path is longer than any path the kernel takes at once;
    // links of short names lead on four folders at a time.
    const std::string dir = MakeTempDir();
    const std::string name(250, 'o');
    int at = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(at, 0);
    for (int depth = 0; depth < 17; ++depth) {
        if (depth % 4 == 0) {
            ASSERT_EQ(symlinkat((name + "/" + name + "/" + name + "/" + name).c_str(), at, "weiter"), 0);
        }
        ASSERT_EQ(mkdirat(at, name.c_str(), 0755), 0);
        const int next = openat(at, name.c_str(), O_RDONLY | O_DIRECTORY);
        close(at);
        ASSERT_GE(next, 0);
        at = next;
    }
    const std::string path = dir + "/weiter/weiter/weiter/weiter/" + name + "/a.pag";
    EXPECT_TRUE(ReplaceFileContents(path, "tief"));
    EXPECT_TRUE(ReplaceFileContents(path, "tiefer"));
    EXPECT_EQ(DirNames(dir + "/weiter/weiter/weiter/weiter"), (std::vector<std::string>{name, "weiter"}));
    const int file = openat(at, "a.pag", O_RDONLY);
    EXPECT_GE(file, 0);
    if (file >= 0) {
        EXPECT_EQ(ReadFd(file), "tiefer");
        close(file);
    }
    close(at);
    RemoveTree(dir);
}
