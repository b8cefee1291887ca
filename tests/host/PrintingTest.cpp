// Host printing: the "Set Margins" dialog answered through the real dialog (what each template
// shows, which field texts it refuses, what it writes back), the scale rule, and a print job's
// abort dialog and frame on the real printer.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/HostPrinting.h"
#include "tests/support/TestSupport.h"

namespace {

using TestSupport::BoxAnswer;
using TestSupport::BoxSnapshot;
using TestSupport::ModalAnswerer;
using TestSupport::PressButton;
using Fields = std::vector<std::pair<int, std::string>>;

// Every number here differs from the others, so a value shown in or written back from the wrong
// field fails a comparison. The margins are small enough to be accepted as they stand, so a case
// that types in one field tests that field alone.
Host::PageSetupValues Start() {
    Host::PageSetupValues v = {};
    v.check1 = true;
    v.check2 = false;
    v.rows = 2;
    v.columns = 3;
    v.fontNumber = 22;
    v.size = 12;
    v.left = 0.125;
    v.right = 0.1;
    v.top = 0.08;
    v.bottom = 0.05;
    v.extra = 1.5;
    return v;
}

// The expected look of one template. The fields list must hold the ids of all its edit fields in
// ascending order, as it is compared whole; texts may name just some of them.
struct TemplateCase {
    bool rowsAndColumns;
    bool extraHeight;
    std::vector<int> fields;
    Fields texts;
};

// The two flags give four templates. The first row checks the four margin texts, the later ones
// the texts of the fields their flags add: 20 and 22 for rows and columns, 24 for the extra
// height.
TEST(PageSetupDialog, EachTemplateShowsItsFieldsWithTheirValues) {
    const TemplateCase cases[] = {
        {false, false, {12, 14, 16, 18}, {{12, "0.125"}, {14, "0.1"}, {16, "0.08"}, {18, "0.05"}}},
        {false, true, {12, 14, 16, 18, 24}, {{24, "1.5"}}},
        {true, false, {12, 14, 16, 18, 20, 22}, {{20, "2"}, {22, "3"}}},
        {true, true, {12, 14, 16, 18, 20, 22, 24}, {{20, "2"}, {22, "3"}, {24, "1.5"}}},
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.rowsAndColumns) + " " + std::to_string(c.extraHeight));
        Host::PageSetupValues v = Start();
        // A new left margin is typed before Cancel, so the check that v.left is still 0.125 would
        // catch a dialog that writes its fields back on the way out.
        ModalAnswerer answerer({PressButton("Cancel", {{12, "0.3"}})});
        EXPECT_FALSE(Host::PageSetupDialog(c.rowsAndColumns, c.extraHeight,
                                           FromCString("Text Wrapping"), FromCString("Other"), v));
        EXPECT_EQ(v.left, 0.125) << "Cancel wrote";
        ASSERT_EQ(answerer.Snapshots().size(), 1u);
        const BoxSnapshot& box = answerer.Snapshots()[0];
        EXPECT_EQ(box.caption, "Set Margins");
        std::vector<int> ids;
        for (const auto& field : box.fields) {
            ids.push_back(field.first);
        }
        // The order in which the snapshot lists its fields does not matter to the test, so the ids
        // are sorted before they are compared with the ascending list.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.fields);
        for (const auto& [id, text] : c.texts) {
            EXPECT_EQ(box.Field(id), text) << "field " << id;
        }
        EXPECT_NE(std::find(box.buttons.begin(), box.buttons.end(), "Courier New"),
                  box.buttons.end())
            << "button 10 does not name the font";
        // Both boxes have a caption here, and Start sets check1 and clears check2, so box 4 is the
        // one ticked.
        EXPECT_EQ(box.checked, std::vector<int>{4});
    }
}

// One text typed in one field, and whether OK then closes the dialog. Refused cases are checked
// for message, focus and selection, accepted ones for the value written.
struct FieldCase {
    int field;
    const char* text;
    bool accepted;
};

