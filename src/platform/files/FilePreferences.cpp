#include "platform/files/FilePreferences.h"

#include <zlib.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/files/AtomicFile.h"
#include "engine/api/Log.h"

namespace tw {

namespace {

constexpr const char* HEADER_TAG = "tapway-prefs";
constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024;
constexpr int MAX_SET_ASIDE = 1000;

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
            if (!PlainKeyChar(text[i])) return false;
            key += text[i];
            continue;
        }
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
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

unsigned long Checksum(const std::string& body) {
    return crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
}

bool ParseHeader(const std::string& line, int& version, long& count, unsigned long& crc) {
    char tag[16] = {};
    if (std::sscanf(line.c_str(), "%15s %d %ld %lx", tag, &version, &count, &crc) != 4) return false;
    return std::string(tag) == HEADER_TAG;
}

bool ParseBody(const std::string& body, std::map<std::string, int>& values, std::string& error) {
    std::istringstream lines(body);
    std::string line;
    for (int n = 2; std::getline(lines, line); ++n) {
        const auto eq = line.find('=');
        std::string key;
        int value = 0;
        if (eq == std::string::npos || !UnescapeKey(line.substr(0, eq), key) || !ParseInt(line.substr(eq + 1), value)) {
            error = "line " + std::to_string(n) + " is not key=integer";
            return false;
        }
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
    if (version != FilePreferences::FORMAT_VERSION) {
        error = "has format " + std::to_string(version) + ", which this version cannot read";
        return false;
    }
    const std::string body = text.substr(firstBreak + 1);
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
        return;
    }
    path_ = (std::filesystem::path(folder_) / FILE_NAME).string();
    Load();
}

std::string FilePreferences::Serialize(const std::map<std::string, int>& values) {
    std::string body;
    for (const auto& [key, value] : values) body += EscapeKey(key) + "=" + std::to_string(value) + "\n";
    char header[64];
    std::snprintf(header, sizeof header, "%s %d %zu %08lx\n", HEADER_TAG, FORMAT_VERSION, values.size(),
                  Checksum(body));
    return header + body;
}

bool FilePreferences::Parse(const std::string& text, std::map<std::string, int>& values, std::string& error) {
    values.clear();
    if (!ParseChecked(text, values, error)) {
        values.clear();
        return false;
    }
    return true;
}

void FilePreferences::Load() {
    std::error_code ec;
    std::filesystem::remove(AtomicFile::TempPathFor(path_), ec);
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
    for (int n = 1; n <= MAX_SET_ASIDE; ++n) {
        const std::string candidate = path_ + ".corrupt-" + std::to_string(n);
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) continue;
        std::filesystem::rename(path_, candidate, ec);
        if (ec) break;
        setAside_ = candidate;
        LogWarning("preferences: %s %s; kept it as %s and started from defaults", path_.c_str(), reason.c_str(),
                   candidate.c_str());
        return;
    }
    LogWarning("preferences: %s %s and could not be moved aside; started from defaults (move the file away to keep it)",
               path_.c_str(), reason.c_str());
}

bool FilePreferences::Get(const std::string& key, int& value) const {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    value = it->second;
    return true;
}

bool FilePreferences::Set(const std::string& key, int value) {
    values_[key] = value;
    return Save();
}

bool FilePreferences::SetAll(const std::map<std::string, int>& values) {
    if (values.empty()) return true;
    for (const auto& [key, value] : values) values_[key] = value;
    return Save();
}

void FilePreferences::Delete(const std::string& key) {
    if (values_.erase(key) > 0) Save();
}

bool FilePreferences::Save() {
    if (path_.empty()) return false;
    std::string error;
    if (AtomicFile::Write(path_, Serialize(values_), error)) return true;
    if (!warnedWrite_) {
        warnedWrite_ = true;
        LogWarning("preferences: cannot save %s (%s); progress is kept until the game ends (free disk space or make "
                   "the folder writable)",
                   path_.c_str(), error.c_str());
    }
    return false;
}

}  // namespace tw
