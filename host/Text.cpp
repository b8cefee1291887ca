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
        AddFontEntry(ConstCharArray(f.face, static_cast<std::int32_t>(std::strlen(f.face))),
                     f.number);
    }
    lastNumber = 25;
}

// The device that measures text: the frame window's for a picture port.
HDC MeasuringDC(bool& release) {
    release = false;
    if (CurrentPort == nullptr) {
        return nullptr;
    }
    if (CurrentPort->kind == PortPicture) {
        release = true;
        return GetDC(FrameHwnd());
    }
    return CurrentPort->dc;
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
    if (port->textFace & 1) {
        font.lfWeight = FW_BOLD;
    }
    font.lfItalic = (port->textFace & 2) ? TRUE : FALSE;
    font.lfUnderline = (port->textFace & 4) ? TRUE : FALSE;
    bool release = false;
    HDC measuring = MeasuringDC(release);
    int ppi = GetDeviceCaps(measuring, LOGPIXELSY);
    if (release) {
        ReleaseDC(FrameHwnd(), measuring);
    }
    font.lfHeight = -static_cast<LONG>((static_cast<std::int64_t>(port->textSize) * ppi) / 72);
    HFONT made = CreateFontIndirectA(&font);
    SelectObject(port->dc, made);
    if (CurrentFont != nullptr) {
        DeleteObject(CurrentFont);
    }
    CurrentFont = made;
    port->fontValid = 1;
}

void DrawTextAt(const char* buffer, std::int32_t offset, std::int32_t count) {
    PortRecord* port = CurrentPort;
    if (port == nullptr || port->dc == nullptr || count <= 0 || port->textMode > 7 ||
        port->textMode < 0) {
        return;
    }
    RealizeFont();
    HDC dc = port->dc;
    MoveToEx(dc, port->penX, port->penY, nullptr);
    if (port->textMode == 1) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, port->foreColor);
    } else if (port->textMode == 4) {
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, port->foreColor);
        SetTextColor(dc, port->backColor);
    } else {
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, port->backColor);
        SetTextColor(dc, port->foreColor);
    }
    TextOutA(dc, 0, 0, buffer + offset, count);
    POINT at;
    GetCurrentPositionEx(dc, &at);
    port->penX = at.x;
    port->penY = at.y;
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
    bool release = false;
    HDC dc = MeasuringDC(release);
    if (dc == nullptr) {
        return;
    }
    if (!release) {
        RealizeFont();
    } else if (CurrentFont != nullptr) {
        SelectObject(dc, CurrentFont);
    }
    TEXTMETRICA tm;
    if (GetTextMetricsA(dc, &tm)) {
        metrics = {tm.tmAscent, tm.tmDescent, tm.tmMaxCharWidth, tm.tmExternalLeading};
    }
    if (release) {
        ReleaseDC(FrameHwnd(), dc);
    }
}

std::int32_t TextWidth(const char* buffer, std::int32_t offset, std::int32_t count) {
    bool release = false;
    HDC dc = MeasuringDC(release);
    if (dc == nullptr || count <= 0) {
        return 0;
    }
    if (!release) {
        RealizeFont();
    } else if (CurrentFont != nullptr) {
        SelectObject(dc, CurrentFont);
    }
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, buffer + offset, count, &size);
    if (release) {
        ReleaseDC(FrameHwnd(), dc);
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