TEST(PageSetupDialog, RefusesBadNumbersAndKeepsEmptyFields) {
    const FieldCase cases[] = {
        {12, "-0.1", false}, {12, "0.5x", false},  {12, "abc", false}, {12, "1e999", false},
        {12, "0", true},     {12, "0.25  ", true}, {12, "", true},     {16, "0.2", true},
        {20, "0", false},    {20, "-2", false},    {20, "4 ", true},   {22, "99999999999", false},
        {24, "-1", false},   {24, "2.5", true},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " '" + c.text + "'");
        Host::PageSetupValues v = Start();
        // A refused field says why and keeps the dialog open: the third answer cancels it.
        ModalAnswerer answerer({PressButton("OK", {{c.field, c.text}}),
                                PressButton("OK", {}, {}, true),
                                PressButton("Cancel", {}, {}, true)});
        // Both flags are set because the cases type in margin fields as well as in 20, 22 and 24,
        // and just this template has them all.
        bool result = Host::PageSetupDialog(true, true, FromCString("One"), FromCString("Two"), v);
        EXPECT_EQ(result, c.accepted);
        if (!c.accepted) {
            // Three snapshots mean dialog, message box, then the same dialog again. An ASSERT is
            // needed, since the lines below index the second and third snapshot.
            ASSERT_EQ(answerer.Snapshots().size(), 3u) << "no message, or the dialog closed";
            // The counts in 20 and 22 start at 1, the measures at 0. So "0" is refused in field 20
            // with the whole number message, while the same text in field 12 is accepted.
            EXPECT_EQ(answerer.Snapshots()[1].text,
                      c.field == 20 || c.field == 22 ? "Please enter a whole number of 1 or more."
                                                     : "Please enter a number of 0 or more.");
            EXPECT_EQ(answerer.Snapshots()[2].focus, c.field) << "the refused field has no focus";
            // The refused text is still in the field and selected as a whole, so that typing
            // replaces it.
            EXPECT_EQ(answerer.Snapshots()[2].selected, c.text);
            // The dialog ended by Cancel after the refusal, so the values must still be those of
            // Start.
            EXPECT_EQ(v.left, 0.125);
            EXPECT_EQ(v.rows, 2);
            continue;
        }
        const Host::PageSetupValues start = Start();
        const std::string text = c.text;
        const bool empty = text.empty();
        // Field 22 has just a refused case and so no branch; 24 takes the default one. An accepted
        // case for a further field needs its own branch, or it would be compared with v.extra.
        switch (c.field) {
        case 12:
            // An empty field leaves the value as it was, here 0.125. The test for empty must come
            // first, because std::stod throws on an empty text. Trailing blanks do no harm: "0.25
            // " gives 0.25 both here and in the dialog.
            EXPECT_EQ(v.left, empty ? start.left : std::stod(text));
            break;
        case 16:
            EXPECT_EQ(v.top, std::stod(text));
            break;
        case 20:
            EXPECT_EQ(v.rows, std::stoi(text));
            break;
        default:
            EXPECT_EQ(v.extra, std::stod(text));
            break;
        }
    }
}

// Several fields typed together before one OK. A refused case names the field that must get the
// focus and the exact message.
struct MarginsCase {
    Fields fields;
    int refusedAt; // 0: accepted
    const char* message;
};

