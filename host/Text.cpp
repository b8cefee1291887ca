// The font table and text drawing in the current port.
#include "host/HostText.h"

#include <cstring>

#include "host/HostEntry.h"
#include "host/HostPorts.h"
#include "host/PortRecord.h"
#include "runtime/Strings.h"

namespace Host {

namespace {

struct FontEntry {
    std::int32_t number;
    char face[33];
    FontEntry* next;
};

FontEntry* firstFont = nullptr;
FontEntry* lastFont = nullptr;
std::int32_t lastNumber = 0;

struct InitialFace {
    std::int32_t number;
    const char* face;
};

const InitialFace InitialFaces[] = {
    {0, "System"},          {20, "Times New Roman"}, {21, "Arial"},
    {2, "Times New Roman"}, {3, "MS Sans"},          {1, "MS Sans"},
    {4, "FixedSys"},        {16, "Times New Roman"}, {22, "Courier New"},
};

void FillFontTable() {
    for (const InitialFace& f : InitialFaces) {
        AddFontEntry(FromCString(f.face), f.number);
    }
    lastNumber = 25;
}

// The device that measures text in the current port: the port's own, or the frame window's for
// a picture port (a recording device cannot be measured), which holds the current font while
// the measurement lasts. The current font is made first.
class MeasuringDevice {
  public:
    MeasuringDevice() {
        PortRecord* port = CurrentPort;
        if (port == nullptr) {
            return;
        }
        RealizeFont();
        if (port->kind != PortPicture) {
            dc = port->dc;
            return;
        }
        dc = GetDC(FrameHwnd());
        borrowed = dc != nullptr;
        if (borrowed && CurrentFont != nullptr) {
            heldFont = SelectObject(dc, CurrentFont);
        }
    }
    ~MeasuringDevice() {
        if (!borrowed) {
            return;
        }
        if (heldFont != nullptr) {
            SelectObject(dc, heldFont);
        }
        ReleaseDC(FrameHwnd(), dc);
    }
    MeasuringDevice(const MeasuringDevice&) = delete;
    MeasuringDevice& operator=(const MeasuringDevice&) = delete;

    HDC dc = nullptr;

  private:
    bool borrowed = false;
    HGDIOBJ heldFont = nullptr;
};

// The resolution that sizes fonts: the port's device's, or the frame window's for a picture.
std::int32_t FontPixelsPerInch(const PortRecord& port) {
    return port.kind != PortPicture ? GetDeviceCaps(port.dc, LOGPIXELSY)
                                    : WindowPixelsPerInch(FrameHwnd(), LOGPIXELSY);
}

bool PlainLength(const LengthPrefixedString& text, std::int32_t& count) {
    count = text.bytes[0];
    for (std::int32_t i = 0; i < count; ++i) {
        if (text.bytes[1 + i] == 0) {
            count = i;
            break;
        }
    }
    return count > 0;
}

} // namespace

void AddFontEntry(ConstCharArray name, std::int32_t number) {
    auto* entry =
        static_cast<FontEntry*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(FontEntry)));
    if (entry == nullptr) {
        HostMessageBox(FrameHwnd(), "Out of Memory.", MB_OK | MB_ICONEXCLAMATION);
        Halt();
    }
    entry->number = number;
    Strings::Assign(entry->face, name);
    if (lastFont == nullptr) {
        firstFont = entry;
    } else {
        lastFont->next = entry;
    }
    lastFont = entry;
}

void InitFontTable() {
    DisposeFontTable();
    FillFontTable();
}

void DisposeFontTable() {
    while (firstFont != nullptr) {
        FontEntry* next = firstFont->next;
        HeapFree(GetProcessHeap(), 0, firstFont);
        firstFont = next;
    }
    lastFont = nullptr;
}

void FontNameOf(std::int32_t number, CharArray name) {
    Strings::Clear(name);
    for (FontEntry* e = firstFont; e != nullptr; e = e->next) {
        if (e->number == number) {
            Strings::Assign(name, e->face);
            return;
        }
    }
}

