#include "engine/replay/ReplayFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tw {

namespace {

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
    if (s.empty() || *end != '\0' || errno != 0 || v < 0 || v > 0x7fffffffL) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    if (s.empty() || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

/// Parses "frame x y"; false with a reason.
bool ParseTap(const std::string& line, ScriptedTap& tap, std::string& why) {
    std::istringstream in(line);
    std::string f, x, y, extra;
    if (!(in >> f >> x >> y) || (in >> extra)) {
        why = "expected 'frame x y'";
        return false;
    }
    if (!ParseInt(f, tap.frame)) {
        why = "frame '" + f + "' is not a whole number >= 0";
        return false;
    }
    if (!ParseFloat(x, tap.x) || !ParseFloat(y, tap.y)) {
        why = "position '" + x + " " + y + "' is not two numbers";
        return false;
    }
    return true;
}

}  // namespace

bool LoadReplay(const std::string& path, std::vector<ScriptedTap>& taps, std::string& error,
                std::map<std::string, std::string>* headers) {
    taps.clear();
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot open replay file (" + std::strerror(errno) + ")";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        if (line[first] == '#') {
            if (headers) ParseHeader(line.substr(first + 1), *headers);
            continue;
        }
        ScriptedTap tap;
        std::string why;
        if (ParseTap(line, tap, why) && !taps.empty() && tap.frame < taps.back().frame)
            why = "frame " + std::to_string(tap.frame) + " comes after frame " + std::to_string(taps.back().frame);
        if (!why.empty()) {
            error = path + ":" + std::to_string(number) + ": " + why;
            taps.clear();
            return false;
        }
        taps.push_back(tap);
    }
    return true;
}

std::string FormatReplayLine(const ScriptedTap& tap) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%d %.9g %.9g", tap.frame, static_cast<double>(tap.x),
                  static_cast<double>(tap.y));
    return buffer;
}

}  // namespace tw
