#include "engine/core/AssetFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tw {

namespace fs = std::filesystem;

namespace {
/// A folder counts as the assets when it has the levels (the first thing the game needs).
bool LooksLikeAssets(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "levels", ec);
}
}  // namespace

std::string ProgramFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string FindAssetFolder(bool* found) {
    if (found) *found = true;
    if (const char* env = std::getenv("TAPWAY_DATA_DIR"); env && *env) {
        if (found) *found = LooksLikeAssets(env);
        return env;
    }
    const fs::path program = ProgramFolder();
    const fs::path installed = (program / ".." / "share" / "tapway").lexically_normal();
    if (LooksLikeAssets(installed)) return installed.string();
    const fs::path build = program / "assets";
    if (found) *found = LooksLikeAssets(build);
    return build.string();
}

}  // namespace tw
