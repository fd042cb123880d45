// Whole-file reads and writes for tests.
#pragma once

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>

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
