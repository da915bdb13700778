#pragma once
// Wraps an input backend and writes each tap it reports to a replay file (see ReplayFile.h).
#include <cstdio>
#include <memory>
#include <string>

#include "platform/Devices.h"

namespace tw {

class RecordingInput : public InputDevice {
public:
    /// Opens `path` for writing; if that fails, reports one line and only passes input through.
    /// A screen size above zero is written as the header "# screen=WxH".
    RecordingInput(std::unique_ptr<InputDevice> inner, const std::string& path, int screenWidth = 0,
                   int screenHeight = 0);
    ~RecordingInput() override;
    RecordingInput(const RecordingInput&) = delete;
    RecordingInput& operator=(const RecordingInput&) = delete;

    /// Whether the file is open.
    bool recording() const { return file_ != nullptr; }
    int tapsWritten() const { return taps_; }

    /// Polls the wrapped backend; a tap (mouse down, else the first touch that began) and each key
    /// pressed are written and flushed at once, so a crash keeps what came before it.
    void Poll(int frame, InputFrame& out) override;
    /// Writes the header field "# key=value" where the recording has got to.
    void Note(const std::string& key, const std::string& value);

private:
    void Write(const std::string& line);

    std::unique_ptr<InputDevice> inner_;
    std::FILE* file_ = nullptr;
    std::string path_;
    int taps_ = 0;
    int lastFrame_ = 0;
};

}  // namespace tw
