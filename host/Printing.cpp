// The printer device context of the process, the print dialogs, the page-setup dialog and
// print jobs with their abort dialog.
#include "host/HostPrinting.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/Win32.h" // before <commdlg.h>

#include <commdlg.h>

#include "host/HostPorts.h"
#include "host/HostSystem.h"
#include "host/HostText.h"
#include "host/PortRecord.h"
#include "host/TemplateDialogs.h"

namespace Host {

namespace {

constexpr int AbortTemplate = 101;
constexpr int FirstPageSetupTemplate = 2003;

// Item ids of the page-setup templates.
constexpr int Check1Item = 4;
constexpr int Check2Item = 5;
constexpr int FontButton = 10;
constexpr int LeftField = 12;
constexpr int RightField = 14;
constexpr int TopField = 16;
constexpr int BottomField = 18;
constexpr int RowsField = 20;
constexpr int ColumnsField = 22;
constexpr int ExtraField = 24;

// A real field holds at most this many characters.
constexpr int RealFieldChars = 39;

HDC printerContext = nullptr;
// The device the context was made for: driver, device and output port, and the settings it
// was made with (none for the default printer's), so that an equal context can be made.
struct PrinterDevice {
    std::string driver;
    std::string device;
    std::string output;
    std::vector<unsigned char> settings;
};
PrinterDevice contextDevice;
// Kept for the run so that the device chosen in one dialog is preselected in the next.
PRINTDLGA printDialog = {};

PortRecord printerPort = {};

struct PrintJob {
    bool running = false;
    bool cancelled = false;
    bool pageOpen = false;
    PortRecord* previousPort = nullptr;
    HWND abortDialog = nullptr;
};
PrintJob job;

DeviceHandle AsDevice(HDC dc) {
    return reinterpret_cast<DeviceHandle>(dc);
}

void FreeDeviceBlocks(PRINTDLGA& record) {
    if (record.hDevMode != nullptr) {
        GlobalFree(record.hDevMode);
        record.hDevMode = nullptr;
    }
    if (record.hDevNames != nullptr) {
        GlobalFree(record.hDevNames);
        record.hDevNames = nullptr;
    }
}

// The device named by a device-names block and the settings of a device-mode block (none
// without one). FALSE, and the device left alone, without names.
bool ReadDevice(HGLOBAL namesBlock, HGLOBAL modeBlock, PrinterDevice& device) {
    const auto* names =
        namesBlock != nullptr ? static_cast<const DEVNAMES*>(GlobalLock(namesBlock)) : nullptr;
    if (names == nullptr) {
        return false;
    }
    const char* base = reinterpret_cast<const char*>(names);
    PrinterDevice read;
    read.driver = base + names->wDriverOffset;
    read.device = base + names->wDeviceOffset;
    read.output = base + names->wOutputOffset;
    GlobalUnlock(namesBlock);
    if (const auto* mode = modeBlock != nullptr
                               ? static_cast<const unsigned char*>(GlobalLock(modeBlock))
                               : nullptr) {
        const auto* header = reinterpret_cast<const DEVMODEA*>(mode);
        read.settings.assign(mode, mode + header->dmSize + header->dmDriverExtra);
        GlobalUnlock(modeBlock);
    }
    device = std::move(read);
    return true;
}

HDC MakeContext(const PrinterDevice& device) {
    if (device.device.empty()) {
        return nullptr;
    }
    const auto* settings = device.settings.empty()
                               ? nullptr
                               : reinterpret_cast<const DEVMODEA*>(device.settings.data());
    return CreateDCA(device.driver.c_str(), device.device.c_str(), device.output.c_str(), settings);
}

// The default printer's device, asked of the print dialog without showing it (no settings).
bool DefaultDevice(PrinterDevice& device) {
    PRINTDLGA ask = {};
    ask.lStructSize = sizeof ask;
    ask.Flags = PD_RETURNDEFAULT;
    bool found = PrintDlgA(&ask) && ReadDevice(ask.hDevNames, nullptr, device);
    FreeDeviceBlocks(ask);
    return found;
}

// The abort dialog goes and the frame takes input again; both at most once a job.
void CloseAbortDialog() {
    EnableWindow(FrameHwnd(), TRUE);
    if (job.abortDialog != nullptr) {
        DestroyWindow(job.abortDialog);
        job.abortDialog = nullptr;
    }
}

INT_PTR CALLBACK AbortDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        // Its Cancel button or Escape.
        job.cancelled = true;
        return TRUE;
    default:
        return FALSE;
    }
}

