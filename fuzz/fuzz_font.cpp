// libFuzzer target: the bitmap font parser and text layout.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzEntryPoints.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tw::fuzz::ParseFont(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
