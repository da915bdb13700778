/*
 * Turns an event into one JSON line and appends it to a file that is opened and closed again for
 * that event, so no handle is held between calls. Record joins the steps: Line builds the text
 * with the clock's time, AppendLine writes it, and the first failure is logged.
 */
#include "platform/files/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/api/Log.h"

namespace tw {

namespace {

std::string IsoTime(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// One write call per line: lines from two runs appending at once never interleave.
bool AppendLine(const std::string& path, const std::string& line, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const ssize_t n = ::write(fd, line.data(), line.size());
    const bool ok = n == static_cast<ssize_t>(line.size());
    if (!ok) error = n < 0 ? std::strerror(errno) : "short write";
    ::close(fd);
    return ok;
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::string folder, Clock clock)
    : clock_(clock ? std::move(clock) : Clock([] { return std::time(nullptr); })) {
    // An empty path_ is the off switch that Record tests first, before the clock is read.
    if (!folder.empty()) path_ = (std::filesystem::path(folder) / FILE_NAME).string();
}

std::string JsonLinesAnalytics::Line(const std::string& name, const std::map<std::string, int>& values,
                                     std::time_t when) {
    nlohmann::json j;
    j["event"] = name;
    // Set up front so that an event without values still prints an empty object instead of lacking
    // the key. The library sorts keys, so time comes before values in the line whatever the order
    // here.
    j["values"] = nlohmann::json::object();
    for (const auto& [key, value] : values) j["values"][key] = value;
    j["time"] = IsoTime(when);
    // Names come from code, but a stray byte must not throw: invalid UTF-8 becomes U+FFFD.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool JsonLinesAnalytics::Record(const std::string& name, const std::map<std::string, int>& values) {
    if (path_.empty() || name.empty()) return false;
    std::string error;
    if (AppendLine(path_, Line(name, values, clock_()) + "\n", error)) return true;
    if (!warned_) {
        warned_ = true;
        LogWarning("analytics: cannot append to %s (%s); events of this run are not recorded", path_.c_str(),
                   error.c_str());
    }
    return false;
}

}  // namespace tw
