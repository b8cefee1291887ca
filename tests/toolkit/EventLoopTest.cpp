// The event loop: the current pair on activation and selection, a modal front dialog, the
// routing order, the modal loops, the idle step, the redraw dispatch and the two chains.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "host/HostEntry.h"
#include "host/HostEvents.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Strings.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestSupport.h"
#include "tests/toolkit/GrafWindow.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/EventLoop.h"
#include "toolkit/Notebook.h"
#include "toolkit/Wind.h"

namespace {

using DialDef::DialogRecord;
using TerminalInput::KeyCode;
using TerminalInput::ModifierSet;

// One trace shared by the slots of both dialogs and the filter. They append in the order they run,
// so a test can compare the whole sequence or look for a single entry.
std::vector<std::string> calls;

// Entries read "who.what code": Log("A", "Before", 2) gives "A.Before 2". An empty `what` still
// leaves the point and the space, so the filter's entry for code 55 is "filter. 55", and expected
// strings must be spelled that way.
void Log(const char* who, const char* what, KeyCode code) {
    calls.push_back(std::string(who) + "." + what + " " + std::to_string(code));
}

// Slots of two dialogs that write what they see into `calls`.
void ActivateA() {
    calls.push_back("A.Activate");
}
void DeactivateA() {
    calls.push_back("A.Deactivate");
}
void BeforeA(KeyCode& c, char&, ModifierSet&) {
    Log("A", "Before", c);
}
void UnhandledA(KeyCode& c, char&, ModifierSet&) {
    Log("A", "Unhandled", c);
}
void AfterA(KeyCode& c, char&, ModifierSet&) {
    Log("A", "After", c);
}
void ActivateB() {
    calls.push_back("B.Activate");
}
void DeactivateB() {
    calls.push_back("B.Deactivate");
}
void BeforeB(KeyCode& c, char&, ModifierSet&) {
    Log("B", "Before", c);
}
void UnhandledB(KeyCode& c, char&, ModifierSet&) {
    Log("B", "Unhandled", c);
}
void AfterB(KeyCode& c, char&, ModifierSet&) {
    Log("B", "After", c);
}

// Drain turns this off so that its many steps do not fill `calls`. It silences the filter alone;
// the slots of A and B go on logging.
bool filterLogs = true;
// Counts each call of Filter, also while filterLogs is off.
int filterCalls = 0;
bool filterWait = false;
bool* doneAfterStep = nullptr;

void Filter(ANSITerm::TermRec*, DialogRecord*, KeyCode& code, char&, ModifierSet&, bool wait) {
    ++filterCalls;
    filterWait = wait;
    if (filterLogs) {
        Log("filter", "", code);
    }
    // Raising the flag from inside a step is what lets a RunModal that watches the same flag
    // return, since no user is there to end it.
    if (doneAfterStep != nullptr) {
        *doneAfterStep = true;
    }
}

// A dialog record together with the terminal, window and handle it got when opened. The last three
// are copies, so they keep their values after the dialog is closed.
struct DialogWindow {
    DialogRecord dialog = {};
    DialDef::DialogItem* items[1];
    ANSITerm::TermRec* term = nullptr;
    Host::WindowRecord* window = nullptr;
    HWND hwnd = nullptr;
};

// A dialog without items opened in a window of its own at about the rectangle.
void OpenDialogWindow(DialogWindow& d, const char* name, const Host::Rect& rect) {
    // Runs for A and again for B in each test, so the start-up calls here have to bear being
    // repeated.
    Dial::Init();
    GrafWindow::EnsureShellDirectory();
    ASSERT_TRUE(ANSITerm::StartUp());
    DialDef::InitDialogRecord(d.dialog);
    // The place is given by the left and bottom edges, the size by the differences of the edges.
    ASSERT_TRUE(DialDef::NewDialog(d.dialog, d.items, false, false, ConstCharArray(name, 1),
                                   ConstCharArray(name, 1), 0, 12, 0, rect.left, rect.bottom,
                                   rect.right - rect.left, rect.bottom - rect.top, 0));
    ASSERT_TRUE(Dial::OpenDialog(d.dialog, 8, nullptr, nullptr, false, true, true, true, false));
    // OpenDialog creates the terminal and the window, so these can be copied only after it has
    // succeeded.
    d.term = d.dialog.terminal;
    d.window = d.dialog.window;
    d.hwnd = Host::ToHwnd(Host::WindowHandleOf(d.window));
    d.dialog.frameShown = true;
}

// Two open dialogs, A and B (B in front), linked into the open-dialog list, with (A's
// terminal, A) as the current pair; the start chain has run.
class EventLoopTest : public testing::Test {
  protected:
    // StartChain has to come first: it empties the open-dialog list and resets the current pair,
    // which would undo the links and the pair set further down.
    void SetUp() override {
        EventLoop::StartChain();
        OpenDialogWindow(a, "A", {20, 20, 220, 170});
        OpenDialogWindow(b, "B", {260, 20, 460, 170});
        // The slots are filled once both dialogs are open, so that opening them logs nothing.
        a.dialog.Activate = ActivateA;
        a.dialog.Deactivate = DeactivateA;
        a.dialog.BeforeEvent = BeforeA;
        a.dialog.UnhandledEvent = UnhandledA;
        a.dialog.AfterEvent = AfterA;
        b.dialog.Activate = ActivateB;
        b.dialog.Deactivate = DeactivateB;
        b.dialog.BeforeEvent = BeforeB;
        b.dialog.UnhandledEvent = UnhandledB;
        b.dialog.AfterEvent = AfterB;
        // The list is linked by hand: EmptyDialog is its head, followed by A and then B, whose
        // `next` ends it. The quit chain's test expects both dialogs to be closed by way of this
        // list.
        Dial::EmptyDialog.next = &a.dialog;
        a.dialog.previous = &Dial::EmptyDialog;
        a.dialog.next = &b.dialog;
        b.dialog.previous = &a.dialog;
        b.dialog.next = nullptr;
        Dial::EventFilter = Filter;
        EventLoop::CurrentWindow = a.term; // a NIL window reads nothing
        Drain();
        // The events read by Drain, such as the focus changes from opening two windows, can move
        // the pair and change the flags. The known start state is therefore set after draining,
        // not before.
        EventLoop::CurrentWindow = a.term;
        EventLoop::CurrentDialog = &a.dialog;
        // A counts as activated, so leaving it has a Deactivate to run. Neither dialog is marked
        // as front; a test that needs a front dialog sets the flag itself.
        a.dialog.activated = true;
        a.dialog.front = false;
        b.dialog.activated = false;
        b.dialog.front = false;
        Application::InBackground = false;
        // Drain has silenced just the filter, so entries from the slots may be left and are
        // dropped here.
        calls.clear();
        filterLogs = true;
        filterCalls = 0;
        doneAfterStep = nullptr;
    }
    void TearDown() override {
        // With the filter gone first, closing the dialogs and the last steps no longer reach the
        // test's recorder.
        Dial::EventFilter = nullptr;
        Notebook::Terminal = nullptr;
        // Some tests have already closed A or B, in which case this is a second CloseDialog on the
        // same record.
        Dial::CloseDialog(&a.dialog);
        Dial::CloseDialog(&b.dialog);
        // Resets the list and the pair, which must not go on pointing at A and B: both records die
        // with the fixture.
        EventLoop::StartChain();
        Drain();
    }

