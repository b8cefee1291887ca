// Little-endian fields of the icon and cursor files that the tools in this folder write.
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

// The bitmap header of a square image of `size` pixels; the height counts the XOR bitmap and
// the AND mask.
inline void PutImageHeader(std::vector<std::uint8_t>& out, std::uint32_t size,
                           std::uint16_t bitsPerPixel) {
    Put32(out, 40);
    Put32(out, size);
    Put32(out, size * 2);
    Put16(out, 1);
    Put16(out, bitsPerPixel);
    for (int i = 0; i < 6; ++i) {
        Put32(out, 0);
    }
}

// A file of one image: type 1 icon (`first` and `second` are planes and bits per pixel) or 2
// cursor (the hot spot's x and y).
inline std::vector<std::uint8_t> SingleImageFile(std::uint16_t type, std::uint8_t size,
                                                 std::uint8_t colors, std::uint16_t first,
                                                 std::uint16_t second,
                                                 const std::vector<std::uint8_t>& image) {
    std::vector<std::uint8_t> file;
    Put16(file, 0);
    Put16(file, type);
    Put16(file, 1);
    file.push_back(size);
    file.push_back(size);
    file.push_back(colors);
    file.push_back(0);
    Put16(file, first);
    Put16(file, second);
    Put32(file, static_cast<std::uint32_t>(image.size()));
    Put32(file, 22);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}
