/*
 * Replaces and reads whole files with plain POSIX calls. Write goes through a fixed order: fill
 * the temporary file, flush it, close it, rename it over the target, then flush the folder. A
 * failure before the rename removes the temporary file and leaves the target as it was. Two
 * writers of the same path would share one temporary name, so calls for a path must not overlap.
 */
#include "platform/files/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tw::AtomicFile {

namespace {

constexpr mode_t FILE_MODE = 0644;
constexpr std::size_t READ_CHUNK = 4096;

// Reads errno, so it has to run before a later close or unlink can change it.
std::string Reason(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

bool WriteAll(int fd, const std::string& contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        // write may accept fewer bytes than asked, so the loop goes on from done; a signal that
        // interrupts it just means another try.
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written counts as failure too, otherwise the loop could spin forever.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The rename is durable only once the folder's own entry list is on disk.
void SyncFolder(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent part and lives in the current folder.
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the rename has already happened, so Write reports success even when the folder
    // cannot be flushed.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteTemp(const std::string& temp, const std::string& contents, std::string& error) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, FILE_MODE);
    if (fd < 0) {
        error = Reason("cannot create the temporary file");
        return false;
    }
    bool ok = WriteAll(fd, contents);
    if (!ok) error = Reason("writing failed");
    // The data must be on disk before the rename; otherwise a power cut could leave the new name
    // pointing at missing contents.
    if (ok && ::fsync(fd) != 0) {
        error = Reason("flushing to disk failed");
        ok = false;
    }
    // Some file systems report a write error only at close. An earlier error message is kept, as
    // it names the first cause.
    if (::close(fd) != 0 && ok) {
        error = Reason("closing failed");
        ok = false;
    }
    return ok;
}

}  // namespace

std::string TempPathFor(const std::string& path) { return path + ".tmp"; }

bool Write(const std::string& path, const std::string& contents, std::string& error) {
    const std::string temp = TempPathFor(path);
    if (!WriteTemp(temp, contents, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = Reason("replacing the old file failed");
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}

bool Read(const std::string& path, std::size_t maxBytes, std::string& contents, std::string& error) {
    contents.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason("cannot open it");
        return false;
    }
    char buffer[READ_CHUNK];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Reason("cannot read it");
            ok = false;
            break;
        }
        if (n == 0) break;
        contents.append(buffer, static_cast<std::size_t>(n));
        // The size is checked while reading, so an oversized file is dropped within one chunk of
        // the limit. On failure contents may hold the part read so far.
        if (contents.size() > maxBytes) {
            error = "it is larger than " + std::to_string(maxBytes) + " bytes";
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace tw::AtomicFile