    // Steps until no event has been read for 200 ms (at most 3 s): whatever the creation of
    // windows, focus changes and earlier tests left is read.
    void Drain() {
        filterLogs = false;
        const DWORD start = GetTickCount();
        DWORD quietSince = start;
        // Each event read restarts the quiet period, while `start` bounds the whole. If the last
        // event comes 500 ms in, the loop ends at about 700 ms; a steady stream ends it at 3000
        // ms. The differences are unsigned, so a wrap of the tick count does no harm.
        while (GetTickCount() - quietSince < 200 && GetTickCount() - start < 3000) {
            if (EventLoop::DoEvent(true)) {
                quietSince = GetTickCount();
            }
        }
        filterLogs = true;
    }
    // Steps for the full time whether or not events arrive. The null steps in between log too, as
    // "filter. 0" and the like, so tests that use this look up entries with Called instead of
    // comparing all of `calls`.
    void Steps(DWORD ms) {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < ms) {
            EventLoop::DoEvent(true);
        }
    }

    // Compares whole entries: "filter. 5" is not found in "filter. 55".
    bool Called(const std::string& call) const {
        for (const std::string& c : calls) {
            if (c == call) {
                return true;
            }
        }
        return false;
    }

    DialogWindow a;
    DialogWindow b;
};

