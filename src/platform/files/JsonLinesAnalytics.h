#pragma once
// Analytics that stay on this machine: each event is one JSON object on its own line of
// analytics.jsonl in the data folder:
//   {"event":"GameProgress","time":"2026-01-02T03:04:05Z","values":{"LevelsCompleted":1}}
#include <ctime>
#include <functional>
#include <map>
#include <string>

#include "platform/Devices.h"

namespace tw {

class JsonLinesAnalytics : public AnalyticsSink {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    using Clock = std::function<std::time_t()>;

    /// An empty `folder` records nothing. An empty clock reads the system's time.
    explicit JsonLinesAnalytics(std::string folder, Clock clock = {});

    /// Appends one line; false (reported once per run) when the file cannot be written, or when
    /// the name is empty.
    bool Record(const std::string& name, const std::map<std::string, int>& values) override;

    const std::string& path() const { return path_; }
    /// The line Record writes, without its line break.
    static std::string Line(const std::string& name, const std::map<std::string, int>& values, std::time_t when);

private:
    std::string path_;
    Clock clock_;
    bool warned_ = false;
};

}  // namespace tw