void FontNumberOf(ConstCharArray name, std::int32_t& number) {
    if (name.high < 0 || name[0] == '\0') {
        number = 0;
        return;
    }
    char face[33];
    Strings::Assign(face, name);
    for (FontEntry* e = firstFont; e != nullptr; e = e->next) {
        if (std::strcmp(e->face, face) == 0) {
            number = e->number;
            return;
        }
    }
    ++lastNumber;
    AddFontEntry(face, lastNumber);
    number = lastNumber;
}

void SetTextFont(std::int32_t number) {
    if (CurrentPort != nullptr && CurrentPort->fontNumber != number) {
        CurrentPort->fontNumber = number;
        CurrentPort->fontValid = 0;
    }
}

void SetTextSize(std::int32_t points) {
    if (CurrentPort != nullptr && CurrentPort->textSize != points) {
        CurrentPort->textSize = points;
        CurrentPort->fontValid = 0;
    }
}

void SetTextFace(std::int32_t bits) {
    if (CurrentPort != nullptr && CurrentPort->textFace != bits) {
        CurrentPort->textFace = bits;
        CurrentPort->fontValid = 0;
    }
}

void SetPortTextMode(std::int32_t mode) {
    if (CurrentPort != nullptr) {
        CurrentPort->textMode = mode;
    }
}

std::int32_t PortTextFont(const PortRecord* port) {
    return port != nullptr ? port->fontNumber : 0;
}
std::int32_t PortTextSize(const PortRecord* port) {
    return port != nullptr ? port->textSize : 0;
}
std::int32_t PortTextFace(const PortRecord* port) {
    return port != nullptr ? port->textFace : 0;
}

std::int32_t FontHeight(std::int32_t points, std::int32_t pixelsPerInch) {
    return -static_cast<std::int32_t>((static_cast<std::int64_t>(points) * pixelsPerInch) / 72);
}

namespace {

// The height that a font asked for at no particular height (the port's default size) gets on
// the screen, as a height to ask for. A recording keeps it: a picture's players do not all
// choose a default for a font made 0 high, and some draw its text invisibly small.
LONG DefaultHeightOnScreen(const LOGFONTA& wanted) {
    LONG height = 0;
    HDC screen = GetDC(nullptr);
    if (HFONT font = CreateFontIndirectA(&wanted)) {
        HGDIOBJ held = SelectObject(screen, font);
        TEXTMETRICA metrics = {};
        if (GetTextMetricsA(screen, &metrics)) {
            height = -(metrics.tmHeight - metrics.tmInternalLeading);
        }
        SelectObject(screen, held);
        DeleteObject(font);
    }
    ReleaseDC(nullptr, screen);
    return height;
}

} // namespace

void RealizeFont() {
    PortRecord* port = CurrentPort;
    if (port == nullptr || port->dc == nullptr || port->fontValid) {
        return;
    }
    SetTextAlign(port->dc, TA_BASELINE | TA_UPDATECP);
    LOGFONTA font = {};
    char face[33];
    FontNameOf(port->fontNumber, face);
    std::memcpy(font.lfFaceName, face, sizeof(font.lfFaceName) - 1);
    if (port->textFace & FaceBold) {
        font.lfWeight = FW_BOLD;
    }
    font.lfItalic = (port->textFace & FaceItalic) ? TRUE : FALSE;
    font.lfUnderline = (port->textFace & FaceUnderline) ? TRUE : FALSE;
    font.lfHeight = FontHeight(port->textSize, FontPixelsPerInch(*port));
    if (font.lfHeight == 0 && port->kind == PortPicture) {
        font.lfHeight = DefaultHeightOnScreen(font);
    }
    HFONT made = CreateFontIndirectA(&font);
    if (made == nullptr) {
        return; // the previous font stays selected; the next text call tries again
    }
    SelectObject(port->dc, made);
    if (CurrentFont != nullptr) {
        DeleteObject(CurrentFont);
    }
    CurrentFont = made;
    port->fontValid = 1;
}