TEST_F(EventLoopTest, ActivationMovesThePairAndDeactivatesTheOldDialog) {
    // A must really own the focus first, or moving it to B would bring no loss of focus for A to
    // react to.
    SetFocus(a.hwnd);
    Steps(100);
    calls.clear();
    // The focus change above may have altered the pair, so it is put back before the change under
    // test.
    EventLoop::CurrentWindow = a.term;
    EventLoop::CurrentDialog = &a.dialog;
    a.dialog.activated = true;
    SetFocus(b.hwnd); // A loses the focus (52), B gets it (53)
    Steps(150);
    EXPECT_EQ(EventLoop::CurrentWindow, b.term);
    EXPECT_EQ(EventLoop::CurrentDialog, &b.dialog);
    EXPECT_TRUE(Called("A.Deactivate"));
    EXPECT_FALSE(a.dialog.activated);
    EXPECT_FALSE(Called("B.Deactivate"));
}

TEST_F(EventLoopTest, SelectingAWindowMakesItsPairCurrent) {
    // B is in front after SetUp. Moving the selection to A first makes the later selection of B a
    // real change.
    PostMessageA(b.hwnd, WM_SYSCOMMAND, SC_NEXTWINDOW, 0); // selects A, the next window
    Steps(50);
    calls.clear();
    EventLoop::CurrentWindow = a.term;
    EventLoop::CurrentDialog = &a.dialog;
    // The selection is posted straight into the host's queue, naming B's window; the filter sees
    // it as code 55.
    Host::PostEvent({Host::EventKindWindow, 0, 0, 0, 0, 0, b.window, Host::SubCodeSelectWindow});
    Steps(100);
    EXPECT_EQ(EventLoop::CurrentWindow, b.term);
    EXPECT_EQ(EventLoop::CurrentDialog, &b.dialog);
    EXPECT_TRUE(Called("filter. 55"));
}

TEST_F(EventLoopTest, AModalFrontDialogKeepsThePair) {
    // Both flags are set because the case is a dialog that is modal and in front. The same
    // selection with neither flag set moves the pair, as the test before shows.
    a.dialog.modal = true;
    a.dialog.front = true;
    Host::PostEvent({Host::EventKindWindow, 0, 0, 0, 0, 0, b.window, Host::SubCodeSelectWindow});
    Steps(100);
    EXPECT_EQ(EventLoop::CurrentWindow, a.term);
    EXPECT_EQ(EventLoop::CurrentDialog, &a.dialog);
    EXPECT_FALSE(Called("filter. 55"));
    // The selection is not dropped silently: the step still runs the filter, but with code 1 in
    // place of 55.
    EXPECT_TRUE(Called("filter. 1"));
    EXPECT_FALSE(Called("A.Deactivate"));
}

