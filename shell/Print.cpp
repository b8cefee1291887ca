// Printing of Text buffers page by page on the host's printer port.
#include "shell/Print.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostSystem.h"
#include "host/HostText.h"
#include "host/HostWindows.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/ShellGlobals.h"
#include "toolkit/Alerts.h"
#include "toolkit/Cursor.h"
#include "toolkit/GraphicsHeap.h"
#include "toolkit/Settings.h"

namespace Print {

// Prints Text buffers page by page through the host's printer port. The state is one job record,
// CurrentJob, which PreparePrinter creates on first need in a heap buffer of its own; the dialogs
// store their answers in its flags, and a running print keeps its page window and port there.
// PrintRange starts the host job, builds the page window and then calls PrintPage once per page. A
// line and a column passed by reference carry the place in the text from page to page, and
// LayOutPage moves them on. Margins and wrapping come from Settings::Prefs, font and size from the
// caller.
PrintJob* CurrentJob = nullptr;
// A later dialog that is cancelled leaves this TRUE; only Init puts it back to FALSE.
bool MarginsConfirmed = false;

namespace {

// Without this guard a second Init would set CurrentJob to nullptr and lose the job record and its
// buffer.
bool initialised = false;

// A line is printed from at most this many characters.
constexpr std::int32_t LineChars = 256;
// Ends the page where it is the first character still to be printed of a line; further along in a
// line it is drawn with the rest of the text.
constexpr char FormFeed = '\f';

// Wipes the whole record, ownBuffer and name included, so it has to run before those are filled
// in. Zeroed flags and pointers are what the later tests take for "not asked yet" and "no page
// window".
void ClearJob(PrintJob& job) {
    std::memset(&job, 0, sizeof job);
}

// "PrJ" and the tick count, counted up until the name names no buffer.
void UniqueJobName(char (&name)[32]) {
    std::uint32_t n = Host::TickCount();
    for (;;) {
        std::strcpy(name, "PrJ");
        // The mask drops the top bit so that the cast gives no negative number: 0x80000005 becomes
        // 5, and the name gets no minus sign.
        NumberText::AppendInt(static_cast<std::int32_t>(n & 0x7FFFFFFF), name, 0);
        if (Buffer::Find(name) == nullptr) {
            return;
        }
        ++n;
    }
}

// CurrentJob is set as the last step, so a failure leaves it as it was. PreparePrinter calls this
// only while there is no job, and the record then serves later prints too.
bool NewPrintJob() {
    char name[32] = "PrJ";
    UniqueJobName(name);
    Buffer::Handle own = Buffer::Create(name, Buffer::Heap);
    if (own == nullptr) {
        return false;
    }
    void* memory = nullptr;
    Buffer::Allocate(own, sizeof(PrintJob), memory);
    if (memory == nullptr) {
        // The buffer exists only to hold the record, so it goes again when the record can't be
        // allocated.
        Buffer::Delete(own);
        return false;
    }
    auto* job = static_cast<PrintJob*>(memory);
    ClearJob(*job);
    job->ownBuffer = own;
    // Copies all 32 bytes of the local array, whatever the length of the name, so the name field
    // of PrintJob needs at least that much room.
    std::memcpy(job->name, name, sizeof name);
    CurrentJob = job;
    return true;
}

// Saves the cursor kind and shows the arrow for a dialog; puts the kind back when it goes.
class ArrowForDialog {
  public:
    // The initialiser reads the kind before the body sets the arrow. Read afterwards, it would be
    // the arrow itself that the destructor puts back.
    ArrowForDialog() : kind(Cursor::CursorKind()) { Cursor::Arrow(); }
    ~ArrowForDialog() { Cursor::SetCursorKind(kind); }
    // A copy would put the cursor kind back a second time when it went, perhaps after the cursor
    // had changed again.
    ArrowForDialog(const ArrowForDialog&) = delete;
    ArrowForDialog& operator=(const ArrowForDialog&) = delete;

