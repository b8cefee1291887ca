// Little-endian fields of the resource files that the tools in this folder write.
#pragma once

#include <cstdint>
#include <vector>

inline void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}

inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back((v >> (8 * i)) & 0xFF);
    }
}
