#pragma once
// Whole numbers written with a minimum count of digits, as the "0" digits of a custom numeric
// pattern do: leading zeros up to the count, longer numbers in full, the sign in front.
#include <cstdio>
#include <string>

namespace tw {

inline std::string FormatWhole(long long value, int minDigits) {
    const bool negative = value < 0;
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%0*llu", negative ? "-" : "", minDigits, magnitude);
    return buffer;
}

}  // namespace tw
