#pragma once
// Replay files: one tap per line, "frame x y" (screen pixels from the bottom-left), or a key
// (or controller button) pressed in a frame, "frame press|up|down|left|right|pause|back". Lines
// starting with '#' are comments; a comment may carry "key=value" header fields such as
// "# screen=960x640", also further down the file.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/null/ScriptedInput.h"

namespace tw {

/// Reads a replay file into `taps` (frames never decrease). On failure returns false with `error`
/// naming the file and line; `taps` is then left empty. `headers`, when given, receives the
/// header fields.
/// Only a regular file of at most 16 MB is read: a folder, a device (/dev/zero) or a pipe is
/// refused with one reason.
bool LoadReplay(const std::string& path, std::vector<ScriptedTap>& taps, std::string& error,
                std::map<std::string, std::string>* headers = nullptr);

/// The same on text already in memory; `path` only names it in the error.
bool ParseReplay(const std::string& path, std::string_view text, std::vector<ScriptedTap>& taps, std::string& error,
                 std::map<std::string, std::string>* headers = nullptr);
/// Moves taps recorded on a screen of `recordedScreen` ("WxH", the "screen" header) to the same
/// places on a screen of `width` x `height`, so a replay plays the same where the window cannot
/// take the recorded size (a browser's canvas, a high-density display). Taps stay as they are on
/// a screen of the recorded size, or when the header is missing or malformed; returns whether
/// they moved.
bool FitTapsToScreen(std::vector<ScriptedTap>& taps, const std::string& recordedScreen, int width, int height);

/// One tap or key as a replay line (no newline); exact for any float, so a replay sees the same pixels.
std::string FormatReplayLine(const ScriptedTap& tap);

/// The name of a key in replay files ("press", "left", ...); empty for keys a replay does not keep.
std::string ReplayKeyName(Key key);

}  // namespace tw