// Called by Windows while it spools: every pending message handled, the abort dialog's by
// the dialog itself; go on while the user has not cancelled.
BOOL CALLBACK PrintAbortProc(HDC, int) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (job.abortDialog != nullptr && IsDialogMessageA(job.abortDialog, &msg)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return job.cancelled ? FALSE : TRUE;
}

// The dialog centred on the frame, kept within the screen's work area.
void CentreOnFrame(HWND dialog) {
    RECT frame = {};
    RECT box = {};
    RECT work = {};
    if (!GetWindowRect(FrameHwnd(), &frame) || !GetWindowRect(dialog, &box)) {
        return;
    }
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const LONG width = box.right - box.left;
    const LONG height = box.bottom - box.top;
    LONG x = frame.left + (frame.right - frame.left - width) / 2;
    LONG y = frame.top + (frame.bottom - frame.top - height) / 2;
    x = std::max(work.left, std::min(x, work.right - width));
    y = std::max(work.top, std::min(y, work.bottom - height));
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The print and print-setup dialogs open over the frame, as the program's other dialogs do:
// owned by it, they still open where Windows places them, not over its middle.
UINT_PTR CALLBACK CentringHook(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        CentreOnFrame(dialog);
    }
    return FALSE;
}

// The dialog's choice replaces the printer context.
bool RunPrintDialog(DWORD flags) {
    if (printerContext == nullptr) {
        return false;
    }
    printDialog.lStructSize = sizeof printDialog;
    // Owned by the frame, which takes no input while the dialog is up.
    printDialog.hwndOwner = FrameHwnd();
    printDialog.hDC = nullptr;
    printDialog.Flags = flags | PD_RETURNDC | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;
    printDialog.lpfnPrintHook = CentringHook;
    printDialog.lpfnSetupHook = CentringHook;
    printDialog.nCopies = 1;
    DrawPending();
    if (!PrintDlgA(&printDialog)) {
        return false;
    }
    if (printDialog.hDC != nullptr) {
        DeleteDC(printerContext);
        printerContext = printDialog.hDC;
        printDialog.hDC = nullptr;
        ReadDevice(printDialog.hDevNames, printDialog.hDevMode, contextDevice);
    }
    return true;
}

// After an aborted document. Some drivers (Wine's PostScript driver among them) leave an
// aborted document open on its context, which then starts no other document: the context
// gives way to a fresh one for the same device and settings, whichever printer is the default
// by now. Nothing of the aborted document is sent, as it was never ended. When no fresh context
// can be made the old one stays.
void RenewPrinterContext() {
    HDC fresh = MakeContext(contextDevice);
    if (fresh == nullptr) {
        return;
    }
    DeleteDC(printerContext);
    printerContext = fresh;
    printerPort.dc = fresh;
}

// --- The page-setup dialog ---------------------------------------------------------------------

struct PageSetupState {
    bool rowsAndColumns;
    bool extraHeight;
    const char* caption1;
    const char* caption2;
    PageSetupValues* values;
    std::int32_t fontNumber; // chosen in the dialog, written back on OK
    std::int32_t size;
};

void ShowReal(HWND dialog, int id, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    SetDlgItemTextA(dialog, id, text);
}

void ShowFontName(HWND dialog, std::int32_t fontNumber) {
    char face[33] = "";
    FontNameOf(fontNumber, face);
    SetDlgItemTextA(dialog, FontButton, face);
}

bool OnlyBlanks(const char* text) {
    while (*text == ' ') {
        ++text;
    }
    return *text == '\0';
}

// An empty field keeps the value. FALSE when the text is not a number that the standard
// conversion reads in full (blanks may follow), is out of range, or is negative.
bool ReadReal(HWND dialog, int id, double& value) {
    char text[RealFieldChars + 2] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    if (text[0] == '\0') {
        return true;
    }
    if (std::strlen(text) > RealFieldChars) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    double read = std::strtod(text, &end);
    if (end == text || errno == ERANGE || !OnlyBlanks(end) || !(read >= 0.0)) {
        return false;
    }
    value = read;
    return true;
}

