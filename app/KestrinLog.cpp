// Kestrin's log: the Notebook, where Kestrin writes a line for each thing the user does.
#include "app/KestrinLog.h"

#include <cstdio>

#include "app/KestrinSettings.h"
#include "runtime/Clock.h"
#include "runtime/FileReplacement.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/ShellGlobals.h"
#include "toolkit/InOut.h"
#include "toolkit/Notebook.h"
#include "toolkit/Wind.h"

namespace KestrinLog {

namespace {

// A store met temporary files that stores of the same file, killed or ended before they
// finished, left beside it; they may hold text, so only the user removes them.
void ReportLeftover(const char* leftover, const char* target, std::int32_t count) {
    char line[800] = "";
    if (count > 1) {
        std::snprintf(line, sizeof line,
                      "\"%s\" and %d more temporary files were left by unfinished stores of "
                      "\"%s\" (kept: remove them if they are not needed)",
                      leftover, static_cast<int>(count - 1), target);
    } else {
        std::snprintf(line, sizeof line,
                      "\"%s\" was left by an unfinished store of \"%s\" (kept: remove it if it "
                      "is not needed)",
                      leftover, target);
    }
    Line(FromCString(line));
}

} // namespace

void Open() {
    // Below the Shell window, in the frame's last 100 pixels: three lines and the status line;
    // after a start that read the settings, where and as it was saved.
    Wind::WindowBounds bounds = KestrinSettings::NotebookBounds({20, 498, 536, 574, 22, 12});
    Notebook::OpenNotebook(bounds, true);
    Notebook::InstallMenu(true, true);
    Notebook::BufferedOn();
    // The Shell's start-up leaves the List one empty line: the start line takes its place.
    Buffer::Handle list = ShellGlobals::ListBuffer;
    if (TextLines::LineCount(list) == 1 && TextLines::LineLength(list, 1) == 0) {
        TextLines::DeleteLines(list, 1, 1);
    }
    char line[80] = "Kestrin started ";
    char date[40] = "";
    Clock::DateMonthText(Clock::Now(), date, true, false);
    Strings::Append(line, date);
    Line(line);
    FileReplacement::ReportLeftover = ReportLeftover;
}

void Line(ConstCharArray text) {
    InOut::WriteStringLn(text);
    Notebook::FlushNotebook();
}

} // namespace KestrinLog
