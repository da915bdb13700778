/*
 * Keeps the integers in a map and mirrors them in one checksummed text file. Loading goes from the
 * raw bytes through the header, version, checksum and entry count, and a file failing one of these
 * is renamed aside so that play starts from empty values. A change updates the map first and then
 * rewrites the whole file through AtomicFile, so memory stays current even when the disk refuses.
 * Saving is off without a folder, in read-only use, and when a damaged file could not be moved
 * away.
 */
#include "platform/files/FilePreferences.h"

#include <fcntl.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "engine/api/Log.h"

namespace tw {

namespace {

constexpr const char* HEADER_TAG = "tapway-prefs";
constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024;
// Damaged files kept aside: the newest few, so that a file damaged at every start cannot fill
// the folder, and one more never fails for want of a free name.
constexpr std::size_t KEPT_COPIES = 5;
constexpr const char* SET_ASIDE_SUFFIX = ".corrupt-";
// Eighteen digits fit an unsigned long long with room to spare, so neither std::stoull nor the
// later + 1 can overflow.
constexpr std::size_t MAX_COPY_DIGITS = 18;

bool PlainKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// Keys are free text to the game; '=', line breaks and the like are written as %XX.
std::string EscapeKey(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (PlainKeyChar(c)) {
            out += c;
        } else {
            char hex[4];
            // The cast matters: a negative char would widen to a large number and print more than
            // two digits. A space becomes %20, so "best score" is stored as "best%20score".
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool UnescapeKey(const std::string& text, std::string& key) {
    key.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            // A raw character that EscapeKey would have escaped means the line was not written by
            // Serialize, so it is refused.
            if (!PlainKeyChar(text[i])) return false;
            key += text[i];
            continue;
        }
        // Both digits must exist: in "A%3" the index 1 + 2 equals the length 3 and the key is
        // refused, while "A%3D" passes and gives 3 * 16 + 13 = 61, the code of '='.
        if (i + 2 >= text.size()) return false;
        const int hi = HexDigit(text[i + 1]);
        const int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        key += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

bool ParseInt(const std::string& text, int& value) {
    // On empty text strtoll would stop at the terminator and report 0, which would pass the checks
    // below as a valid value.
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // Three refusals: overflow of long long, leftover text as in "12x", and a number that fits
    // long long but not int, such as 3000000000.
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

unsigned long Checksum(const std::string& body) {
    return crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
}

/// A whole number of the header in [0, max], in `base`; strtoull's own overflow check first.
bool HeaderNumber(std::istringstream& in, int base, unsigned long long max, unsigned long long& out) {
    std::string word;
    // strtoull accepts a minus sign and wraps, so "-1" would come back as the largest value; signs
    // are therefore refused first.
    if (!(in >> word) || word.empty() || word[0] == '-' || word[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(word.c_str(), &end, base);
    if (errno != 0 || *end != '\0' || v > max) return false;
    out = v;
    return true;
}

bool ParseHeader(const std::string& line, int& version, long& count, unsigned long& crc) {
    std::istringstream in(line);
    std::string tag;
    unsigned long long v = 0;
    unsigned long long n = 0;
    unsigned long long c = 0;
    std::string extra;
    // Exactly four words are allowed. "tapway-prefs 3 2 1a" gives version 3, count 2 and checksum
    // 26; a fifth word makes it fail. The outputs are written only after all parts have passed.
    if (!(in >> tag) || tag != HEADER_TAG || !HeaderNumber(in, 10, INT_MAX, v) || !HeaderNumber(in, 10, LONG_MAX, n) ||
        !HeaderNumber(in, 16, 0xFFFFFFFFull, c) || (in >> extra))
        return false;
    version = static_cast<int>(v);
    count = static_cast<long>(n);
    crc = static_cast<unsigned long>(c);
    return true;
}

/// Renames `from` to `to` unless `to` exists; 0 or the errno.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    // The kernel checks and renames in one step, so a file created in between cannot be
    // overwritten; a taken name comes back as EEXIST.
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
#else
    // Without the kernel's check (the browser's file system) the name is checked first.
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
#endif
}

/// The numbers of the copies set aside next to `path` (path.corrupt-N), lowest first.
std::vector<unsigned long long> SetAsideNumbers(const std::string& path) {
    std::vector<unsigned long long> numbers;
    const std::filesystem::path p(path);
    const std::string prefix = p.filename().string() + SET_ASIDE_SUFFIX;
    std::error_code ec;
    // A listing error just ends the loop and may leave numbers out; SetAside copes by trying
    // further names when one is taken.
    for (std::filesystem::directory_iterator it(p.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.size() > MAX_COPY_DIGITS ||
            !std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            continue;
        numbers.push_back(std::stoull(digits));
    }
    // Sorted as numbers because by name 10 would come before 9, and SetAside takes the last entry
    // as the newest copy.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

bool ParseBody(const std::string& body, std::map<std::string, int>& values, std::string& error) {
    std::istringstream lines(body);
    std::string line;
    for (int n = 2; std::getline(lines, line); ++n) {
        // The first '=' ends the key, because an '=' within a key is stored as %3D.
        const auto eq = line.find('=');
        std::string key;
        int value = 0;
        if (eq == std::string::npos || !UnescapeKey(line.substr(0, eq), key) || !ParseInt(line.substr(eq + 1), value)) {
            error = "line " + std::to_string(n) + " is not key=integer";
            return false;
        }
        // A repeated key overwrites the earlier value, which leaves fewer entries than lines; the
        // count check in ParseChecked then notices if the header counted both.
        values[key] = value;
    }
    return true;
}

bool ParseChecked(const std::string& text, std::map<std::string, int>& values, std::string& error) {
    if (text.empty()) {
        error = "is empty";
        return false;
    }
    const auto firstBreak = text.find('\n');
    int version = 0;
    long count = 0;
    unsigned long crc = 0;
    if (firstBreak == std::string::npos || !ParseHeader(text.substr(0, firstBreak), version, count, crc)) {
        error = "is not a preferences file (bad first line)";
        return false;
    }
    // Checked before the checksum, so a file in another format is reported as such and not as
    // damaged.
    if (version != FilePreferences::FORMAT_VERSION) {
        error = "has format " + std::to_string(version) + ", which this version cannot read";
        return false;
    }
    const std::string body = text.substr(firstBreak + 1);
    // Covers every byte after the first line break; the header itself is guarded by its strict
    // parsing.
    if (Checksum(body) != crc) {
        error = "is cut short or damaged (checksum mismatch)";
        return false;
    }
    if (!ParseBody(body, values, error)) return false;
    if (static_cast<long>(values.size()) != count) {
        error = "holds " + std::to_string(values.size()) + " entries, not the " + std::to_string(count) + " it announces";
        return false;
    }
    return true;
}

}  // namespace

FilePreferences::FilePreferences(std::string folder) : folder_(std::move(folder)) {
    if (folder_.empty()) {
        LogWarning("preferences: no data folder; progress is kept only until the game ends (use --data-dir DIR)");
        // path_ stays empty, which makes Save return false while Get and Set go on working in
        // memory.
        return;
    }
    path_ = (std::filesystem::path(folder_) / FILE_NAME).string();
    Load();
}

FilePreferences::FilePreferences(std::string folder, ReadOnly) : folder_(std::move(folder)), readOnly_(true) {
    if (folder_.empty()) return;
    path_ = (std::filesystem::path(folder_) / FILE_NAME).string();
    // No temporary file is removed and no damaged file moved: they belong to the game that writes.
    std::string text;
    std::string error;
    // A missing, unreadable or damaged file leaves values_ empty without a log line.
    if (AtomicFile::Read(path_, MAX_FILE_BYTES, text, error)) Parse(text, values_, error);
}

std::string FilePreferences::Serialize(const std::map<std::string, int>& values) {
    std::string body;
    // The map iterates in key order, so equal contents give the same text whatever the order of
    // the Set calls.
    for (const auto& [key, value] : values) body += EscapeKey(key) + "=" + std::to_string(value) + "\n";
    char header[64];
    std::snprintf(header, sizeof header, "%s %d %zu %08lx\n", HEADER_TAG, FORMAT_VERSION, values.size(),
                  Checksum(body));
    return header + body;
}

bool FilePreferences::Parse(const std::string& text, std::map<std::string, int>& values, std::string& error) {
    // Cleared here and again on failure: entries parsed before a bad line must not pass for real
    // progress.
    values.clear();
    if (!ParseChecked(text, values, error)) {
        values.clear();
        return false;
    }
    return true;
}

void FilePreferences::Load() {
    std::error_code ec;
    // A leftover temporary file comes from a write that never reached its rename, so its contents
    // are dropped and never loaded.
    std::filesystem::remove(AtomicFile::TempPathFor(path_), ec);
    // No file is the normal first start: the map stays empty and nothing is logged.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path_, ec))) return;
    std::string text;
    std::string error;
    if (!AtomicFile::Read(path_, MAX_FILE_BYTES, text, error)) {
        SetAside("cannot be read (" + error + ")");
        return;
    }
    if (!Parse(text, values_, error)) SetAside(error);
}

void FilePreferences::SetAside(const std::string& reason) {
    std::vector<unsigned long long> numbers = SetAsideNumbers(path_);
    // One above the highest, never a gap: with copies 3, 4 and 7 the next is 8, so higher numbers
    // remain newer.
    unsigned long long next = numbers.empty() ? 1 : numbers.back() + 1;
    // A name that appeared since the listing is never replaced.
    int error = EEXIST;
    // Only a taken name leads to another try; other errors, such as a folder without write
    // permission, end the loop at once and are reported below.
    for (int attempt = 0; attempt < 8 && error == EEXIST; ++attempt, ++next) {
        const std::string candidate = path_ + SET_ASIDE_SUFFIX + std::to_string(next);
        error = RenameNoReplace(path_, candidate);
        if (error == 0) setAside_ = candidate;
    }
    if (setAside_.empty()) {
        // Saving would write over the only copy of what was there.
        saveBlocked_ = true;
        LogWarning("preferences: %s %s and could not be moved aside (%s); progress is kept only until the game "
                   "ends (move the file away to keep it)",
                   path_.c_str(), reason.c_str(), std::strerror(error));
        return;
    }
    LogWarning("preferences: %s %s; kept it as %s and started from defaults", path_.c_str(), reason.c_str(),
               setAside_.c_str());
    // The oldest copies go once the new one is safe.
    while (numbers.size() + 1 > KEPT_COPIES) {
        // With copies 3 to 7 and the new 8 there are six, so 3 goes and five remain. The error is
        // ignored: a copy that cannot be deleted stays, and dropping its number still lets the
        // loop end.
        std::error_code ec;
        std::filesystem::remove_all(path_ + SET_ASIDE_SUFFIX + std::to_string(numbers.front()), ec);
        numbers.erase(numbers.begin());
    }
}

bool FilePreferences::Get(const std::string& key, int& value) const {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    value = it->second;
    return true;
}

bool FilePreferences::Set(const std::string& key, int value) {
    // The map keeps the new value even if saving fails; false means it is not on disk, not that it
    // was refused.
    values_[key] = value;
    return Save();
}

bool FilePreferences::SetAll(const std::map<std::string, int>& values) {
    // Nothing to change counts as success and touches no file, even where saving is off.
    if (values.empty()) return true;
    for (const auto& [key, value] : values) values_[key] = value;
    // One write for the whole batch, so after a crash the file holds all of these values or none.
    return Save();
}

void FilePreferences::Delete(const std::string& key) {
    // Deleting an absent key changes nothing, so the file is not rewritten.
    if (values_.erase(key) > 0) Save();
}

bool FilePreferences::Save() {
    if (path_.empty() || readOnly_ || saveBlocked_) return false;
    std::string error;
    if (AtomicFile::Write(path_, Serialize(values_), error)) return true;
    // Every later change would fail the same way on a full disk, so the warning is given once per
    // object.
    if (!warnedWrite_) {
        warnedWrite_ = true;
        LogWarning("preferences: cannot save %s (%s); progress is kept until the game ends (free disk space or make "
                   "the folder writable)",
                   path_.c_str(), error.c_str());
    }
    return false;
}

}  // namespace tw