// A decimal integer of at least 1, blanks allowed after it.
bool ReadCount(HWND dialog, int id, std::int32_t& value) {
    char text[RealFieldChars + 2] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    if (text[0] == '\0') {
        return true;
    }
    char* end = nullptr;
    errno = 0;
    long long read = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE || !OnlyBlanks(end) || read < 1 || read > INT_MAX) {
        return false;
    }
    value = static_cast<std::int32_t>(read);
    return true;
}

void ShowCheckBox(HWND dialog, int id, const char* caption, bool state) {
    HWND box = GetDlgItem(dialog, id);
    if (caption[0] == '\0') {
        ShowWindow(box, SW_HIDE);
        return;
    }
    SetWindowTextA(box, caption);
    CheckDlgButton(dialog, id, state ? BST_CHECKED : BST_UNCHECKED);
}

void InitPageSetup(HWND dialog, const PageSetupState& state) {
    const PageSetupValues& v = *state.values;
    ShowCheckBox(dialog, Check1Item, state.caption1, v.check1);
    ShowCheckBox(dialog, Check2Item, state.caption2, v.check2);
    ShowReal(dialog, LeftField, v.left);
    ShowReal(dialog, RightField, v.right);
    ShowReal(dialog, TopField, v.top);
    ShowReal(dialog, BottomField, v.bottom);
    ShowFontName(dialog, state.fontNumber);
    if (state.extraHeight) {
        ShowReal(dialog, ExtraField, v.extra);
    }
    if (state.rowsAndColumns) {
        SetDlgItemInt(dialog, RowsField, static_cast<UINT>(v.rows), TRUE);
        SetDlgItemInt(dialog, ColumnsField, static_cast<UINT>(v.columns), TRUE);
    }
}

// What the refusal of a field says.
constexpr const char* NotAReal = "Please enter a number of 0 or more.";
constexpr const char* NotACount = "Please enter a whole number of 1 or more.";
constexpr const char* NoRoomAcross =
    "The left and right margins leave no room for a character of the print font.";
constexpr const char* NoRoomDown =
    "The top and bottom margins leave no room for a line of the print font.";
constexpr const char* NoPrinter =
    "Printer initialization failed: without a printer the margins cannot be checked against "
    "its page.";

// The field refused (focused with its text selected, the exclamation sound), and the reason
// shown over the dialog.
void RefuseWithMessage(HWND dialog, int id, const char* message) {
    RefuseField(dialog, id);
    MessageBoxA(dialog, message, "Set Margins", MB_OK | MB_ICONEXCLAMATION);
}

// The page in device pixels and the print font's character width and line height on it.
struct PageRoom {
    int width = 0;
    int height = 0;
    int charWidth = 0;
    int lineHeight = 0;
};

