#pragma once
// The preferences store on disk: one text file, prefs.txt, in the data folder.
//
//   tapway-prefs <format> <entries> <crc32 of the rest, 8 hex digits>
//   LevelsCompleted=4
//   ScoreLevel_3=3790
//
// Every Set, SetAll and Delete rewrites the whole file atomically (AtomicFile), so the file on disk is
// always either the old or the new store. The header's count and checksum catch a file that was
// cut short or damaged some other way; such a file is kept aside (the newest five such copies
// are kept), never overwritten.
#include <map>
#include <string>

#include "platform/Devices.h"

namespace tw {

class FilePreferences : public PreferencesStore {
public:
    static constexpr const char* FILE_NAME = "prefs.txt";
    static constexpr int FORMAT_VERSION = 1;

    /// Loads `folder`/prefs.txt. A missing file is a first start. An unreadable or corrupt file is
    /// renamed to prefs.txt.corrupt-<n> with one line saying so, and the store starts empty. An
    /// empty `folder` keeps values in memory only.
    explicit FilePreferences(std::string folder);
    /// For a game that shares the folder with another (see FolderLock): loads what is saved and
    /// never writes, removes or moves a file. Every Set keeps the value in memory and returns false.
    struct ReadOnly {};
    FilePreferences(std::string folder, ReadOnly);

    bool Get(const std::string& key, int& value) const override;
    /// Keeps the value in memory and writes the file before returning; false when the write failed
    /// (the first failure of a run is reported in one line).
    bool Set(const std::string& key, int value) override;
    void Delete(const std::string& key) override;
    /// All the values in one write of the file (none when `values` is empty).
    bool SetAll(const std::map<std::string, int>& values) override;

    const std::string& path() const { return path_; }
    /// Where a corrupt file was moved at load; empty when none was.
    const std::string& setAsidePath() const { return setAside_; }

    /// The file's text for these values.
    static std::string Serialize(const std::map<std::string, int>& values);
    /// Reads the file's text; false with `error` (a reason a player can act on) when it is corrupt.
    static bool Parse(const std::string& text, std::map<std::string, int>& values, std::string& error);

private:
    void Load();
    void SetAside(const std::string& reason);
    bool Save();

    std::string folder_;
    std::string path_;
    std::string setAside_;
    std::map<std::string, int> values_;
    bool warnedWrite_ = false;
    bool readOnly_ = false;
    bool saveBlocked_ = false;  ///< a damaged file could not be moved aside
};

}  // namespace tw
