// libFuzzer target: the level loader, on maps (.tmx) and on tile sets (.tsx) a map names.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzEntryPoints.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tw::fuzz::LoadTmxOrTsx(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