// Margins are fractions of the page, and what counts is the sum of two opposite ones. 0.49 twice
// leaves 0.02: enough across, where a character takes 0.012, but too little down, where two lines
// must fit. 0.45 twice leaves 0.1, which is enough down as well.
TEST(PageSetupDialog, RefusesMarginsThatLeaveNoRoomForACharacterOrALine) {
    // The limits depend on the real page and font, so the cases mean nothing without a printer
    // context to measure on.
    ASSERT_TRUE(Host::EnsurePrinterDC()) << "no printer: scripts/test starts the PDF queue";
    const char* across = "The left and right margins leave no room for a character of the print "
                         "font.";
    const char* down = "The top and bottom margins leave no room for a line of the print font.";
    // Courier New 12 points on an A4 or Letter page: a character is 1.2 % of the width, the
    // lines that fill a page's 2 % are fewer than the two a printed line takes.
    const MarginsCase cases[] = {
        {{{12, "0.6"}, {14, "0.6"}}, 12, across},
        {{{12, "0.5"}, {14, "0.5"}}, 12, across},
        {{{12, "1"}}, 12, across},
        {{{12, "0.49"}, {14, "0.49"}}, 0, ""},
        {{{16, "0.5"}, {18, "0.5"}}, 16, down},
        {{{16, "0.49"}, {18, "0.49"}}, 16, down},
        {{{18, "2"}}, 16, down},
        {{{16, "0.45"}, {18, "0.45"}}, 0, ""},
        {{{12, "0.6"}, {14, "0.6"}, {16, "0.6"}, {18, "0.6"}}, 12, across},
    };
    // A single typed field counts together with the one left from Start: "1" in 12 adds to the
    // right margin of 0.1. For a refused pair the focus goes to its first field, so "2" typed in
    // 18 still sends it to 16. When both directions fail, the last case expects the one across to
    // be reported.
    for (const MarginsCase& c : cases) {
        SCOPED_TRACE(c.fields[0].second + " at " + std::to_string(c.fields[0].first));
        Host::PageSetupValues v = Start();
        // The second and third answers serve a refusal: OK on the message, then Cancel on the
        // dialog that is still open. An accepted case ends after the first answer, which the count
        // of one snapshot confirms.
        ModalAnswerer answerer({PressButton("OK", c.fields), PressButton("OK", {}, {}, true),
                                PressButton("Cancel", {}, {}, true)});
        bool result =
            Host::PageSetupDialog(false, false, FromCString("Text Wrapping"), FromCString(""), v);
        EXPECT_EQ(result, c.refusedAt == 0);
        if (c.refusedAt == 0) {
            EXPECT_EQ(answerer.Snapshots().size(), 1u);
            continue;
        }
        // An ASSERT here leaves the whole test, not just this case, because the snapshots read
        // next would not exist.
        ASSERT_EQ(answerer.Snapshots().size(), 3u) << "no message, or the dialog closed";
        EXPECT_EQ(answerer.Snapshots()[1].text, c.message);
        EXPECT_EQ(answerer.Snapshots()[1].caption, "Set Margins");
        EXPECT_EQ(answerer.Snapshots()[2].focus, c.refusedAt);
        EXPECT_EQ(v.left, 0.125) << "a refused dialog wrote its values";
        EXPECT_EQ(v.top, 0.08);
    }
}

// Before any print or printer dialog there is no printer context yet: the margins are still
// measured on the printer's page, whose context is made as a print makes it.
TEST(PageSetupDialog, MeasuresThePrintersPageBeforeAnyPrint) {
    // Earlier tests in the same process may have left a printer context. Releasing and starting
    // printing again drops it, and the ASSERT below makes sure of that before the dialog opens.
    Host::ReleasePrinting();
    Host::InitPrinting();
    ASSERT_EQ(Host::GetPrinterDC(), nullptr);
    Host::PageSetupValues v = Start();
    // The margins leave 2 % of the height, which each field's own rule of 0 or more accepts. They
    // can be refused only if the dialog has a page to measure them against.
    ModalAnswerer answerer({PressButton("OK", {{16, "0.49"}, {18, "0.49"}}),
                            PressButton("OK", {}, {}, true), PressButton("Cancel", {}, {}, true)});
    EXPECT_FALSE(
        Host::PageSetupDialog(false, false, FromCString("Text Wrapping"), FromCString(""), v));
    ASSERT_EQ(answerer.Snapshots().size(), 3u) << "margins that leave no line were accepted";
    EXPECT_EQ(answerer.Snapshots()[1].text,
              "The top and bottom margins leave no room for a line of the print font.");
    EXPECT_EQ(v.top, 0.08);
    // The dialog made the context itself, and it stays in place after the dialog has closed.
    EXPECT_NE(Host::GetPrinterDC(), nullptr);
}

TEST(PageSetupDialog, ChecksBoxesAndHidesTheOneWithoutCaption) {
    Host::PageSetupValues v = Start();
    // A click on box 4 turns wrapping off; box 5 has no caption and is not shown.
    ModalAnswerer answerer({PressButton("OK", {}, {4})});
    EXPECT_TRUE(
        Host::PageSetupDialog(false, false, FromCString("Text Wrapping"), FromCString(""), v));
    EXPECT_FALSE(v.check1);
    EXPECT_FALSE(v.check2);
    // The snapshot is taken before the answer's click on box 4, so it still shows the box ticked
    // although check1 comes back false.
    ASSERT_EQ(answerer.Snapshots().size(), 1u);
    EXPECT_EQ(answerer.Snapshots()[0].checked, std::vector<int>{4}) << "as shown";
}

