/*
 * Builds a string from a printf format and its arguments in a fixed stack buffer, cutting longer
 * text at 255 characters.
 */
#include "engine/tmx/TmxFormat.h"

#include <array>
#include <cstdarg>
#include <cstdio>

namespace tw::tmx {

namespace {
constexpr std::size_t MAX_FAULT_CHARS = 256;
}  // namespace

std::string Format(const char* fmt, ...) {
    std::array<char, MAX_FAULT_CHARS> buf{};
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    va_end(args);
    return buf.data();
}

}  // namespace tw::tmx
