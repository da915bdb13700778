/*
 * Converts between replay text and ScriptedTap lists. LoadReplay reads the whole file under a size
 * limit and hands the text to ParseReplay, which goes line by line, sends comments to ParseHeader
 * and the rest to ParseTap, and stops at the first bad line. FormatReplayLine writes what ParseTap
 * reads, and both directions take key names from ReplayKeyName. A tap's key field tells the two
 * kinds apart: zero or above is a key, below zero a position.
 */
#include "engine/replay/ReplayFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace tw {

namespace {

// An hour of play with a tap every frame is about 3 MB.
constexpr std::size_t MAX_REPLAY_BYTES = std::size_t{16} << 20;
constexpr std::size_t READ_CHUNK = 64 * 1024;

// Takes each blank-separated word with an '=' after its first character, so "screen=960x640 by
// hand" yields one field. The split is at the first '=', and a repeated name keeps the last value.
void ParseHeader(const std::string& comment, std::map<std::string, std::string>& headers) {
    std::istringstream in(comment);
    std::string word;
    while (in >> word) {
        const auto eq = word.find('=');
        if (eq != std::string::npos && eq > 0) headers[word.substr(0, eq)] = word.substr(eq + 1);
    }
}

bool ParseInt(const std::string& s, int& out) {
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // The end check refuses trailing text such as "12x", and the upper bound keeps the cast to int
    // exact where long is wider; errno catches overflow of long itself.
    if (s.empty() || *end != '\0' || errno != 0 || v < 0 || v > 0x7fffffffL) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    // strtof accepts "nan" and "inf" and returns infinity on overflow, so finiteness is tested
    // apart from the syntax.
    if (s.empty() || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Escape is left out: it ends the run that would be recorded.
constexpr Key REPLAY_KEYS[] = {Key::Press, Key::Up, Key::Down, Key::Left, Key::Right, Key::Pause, Key::Back};

// Compares against ReplayKeyName rather than a second table, so a key added to REPLAY_KEYS also
// needs a name there.
bool ParseKey(const std::string& name, int& key) {
    for (Key k : REPLAY_KEYS) {
        if (ReplayKeyName(k) == name) {
            key = static_cast<int>(k);
            return true;
        }
    }
    return false;
}

/// Parses "frame x y" or "frame KEY"; false with a reason.
bool ParseTap(const std::string& line, ScriptedTap& tap, std::string& why) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    // The word count alone picks the form: two words are a key line, three a position.
    const bool key = words.size() == 2;
    if ((!key && words.size() != 3) || (key && !ParseKey(words[1], tap.key))) {
        why = "expected 'frame x y' or 'frame KEY' (KEY one of press, up, down, left, right, pause, back)";
        return false;
    }
    const std::string& f = words[0];
    if (!ParseInt(f, tap.frame)) {
        why = "frame '" + f + "' is not a whole number >= 0";
        return false;
    }
    if (key) return true;
    const std::string& x = words[1];
    const std::string& y = words[2];
    if (!ParseFloat(x, tap.x) || !ParseFloat(y, tap.y)) {
        why = "position '" + x + " " + y + "' is not two numbers";
        return false;
    }
    return true;
}

/// The file's text: a regular file (not a folder, device or pipe) of at most MAX_REPLAY_BYTES.
bool ReadReplayText(const std::string& path, std::string& text, std::string& error) {
    // O_NONBLOCK keeps open from waiting for a writer when the path is a pipe; the type check
    // below then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = path + ": cannot open replay file (" + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    // fstat asks about the descriptor already open, so the file checked is the one read even if
    // the path changes meanwhile.
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        error = path + ": cannot open replay file (" + std::strerror(errno) + ")";
    } else if (!S_ISREG(st.st_mode)) {
        error = path + ": not a replay file (" + (S_ISDIR(st.st_mode) ? "a folder" : "a device or pipe") +
                "); name a file written by --record";
        ok = false;
    } else if (static_cast<unsigned long long>(st.st_size) > MAX_REPLAY_BYTES) {
        error = path + ": the replay file is " + std::to_string(st.st_size) + " bytes; replays are at most " +
                std::to_string(MAX_REPLAY_BYTES >> 20) + " MB";
        ok = false;
    }
    char buffer[READ_CHUNK];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data arrived; this is not a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path + ": cannot read replay file (" + std::strerror(errno) + ")";
            ok = false;
        } else if (n == 0) {
            break;
        } else {
            text.append(buffer, static_cast<std::size_t>(n));
            if (text.size() > MAX_REPLAY_BYTES) {  // it grew while being read
                error = path + ": the replay file is over " + std::to_string(MAX_REPLAY_BYTES >> 20) + " MB";
                ok = false;
            }
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace

bool LoadReplay(const std::string& path, std::vector<ScriptedTap>& taps, std::string& error,
                std::map<std::string, std::string>* headers) {
    taps.clear();
    std::string text;
    if (!ReadReplayText(path, text, error)) return false;
    return ParseReplay(path, text, taps, error, headers);
}

bool ParseReplay(const std::string& path, std::string_view text, std::vector<ScriptedTap>& taps, std::string& error,
                 std::map<std::string, std::string>* headers) {
    // Parsing replaces the list rather than adding to it.
    taps.clear();
    std::string line;
    std::size_t start = 0;
    // Blank and comment lines advance the number too, so errors name the line as an editor shows
    // it.
    for (int number = 1; start < text.size(); ++number) {
        // The last line may lack a newline: in "5 10 20\n7 press" the first end is 7 and the next
        // start 8, where find gives npos and min makes the end 15. Start then becomes 16, past the
        // size, and the loop stops.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        line.assign(text.substr(start, end - start));
        start = end + 1;
        // Accepts files with Windows line endings.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        if (line[first] == '#') {
            if (headers) ParseHeader(line.substr(first + 1), *headers);
            continue;
        }
        ScriptedTap tap;
        std::string why;
        // Equal frames are allowed, since a tap and keys may share one. ParseTap leaves `why`
        // empty on success, so a non-empty reason marks either kind of failure.
        if (ParseTap(line, tap, why) && !taps.empty() && tap.frame < taps.back().frame)
            why = "frame " + std::to_string(tap.frame) + " comes after frame " + std::to_string(taps.back().frame);
        if (!why.empty()) {
            error = path + ":" + std::to_string(number) + ": " + why;
            // Header fields gathered before the bad line stay in the caller's map.
            taps.clear();
            return false;
        }
        taps.push_back(tap);
    }
    return true;
}

std::string ReplayKeyName(Key key) {
    switch (key) {
        case Key::Press: return "press";
        case Key::Up: return "up";
        case Key::Down: return "down";
        case Key::Left: return "left";
        case Key::Right: return "right";
        case Key::Pause: return "pause";
        case Key::Back: return "back";
        // The empty name is what makes the recorder skip this key.
        case Key::Escape: return "";
    }
    return "";
}

bool FitTapsToScreen(std::vector<ScriptedTap>& taps, const std::string& recordedScreen, int width, int height) {
    const auto x = recordedScreen.find('x');
    int w = 0;
    int h = 0;
    // Zero sizes are refused here because the recorded ones become divisors below.
    if (x == std::string::npos || !ParseInt(recordedScreen.substr(0, x), w) ||
        !ParseInt(recordedScreen.substr(x + 1), h) || w == 0 || h == 0 || width <= 0 || height <= 0)
        return false;
    if (w == width && h == height) return false;
    // Each axis scales on its own: from 960x640 to 1920x960, the factors are 2 and 1.5, so (100,
    // 100) becomes (200, 150).
    const float sx = static_cast<float>(width) / static_cast<float>(w);
    const float sy = static_cast<float>(height) / static_cast<float>(h);
    for (ScriptedTap& t : taps) {
        if (t.key >= 0) continue;  // a key has no place
        t.x *= sx;
        t.y *= sy;
    }
    return true;
}

std::string FormatReplayLine(const ScriptedTap& tap) {
    if (tap.key >= 0) return std::to_string(tap.frame) + " " + ReplayKeyName(static_cast<Key>(tap.key));
    char buffer[96];
    // Nine significant digits are enough for a float to survive the trip through text unchanged.
    std::snprintf(buffer, sizeof buffer, "%d %.9g %.9g", tap.frame, static_cast<double>(tap.x),
                  static_cast<double>(tap.y));
    return buffer;
}

}  // namespace tw
