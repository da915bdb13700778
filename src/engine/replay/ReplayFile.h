#pragma once
// Replay files: one tap per line, "frame x y" (screen pixels from the bottom-left). Lines starting
// with '#' are comments; a comment may carry "key=value" header fields such as "# screen=960x640".
#include <map>
#include <string>
#include <vector>

#include "platform/null/ScriptedInput.h"

namespace tw {

/// Reads a replay file into `taps` (frames never decrease). On failure returns false with `error`
/// naming the file and line; `taps` is then left empty. `headers`, when given, receives the
/// header fields.
bool LoadReplay(const std::string& path, std::vector<ScriptedTap>& taps, std::string& error,
                std::map<std::string, std::string>* headers = nullptr);

/// One tap as a replay line (no newline); exact for any float, so a replay sees the same pixels.
std::string FormatReplayLine(const ScriptedTap& tap);

}  // namespace tw
