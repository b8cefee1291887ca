// Text in the current port and the font table that names fonts by number.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace Host {

// Text face bits. The other style bits of a face (8 outline, 16 shadow, 32 condense, 64 extend)
// are kept in the port but do not change the font.
constexpr std::int32_t FaceBold = 1;
constexpr std::int32_t FaceItalic = 2;
constexpr std::int32_t FaceUnderline = 4;

struct FontMetrics {
    std::int32_t ascent;
    std::int32_t descent;
    std::int32_t widestChar;
    std::int32_t externalLeading;
};

// Start-up: empties the table and fills it with the initial faces. Shut-down: frees it.
void InitFontTable();
void DisposeFontTable();

// The face of the first entry with that number (at most 32 characters); "" when unknown.
void FontNameOf(std::int32_t number, CharArray name);
// "" gives 0; an unknown face gets the next new number (26, 27, ...) and is appended.
void FontNumberOf(ConstCharArray name, std::int32_t& number);
// Appends an entry; out of memory ends the program.
void AddFontEntry(ConstCharArray name, std::int32_t number);

// Store into the current port; a changed value makes the font be made again.
void SetTextFont(std::int32_t number);
void SetTextSize(std::int32_t points);
void SetTextFace(std::int32_t bits);
// Text modes: 1 transparent, 4 inverse (back-coloured text on a fore-coloured band), the other
// modes up to 7 opaque (fore-coloured text on a back-coloured band); other modes draw nothing.
void SetPortTextMode(std::int32_t mode);
std::int32_t PortTextFont(const PortRecord* port);
std::int32_t PortTextSize(const PortRecord* port);
std::int32_t PortTextFace(const PortRecord* port);

// Makes and selects the current font when the port's font is not valid.
void RealizeFont();
// The font height for a size in points on a device of that many pixels per inch: negative (a
// character height), the product truncated.
std::int32_t FontHeight(std::int32_t points, std::int32_t pixelsPerInch);

// Draws at the pen on the baseline and advances the pen; colours by the port's text mode.
void DrawTextAt(const char* buffer, std::int32_t offset, std::int32_t count);
// Draws the text on the baseline from (x, y) in the colours of DrawTextAt, clipped to the
// rectangle within the port's clip (a picture is not clipped), as ClipRect to the rectangle
// would, but the port's clip stays as it is. The pen does not move.
void DrawTextClippedAt(std::int32_t x, std::int32_t y, const char* text, std::int32_t count,
                       const Rect& clip);
void DrawChar(char ch);
// Drawn up to its length or its first NUL.
void DrawString(LengthPrefixedString text);

void GetFontMetrics(FontMetrics& metrics);
std::int32_t TextWidth(const char* buffer, std::int32_t offset, std::int32_t count);
std::int32_t CharWidth(char ch);
std::int32_t StringWidth(LengthPrefixedString text);

} // namespace Host
