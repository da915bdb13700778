#pragma once
// Wraps an input device and writes each tap it reports to a replay file (see ReplayFile.h).
// The taps go to FILE.tmp, which replaces FILE in one rename when the recording ends; until then
// FILE is left as it was (a crash leaves the taps so far in FILE.tmp).
#include <cstdio>
#include <memory>
#include <string>

#include "platform/Devices.h"

namespace tw {

class RecordingInput : public InputDevice {
public:
    /// Opens the temporary file for `path`; if that fails, or `path` is a folder or a device,
    /// reports one line and only passes input through. A screen size above zero is written as the
    /// header "# screen=WxH".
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

    /// Where the taps go until the recording of `path` ends.
    static std::string TempPathFor(const std::string& path);

private:
    void Write(const std::string& line);

    std::unique_ptr<InputDevice> inner_;
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string target_;  ///< path_, or the file it links to
    std::string temp_;
    int taps_ = 0;
    int lastFrame_ = 0;
};

}  // namespace tw
