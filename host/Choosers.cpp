// The standard colour and font choosers, owned by the frame.
#include <cstring>

#include "host/Win32.h" // before <commdlg.h>

#include <commdlg.h>

#include "host/HostDialogs.h"
#include "host/HostPorts.h"
#include "host/HostText.h"
#include "host/PortRecord.h"
#include "host/TemplateDialogs.h"

namespace Host {

namespace {

// The chooser's custom colours, kept for the run.
COLORREF customColours[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

} // namespace

bool ChooseColorDialog(std::int32_t, std::int32_t, const RGBColor& initial, RGBColor& chosen) {
    CHOOSECOLORA chooser = {};
    chooser.lStructSize = sizeof chooser;
    chooser.hwndOwner = FrameHwnd();
    // RGBColor channels are scaled to 16 bits and RGB takes 8, so the high byte is kept: 0x8040
    // goes in as 0x80.
    chooser.rgbResult = RGB(initial.red >> 8, initial.green >> 8, initial.blue >> 8);
    chooser.lpCustColors = customColours;
    chooser.Flags = CC_FULLOPEN | CC_RGBINIT;
    DrawPending();
    if (!ChooseColorA(&chooser)) {
        return false;
    }
    // Multiplying by 256 fills the high byte and leaves the low one zero, so full red comes back
    // as 65280, not 65535. On cancel the function has already returned and chosen is untouched.
    chosen.red = static_cast<std::uint16_t>(GetRValue(chooser.rgbResult) * 256);
    chosen.green = static_cast<std::uint16_t>(GetGValue(chooser.rgbResult) * 256);
    chosen.blue = static_cast<std::uint16_t>(GetBValue(chooser.rgbResult) * 256);
    return true;
}

// fontNumber and size are both input and output: they pick the font shown first and are
// overwritten when the user accepts. With a printer the list holds its fonts, with a null one the
// screen's.
bool RunFontChooser(HWND owner, HDC printer, std::int32_t& fontNumber, std::int32_t& size) {
    LOGFONTA font = {};
    char face[33] = {};
    FontNameOf(fontNumber, face);
    // One byte less than the field is copied; the zeroed last byte then ends even a name cut to 31
    // characters.
    std::memcpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    font.lfHeight = FontHeight(size, WindowPixelsPerInch(nullptr, LOGPIXELSY));
    CHOOSEFONTA chooser = {};
    chooser.lStructSize = sizeof chooser;
    chooser.hwndOwner = owner;
    chooser.hDC = printer;
    chooser.lpLogFont = &font;
    chooser.Flags = (printer != nullptr ? CF_PRINTERFONTS : CF_SCREENFONTS) | CF_SCALABLEONLY |
                    CF_INITTOLOGFONTSTRUCT;
    DrawPending();
    if (!ChooseFontA(&chooser)) {
        return false;
    }
    // iPointSize counts tenths of a point and the division drops the fraction: 125 gives 12.
    size = chooser.iPointSize / 10;
    FontNumberOf(font.lfFaceName, fontNumber);
    return true;
}

bool ChooseFontDialog(std::int32_t& fontNumber, std::int32_t& size) {
    return RunFontChooser(FrameHwnd(), nullptr, fontNumber, size);
}

} // namespace Host
