#pragma once
// The fault lines of the map reader: printf-checked text, cut at a length no real fault reaches.
#include <string>

namespace tw::tmx {

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tw::tmx
