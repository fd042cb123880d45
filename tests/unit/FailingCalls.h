// System calls that fail on demand, in the unit test program only: it
// defines pwrite, ftruncate, fsync and fdatasync over the C library's own,
// so that code under test meets a write error, a refused cut or an I/O error
// at write-back (as a USB stick or a network file system reports it) at
// exactly the step a test names. Without a failure set they pass through.
#pragma once

#include <cerrno>

enum class FailingCall {
    Write, // pwrite: the call writes half of its bytes, the next one fails
    Cut,   // ftruncate
    Sync,  // fsync and fdatasync, counted together
};

// While it lives, the `nth` call of its kind (1: the next one) fails once
// with `err`; later calls pass again, so that code can still undo what it
// did. A process forked meanwhile takes it along.
class CallFailure {
public:
    CallFailure(FailingCall call, int nth, int err = EIO);
    ~CallFailure();
    CallFailure(const CallFailure&) = delete;
    CallFailure& operator=(const CallFailure&) = delete;
    // Whether the failure has happened.
    bool Happened() const;
};
