// Writes the program's animated cursors into cursors/: 32 x 32 monochrome .cur files, black
// shapes with a white edge, the hot spot in the middle.
//   ctrl-1 to ctrl-4:   a bar turning inside a ring (shown while Control is held)
//   busyb-1 to busyb-8: a dot running round a ring
//   busya-1 to busya-7: an hourglass whose sand falls from the top bulb to the bottom one
// Build and run in resources/: g++ -o make-cursors make-cursors.cpp && ./make-cursors
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ResourceBytes.h"

namespace {

constexpr int Size = 32;
constexpr int Hot = 15;
constexpr double Pi = 3.14159265358979;

using Ink = std::vector<bool>; // Size x Size, row 0 at the top

void Set(Ink& ink, int x, int y) {
    if (x >= 0 && x < Size && y >= 0 && y < Size) {
        ink[y * Size + x] = true;
    }
}

bool At(const Ink& ink, int x, int y) {
    return x >= 0 && x < Size && y >= 0 && y < Size && ink[y * Size + x];
}

// A ring of radius r around the hot spot, `thickness` pixels wide.
void Ring(Ink& ink, double r, double thickness) {
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            double d = std::hypot(x - Hot, y - Hot);
            if (d >= r - thickness / 2 && d <= r + thickness / 2) {
                Set(ink, x, y);
            }
        }
    }
}

void Disc(Ink& ink, double cx, double cy, double r) {
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            if (std::hypot(x - cx, y - cy) <= r) {
                Set(ink, x, y);
            }
        }
    }
}

// A two-pixel bar through the hot spot at `degrees` from upright, `half` long each way.
void Bar(Ink& ink, double degrees, double half) {
    double a = degrees * Pi / 180;
    for (double t = -half; t <= half; t += 0.25) {
        double x = Hot + t * std::sin(a);
        double y = Hot - t * std::cos(a);
        Disc(ink, x, y, 1.0);
    }
}

// The hourglass outline; `fallen` of 6 steps of sand have left the top bulb.
void Hourglass(Ink& ink, int fallen) {
    for (int x = 6; x <= 24; ++x) {
        Set(ink, x, 2);
        Set(ink, x, 3);
        Set(ink, x, 27);
        Set(ink, x, 28);
    }
    for (int y = 4; y <= 26; ++y) {
        int d = y <= 15 ? y - 4 : 26 - y; // 0 at the bulbs' wide ends, 11 at the neck
        int half = 9 - (d * 8) / 11;
        Set(ink, Hot - half, y);
        Set(ink, Hot + half, y);
        bool topSand = y <= 15 && y >= 4 + 2 * fallen && y >= 5;
        bool bottomSand = y > 15 && y >= 26 - 2 * fallen;
        if (topSand || bottomSand) {
            for (int x = Hot - half + 1; x < Hot + half; ++x) {
                Set(ink, x, y);
            }
        }
    }
    if (fallen > 0 && fallen < 6) {
        for (int y = 15; y <= 26; ++y) { // the falling stream
            Set(ink, Hot, y);
        }
    }
}

// Ink black; the pixels around it white; everything else transparent.
std::vector<std::uint8_t> CursorFile(const Ink& ink) {
    std::vector<std::uint8_t> image;
    PutImageHeader(image, Size, 1);
    Put32(image, 0x00000000); // black
    Put32(image, 0x00FFFFFF); // white
    auto edge = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (At(ink, x + dx, y + dy)) {
                    return true;
                }
            }
        }
        return false;
    };
    std::vector<std::uint8_t> xorMask;
    std::vector<std::uint8_t> andMask;
    for (int row = Size - 1; row >= 0; --row) { // bottom-up, one bit per pixel
        for (int x = 0; x < Size; x += 8) {
            std::uint8_t xorByte = 0;
            std::uint8_t andByte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                bool black = At(ink, x + bit, row);
                bool white = !black && edge(x + bit, row);
                xorByte = static_cast<std::uint8_t>(xorByte | (white ? 0x80 >> bit : 0));
                andByte = static_cast<std::uint8_t>(andByte | (!black && !white ? 0x80 >> bit : 0));
            }
            xorMask.push_back(xorByte);
            andMask.push_back(andByte);
        }
    }
    image.insert(image.end(), xorMask.begin(), xorMask.end());
    image.insert(image.end(), andMask.begin(), andMask.end());
    return SingleImageFile(2, Size, 2, Hot, Hot, image);
}

bool Write(const std::string& name, const Ink& ink) {
    std::vector<std::uint8_t> bytes = CursorFile(ink);
    std::FILE* out = std::fopen(("cursors/" + name + ".cur").c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

} // namespace

int main() {
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        Ink ink(Size * Size, false);
        Ring(ink, 12, 2);
        Bar(ink, 45.0 * i, 9);
        ok = Write("ctrl-" + std::to_string(i + 1), ink) && ok;
    }
    for (int i = 0; i < 8; ++i) {
        Ink ink(Size * Size, false);
        Ring(ink, 11, 1.5);
        double a = 45.0 * i * Pi / 180;
        Disc(ink, Hot + 11 * std::sin(a), Hot - 11 * std::cos(a), 3.5);
        ok = Write("busyb-" + std::to_string(i + 1), ink) && ok;
    }
    for (int i = 0; i < 7; ++i) {
        Ink ink(Size * Size, false);
        Hourglass(ink, i);
        ok = Write("busya-" + std::to_string(i + 1), ink) && ok;
    }
    return ok ? 0 : 1;
}