// Measured on the printer context, made for the default printer when there is none yet, as a
// print makes it; FALSE when there is no printer.
bool MeasurePage(std::int32_t fontNumber, std::int32_t size, PageRoom& room) {
    if (!EnsurePrinterDC()) {
        return false;
    }
    HDC dc = printerContext;
    room.width = GetDeviceCaps(dc, HORZRES);
    room.height = GetDeviceCaps(dc, VERTRES);
    char face[33] = "";
    FontNameOf(fontNumber, face);
    HFONT font = CreateFontA(FontHeight(size, GetDeviceCaps(dc, LOGPIXELSY)), 0, 0, 0, FW_NORMAL,
                             FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
    HGDIOBJ held = SelectObject(dc, font);
    TEXTMETRICA metrics = {};
    SIZE m = {};
    if (GetTextMetricsA(dc, &metrics) && GetTextExtentPoint32A(dc, "M", 1, &m)) {
        room.charWidth = m.cx;
        room.lineHeight = metrics.tmAscent + metrics.tmDescent;
    }
    SelectObject(dc, held);
    DeleteObject(font);
    return true;
}

// What the margins leave of an extent, each margin's share truncated as the page is laid out.
int LeftBetween(int extent, double first, double second) {
    return extent - static_cast<int>(extent * first) - static_cast<int>(extent * second);
}

// The fields checked in their order; the first invalid one is refused and nothing written.
// Margins that leave no room across for one character, or down for one line (a page holds its
// height div the line height, less one, lines), are refused at the first of the pair.
bool AcceptPageSetup(HWND dialog, PageSetupState& state) {
    PageSetupValues read = *state.values;
    struct RealField {
        int id;
        double* value;
    };
    const RealField reals[] = {{LeftField, &read.left},
                               {RightField, &read.right},
                               {TopField, &read.top},
                               {BottomField, &read.bottom},
                               {ExtraField, &read.extra}};
    for (const RealField& field : reals) {
        if (field.id == ExtraField && !state.extraHeight) {
            continue;
        }
        if (!ReadReal(dialog, field.id, *field.value)) {
            RefuseWithMessage(dialog, field.id, NotAReal);
            return false;
        }
        if (field.id == BottomField) {
            PageRoom room;
            if (!MeasurePage(state.fontNumber, state.size, room)) {
                MessageBeep(MB_ICONEXCLAMATION);
                MessageBoxA(dialog, NoPrinter, "Set Margins", MB_OK | MB_ICONEXCLAMATION);
                return false;
            }
            if (LeftBetween(room.width, read.left, read.right) < std::max(room.charWidth, 1)) {
                RefuseWithMessage(dialog, LeftField, NoRoomAcross);
                return false;
            }
            if (LeftBetween(room.height, read.top, read.bottom) <
                std::max(2 * room.lineHeight, 1)) {
                RefuseWithMessage(dialog, TopField, NoRoomDown);
                return false;
            }
        }
    }
    if (state.rowsAndColumns) {
        if (!ReadCount(dialog, RowsField, read.rows)) {
            RefuseWithMessage(dialog, RowsField, NotACount);
            return false;
        }
        if (!ReadCount(dialog, ColumnsField, read.columns)) {
            RefuseWithMessage(dialog, ColumnsField, NotACount);
            return false;
        }
    }
    read.check1 = IsDlgButtonChecked(dialog, Check1Item) == BST_CHECKED;
    read.check2 = IsDlgButtonChecked(dialog, Check2Item) == BST_CHECKED;
    read.fontNumber = state.fontNumber;
    read.size = state.size;
    *state.values = read;
    return true;
}

// The standard font chooser over the printer's scalable fonts, owned by the page-setup dialog.
bool PrinterFontChooser(HWND owner, std::int32_t& fontNumber, std::int32_t& size) {
    if (printerContext == nullptr) {
        return false;
    }
    return RunFontChooser(owner, printerContext, fontNumber, size);
}

INT_PTR CALLBACK PageSetupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        InitPageSetup(dialog, *KeepState<PageSetupState>(dialog, lParam));
        return TRUE;
    case WM_COMMAND: {
        PageSetupState* state = StateOf<PageSetupState>(dialog);
        switch (LOWORD(wParam)) {
        case IDOK:
            if (AcceptPageSetup(dialog, *state)) {
                EndDialog(dialog, TRUE);
            }
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, FALSE);
            return TRUE;
        case FontButton:
            if (PrinterFontChooser(dialog, state->fontNumber, state->size)) {
                ShowFontName(dialog, state->fontNumber);
            }
            return TRUE;
        default:
            return FALSE;
        }
    }
    default:
        return FALSE;
    }
}

} // namespace

void InitPrinting() {
    printerContext = nullptr;
    contextDevice = PrinterDevice{};
    std::memset(&printDialog, 0, sizeof printDialog);
    job = PrintJob{};
}

void ReleasePrinting() {
    if (printerContext != nullptr) {
        DeleteDC(printerContext);
        printerContext = nullptr;
    }
    FreeDeviceBlocks(printDialog);
}

DeviceHandle DefaultPrinterDC() {
    PrinterDevice device;
    return DefaultDevice(device) ? AsDevice(MakeContext(device)) : nullptr;
}

bool EnsurePrinterDC() {
    if (printerContext == nullptr) {
        PrinterDevice device;
        if (DefaultDevice(device)) {
            printerContext = MakeContext(device);
            contextDevice = std::move(device);
        }
    }
    return printerContext != nullptr;
}

DeviceHandle GetPrinterDC() {
    return AsDevice(printerContext);
}

bool PrintSetupDialog() {
    return RunPrintDialog(PD_PRINTSETUP);
}

