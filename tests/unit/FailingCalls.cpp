/*
 * Defines pwrite, ftruncate, fsync and fdatasync over the versions dlsym finds next, and passes
 * each call through unless a CallFailure has armed its kind. One process-wide Armed state counts
 * the matching calls down, and the call that reaches zero fails once with the chosen errno.
 */
#include "FailingCalls.h"

#include <dlfcn.h>
#include <unistd.h>

namespace {
struct Armed {
    bool on = false;
    FailingCall call = FailingCall::Write;
    int left = 0;          // calls of the kind up to the one that fails
    int err = 0;
    bool failNext = false; // a write wrote half; the next one fails
    bool happened = false;
};
Armed armed;

template <typename F>
F Real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Whether this call of kind `call` is the one to fail.
bool Due(FailingCall call)
{
    if (!armed.on || armed.happened || armed.call != call)
        return false;
    // With nth 1, the first matching call takes left from 1 to 0 and fails, while nth 3 lets two
    // calls through. After that, left only goes below zero, so no later call becomes due.
    return --armed.left == 0;
}

int Fail()
{
    armed.happened = true;
    errno = armed.err;
    return -1;
}
} // namespace

CallFailure::CallFailure(FailingCall call, int nth, int err)
{
    armed = Armed{};
    armed.on = true;
    armed.call = call;
    armed.left = nth;
    armed.err = err;
}

CallFailure::~CallFailure() { armed = Armed{}; }

bool CallFailure::Happened() const { return armed.happened; }

extern "C" ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset)
{
    static const auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (armed.failNext) {
        armed.failNext = false;
        return Fail();
    }
    if (Due(FailingCall::Write)) {
        if (n < 2)
            return Fail();
        // A due write really writes half its bytes (3 of 7, say), and then the next pwrite on any
        // descriptor fails. This gives a short write followed by an error.
        armed.failNext = true;
        return real(fd, buf, n / 2, offset);
    }
    return real(fd, buf, n, offset);
}

extern "C" int ftruncate(int fd, off_t length) noexcept
{
    static const auto real = Real<int (*)(int, off_t)>("ftruncate");
    return Due(FailingCall::Cut) ? Fail() : real(fd, length);
}

extern "C" int fsync(int fd)
{
    static const auto real = Real<int (*)(int)>("fsync");
    return Due(FailingCall::Sync) ? Fail() : real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = Real<int (*)(int)>("fdatasync");
    return Due(FailingCall::Sync) ? Fail() : real(fd);
}
