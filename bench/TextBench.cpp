// Short texts drawn and measured in a window port, against GDI drawing and measuring the same
// texts with one font made once: the current font is made again only when the port changes it.
#include <windows.h>

#include <cstdio>

#include "bench/BenchHost.h"
#include "bench/BenchTimer.h"
#include "host/HostEntry.h"
#include "host/HostPorts.h"
#include "host/HostText.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Strings.h"

namespace {

constexpr int Count = 20000;
constexpr int Rounds = 3;
const char Sample[] = "Hello, world";
// sizeof counts the terminating zero, so 13 - 1 gives 12 characters.
constexpr int SampleLength = sizeof Sample - 1;

// Sums the measured widths of both sides over all rounds. Printing it at the end keeps the
// measuring calls in use.
int sink = 0;

double BareText(HWND window) {
    HDC dc = GetDC(window);
    LOGFONTA description = {};
    description.lfHeight = Host::FontHeight(12, GetDeviceCaps(dc, LOGPIXELSY));
    lstrcpynA(description.lfFaceName, "Arial", LF_FACESIZE);
    HFONT font = CreateFontIndirectA(&description);
    HGDIOBJ old = SelectObject(dc, font);
    // With TA_UPDATECP, TextOutA draws at the current position and ignores its own 0, 0. Each pass
    // therefore needs MoveToEx first, or the texts would run on to the right.
    SetTextAlign(dc, TA_BASELINE | TA_UPDATECP);
    double seconds = Timed([dc] {
        for (int i = 0; i < Count; ++i) {
            MoveToEx(dc, 10, 20 + i % 100, nullptr);
            SetBkMode(dc, OPAQUE);
            TextOutA(dc, 0, 0, Sample, SampleLength);
            SIZE size;
            GetTextExtentPoint32A(dc, Sample, SampleLength, &size);
            sink += size.cx;
        }
        // GDI may batch drawing calls; flushing inside the timed body counts the work still
        // waiting.
        GdiFlush();
    });
    // The font has to be out of the context before DeleteObject can free it.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(window, dc);
    return seconds;
}

// Does the same work as BareText through the port calls: font, size and mode are set before the
// timing, then the same baselines, 20 to 119, are used.
double PortText(Host::WindowRecord* window) {
    Host::SetPort(window);
    std::int32_t arial = 0;
    Host::FontNumberOf("Arial", arial);
    Host::SetTextFont(arial);
    Host::SetTextSize(12);
    Host::SetPortTextMode(0);
    double seconds = Timed([] {
        for (int i = 0; i < Count; ++i) {
            Host::MovePenTo(10, 20 + i % 100);
            Host::SetTextSize(12); // unchanged: keeps the font
            Host::DrawTextAt(Sample, 0, SampleLength);
            sink += Host::TextWidth(Sample, 0, SampleLength);
        }
        GdiFlush();
    });
    Host::SetPort(nullptr);
    return seconds;
}

} // namespace

int main() {
    StartBenchHost();

    LengthPrefixedString title;
    Strings::ToLengthPrefixed("Text", title);
    Host::WindowRecord* window =
        Host::NewDocWindow(nullptr, {20, 20, 320, 220}, title, true, 8, Host::InFront, true, 0);
    HWND hwnd = Host::ToHwnd(Host::WindowHandleOf(window));
    Host::DrainMessages();

    double bareBest = 1e30;
    double portBest = 1e30;
    // The two sides alternate within a round, so a slow spell of the machine is less likely to hit
    // just one of them.
    for (int round = 0; round < Rounds; ++round) {
        double b = BareText(hwnd);
        double p = PortText(window);
        bareBest = b < bareBest ? b : bareBest;
        portBest = p < portBest ? p : portBest;
    }
    std::printf("GDI with one font: %.0f texts/s\n", Count / bareBest);
    std::printf("port text: %.0f texts/s (checksum %d)\n", Count / portBest, sink);
    // The ratio is of times, not of rates: 2.00 means that port text takes twice as long.
    std::printf("ratio: %.2f\n", portBest / bareBest);

    Host::DisposeWindow(window);
    Host::ShutDownHost();
    return 0;
}
