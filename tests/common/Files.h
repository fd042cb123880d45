// Real files for tests: whole-file reads and writes, temporary folders, and
// checks run as another user.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// What the open file `fd` holds, also one that has no name any more.
inline std::string ReadFd(int fd)
{
    std::string out;
    char buf[4096];
    for (off_t at = 0;;) {
        const ssize_t n = pread(fd, buf, sizeof buf, at);
        if (n <= 0)
            return out;
        out.append(buf, static_cast<size_t>(n));
        at += n;
    }
}

// A fresh, empty folder in `parent`.
inline std::string MakeTempDir(const std::string& parent = "/tmp")
{
    std::string tmpl = parent + "/pagfile-test-XXXXXX";
    const char* d = mkdtemp(&tmpl[0]);
    EXPECT_NE(d, nullptr) << "no folder in " << parent;
    return d ? d : parent;
}

inline std::vector<std::string> DirNames(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline void RemoveTree(const std::string& dir)
{
    const std::string cmd = "rm -rf '" + dir + "'";
    if (std::system(cmd.c_str()) != 0)
        ADD_FAILURE() << "could not remove " << dir;
}

inline struct stat StatOf(const std::string& path)
{
    struct stat st = {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st;
}

inline mode_t ModeOf(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

inline bool IsLink(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// An ordinary user: not root, and owner of nothing but what a test gives it.
struct User {
    uid_t uid;
    gid_t gid;
};

// The user "nobody".
inline User Nobody()
{
    const passwd* pw = getpwnam("nobody");
    return pw ? User{pw->pw_uid, pw->pw_gid} : User{65534, 65534};
}

// Two more users, with groups of their own, that need no account.
constexpr User kUserA{4201, 4201};
constexpr User kUserB{4202, 4202};

// Runs `check` in a child process as `user` when this process is root (root
// passes every permission check, so a write-protected file or a locked
// folder would show nothing), else as this process's own user. `check`
// returns what went wrong ("" for nothing); so does this.
inline std::string InChildAs(const User& user, const std::function<std::string()>& check)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "no pipe";
    const pid_t pid = fork();
    if (pid < 0)
        return "no child process";
    if (pid == 0) {
        close(fds[0]);
        std::string result;
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0))
            result = "could not become user " + std::to_string(user.uid);
        if (result.empty())
            result = check();
        for (size_t done = 0; done < result.size();) {
            const ssize_t w = write(fds[1], result.data() + done, result.size() - done);
            if (w <= 0)
                break;
            done += static_cast<size_t>(w);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        out += "the child process ended abnormally";
    return out;
}

inline std::string InChildAsUser(const std::function<std::string()>& check)
{
    return InChildAs(Nobody(), check);
}

// While it lives, this process meets the file system as `user` (its
// effective user, group and groups), where it is root; a process that is
// not root stays itself. Unlike InChildAs, the process goes on: a window
// under test saves as that user.
class ActingAs {
public:
    explicit ActingAs(const User& user)
    {
        if (geteuid() != 0 || user.uid == 0)
            return;
        const int n = getgroups(0, nullptr);
        groups_.resize(n > 0 ? static_cast<size_t>(n) : 0);
        if (n > 0 && getgroups(n, groups_.data()) != n)
            groups_.clear();
        active_ = setgroups(1, &user.gid) == 0 && setegid(user.gid) == 0 &&
                  seteuid(user.uid) == 0;
        EXPECT_TRUE(active_) << "could not act as user " << user.uid;
        restore_ = true;
    }
    ~ActingAs()
    {
        if (!restore_)
            return;
        if (seteuid(0) != 0 || setegid(0) != 0 || setgroups(groups_.size(), groups_.data()) != 0)
            ADD_FAILURE() << "could not become root again";
    }
    ActingAs(const ActingAs&) = delete;
    ActingAs& operator=(const ActingAs&) = delete;

private:
    std::vector<gid_t> groups_;
    bool active_ = false;
    bool restore_ = false;
};

// While it lives, writes beyond `bytes` fail (the process file-size limit,
// with SIGXFSZ ignored): a real write error part way through a file.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &before_);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        sigaction(SIGXFSZ, &before_, nullptr);
    }
    bool Active() const { return active_; }

private:
    struct sigaction before_ = {};
    rlimit saved_ = {};
    bool active_ = false;
};