namespace {

// Sets what differs of the device's background mode and colours. The device holds them, so
// reading them back costs no more than a field; setting one under Wine is a call into the
// graphics driver, paid for every run of text. A recording device is always given all three,
// since its player starts from its own state.
void SetTextColours(HDC dc, bool recording, int mode, COLORREF back, COLORREF fore) {
    if (recording || GetBkMode(dc) != mode) {
        SetBkMode(dc, mode);
    }
    if (mode == OPAQUE && (recording || GetBkColor(dc) != back)) {
        SetBkColor(dc, back);
    }
    if (recording || GetTextColor(dc) != fore) {
        SetTextColor(dc, fore);
    }
}

// The device of the current port ready for text in its font and its text mode's colours; nil
// when nothing is to be drawn.
HDC TextDevice(const char* buffer, std::int32_t offset, std::int32_t count) {
    PortRecord* port = CurrentPort;
    if (port == nullptr || port->dc == nullptr || buffer == nullptr || offset < 0 || count <= 0 ||
        port->textMode < 0 || port->textMode > 7) {
        return nullptr;
    }
    RealizeFont();
    HDC dc = port->dc;
    const bool recording = port->kind == PortPicture;
    if (port->textMode == 1) {
        SetTextColours(dc, recording, TRANSPARENT, 0, port->foreColor);
    } else if (port->textMode == 4) {
        SetTextColours(dc, recording, OPAQUE, port->foreColor, port->backColor);
    } else {
        SetTextColours(dc, recording, OPAQUE, port->backColor, port->foreColor);
    }
    return dc;
}

} // namespace

void DrawTextAt(const char* buffer, std::int32_t offset, std::int32_t count) {
    HDC dc = TextDevice(buffer, offset, count);
    if (dc == nullptr) {
        return;
    }
    PortRecord* port = CurrentPort;
    MoveDevice(*port, port->penX, port->penY);
    TextOutA(dc, 0, 0, buffer + offset, count);
    // A recording device gives no position back: the pen moves on by the text's width.
    POINT at;
    if (port->kind == PortPicture) {
        port->penX += TextWidth(buffer, offset, count);
    } else if (GetCurrentPositionEx(dc, &at)) {
        port->penX = at.x;
        port->penY = at.y;
    }
}

void DrawTextClippedAt(std::int32_t x, std::int32_t y, const char* text, std::int32_t count,
                       const Rect& clip) {
    HDC dc = TextDevice(text, 0, count);
    if (dc == nullptr) {
        return;
    }
    // Drawn at its own place, the text leaves the device's position alone and needs no width.
    SetTextAlign(dc, TA_BASELINE | TA_NOUPDATECP);
    if (CurrentPort->kind != PortPicture) {
        RECT area = {clip.left, clip.top, clip.right, clip.bottom};
        ExtTextOutA(dc, x, y, ETO_CLIPPED, &area, text, static_cast<UINT>(count), nullptr);
    } else {
        TextOutA(dc, x, y, text, count);
    }
    SetTextAlign(dc, TA_BASELINE | TA_UPDATECP);
}

void DrawChar(char ch) {
    DrawTextAt(&ch, 0, 1);
}

void DrawString(LengthPrefixedString text) {
    std::int32_t count = 0;
    if (PlainLength(text, count)) {
        DrawTextAt(reinterpret_cast<const char*>(text.bytes), 1, count);
    }
}

void GetFontMetrics(FontMetrics& metrics) {
    metrics = {};
    MeasuringDevice device;
    TEXTMETRICA tm;
    if (device.dc != nullptr && GetTextMetricsA(device.dc, &tm)) {
        metrics = {tm.tmAscent, tm.tmDescent, tm.tmMaxCharWidth, tm.tmExternalLeading};
    }
}

std::int32_t TextWidth(const char* buffer, std::int32_t offset, std::int32_t count) {
    if (buffer == nullptr || offset < 0 || count <= 0) {
        return 0;
    }
    MeasuringDevice device;
    SIZE size = {0, 0};
    if (device.dc == nullptr || !GetTextExtentPoint32A(device.dc, buffer + offset, count, &size)) {
        return 0;
    }
    return size.cx;
}

std::int32_t CharWidth(char ch) {
    return TextWidth(&ch, 0, 1);
}

std::int32_t StringWidth(LengthPrefixedString text) {
    return TextWidth(reinterpret_cast<const char*>(text.bytes), 1, text.bytes[0]);
}

} // namespace Host
