// Writes Kestrin.ico: a 32 x 32, 16-colour icon (a blue "K" on white), for the resource script.
// Build and run on the development machine: g++ -o make-icon make-icon.cpp && ./make-icon
#include <cstdint>
#include <cstdio>
#include <vector>

#include "ResourceBytes.h"

namespace {

// Colour index of pixel (x, y), y from the top: 0 white, 1 blue, 2 dark blue frame.
int Pixel(int x, int y) {
    if (x == 0 || y == 0 || x == 31 || y == 31) {
        return 2;
    }
    bool stem = x >= 7 && x <= 11 && y >= 5 && y <= 26;
    int d = y - 16; // the two arms of the K leave the stem's middle
    bool arm = x >= 12 && x <= 25 &&
               ((d <= 0 && x - 12 >= -d - 3 && x - 12 <= -d + 2) ||
                (d >= 0 && x - 12 >= d - 3 && x - 12 <= d + 2)) &&
               y >= 5 && y <= 26;
    return (stem || arm) ? 1 : 0;
}

} // namespace

int main() {
    const int size = 32;
    const std::uint8_t palette[16][4] = {
        {255, 255, 255, 0}, {255, 0, 0, 0}, {128, 0, 0, 0}, // BGRx: white, blue, dark blue
    };
    std::vector<std::uint8_t> image;
    PutImageHeader(image, size, 4);
    for (const auto& c : palette) {
        image.insert(image.end(), c, c + 4);
    }
    for (int row = size - 1; row >= 0; --row) { // bottom-up XOR bitmap, 4 bits per pixel
        for (int x = 0; x < size; x += 2) {
            image.push_back(static_cast<std::uint8_t>((Pixel(x, row) << 4) | Pixel(x + 1, row)));
        }
    }
    for (int row = 0; row < size; ++row) { // AND mask: all opaque
        Put32(image, 0);
    }
    std::vector<std::uint8_t> file = SingleImageFile(1, size, 16, 1, 4, image);
    std::FILE* out = std::fopen("Kestrin.ico", "wb");
    if (out == nullptr) {
        return 1;
    }
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    return 0;
}
