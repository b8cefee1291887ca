// Laying out and drawing a 2,000-line Text buffer page by page, as printing does, onto an
// offscreen port of an A4 page at 300 pixels per inch (2480 x 3508), in the print font with
// wrapping on. The baseline draws the same lines with TextOut at their computed positions on
// the same device context, in the same font.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "bench/BenchTimer.h"
#include "host/HostPorts.h"
#include "host/HostText.h"
#include "host/PortRecord.h"
#include "runtime/Buffer.h"
#include "runtime/TextLines.h"
#include "shell/Print.h"
#include "toolkit/Graf.h"
#include "toolkit/Settings.h"
#include "toolkit/Wind.h"

namespace {

constexpr int Lines = 2000;
constexpr int Rounds = 5;
constexpr std::int32_t PageWidth = 2480;
constexpr std::int32_t PageHeight = 3508;

std::string LineText(int n) {
    std::string text = "Line " + std::to_string(n) + ":";
    int length = 30 + (n * 17) % 50;
    while (static_cast<int>(text.size()) < length) {
        text += (text.size() % 7 == 0) ? ' ' : static_cast<char>('a' + (n + text.size()) % 26);
    }
    return text;
}

} // namespace

int main() {
    StartBenchHost();
    Wind::Init();
    Buffer::Create("/Shell", Buffer::Directory);
    if (!Graf::InitColors()) {
        std::printf("no graphics heap\n");
        return 1;
    }
    Settings::Prefs.textWrapping = 1;
    Wind::WindowBounds bounds = {10, 10, 300, 200, 22, 12};
    Graf::GrafPort* root = Wind::OpenWind(0, bounds, 8, FromCString("Print"), true, true, true);
    Host::PortRecord* offscreen = nullptr;
    if (root == nullptr ||
        Host::NewOffscreenPort(root->hostPort, offscreen, {0, 0, PageWidth, PageHeight}) != 0) {
        std::printf("no page port\n");
        return 1;
    }
    // A port of the page's size on the offscreen bitmap.
    Graf::GrafPort* page = Graf::NewSubPort(root, 0, 0, PageWidth, PageHeight, false);
    page->hostPort = offscreen;
    Host::SetPort(offscreen);
    Graf::ClipToPixelRect(page);

    Buffer::Handle buffer = Buffer::Create(FromCString("/Bench"), Buffer::Text);
    std::vector<std::string> texts;
    for (int n = 1; n <= Lines; ++n) {
        texts.push_back(LineText(n));
        TextLines::AppendLine(
            buffer,
            ConstCharArray(texts.back().c_str(), static_cast<std::int32_t>(texts.back().size())));
    }

    const std::int32_t font = Print::DefaultPrintFont;
    const std::int32_t size = Print::DefaultPrintSize;
    int pages = 0;
    double layout = 1e30;
    double baseline = 1e30;
    for (int round = 0; round < Rounds; ++round) {
        pages = 0;
        double t = Timed([&] {
            std::int32_t line = 1;
            std::int32_t column = 1;
            while (line <= Lines && Print::PrintPageInPort(page, buffer, line, column, Lines,
                                                           2147483647, font, size)) {
                ++pages;
            }
            GdiFlush();
        });
        layout = std::min(layout, t);

        // The same font in the same context, the lines at the positions the layout gives them.
        Host::PortRecord* saved = nullptr;
        Graf::Focus(page, saved);
        Host::RealizeFont();
        Host::FontMetrics metrics = {};
        Host::GetFontMetrics(metrics);
        HDC dc = offscreen->dc;
        const UINT align = SetTextAlign(dc, TA_BASELINE | TA_NOUPDATECP);
        const int height = metrics.ascent + metrics.descent;
        const int perPage = PageHeight / height - 1;
        t = Timed([&] {
            for (int n = 0; n < Lines; ++n) {
                const std::string& text = texts[static_cast<std::size_t>(n)];
                TextOutA(dc, 0, (n % perPage + 1) * height, text.c_str(),
                         static_cast<int>(text.size()));
            }
            GdiFlush();
        });
        baseline = std::min(baseline, t);
        SetTextAlign(dc, align);
        Graf::Unfocus(page, saved);
    }
    std::printf("%d lines on %d pages: TextOut %.2f us/line, print layout %.2f us/line\n", Lines,
                pages, baseline / Lines * 1e6, layout / Lines * 1e6);
    std::printf("ratio: %.2f\n", layout / baseline);
    return 0;
}
