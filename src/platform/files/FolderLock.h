#pragma once
// An advisory lock (flock) on the data folder, held by the game for as long as it runs. Two
// games on one folder would write over each other's saves (both go through prefs.txt.tmp); the
// second one to start sees the lock taken, says so, and plays without saving. The kernel drops
// the lock when the process ends, however it ends.
#include <string>

namespace tw {

class FolderLock {
public:
    /// Takes the lock on `folder` if it is free, without waiting.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// Whether this process holds the lock.
    bool Held() const { return fd_ >= 0; }
    /// Whether another process holds it. A folder that cannot be locked at all (a file system
    /// without locks) is not in use: the game saves there as it always did.
    bool InUse() const { return inUse_; }
    /// Why the lock is not held: "in use by another game", or the system's reason.
    const std::string& Reason() const { return reason_; }

private:
    int fd_ = -1;
    bool inUse_ = false;
    std::string reason_;
};

}  // namespace tw