  private:
    std::int32_t kind;
};

void RestorePort(Host::PortRecord* port) {
    Host::SetPort(port);
}

// Needs a current job. Each part is freed only when present and its field then set to nullptr, so
// a second call, or a call after a start that failed early, does nothing.
void FreePrintWindow() {
    PrintJob& job = *CurrentJob;
    if (job.pagePort != nullptr) {
        Graf::GrafPort* port = job.pagePort;
        Graf::DisposePort(port);
        // The root port's region and trace store go with it.
        Graf::FreePort(job.pagePort);
    }
    if (job.pageWindow != nullptr) {
        void* record = job.pageWindow;
        // The size must be the one SetUpPrintWindow allocated with, and the heap is the one it
        // noted in the job.
        Buffer::Deallocate(job.heap, sizeof(Wind::WindRec), record);
    }
    if (job.printerPort != nullptr) {
        // The printer port has held the address of the window record as its owner value; 0 takes
        // it out, as the record is gone by now.
        Host::SetWindowOwnerValue(job.printerPort, 0);
    }
    job.pagePort = nullptr;
    job.pageWindow = nullptr;
    job.printerPort = nullptr;
}

void ReleasePrintWindow() {
    FreePrintWindow();
}

// The page window: a window record and a root port from the graphics heap on the printer
// port, covering the page in device pixels.
bool SetUpPrintWindow(Graf::GrafPort* window, std::int32_t scale) {
    PrintJob& job = *CurrentJob;
    Buffer::Handle heap = GraphicsHeap::OpenGraphicsHeap();
    if (heap == nullptr) {
        return false;
    }
    // Region, record and port are asked for in turn, each only when the one before was had. A
    // missing port therefore stands for a failure at any of the three steps.
    Host::RegionRecord* region = Host::NewRegion();
    void* recordMemory = nullptr;
    void* portMemory = nullptr;
    if (region != nullptr) {
        Buffer::Allocate(heap, sizeof(Wind::WindRec), recordMemory);
    }
    if (recordMemory != nullptr) {
        Buffer::Allocate(heap, sizeof(Graf::GrafPort), portMemory);
    }
    // The job's fields are not yet written here, so what was obtained is given back on the spot;
    // FreePrintWindow would not find it.
    if (portMemory == nullptr) {
        if (recordMemory != nullptr) {
            Buffer::Deallocate(heap, sizeof(Wind::WindRec), recordMemory);
        }
        Host::DisposeRegion(region);
        return false;
    }
    auto* record = static_cast<Wind::WindRec*>(recordMemory);
    auto* port = static_cast<Graf::GrafPort*>(portMemory);
    std::memset(record, 0, sizeof *record);
    std::memcpy(record->tag, Wind::WindTag, sizeof Wind::WindTag);
    record->hostWindow = nullptr;
    record->heap = heap;
    record->rootPort = port;
    record->kind = 0;
    record->depth = Wind::WindDepth(window);
    record->markerScale = scale;
    record->foreColor = Graf::DefaultFore;
    record->backColor = Graf::DefaultBack;
    // From here on the job owns the record and the port, and FreePrintWindow is what gives them
    // back.
    job.heap = heap;
    job.pageWindow = record;
    job.pagePort = port;
    job.printerPort = Host::GetPrinterPort();

    std::memset(port, 0, sizeof *port);
    std::memcpy(port->tag, Graf::PortTag, sizeof Graf::PortTag);
    port->clipRegion = region;
    port->window = record;
    port->hostPort = job.printerPort;
    // The colour calls below name no port, so the printer port has to be the current one first.
    // PrintRange remembers the port that was current before and restores it.
    Host::SetPort(job.printerPort);
    Host::SetWindowOwnerValue(job.printerPort, reinterpret_cast<std::uintptr_t>(record));
    Host::Rect page;
    Host::GetPortBounds(job.printerPort, page);
    port->left = page.left;
    port->top = page.top;
    port->right = page.right;
    port->bottom = page.bottom;
    Host::SetForeColorRGB(record->foreColor);
    Host::SetBackColorRGB(record->backColor);
    return true;
}

bool PrintWindowReady() {
    return true;
}

// Runs once for every page, after the host has begun it. The port goes back to its defaults each
// time, which is why PrintPageOn sets the font again for each page.
void ActivatePrintPort() {
    Graf::GrafPort* port = CurrentJob->pagePort;
    Graf::InitPortDefaults(port);
    Graf::ResetPort(port);
    Graf::SetRecording(port, 1, FromCString(""));
    Graf::ErasePort(port);
}

bool StartPrinting(Graf::GrafPort* window) {
    if (CurrentJob == nullptr) {
        return false;
    }
    std::int32_t scale = 1;
    // The order counts: the host job gives the scale that the page window is built with, and the
    // window is set up on the printer port only once the job has started.
    if (Host::StartPrintJob(scale) && SetUpPrintWindow(window, scale) && PrintWindowReady()) {
        ActivatePrintPort();
        return true;
    }
    // Also reached when the host job itself did not start; the window fields are nullptr then and
    // nothing is freed.
    ReleasePrintWindow();
    // A job that started and has no page window to draw in is ended, so that the frame takes
    // input again.
    Host::EndPrintJob();
    return false;
}

bool NextPage() {
    if (!Host::NextPrintPage()) {
        return false;
    }
    ActivatePrintPort();
    return true;
}

void EndPrinting() {
    Host::EndPrintJob();
    ReleasePrintWindow();
}

// An empty rectangle means that there is no page port. PrintRange tests for right <= left or
// bottom <= top and gives up the job.
void JobPageRect(Host::Rect& rect) {
    rect = {0, 0, 0, 0};
    if (CurrentJob != nullptr && CurrentJob->pagePort != nullptr) {
        GraphicsHeap::PortRect(CurrentJob->pagePort->hostPort, rect);
    }
}

bool Wrapping() {
    return Settings::Prefs.textWrapping != 0;
}

// One printed line of the page, whatever it holds.
struct PageCursor {
    std::int32_t left;
    // Where the last line was drawn. It starts at the top of the area, and PrintLine moves it down
    // before drawing.
    std::int32_t y;
    std::int32_t height;
    // Lines used up on this page, blank ones and the pieces of wrapped lines included; LayOutPage
    // compares it with the lines a page holds.
    std::int32_t printed;
};

// The step down comes before the drawing: with the top at 100 and a height of 12, the first lines
// stand at 112 and 124. A line of no characters draws nothing but still takes its place on the
// page.
void PrintLine(PageCursor& at, const char* text, std::int32_t count) {
    at.y += at.height;
    ++at.printed;
    if (count > 0) {
        Host::MovePenTo(at.left, at.y);
        Host::DrawTextAt(text, 0, count);
    }
}

// The length of the next piece of a wrapped line: all of it when it fits, else up to the last
// blank that fits, else the longest part that fits, at least 2 characters.
std::int32_t PieceLength(const char* text, std::int32_t remaining, std::int32_t width) {
    // One or two characters are returned unmeasured. So the result is at least 1 and at most the
    // characters remaining, and the loop in LayOutPage moves on and ends however narrow the area
    // is.
    if (remaining < 3 || Host::TextWidth(text, 0, remaining) <= width) {
        return remaining;
    }
    // The blank stays at the end of the piece, so the next one begins with a word. When 9
    // characters fit, "one two three" gives k = 8, "one two ", and then "three".
    for (std::int32_t k = remaining; k >= 3; --k) {
        if (text[k - 1] == ' ' && Host::TextWidth(text, 0, k) <= width) {
            return k;
        }
    }
    // No blank lies within the width, so the word itself is cut at the last character that fits.
    for (std::int32_t k = remaining; k >= 3; --k) {
        if (Host::TextWidth(text, 0, k) <= width) {
            return k;
        }
    }
    return 2;
}

// The page's lines, drawn in the focused port. TRUE when anything was laid out.
bool LayOutPage(Buffer::Handle buffer, const Host::Rect& area, std::int32_t& line,
                std::int32_t& column, std::int32_t lastLine, std::int32_t lastColumn) {
    // Metrics and text widths are those of the focused port, so PrintPageOn chooses the font and
    // focuses before it calls this.
    Host::FontMetrics metrics = {};
    Host::GetFontMetrics(metrics);
    std::int32_t height = metrics.ascent + metrics.descent;
    // Failed font metrics give no line height: nothing can be laid out.
    if (height <= 0) {
        return false;
    }
    // One line fewer than the height would take, so the last one keeps room below it. A height of
    // 700 and lines of 12 give 58 - 1 = 57, the last drawn 684 below the top.
    std::int32_t perPage = (area.bottom - area.top) / height - 1;
    std::int32_t n = TextLines::LineCount(buffer);
    // Clipping here lets PrintBuffer pass the largest integer for "to the end".
    lastLine = std::min(lastLine, n);
    if (perPage < 1 || n < 1 || line > n || lastLine < line || lastLine < 1) {
        return false;
    }
    line = std::max(line, 1);
    column = std::max(column, 1);
    // The last column is exclusive: 5 keeps 4 characters. The largest integer is clamped to 256,
    // which cuts nothing.
    std::int32_t cut = std::clamp(lastColumn - 1, 0, LineChars);
    std::int32_t width = area.right - area.left;
    PageCursor at = {area.left, area.top, height, 0};
    while (line <= lastLine && at.printed < perPage) {
        char text[LineChars + 1] = "";
        TextLines::GetLine(buffer, line, CharArray(text, LineChars - 1));
        // The end is cut before the start is removed, as both columns count from the beginning of
        // the line. "abcdefgh" from column 3 to 6 is cut to "abcde" and then printed as "cde".
        if (line == lastLine && static_cast<std::int32_t>(std::strlen(text)) > cut) {
            text[cut] = '\0';
        }
        if (column > 1) {
            Strings::Delete(text, 0, column - 1);
        }
        std::int32_t length = static_cast<std::int32_t>(std::strlen(text));
        // The page ends here even if it has room left. For a line such as "\fTitle" the column
        // goes from 1 to 2, so the next page starts with the T.
        if (length > 0 && text[0] == FormFeed) {
            if (length < 2) {
                ++line;
            } else {
                ++column;
            }
            return true;
        }
        // With wrapping off a line too wide for the area is drawn whole, as one printed line.
        if (!Wrapping() || Host::TextWidth(text, 0, length) <= width) {
            PrintLine(at, text, length);
        } else {
            std::int32_t remaining = length;
            const char* piece = text;
            while (remaining > 0) {
                std::int32_t k = PieceLength(piece, remaining, width);
                PrintLine(at, piece, k);
                remaining -= k;
                piece += k;
                if (at.printed >= perPage) {
                    if (remaining > 0) {
                        // The page is full within a line, so the column moves past what was drawn.
                        // With 160 of 200 characters printed from column 1, the next page goes on
                        // at column 161 of the same line.
                        column += length - remaining;
                    } else {
                        ++line;
                        column = 1;
                    }
                    return true;
                }
            }
        }
        ++line;
        // The starting column holds for the first line only.
        column = 1;
    }
    return true;
}

bool PrintPageOn(Graf::GrafPort* port, Buffer::Handle buffer, const Host::Rect& area,
                 std::int32_t& line, std::int32_t& column, std::int32_t lastLine,
                 std::int32_t lastColumn, std::int32_t font, std::int32_t size) {
    if (port == nullptr || buffer == nullptr) {
        return false;
    }
    Graf::SetFont(port, font, size, 0);
    Host::PortRecord* saved = nullptr;
    if (!Graf::Focus(port, saved)) {
        return false;
    }
    // There must be no return between Focus and Unfocus, or the port that was current before would
    // not come back.
    bool result = LayOutPage(buffer, area, line, column, lastLine, lastColumn);
    Graf::Unfocus(port, saved);
    return result;
}

// The rectangle within the page's margins (fractions of its height and width).
Host::Rect WithinMargins(Host::Rect r) {
    const Settings::PrefRecord& p = Settings::Prefs;
    // Both margins are taken from the height before top is moved. For 0 to 1000 and margins of
    // 0.25 the result is 250 to 750; the casts drop fractions of a pixel.
    std::int32_t h = std::abs(r.bottom - r.top);
    r.top += static_cast<std::int32_t>(h * p.pageMarginTop);
    r.bottom -= static_cast<std::int32_t>(h * p.pageMarginBottom);
    std::int32_t w = std::abs(r.right - r.left);
    r.left += static_cast<std::int32_t>(w * p.pageMarginLeft);
    r.right -= static_cast<std::int32_t>(w * p.pageMarginRight);
    return r;
}

} // namespace

// The text size decides for all the page settings: large enough, nothing changes; from 1 up to the
// smallest size, only the size is raised; below 1, margins, font and wrapping are reset as well.
void CheckPrintSettings() {
    Settings::PrefRecord& p = Settings::Prefs;
    if (p.printTextSize >= SmallestPrintSize) {
        return;
    }
    if (p.printTextSize >= 1) {
        p.printTextSize = SmallestPrintSize;
        return;
    }
    p.pageMarginTop = DefaultTopMargin;
    p.pageMarginBottom = DefaultBottomMargin;
    p.pageMarginLeft = DefaultLeftMargin;
    p.pageMarginRight = DefaultRightMargin;
    p.printTextSize = DefaultPrintSize;
    p.printFont = DefaultPrintFont;
    p.textWrapping = 1;
}

bool PageSetupDialog(bool rowsAndColumns, bool extraHeight, ConstCharArray caption1,
                     ConstCharArray caption2, Host::PageSetupValues& values) {
    return Host::PageSetupDialog(rowsAndColumns, extraHeight, caption1, caption2, values);
}

// The settings are checked before, so that the dialog opens with usable values, and after, because
// the user may enter a size that is too small. Cancelling leaves the preferences as they were
// shown.
bool MarginsDialog() {
    CheckPrintSettings();
    Settings::PrefRecord& p = Settings::Prefs;
    Host::PageSetupValues values = {};
    values.check1 = p.textWrapping != 0;
    values.rows = 1;
    values.columns = 1;
    values.fontNumber = p.printFont;
    values.size = p.printTextSize;
    values.left = p.pageMarginLeft;
    values.right = p.pageMarginRight;
    values.top = p.pageMarginTop;
    values.bottom = p.pageMarginBottom;
    bool accepted =
        Print::PageSetupDialog(false, false, FromCString("Text Wrapping"), FromCString(""), values);
    if (accepted) {
        p.textWrapping = values.check1 ? 1 : 0;
        p.printFont = values.fontNumber;
        p.printTextSize = values.size;
        p.pageMarginLeft = values.left;
        p.pageMarginRight = values.right;
        p.pageMarginTop = values.top;
        p.pageMarginBottom = values.bottom;
        MarginsConfirmed = true;
    }
    CheckPrintSettings();
    return accepted;
}

// Keeps a job record that is already there, with its ready flag. The record also stays when the
// printer can't be had.
bool PreparePrinter() {
    if (CurrentJob == nullptr && !NewPrintJob()) {
        return false;
    }
    CheckPrintSettings();
    if (!Host::EnsurePrinterDC()) {
        Alerts::Beep();
        Alerts::NoteAlert(FromCString("Printer initialization failed."));
        return false;
    }
    return true;
}

void PageSetup() {
    if (PreparePrinter()) {
        AskPrinterSetup();
    }
    ReleasePrintJob();
}

bool AskPrinterSetup() {
    if (CurrentJob == nullptr) {
        return false;
    }
    {
        ArrowForDialog arrow;
        // The answer is kept in the job, so that AskPrintDialog asks for the set-up only while it
        // has not been accepted.
        CurrentJob->ready = Host::PrintSetupDialog();
    }
    if (!CurrentJob->ready) {
        ReleasePrintJob();
        return false;
    }
    return true;
}

bool AskPrintJob() {
    return PreparePrinter() && AskPrintDialog();
}

bool AskPrintDialog() {
    if (CurrentJob == nullptr) {
        return false;
    }
    // AskPrinterSetup makes a second one of these inside this one. The inner one puts the arrow
    // back, the outer one the cursor kind from before the dialogs.
    ArrowForDialog arrow;
    if (!CurrentJob->ready) {
        CurrentJob->job = false;
        if (!AskPrinterSetup()) {
            return false;
        }
    }
    CurrentJob->job = Host::PrintDialog();
    if (!CurrentJob->job) {
        ReleasePrintJob();
    }
    return CurrentJob->job;
}

// Clears the flag and keeps the record, so an accepted printer set-up still counts for the next
// print.
void ReleasePrintJob() {
    if (CurrentJob != nullptr) {
        CurrentJob->job = false;
    }
}

void PrintBuffer(Buffer::Handle buffer, std::int32_t font, std::int32_t size) {
    PrintRange(buffer, 1, 1, 2147483647, 2147483647, font, size);
}

void PrintRange(Buffer::Handle buffer, std::int32_t line1, std::int32_t column1, std::int32_t line2,
                std::int32_t column2, std::int32_t font, std::int32_t size) {
    // The job record must exist already, made by way of AskPrintJob or PageSetup; without one
    // nothing is printed and nothing said.
    if (CurrentJob == nullptr || buffer == nullptr) {
        return;
    }
    Host::PortRecord* remembered = nullptr;
    Host::GetPort(remembered);
    if (Buffer::GetKind(buffer) != Buffer::Text) {
        Alerts::NoteAlert(FromCString("Only text buffers can be printed."));
        return;
    }
    std::int32_t n = TextLines::LineCount(buffer);
    line2 = std::min(line2, n);
    // An empty range is turned away before the host job starts, so no empty job goes to the
    // printer.
    if (n < 1 || line1 > line2 || line2 < 1) {
        return;
    }
    if (!StartPrinting(ShellGlobals::EditorWindow)) {
        RestorePort(remembered);
        // A job the user cancelled before its first page needs no word; any other job that
        // did not start would otherwise fail unseen.
        if (!Host::PrintCancelled()) {
            Alerts::Beep();
            Alerts::NoteAlert(FromCString("The print job could not be started."));
        }
        return;
    }
    Host::Rect page;
    JobPageRect(page);
    if (page.right <= page.left || page.bottom <= page.top) {
        // The job that started is ended first, so that the frame takes input again.
        EndPrinting();
        ReleasePrintJob();
        RestorePort(remembered);
        Alerts::NoteAlert(FromCString("Printer port is NIL!"));
        return;
    }
    Host::Rect area = WithinMargins(page);
    std::int32_t line = line1;
    std::int32_t column = column1;
    for (bool first = true; line <= line2; first = false) {
        // StartPrinting has already prepared the first page. A new page is asked for only when
        // lines are left, so no blank one follows the text.
        if (!first && !NextPage()) {
            break;
        }
        // FALSE means that nothing was laid out and the line did not move; going on would repeat
        // the same page without end.
        if (!PrintPage(buffer, area.left, area.top, area.right, area.bottom, line, column, line2,
                       column2, font, size)) {
            break;
        }
    }
    EndPrinting();
    ReleasePrintJob();
    RestorePort(remembered);
}

// The page port exists only between StartPrinting and EndPrinting; outside that span it is nullptr
// and PrintPageOn returns FALSE.
bool PrintPage(Buffer::Handle buffer, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom, std::int32_t& line, std::int32_t& column, std::int32_t lastLine,
               std::int32_t lastColumn, std::int32_t font, std::int32_t size) {
    if (CurrentJob == nullptr) {
        return false;
    }
    return PrintPageOn(CurrentJob->pagePort, buffer, {left, top, right, bottom}, line, column,
                       lastLine, lastColumn, font, size);
}

// Lays out a page in a port of the caller's, without a print job. The whole port rectangle is
// used; the page margins are not applied.
bool PrintPageInPort(Graf::GrafPort* port, Buffer::Handle buffer, std::int32_t& line,
                     std::int32_t& column, std::int32_t lastLine, std::int32_t lastColumn,
                     std::int32_t font, std::int32_t size) {
    if (port == nullptr) {
        return false;
    }
    return PrintPageOn(port, buffer, {port->left, port->top, port->right, port->bottom}, line,
                       column, lastLine, lastColumn, font, size);
}

Graf::GrafPort* PrintPort() {
    return CurrentJob != nullptr ? CurrentJob->pagePort : nullptr;
}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the other modules are initialised, so that a call coming back here from one of
    // them returns at once.
    initialised = true;
    Alerts::Init();
    Cursor::Init();
    GraphicsHeap::Init();
    Settings::Init();
    ShellGlobals::Init();
    CurrentJob = nullptr;
    MarginsConfirmed = false;
}

} // namespace Print
