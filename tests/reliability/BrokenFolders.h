#pragma once
// Data folders the game cannot write, made for real inside a child process: a tiny disk that is
// full, a folder without write permission (for root too).
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace tw::reliability {

constexpr const char* TINY_DISK_OPTIONS = "size=16k,mode=0777";
constexpr uid_t NOBODY = 65534;

/// A tiny tmpfs over `folder`, private to this (child) process; false when the machine does not
/// let us mount one (no privilege and no user namespaces).
inline bool MountTinyDisk(const std::filesystem::path& folder) {
    if (geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0) return false;
    } else if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        return false;
    }
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return ::mount("tapway-tiny", folder.c_str(), "tmpfs", 0, TINY_DISK_OPTIONS) == 0;
}

/// Fills the disk under `folder` to the last byte.
inline void FillDisk(const std::filesystem::path& folder) {
    std::FILE* f = std::fopen((folder / "filler").c_str(), "wb");
    if (!f) return;
    std::setvbuf(f, nullptr, _IONBF, 0);
    const char block[512] = {};
    while (std::fwrite(block, 1, sizeof block, f) == sizeof block) {
    }
    while (std::fputc(0, f) != EOF) {
    }
    std::fclose(f);
}

/// Takes write permission off `folder`; root writes regardless, so a root (child) process also
/// becomes "nobody" for good. False when that is not allowed.
inline bool MakeReadOnlyForThisProcess(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(folder,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    ec);
    if (ec) return false;
    if (geteuid() != 0) return true;
    return ::setgid(NOBODY) == 0 && ::setuid(NOBODY) == 0;
}

}  // namespace tw::reliability