TEST_F(EventLoopTest, RoutingOrderForAnEventAndANullStep) {
    Host::PostEvent({Host::EventKindKeyDown, 0, 0, 0, 'q', 0, a.window, 0});
    // Null steps may come before the key is read. Clearing after each of them leaves `calls` with
    // the entries of the one step that read it.
    while (!EventLoop::DoEvent(true)) {
        calls.clear();
    }
    EXPECT_EQ(calls,
              (std::vector<std::string>{"filter. 2", "A.Before 2", "A.Unhandled 2", "A.After 2"}));
    calls.clear();
    // The reverse of the loop above: steps that read an event are cleared away until a null step
    // is left alone in `calls`.
    while (EventLoop::DoEvent(true)) {
        calls.clear();
    }
    // A null step carries code 0 and skips UnhandledEvent, while BeforeEvent and AfterEvent still
    // run.
    EXPECT_EQ(calls, (std::vector<std::string>{"filter. 0", "A.Before 0", "A.After 0"}));
}

TEST_F(EventLoopTest, NotebookEventsDoNotReachTheDialog) {
    // A's terminal becomes the Notebook's while A is still the current dialog, so this shows that
    // the Notebook takes precedence in the routing. Null steps are held back from the dialog as
    // well, hence the check for "A.After 0".
    Notebook::Terminal = a.term;
    Host::PostEvent({Host::EventKindKeyDown, 0, 0, 0, 'q', 0, a.window, 0});
    Steps(100);
    EXPECT_TRUE(Called("filter. 2"));
    EXPECT_FALSE(Called("A.Before 2"));
    EXPECT_FALSE(Called("A.After 0"));
}

