/*
 * Passes input through from the wrapped device while logging taps and keys as replay lines. The
 * constructor settles the real target and opens the temporary file, Poll and Note append to it,
 * and the destructor adds a summary and renames it into place. A null file_ means recording is
 * off, either from the start or after a failed write, and every later step then leaves the disk
 * alone.
 */
#include "engine/replay/RecordingInput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/replay/ReplayFile.h"
#include "engine/api/Log.h"

namespace tw {

namespace {

// The mouse wins over touches, and at most one tap is reported per frame; `at` is untouched when
// there is none.
bool TapOf(const InputFrame& in, Vec2& at) {
    if (in.mouseDown[0]) {
        at = in.mousePosition;
        return true;
    }
    for (const Touch& t : in.touches) {
        if (t.stage == TouchStage::Down) {
            at = t.position;
            return true;
        }
    }
    return false;
}

}  // namespace

std::string RecordingInput::TempPathFor(const std::string& path) { return path + ".tmp"; }

RecordingInput::RecordingInput(std::unique_ptr<InputDevice> inner, const std::string& path, int screenWidth,
                               int screenHeight)
    : inner_(std::move(inner)), path_(path) {
    // The file is replaced in one rename at the end: through a link, the file it names.
    std::error_code ec;
    // Renaming onto the link itself would replace the link and leave the file behind it unchanged.
    if (std::filesystem::is_symlink(path, ec)) {
        const auto target = std::filesystem::weakly_canonical(path, ec);
        if (!ec) target_ = target.string();
    }
    if (target_.empty()) target_ = path;
    struct stat st {};
    // A target that does not exist yet fails stat and passes.
    if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        LogError("%s: cannot write the recording there (not a regular file); playing on without recording",
                 path.c_str());
        return;
    }
    temp_ = TempPathFor(target_);
    file_ = std::fopen(temp_.c_str(), "w");
    if (!file_) {
        LogError("%s: cannot write the recording (%s); playing on without recording", path.c_str(),
                 std::strerror(errno));
        return;
    }
    std::fprintf(file_, "# tapway taps: frame x y (screen pixels from the bottom-left) or frame KEY\n");
    if (screenWidth > 0 && screenHeight > 0) std::fprintf(file_, "# screen=%dx%d\n", screenWidth, screenHeight);
    std::fflush(file_);
}

RecordingInput::~RecordingInput() {
    if (!file_) return;
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    const bool written = std::fprintf(file_, "# frames=%d taps=%d\n", lastFrame_, taps_) >= 0 &&
                         std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    const bool closed = std::fclose(file_) == 0;
    if (!written || !closed || ::rename(temp_.c_str(), target_.c_str()) != 0) {
        LogError("%s: the recording could not be completed (%s); the file is left as it was", path_.c_str(),
                 std::strerror(errno));
        ::unlink(temp_.c_str());
    }
}

void RecordingInput::Poll(int frame, InputFrame& out) {
    inner_->Poll(frame, out);
    // Counted even without a file; the destructor writes it as the frames field.
    lastFrame_ = frame;
    if (!file_) return;
    std::vector<ScriptedTap> lines;
    Vec2 at;
    if (TapOf(out, at)) lines.push_back({frame, at.x, at.y});
    // Several keys in one frame give several lines with the same frame number, after the tap if
    // there is one.
    for (int k = 0; k < KEY_COUNT; ++k)
        if (out.keysDown[k] && !ReplayKeyName(static_cast<Key>(k)).empty()) lines.push_back({frame, 0.0f, 0.0f, k});
    for (const ScriptedTap& t : lines) Write(FormatReplayLine(t));
}

void RecordingInput::Note(const std::string& key, const std::string& value) {
    if (file_) Write("# " + key + "=" + value);
}

void RecordingInput::Write(const std::string& line) {
    if (!file_) return;
    if (std::fprintf(file_, "%s\n", line.c_str()) < 0 || std::fflush(file_) != 0) {
        LogError("%s: writing the recording failed (%s); recording stopped, the file is left as it was",
                 path_.c_str(), std::strerror(errno));
        std::fclose(file_);
        ::unlink(temp_.c_str());
        // Keeps the destructor from closing the file again or renaming the deleted temporary.
        file_ = nullptr;
        return;
    }
    // Keys count as taps too; header lines from Note do not.
    if (line[0] != '#') ++taps_;
}

}  // namespace tw
