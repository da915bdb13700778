#pragma once
// A folder of this test process's own for the files a test writes: ctest runs every test as a
// process of its own, in parallel, and other builds' suites may run beside them, so fixed names
// in the system's temporary folder collide. Removed when the process ends.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tw {

inline const std::filesystem::path& ScratchFolder() {
    struct Folder {
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "tapway-render-XXXXXX").string();
            if (!mkdtemp(pattern.data())) std::abort();
            path = pattern;
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
        std::filesystem::path path;
    };
    static const Folder folder;
    return folder.path;
}

/// `name` inside the process's own folder.
inline std::string TempPath(const std::string& name) { return (ScratchFolder() / name).string(); }

}  // namespace tw
