/*
 * Picks the folder for saved data and makes sure it exists. A folder given by option is tried
 * alone: if it cannot be used the result is empty, with no fallback to the user's folder.
 */
#include "platform/files/DataFolder.h"

#include <SDL.h>

#include <filesystem>

#include "engine/api/Log.h"

namespace tw::DataFolder {

namespace {
constexpr const char* ORG_NAME = "tapway";
constexpr const char* APP_NAME = "tapway";

// Stops at one character so that the root folder stays "/"; "/data/saves//" becomes "/data/saves".
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}
}  // namespace

std::string Resolve(const std::string& dataDirOption) {
    if (!dataDirOption.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dataDirOption, ec);
        // An already existing folder is no error for create_directories, so ec speaks of real
        // failures.
        if (!ec && std::filesystem::is_directory(dataDirOption, ec)) return WithoutTrailingSlash(dataDirOption);
        LogWarning("data folder: cannot use %s (%s); progress is kept only until the game ends (pick another --data-dir)",
                   dataDirOption.c_str(), ec ? ec.message().c_str() : "not a folder");
        return "";
    }
    char* pref = SDL_GetPrefPath(ORG_NAME, APP_NAME);
    if (!pref) {
        LogWarning("data folder: the user's data folder cannot be made (%s); progress is kept only until the game "
                   "ends (use --data-dir DIR)",
                   SDL_GetError());
        return "";
    }
    // Copied into a string first, because the buffer belongs to SDL and is freed next.
    std::string path = WithoutTrailingSlash(pref);
    SDL_free(pref);
    return path;
}

}  // namespace tw::DataFolder