// The division drops the remainder: 600 / 72 is 8.33 and gives 8, 300 gives 4 and 96 gives 1.
// Below 72 pixels per inch the scale is 0, as 71 shows.
TEST(PrintScale, IsThePrintersPixelsPerInchDiv72) {
    const std::pair<int, int> cases[] = {{600, 8}, {300, 4}, {72, 1}, {96, 1}, {71, 0}};
    for (const auto& [ppi, scale] : cases) {
        EXPECT_EQ(Host::PrintScale(ppi), scale) << ppi;
    }
}

// Walks one job through start, second page, cancel and end, then runs two more. The order of calls
// is the point: the cancel takes away the dialog and frees the frame, but the job goes on until
// EndPrintJob.
TEST(PrintJob, TheAbortDialogCancelsAndGoesOnceAndTheFrameTakesInputAgain) {
    ASSERT_TRUE(Host::EnsurePrinterDC()) << "no printer: scripts/test starts the PDF queue";
    std::int32_t scale = 0;
    ASSERT_TRUE(Host::StartPrintJob(scale));
    HDC dc = reinterpret_cast<HDC>(Host::GetPrinterDC());
    EXPECT_EQ(scale, GetDeviceCaps(dc, LOGPIXELSX) / 72);
    auto* abort = reinterpret_cast<HWND>(Host::AbortDialogWindow());
    ASSERT_NE(abort, nullptr);
    char caption[40] = "";
    GetWindowTextA(abort, caption, sizeof caption);
    EXPECT_STREQ(caption, "Printing");
    // While the job runs the frame is disabled, and the abort dialog is where the user can act.
    EXPECT_FALSE(IsWindowEnabled(TestSupport::Frame()));
    // The refused start must leave the running job alone: the lines below go on with the same
    // dialog handle and the same document.
    EXPECT_FALSE(Host::StartPrintJob(scale)) << "a second job started inside the first";

    // Starting the job has already opened page 1, so the first call for a next page opens page 2.
    EXPECT_TRUE(Host::NextPrintPage()) << "page 2 did not start";
    // SendMessage returns after the click has been handled, so the cancel can be checked on the
    // next line without running a message loop.
    SendMessageA(GetDlgItem(abort, IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_TRUE(Host::PrintCancelled());
    // After a cancel the next page is refused. By the time this call returns, the abort dialog is
    // destroyed and the frame enabled again.
    EXPECT_FALSE(Host::NextPrintPage());
    EXPECT_FALSE(IsWindow(abort));
    EXPECT_TRUE(IsWindowEnabled(TestSupport::Frame()));
    // Another page asked for after the cancel, then the end: nothing is destroyed twice.
    EXPECT_FALSE(Host::NextPrintPage());
    EXPECT_TRUE(Host::PrintJobRunning()) << "the document must still be ended";
    Host::EndPrintJob();
    EXPECT_FALSE(Host::PrintJobRunning());
    EXPECT_TRUE(IsWindowEnabled(TestSupport::Frame()));
    // A second end with no job running must do nothing.
    Host::EndPrintJob();

    // The printer takes the next job, and the one after it (these are cancelled too, so that
    // none comes out; the shell's print tests read what does).
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("job after cancel " + std::to_string(round));
        ASSERT_TRUE(Host::StartPrintJob(scale));
        // The cancel belongs to the job it was made in; a new job has to start with it cleared, or
        // its first NextPrintPage would fail.
        EXPECT_FALSE(Host::PrintCancelled());
        EXPECT_TRUE(Host::NextPrintPage());
        // Each job has its own abort dialog, and the handle from the job before is no longer a
        // window, so it is fetched again.
        abort = reinterpret_cast<HWND>(Host::AbortDialogWindow());
        SendMessageA(GetDlgItem(abort, IDCANCEL), BM_CLICK, 0, 0);
        EXPECT_FALSE(Host::NextPrintPage());
        Host::EndPrintJob();
        EXPECT_FALSE(Host::PrintJobRunning());
    }
}

// Names a printer that is not there as the user's default printer while it lives; the
// default named before comes back at its end.
class OtherDefaultPrinter {
  public:
    // Saves the user's "Device" value and puts another in its place. If the key cannot be opened
    // nothing is changed, and the test that uses the class notices because the default printer is
    // still found.
    OtherDefaultPrinter() {
        if (RegOpenKeyExA(HKEY_CURRENT_USER,
                          "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", 0,
                          KEY_QUERY_VALUE | KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
            // A null key tells the destructor that there is nothing to put back or close.
            key = nullptr;
            return;
        }
        DWORD size = sizeof saved;
        // Whether the value existed is kept apart from its text, so that the destructor can tell a
        // missing value, which it deletes again, from one it must write back.
        had = RegQueryValueExA(key, "Device", nullptr, nullptr, reinterpret_cast<BYTE*>(saved),
                               &size) == ERROR_SUCCESS;
        const char other[] = "Elsewhere,winspool,FILE:";
        // The size of a REG_SZ value counts the terminating null, which sizeof of the array
        // includes; the destructor adds 1 to strlen for the same reason.
        RegSetValueExA(key, "Device", 0, REG_SZ, reinterpret_cast<const BYTE*>(other),
                       sizeof other);
    }
    ~OtherDefaultPrinter() {
        if (key == nullptr) {
            return;
        }
        if (had) {
            RegSetValueExA(key, "Device", 0, REG_SZ, reinterpret_cast<const BYTE*>(saved),
                           static_cast<DWORD>(std::strlen(saved) + 1));
        } else {
            RegDeleteValueA(key, "Device");
        }
        RegCloseKey(key);
    }
    // A copy would write the old default back and close the key a second time.
    OtherDefaultPrinter(const OtherDefaultPrinter&) = delete;
    OtherDefaultPrinter& operator=(const OtherDefaultPrinter&) = delete;

  private:
    HKEY key = nullptr;
    bool had = false;
    char saved[512] = "";
};

// Tries to make a context for the current default printer. The context belongs to the caller, so
// it is deleted here at once; only its existence matters.
bool DefaultPrinterExists() {
    HDC made = reinterpret_cast<HDC>(Host::DefaultPrinterDC());
    if (made != nullptr) {
        DeleteDC(made);
    }
    return made != nullptr;
}

// Cancels the running job and lets the next page call notice it. The caller must still call
// EndPrintJob. The ASSERT leaves this helper alone, not the test that called it.
void CancelRunningJob() {
    auto* abort = reinterpret_cast<HWND>(Host::AbortDialogWindow());
    ASSERT_NE(abort, nullptr);
    SendMessageA(GetDlgItem(abort, IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_FALSE(Host::NextPrintPage());
}

// A cancelled job's context gives way to a fresh one for the printer the job used, also when
// another printer became the default meanwhile: the next job prints there.
TEST(PrintJob, AfterACancelTheFreshContextIsForThePrinterTheJobUsed) {
    Host::ReleasePrinting();
    Host::InitPrinting();
    ASSERT_TRUE(Host::EnsurePrinterDC()) << "no printer: scripts/test starts the PDF queue";
    std::int32_t scale = 0;
    ASSERT_TRUE(Host::StartPrintJob(scale));
    CancelRunningJob();
    // The default changes after the cancel and before the job ends, so a fresh context made for
    // the default printer from here on would fail. The destructor puts the old default back also
    // when an ASSERT below leaves the test early.
    OtherDefaultPrinter other;
    // With no context to be had for the default printer, the successful start below can come only
    // from the printer remembered from the cancelled job.
    ASSERT_FALSE(DefaultPrinterExists()) << "the default printer did not change";
    Host::EndPrintJob();
    ASSERT_TRUE(Host::StartPrintJob(scale)) << "the next job found no printer";
    CancelRunningJob();
    Host::EndPrintJob();
    EXPECT_FALSE(Host::PrintJobRunning());
}

// The first visible standard dialog of this thread: its caption and place; then cancelled.
struct SeenDialog {
    std::string caption;
    RECT rect = {};
    HWND owner = nullptr;
    // Starts as true so that a dialog that was not seen fails the check for a disabled frame
    // instead of passing it.
    bool frameEnabled = true;
};
// Global because a timer callback has no parameter through which the test could pass its own
// record.
SeenDialog seenDialog;

// Windows gives dialog boxes the class name "#32770". Returning FALSE ends the enumeration at the
// first match; without one, the caller's handle stays null.
BOOL CALLBACK FindStandardDialog(HWND window, LPARAM found) {
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    if (IsWindowVisible(window) && std::string(name) == "#32770") {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Runs from the message loop of the open modal dialog, since the test itself is blocked in the
// call that opened it. It records what it sees first and cancels last.
VOID CALLBACK CancelStandardDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindStandardDialog, reinterpret_cast<LPARAM>(&box));
    // The dialog is not visible yet: the timer stays alive and tries again at its next tick.
    if (box == nullptr) {
        return;
    }
    KillTimer(nullptr, timer);
    char caption[64] = "";
    GetWindowTextA(box, caption, sizeof caption);
    seenDialog.caption = caption;
    GetWindowRect(box, &seenDialog.rect);
    seenDialog.owner = GetWindow(box, GW_OWNER);
    // Read while the dialog is still up, because the frame is enabled again once it closes.
    seenDialog.frameEnabled = IsWindowEnabled(TestSupport::Frame()) != FALSE;
    // Posted and not sent, so the callback returns before the dialog's own loop handles the cancel
    // and closes it.
    PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
}

TEST(PrintDialogs, OpenCentredOnTheFrameWhichTakesNoInputMeanwhile) {
    ASSERT_TRUE(Host::EnsurePrinterDC()) << "no printer: scripts/test starts the PDF queue";
    // The frame away from the screen's corner, so that a dialog left there shows.
    HWND frame = TestSupport::Frame();
    RECT saved = {};
    GetWindowRect(frame, &saved);
    SetWindowPos(frame, nullptr, 200, 150, 600, 450, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT f = {};
    // The place is read back and not assumed. If the frame took the one asked for, its centre is
    // 200 + 600 / 2 = 500 across and 150 + 450 / 2 = 375 down.
    GetWindowRect(frame, &f);
    const std::pair<const char*, bool (*)()> dialogs[] = {{"Print Setup", Host::PrintSetupDialog},
                                                          {"Print", Host::PrintDialog}};
    for (const auto& [caption, run] : dialogs) {
        SCOPED_TRACE(caption);
        // Without this, what was recorded for the first dialog could pass for the second.
        seenDialog = {};
        // With a null window the system picks the timer's id and returns it, so it is kept for
        // KillTimer. The timer must be running before the dialog opens, as run() does not return
        // until the dialog closes.
        UINT_PTR timer = SetTimer(nullptr, 0, 20, CancelStandardDialog);
        EXPECT_FALSE(run());
        // If no dialog came up the timer is still running and would cancel some later dialog.
        // Normally the callback has killed it already, and this call just fails.
        KillTimer(nullptr, timer);
        EXPECT_EQ(seenDialog.caption, caption);
        EXPECT_EQ(seenDialog.owner, frame);
        EXPECT_FALSE(seenDialog.frameEnabled) << "the frame took input under the dialog";
        EXPECT_TRUE(IsWindowEnabled(frame));
        const RECT& d = seenDialog.rect;
        // Centres are compared with 2 pixels to spare, as halving odd widths and heights rounds.
        EXPECT_NEAR((d.left + d.right) / 2.0, (f.left + f.right) / 2.0, 2.0);
        EXPECT_NEAR((d.top + d.bottom) / 2.0, (f.top + f.bottom) / 2.0, 2.0);
    }
    // SetWindowPos wants a width and a height, so they are worked out from the saved corners.
    SetWindowPos(frame, nullptr, saved.left, saved.top, saved.right - saved.left,
                 saved.bottom - saved.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Unlike the margins dialog, these three calls do not make a context of their own: without one
// they fail, and the frame must be left enabled.
TEST(PrintJob, NoPrinterContextStartsNoJob) {
    Host::ReleasePrinting();
    Host::InitPrinting();
    ASSERT_EQ(Host::GetPrinterDC(), nullptr);
    std::int32_t scale = 7;
    EXPECT_FALSE(Host::StartPrintJob(scale));
    EXPECT_FALSE(Host::PrintSetupDialog());
    EXPECT_FALSE(Host::PrintDialog());
    EXPECT_TRUE(IsWindowEnabled(TestSupport::Frame()));
}

} // namespace