bool PrintDialog() {
    return RunPrintDialog(PD_NOPAGENUMS | PD_NOSELECTION);
}

bool PageSetupDialog(bool rowsAndColumns, bool extraHeight, ConstCharArray caption1,
                     ConstCharArray caption2, PageSetupValues& values) {
    char first[80] = "";
    char second[80] = "";
    for (std::int32_t i = 0; i <= caption1.high && i < 79 && caption1.chars[i] != '\0'; ++i) {
        first[i] = caption1.chars[i];
    }
    for (std::int32_t i = 0; i <= caption2.high && i < 79 && caption2.chars[i] != '\0'; ++i) {
        second[i] = caption2.chars[i];
    }
    PageSetupState state = {rowsAndColumns, extraHeight,       first,      second,
                            &values,        values.fontNumber, values.size};
    int templateId = FirstPageSetupTemplate + (extraHeight ? 1 : 0) + (rowsAndColumns ? 2 : 0);
    return RunTemplateDialog(templateId, PageSetupProc, &state) == TRUE;
}

PortRecord* GetPrinterPort() {
    return &printerPort;
}

std::int32_t PrintScale(std::int32_t pixelsPerInch) {
    return pixelsPerInch / 72;
}

bool StartPrintJob(std::int32_t& scale) {
    if (job.running) {
        return false;
    }
    job = PrintJob{};
    HDC dc = printerContext;
    if (dc == nullptr) {
        return false;
    }
    std::memset(&printerPort, 0, sizeof printerPort);
    printerPort.kind = PortPrinter;
    printerPort.dc = dc;
    printerPort.portRect = {0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
    printerPort.backColor = GetSysColor(COLOR_APPWORKSPACE);
    printerPort.foreColor = GetSysColor(COLOR_WINDOWTEXT);
    printerPort.fillPattern = 5;
    scale = PrintScale(GetDeviceCaps(dc, LOGPIXELSX));

    GetPort(job.previousPort);
    SetPort(&printerPort);
    MoveToEx(dc, 0, 0, nullptr);
    job.abortDialog = CreateDialogParamA(Instance(), MAKEINTRESOURCEA(AbortTemplate), FrameHwnd(),
                                         AbortDialogProc, 0);
    if (job.abortDialog == nullptr) {
        return false;
    }
    SetAbortProc(dc, PrintAbortProc);
    EnableWindow(FrameHwnd(), FALSE);
    DOCINFOA document = {};
    document.cbSize = sizeof document;
    document.lpszDocName = "Vantel Document";
    if (StartDocA(dc, &document) <= 0) {
        CloseAbortDialog();
        return false;
    }
    if (StartPage(dc) <= 0) {
        AbortDoc(dc);
        RenewPrinterContext();
        CloseAbortDialog();
        return false;
    }
    job.running = true;
    job.pageOpen = true;
    return true;
}

bool NextPrintPage() {
    if (!job.running) {
        return false;
    }
    // Pump first, so that a Cancel pressed while the page was drawn counts before the page ends.
    PrintAbortProc(printerContext, 0);
    if (job.cancelled) {
        CloseAbortDialog();
        return false;
    }
    job.pageOpen = false;
    if (EndPage(printerContext) <= 0 || job.cancelled) {
        CloseAbortDialog();
        return false;
    }
    if (StartPage(printerContext) <= 0) {
        CloseAbortDialog();
        return false;
    }
    job.pageOpen = true;
    return true;
}

void EndPrintJob() {
    if (!job.running) {
        return;
    }
    SetPort(job.previousPort);
    HDC dc = printerContext;
    if (job.cancelled) {
        // Ending a cancelled document would still print what was drawn: it is aborted, and
        // the drawn pages go with it.
        AbortDoc(dc);
        RenewPrinterContext();
    } else {
        if (job.pageOpen) {
            EndPage(dc);
        }
        EndDoc(dc);
    }
    CloseAbortDialog();
    job.running = false;
    job.pageOpen = false;
    ResetFPU();
}

bool PrintJobRunning() {
    return job.running;
}

bool PrintCancelled() {
    return job.cancelled;
}

WindowHandle AbortDialogWindow() {
    return reinterpret_cast<WindowHandle>(job.abortDialog);
}

} // namespace Host