// A window the step does not route to (a plain window of the application's) sends its close
// box and its selection to the event filter only: the current window's owner, here the
// Notebook, neither hides itself nor takes the front for it.
TEST_F(EventLoopTest, EventsOfAWindowOfNoOwnerReachOnlyTheFilter) {
    Wind::WindowBounds bounds = {480, 20, 640, 140, 22, 12};
    Graf::GrafPort* plain = Wind::OpenWind(0, bounds, 8, "Plain", false, true, true);
    ASSERT_NE(plain, nullptr);
    Steps(100);
    struct Case {
        std::int32_t subCode;
        KeyCode code;
    };
    // Pairs each sub code posted by the host with the key code the filter should receive for it.
    const Case cases[] = {{Host::SubCodeCloseRequest, TerminalInput::KeyWindowClose},
                          {Host::SubCodeSelectWindow, TerminalInput::KeyWindow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Set anew for each case, so that the first cannot influence the second. Shown and Active
        // start as the opposite of what hiding the Notebook or bringing it to the front would
        // leave.
        Notebook::Terminal = a.term;
        Notebook::Shown = true;
        Notebook::Active = false;
        EventLoop::CurrentWindow = a.term;
        EventLoop::CurrentDialog = nullptr;
        calls.clear();
        Host::PostEvent({Host::EventKindWindow, 0, 0, 0, 0, 0, Wind::WindHost(plain), c.subCode});
        Steps(100);
        EXPECT_TRUE(Called("filter. " + std::to_string(c.code)));
        EXPECT_TRUE(Notebook::Shown);
        EXPECT_FALSE(Notebook::Active);
        EXPECT_EQ(EventLoop::CurrentWindow, a.term);
    }
    Notebook::Terminal = nullptr;
    // TearDown resets the Notebook's terminal but not this flag, which would otherwise carry over
    // into later tests.
    Notebook::Shown = false;
    Wind::CloseWind(plain);
}

// Selecting a window that is no dialog past a shown non-modal dialog deactivates the dialog and
// leaves no dialog current: keys typed while that window is in front reach only the filter.
// Selecting the dialog again makes it current.
TEST_F(EventLoopTest, SelectingAWindowOfNoDialogLeavesNoCurrentDialog) {
    Wind::WindowBounds bounds = {480, 20, 640, 140, 22, 12};
    Graf::GrafPort* plain = Wind::OpenWind(0, bounds, 8, "Plain", false, true, true);
    ASSERT_NE(plain, nullptr);
    Steps(100);
    // Opening the plain window and stepping can move the pair, so A is made current again, and
    // also front, so that the loss of both can be seen.
    EventLoop::CurrentWindow = a.term;
    EventLoop::CurrentDialog = &a.dialog;
    a.dialog.activated = true;
    a.dialog.front = true;
    // The case depends on these two: a modal front dialog would have kept the pair.
    ASSERT_TRUE(a.dialog.shown);
    ASSERT_FALSE(a.dialog.modal);
    calls.clear();
    Host::PostEvent(
        {Host::EventKindWindow, 0, 0, 0, 0, 0, Wind::WindHost(plain), Host::SubCodeSelectWindow});
    Steps(100);
    EXPECT_TRUE(Called("filter. 55"));
    EXPECT_TRUE(Called("A.Deactivate"));
    EXPECT_FALSE(a.dialog.activated);
    EXPECT_FALSE(a.dialog.front);
    EXPECT_EQ(EventLoop::CurrentDialog, nullptr);

    calls.clear();
    // One key is addressed to the plain window and one to A's own window. Neither may reach A's
    // slots, because no dialog is current.
    for (Host::WindowRecord* window : {Wind::WindHost(plain), a.window}) {
        Host::PostEvent({Host::EventKindKeyDown, 0, 0, 0, 'q', 0, window, 0});
    }
    Steps(100);
    EXPECT_TRUE(Called("filter. 2"));
    EXPECT_FALSE(Called("A.Before 2"));
    EXPECT_FALSE(Called("A.Unhandled 2"));
    EXPECT_FALSE(Called("A.After 2"));

    Host::PostEvent({Host::EventKindWindow, 0, 0, 0, 0, 0, a.window, Host::SubCodeSelectWindow});
    Steps(100);
    EXPECT_EQ(EventLoop::CurrentWindow, a.term);
    EXPECT_EQ(EventLoop::CurrentDialog, &a.dialog);
    calls.clear();
    Host::PostEvent({Host::EventKindKeyDown, 0, 0, 0, 'q', 0, a.window, 0});
    Steps(100);
    EXPECT_TRUE(Called("A.Before 2"));
    Wind::CloseWind(plain);
}

// The close request asks CanClose, which closes the dialog and agrees.
bool CloseA(std::int16_t) {
    // Runs while the loop is still handling the close request, so the dialog is closed underneath
    // it. CurrentDialog must still be A at this point.
    Dial::CloseDialog(EventLoop::CurrentDialog);
    return true;
}

TEST_F(EventLoopTest, ADialogClosedByItsCloseBoxStopsBeingCurrent) {
    a.dialog.CanClose = CloseA;
    PostMessageA(a.hwnd, WM_CLOSE, 0, 0);
    Steps(100);
    // The loop has to forget the dialog by itself, or its next step would route to a closed
    // record.
    EXPECT_EQ(EventLoop::CurrentDialog, nullptr);
    EXPECT_FALSE(a.dialog.open);
}

TEST_F(EventLoopTest, ABackgroundDeactivationKeepsTheDialogActivated) {
    // While the application is in the background, losing the window does not count as leaving the
    // dialog: `activated` stays set and Deactivate does not run.
    Application::InBackground = true;
    EventLoop::DeactivateWindow(a.term, &a.dialog);
    EXPECT_TRUE(a.dialog.activated);
    Application::InBackground = false;
    // Cleared so that the return to A is not merely a call for the dialog that is already current.
    EventLoop::CurrentDialog = nullptr;
    EXPECT_TRUE(EventLoop::ActivateDialog(&a.dialog));
    EXPECT_TRUE(calls.empty()); // neither Deactivate nor Activate ran

    // The Deactivate held back earlier runs now, when another dialog takes over, and it runs
    // before B's Activate.
    EXPECT_TRUE(EventLoop::ActivateDialog(&b.dialog));
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Deactivate", "B.Activate"}));
    EXPECT_FALSE(a.dialog.activated);
    EXPECT_EQ(EventLoop::CurrentWindow, b.term);
    EXPECT_EQ(EventLoop::CurrentDialog, &b.dialog);
    EXPECT_TRUE(b.dialog.front);
}

TEST_F(EventLoopTest, RunModalReadsTheTraceMarkerWhenItStarts) {
    bool done = false;
    doneAfterStep = &done;
    // The marker's presence is what counts; it is created empty in the working directory.
    std::FILE* marker = std::fopen("WriteKey.On", "w");
    ASSERT_NE(marker, nullptr);
    std::fclose(marker);
    EventLoop::RunModal(b.term, &b.dialog, Filter, done);
    EXPECT_TRUE(EventLoop::TraceEvents);
    EXPECT_EQ(EventLoop::CurrentWindow, b.term);
    EXPECT_EQ(Host::GetFrontWindow(), b.window);
    std::remove("WriteKey.On");
    EXPECT_TRUE(EventLoop::TraceEvents); // until the next RunModal
    // Still true from the first run, so it has to be lowered for the second loop to start afresh.
    done = false;
    EventLoop::RunModal(a.term, &a.dialog, Filter, done);
    EXPECT_FALSE(EventLoop::TraceEvents);
    EXPECT_EQ(Host::GetFrontWindow(), a.window);
}

int modalSteps = 0;

void CloseAfterThreeSteps(ANSITerm::TermRec*, DialogRecord* dialog, KeyCode&, char&, ModifierSet&,
                          bool) {
    // Testing for exactly 3 closes the dialog once, even if the filter were called again.
    if (++modalSteps == 3) {
        Dial::CloseDialog(dialog);
    }
}

TEST_F(EventLoopTest, ModalDialogRunsUntilTheDialogIsClosed) {
    bool done = false;
    // This record is initialised but never opened. ModalDialog must return at once and leave the
    // pair alone; `done` stays false, so nothing else would end the loop.
    DialogRecord closed = {};
    DialDef::InitDialogRecord(closed);
    EventLoop::ModalDialog(&closed, done);
    EXPECT_EQ(EventLoop::CurrentDialog, &a.dialog);

    Dial::EventFilter = CloseAfterThreeSteps;
    modalSteps = 0;
    EventLoop::ModalDialog(&b.dialog, done);
    // `done` is never raised here, so closing B alone ends the loop. The pair from before the
    // call, A's, is then restored.
    EXPECT_EQ(modalSteps, 3);
    EXPECT_TRUE(b.dialog.closed);
    EXPECT_EQ(EventLoop::CurrentWindow, a.term);
    EXPECT_EQ(EventLoop::CurrentDialog, &a.dialog);
}

TEST_F(EventLoopTest, IdleStepRunsOncePerInterval) {
    // A next time of 0 makes the step due immediately. The second call follows within the interval
    // set by the start chain, so it returns false without calling the filter.
    EventLoop::NextIdle = 0;
    filterCalls = 0;
    EventLoop::IdleStep();
    EXPECT_EQ(filterCalls, 1);
    EXPECT_FALSE(filterWait);
    EXPECT_FALSE(EventLoop::IdleStep());
    EXPECT_EQ(filterCalls, 1);
}

TEST_F(EventLoopTest, RedrawDispatchByKindTag) {
    a.dialog.redrawPending = true;
    EXPECT_TRUE(EventLoop::HostUpdate(a.window));
    EXPECT_FALSE(a.dialog.redrawPending);

    // A plain terminal window, the Notebook's window and a window without a record are not
    // drawn here.
    Host::SetWindowOwnerValue(b.window, reinterpret_cast<std::uintptr_t>(b.term));
    EXPECT_FALSE(EventLoop::HostUpdate(b.window));
    // B's window still has its terminal as owner value; now that terminal is also the Notebook's.
    Notebook::Terminal = b.term;
    EXPECT_FALSE(EventLoop::HostUpdate(b.window));
    Host::SetWindowOwnerValue(b.window, 0);
    EXPECT_FALSE(EventLoop::HostUpdate(b.window));

    // A closed dialog's record is no longer taken for a dialog.
    a.dialog.tag[0] = '\0';
    // The window still points at A's record, so the emptied tag is the one thing that makes the
    // dispatch refuse it.
    EXPECT_FALSE(EventLoop::HostUpdate(a.window));
}

TEST_F(EventLoopTest, TheStartChainResetsTheLoopAndTheEngine) {
    // Values that differ from the reset ones, so that the checks below cannot pass by accident.
    EventLoop::IdleInterval = 2;
    EventLoop::TraceEvents = true;
    Dial::Recording = true;
    EventLoop::StartChain();
    EXPECT_TRUE(EventLoop::Ready);
    EXPECT_EQ(EventLoop::CurrentWindow, nullptr);
    // After the reset the current dialog is the list's head, not nullptr, whereas the current
    // window is nullptr.
    EXPECT_EQ(EventLoop::CurrentDialog, &Dial::EmptyDialog);
    EXPECT_EQ(EventLoop::IdleInterval, 0.1);
    EXPECT_EQ(EventLoop::NextIdle, 0.0);
    EXPECT_FALSE(EventLoop::TraceEvents);
    EXPECT_FALSE(Dial::Recording);
    EXPECT_EQ(Dial::EmptyDialog.next, nullptr); // the engine's reset emptied the list
    // The loop's reset runs first; nothing after it takes the idle filter away again.
    EXPECT_EQ(Dial::IdleProc, EventLoop::IdleFilter);
}

TEST_F(EventLoopTest, TheQuitChainStopsRecordingAndClosesEveryOpenDialog) {
    Dial::Recording = true;
    EventLoop::QuitChain();
    EXPECT_FALSE(Dial::Recording);
    EXPECT_FALSE(a.dialog.open);
    EXPECT_TRUE(a.dialog.closed);
    EXPECT_FALSE(b.dialog.open);
    // The emptied tag is what keeps a later redraw from taking the record for a dialog.
    EXPECT_EQ(a.dialog.tag[0], '\0');
    EXPECT_EQ(Dial::EmptyDialog.next, nullptr);
}

// --- Before the start chain: a probe of its own, where the loop has never been reset ------

bool UpdateQueuedForLogo() {
    // Invalidating makes Windows send a paint message, which the pump delivers. If an update event
    // is then in the queue the paint was put off; "drawn" stands for there being none.
    InvalidateRect(Host::ToHwnd(Host::WindowHandleOf(Application::LogoWindow)), nullptr, FALSE);
    TestSupport::PumpUntilIdle();
    return Host::FindQueuedEvent(Application::LogoWindow, Host::EventKindUpdate);
}

void RedrawsAroundTheStartChain() {
    TestSupport::ProbeOutput(std::string("before: ") +
                             (UpdateQueuedForLogo() ? "queued" : "drawn"));
    // Without this the update queued by the first check would still be found by the second, which
    // would report "queued" whatever the start chain did.
    Host::CancelWindowEvents(Application::LogoWindow);
    EventLoop::StartChain();
    TestSupport::ProbeOutput(std::string("after: ") + (UpdateQueuedForLogo() ? "queued" : "drawn"));
}

TALQUIN_PROBE(RedrawsAroundTheStartChain) {
    // Has to be set before RunWinMain, which runs the procedure once the host is up.
    TestApp::MainProc = RedrawsAroundTheStartChain;
    return Host::RunWinMain(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
}

TEST(EventLoopStart, PaintsAreQueuedBeforeTheStartChainAndDrawnAfterIt) {
    // A plain TEST with a separate probe, because the fixture's SetUp runs the start chain and
    // other tests may already have done so in this process.
    TestSupport::ProbeResult result = TestSupport::RunProbe("RedrawsAroundTheStartChain");
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_EQ(result.output, "before: queued\nafter: drawn\n");
}

} // namespace
