// libFuzzer target: the atlas image decoder (PNG rows straight into the renderer's pixels).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzEntryPoints.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tw::fuzz::DecodeImage(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
