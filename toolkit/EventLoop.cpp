// The event step, the modal loops, the redraw dispatch and the start and quit chains.
#include "toolkit/EventLoop.h"

#include <cstring>

#include "dialogs/ColorPicker.h"
#include "dialogs/Dial.h"
#include "dialogs/DialArrays.h"
#include "dialogs/DialConfig.h"
#include "dialogs/DialEdit.h"
#include "dialogs/DialSupport.h"
#include "dialogs/HelpFile.h"
#include "dialogs/MacroDefs.h"
#include "dialogs/MacroEditor.h"
#include "dialogs/Macros.h"
#include "host/HostWindows.h"
#include "runtime/ByteOrder.h"
#include "runtime/Clock.h"
#include "runtime/FileUtil.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "shell/EditBuffers.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/AskValues.h"
#include "toolkit/GraphicsSetup.h"
#include "toolkit/InOut.h"
#include "toolkit/Notebook.h"
#include "toolkit/TerminalInput.h"

namespace EventLoop {

// The terminal that DoEvent reads keys from; NIL when none is current. It is changed together with
// CurrentDialog, except where a dialog closes or loses its place to an unrouted window.
ANSITerm::TermRec* CurrentWindow = nullptr;
// May be NIL or the address of Dial::EmptyDialog, which Reset puts here, so a test for NIL alone
// does not tell whether a real dialog is current.
DialogRecord* CurrentDialog = nullptr;
double IdleInterval = 0.1;
// Clock time before which IdleStep does nothing; each DoEvent moves it on.
double NextIdle = 0.0;
bool TraceEvents = false;
// FALSE until Reset; while it is FALSE, HostUpdate refuses the host's redraw requests.
bool Ready = false;

namespace {

bool initialised = false;

using ANSITerm::TermRec;
using namespace TerminalInput;

bool IsNotebook(const TermRec* window) {
    // The NIL test matters: without it a NIL window would count as the Notebook whenever
    // Notebook::Terminal is NIL too.
    return window != nullptr && window == Notebook::Terminal;
}

bool IsMacroEditor(const TermRec* window) {
    return window != nullptr && window == MacroEditor::Terminal;
}

bool ShowsWindow(const TermRec* term, const Host::WindowRecord* window) {
    return term != nullptr && window != nullptr && term->hostWindow == window;
}

void Trace(ConstCharArray line) {
    InOut::WriteString(line);
    InOut::WriteLn();
}

void TraceUpdate(ConstCharArray what) {
    if (!TraceEvents) {
        return;
    }
    char line[100] = "ProcUpdate: ";
    Strings::Append(line, what);
    Trace(line);
}

// Run for the dialogs at the end of each event step, so redraws put off while the event was
// handled are caught up together.
void CompletePendingRedraw(DialogRecord* dialog) {
    if (dialog->frameShown && dialog->redrawPending) {
        Dial::ClearRedrawPending(dialog);
    }
}

void DrawOpenDialog(DialogRecord* dialog) {
    Dial::DrawDialog(dialog);
}

void MakeCurrent(TermRec* window, DialogRecord* dialog) {
    CurrentWindow = window;
    CurrentDialog = dialog;
}

// FALSE when the last event's window is none that the step routes to: no dialog's, not the
// Notebook's or the macro editor's, not the window read for (a plain window, or a terminal the
// application serves itself). Its events reach the event filter only: the current window's
// owner must not take another window's close box, activation or redraw for its own.
bool RoutedWindow(const TermRec* w, const DialogRecord* d) {
    const Host::WindowRecord* e = ANSITerm::EventWindow();
    // An event without a window counts as routed. Otherwise a dialog must have been found, or w
    // must be the terminal shown in that window; FindWindowDialog leaves w alone when nothing
    // matches, so this test tells the cases apart.
    return e == nullptr || d != nullptr || ShowsWindow(w, e);
}

// Steps 3 of the event step: the current pair follows activation and selection. The pair to
// route to becomes (NIL, NIL) for a window the step does not route to.
void FollowWindowCodes(KeyCode& code, TermRec*& w, DialogRecord*& d) {
    switch (code) {
    case KeyDeactivate:
    case KeyWindowClose:
        FindWindowDialog(w, d);
        if (!RoutedWindow(w, d)) {
            w = nullptr;
            d = nullptr;
            break;
        }
        // The current pair is not replaced here; it changes when another window is activated or
        // selected.
        DeactivateWindow(w, d);
        break;
    case KeyActivate:
        FindWindowDialog(w, d);
        if (!RoutedWindow(w, d)) {
            // The current window's own deactivation comes as an event of its own.
            w = nullptr;
            d = nullptr;
            break;
        }
        // Activation of the terminal already current must not deactivate it first.
        if (w != CurrentWindow) {
            DeactivateWindow(CurrentWindow, CurrentDialog);
        }
        MakeCurrent(w, d);
        if (d != nullptr && d->open && d->iconised) {
            // The bounds are stored before the restore, while the dialog is still iconised.
            DialDef::StoreDialogBounds(d);
            Dial::RestoreIconised(d);
        }
        break;
    case KeyUpdate:
    case KeyMoved:
    case KeyIconize:
    case KeyResized:
        // These codes go to the window they concern without making it current, so a redraw of a
        // window behind does not move the typing there.
        FindWindowDialog(w, d);
        if (!RoutedWindow(w, d)) {
            w = nullptr;
            d = nullptr;
        }
        break;
    case KeyWindow: {
        DialogRecord* current = CurrentDialog;
        // Selection is refused only if the current dialog is shown, modal and in front; if any of
        // these fails, the switch goes ahead.
        if (current == nullptr || !current->shown || !current->modal || !current->front) {
            FindWindowDialog(w, d);
            // Runs before the routing test, so the old pair is deactivated even when the selected
            // window turns out to be one the step does not route to.
            DeactivateWindow(CurrentWindow, CurrentDialog);
            if (!RoutedWindow(w, d)) {
                // Events go on being read for the current window, but no dialog is current:
                // what is typed while that window is in front reaches no dialog. This event
                // itself is routed nowhere.
                MakeCurrent(CurrentWindow, nullptr);
                w = nullptr;
                d = nullptr;
                break;
            }
            MakeCurrent(w, d);
        } else {
            // Another window cannot be selected past a modal dialog.
            code = KeyConsumed;
        }
        break;
    }
    default:
        break;
    }
}

// Passes the event to a single owner: macro editor, Notebook or dialog, tested in that order. With
// w and d both NIL nothing is called, which is how FollowWindowCodes keeps an event from being
// routed.
void Route(TermRec* w, DialogRecord* d, KeyCode& code, char& ch, ModifierSet& modifiers) {
    if (IsMacroEditor(w)) {
        MacroEditor::HandleEvent(code, ch, modifiers);
    } else if (IsNotebook(w)) {
        Notebook::NotebookEvent(code, ch, modifiers);
    } else if (d != nullptr) {
        d->BeforeEvent(code, ch, modifiers);
        // The code is tested after BeforeEvent has run; at KeyConsumed or below, both the standard
        // handling and UnhandledEvent are skipped. AfterEvent runs in every case.
        // RedrawEventWindow is handed over as the redraw procedure.
        if (code > KeyConsumed && !Dial::DialogEvent(d, code, ch, modifiers, RedrawEventWindow)) {
            d->UnhandledEvent(code, ch, modifiers);
        }
        d->AfterEvent(code, ch, modifiers);
    }
}

} // namespace

// One event step: read, follow window changes, call the filter, route, then tidy up. Returns
// whether an event was read; the filter and the routing run even when none was, with code 0.
bool DoEvent(bool wait) {
    TermRec* w = CurrentWindow;
    DialogRecord* d = CurrentDialog;
    // Set before the read, so an IdleStep called by a handler within the interval returns at once
    // and does not start a nested step.
    NextIdle = Clock::Now() + IdleInterval;

    KeyCode code = 0;
    char ch = '\0';
    ModifierSet modifiers = 0;
    bool read = ANSITerm::ReadKey(CurrentWindow, code, ch, modifiers);
    if (read) {
        if (TraceEvents) {
            DialEdit::TraceEvent(code, ch, modifiers);
        }
        // Works on the local copies w and d, so an event can go to a window other than the current
        // one.
        FollowWindowCodes(code, w, d);
    }
    // The filter gets the current pair, not the routed one. It therefore also sees events of
    // windows that are routed nowhere.
    Dial::CallEventFilter(CurrentWindow, CurrentDialog, code, ch, modifiers, wait);
    Route(w, d, code, ch, modifiers);
    // Applies only if the routed dialog is still current; a handler that made another dialog
    // current keeps its choice. EmptyDialog is left out because it is a placeholder that stays
    // current while no real dialog is.
    if (d == CurrentDialog && d != nullptr && d != &Dial::EmptyDialog && !d->open) {
        // Closed during the step (its close box, an item's Action or ItemHit): closing gave
        // the dialog's terminal back, so it is read no more.
        if (CurrentWindow == w) {
            CurrentWindow = nullptr;
        }
        CurrentDialog = nullptr;
    }
    ForEachOpenDialog(CompletePendingRedraw);
    return read;
}

// Steps until done is TRUE, testing it after each step, so at least one step runs. The filter and
// the current pair stay in place on return, unlike in ModalDialog. The result is that of the last
// DoEvent.
bool RunModal(TermRec* window, DialogRecord* dialog, Dial::EventFilterProc filter, bool& done) {
    Dial::EventFilter = filter;
    MakeCurrent(window, dialog);
    // Tracing depends on whether this file exists and is decided afresh at each call, overriding
    // an earlier setting.
    TraceEvents = FileUtil::Exists("WriteKey.On");
    Application::CloseAboutBox();
    if (dialog != nullptr && dialog->shown) {
        Dial::SelectDialog(dialog);
    }
    bool result = false;
    do {
        result = DoEvent(true);
    } while (!done);
    return result;
}

// Runs steps until the dialog is closed or done is set, then puts the previous current pair back,
// so calls can be nested. The record is read after each step and must therefore remain valid after
// the dialog closes.
void ModalDialog(DialogRecord* dialog, bool& done) {
    if (dialog == nullptr || !dialog->open) {
        return;
    }
    TermRec* savedWindow = CurrentWindow;
    DialogRecord* savedDialog = CurrentDialog;
    MakeCurrent(dialog->terminal, dialog);
    Application::CloseAboutBox();
    Dial::SelectDialog(dialog);
    do {
        DoEvent(true);
    } while (!dialog->closed && !done);
    MakeCurrent(savedWindow, savedDialog);
}

bool IdleStep() {
    // With an interval of 0.1 and a step begun at 5.0, calls before 5.1 return FALSE. DoEvent sets
    // the next time itself.
    if (Clock::Now() < NextIdle) {
        return false;
    }
    return DoEvent(false);
}

void SetIdleInterval(double seconds) {
    IdleInterval = seconds;
    // Counted from now, so a shorter interval takes effect at once and does not wait for the old
    // time.
    NextIdle = Clock::Now() + seconds;
}

// Installed as Dial::IdleProc by Reset. Calls the event filter with an empty event and wait FALSE;
// it reads no events, so no window change or typing is handled from here. The argument is ignored.
void IdleFilter(std::int16_t) {
    KeyCode code = 0;
    char ch = '\0';
    ModifierSet modifiers = 0;
    Dial::CallEventFilter(CurrentWindow, CurrentDialog, code, ch, modifiers, false);
}

// Makes a dialog current from program code, doing what an activation event would do. When
// SelectDialog refuses, nothing here changes and FALSE is returned.
bool ActivateDialog(DialogRecord* dialog) {
    if (!Dial::SelectDialog(dialog)) {
        return false;
    }
    if (CurrentDialog != nullptr) {
        // Must come before MakeCurrent, which overwrites the pair being deactivated.
        DeactivateWindow(CurrentWindow, CurrentDialog);
    }
    MakeCurrent(dialog->terminal, dialog);
    if (dialog->iconised) {
        Dial::RestoreIconised(dialog);
    }
    DialArrays::DialogActive(dialog, true);
    DialEdit::DrawGrowBox(dialog, 0, true);
    // The flag pairs Activate with Deactivate: Activate is not called again until DeactivateWindow
    // has cleared it.
    if (!dialog->activated) {
        dialog->Activate();
        dialog->activated = true;
    }
    dialog->front = true;
    return true;
}

// The Notebook and the macro editor have their own deactivation and are tested first, as they have
// no dialog record. For any other window without a dialog nothing is done.
void DeactivateWindow(TermRec* window, DialogRecord* dialog) {
    if (IsNotebook(window)) {
        Notebook::Deactivate();
        return;
    }
    if (IsMacroEditor(window)) {
        MacroEditor::Deactivate();
        return;
    }
    if (dialog == nullptr) {
        return;
    }
    // In the background the flags stay set: coming back does not run Activate again.
    if (dialog->activated && !Application::InBackground) {
        dialog->Deactivate();
        dialog->activated = false;
        dialog->front = false;
    }
    // The grow box and the arrays are updated even in the background, where the flags above are
    // kept.
    if (dialog->frameShown) {
        DialEdit::DrawGrowBox(dialog, 0, false);
    }
    DialArrays::DialogActive(dialog, false);
}

// Finds the owner of the last event's window, dialogs first. If nothing matches, dialog becomes
// NIL but window keeps its value, so callers must check with RoutedWindow before taking window as
// the answer.
void FindWindowDialog(TermRec*& window, DialogRecord*& dialog) {
    Host::WindowRecord* e = ANSITerm::EventWindow();
    if (e == nullptr) {
        dialog = nullptr;
        return;
    }
    dialog = DialSupport::DialogOfWindow(e);
    if (dialog != nullptr) {
        window = dialog->terminal;
    } else if (ShowsWindow(Notebook::Terminal, e)) {
        window = Notebook::Terminal;
    } else if (ShowsWindow(MacroEditor::Terminal, e)) {
        window = MacroEditor::Terminal;
    }
}

// Entry for redraws asked for by the host. These can come before Reset has set up the state, and
// are then declined.
bool HostUpdate(Host::WindowRecord* window) {
    if (!Ready) {
        return false;
    }
    return ProcUpdate(window);
}

// Redraws a window according to the record its owner value points to: a dialog, a terminal, or
// neither for the logo window. FALSE if the window is NIL or belongs to none of these.
bool ProcUpdate(Host::WindowRecord* window) {
    if (window == nullptr) {
        return false;
    }
    auto* record = reinterpret_cast<const char*>(Host::GetWindowOwnerValue(window));
    // Compares eight bytes: four letters, the three written zeros and the literal's own closing
    // zero. The record must begin with this tag for the cast below to be valid.
    if (record != nullptr && std::memcmp(record, "DIAL\0\0\0", 8) == 0) {
        auto* dialog = reinterpret_cast<DialogRecord*>(Host::GetWindowOwnerValue(window));
        Host::BeginWindowUpdate(window);
        Dial::DrawDialog(dialog);
        Host::EndWindowUpdate(window);
        TraceUpdate(dialog->name);
        return true;
    }
    if (ANSITerm::IsTerminal(record)) {
        auto* term = reinterpret_cast<TermRec*>(Host::GetWindowOwnerValue(window));
        bool drawn = false;
        Host::BeginWindowUpdate(window);
        if (IsNotebook(term)) {
            Notebook::FlushNotebook();
        } else if (IsMacroEditor(term)) {
            MacroEditor::Redraw();
        } else {
            // For other terminals the edit buffers look for the window, and their answer becomes
            // the result.
            drawn = EditBuffers::UpdateBufferWindow(window);
        }
        Host::EndWindowUpdate(window);
        // Trace lines are written after EndWindowUpdate, so their output stays outside the update
        // of this window.
        if (IsNotebook(term)) {
            TraceUpdate("Notebook");
        } else if (IsMacroEditor(term)) {
            TraceUpdate("MacroEditor");
        } else if (TraceEvents) {
            char line[60] = "ProcUpdate (ANSI)    wind:";
            NumberText::AppendInt(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(
                                      Host::WindowHandleOf(window))),
                                  line, 7);
            Trace(line);
        }
        return drawn;
    }
    // The logo window carries no record of its own (owner value 0).
    if (window == Application::LogoWindow) {
        Host::BeginWindowUpdate(window);
        Application::RedrawSplash();
        Host::EndWindowUpdate(window);
        TraceUpdate("Logo");
        return true;
    }
    return false;
}

bool RedrawEventWindow() {
    return ProcUpdate(ANSITerm::EventWindow());
}

void RedrawAll() {
    ForEachOpenDialog(DrawOpenDialog);
    Notebook::FlushNotebook();
    MacroEditor::Redraw();
}

// A dialog is asked to close through RequestClose, while the Notebook and the macro editor are
// only hidden. Any other front window is left as it is.
void CloseFrontWindow() {
    Host::WindowRecord* front = Host::GetFrontWindow();
    if (front == nullptr) {
        return;
    }
    DialogRecord* dialog = DialSupport::DialogOfWindow(front);
    if (dialog != nullptr && dialog->open) {
        Dial::RequestClose(dialog);
    } else if (ShowsWindow(Notebook::Terminal, front)) {
        Notebook::HideNotebook();
    } else if (ShowsWindow(MacroEditor::Terminal, front)) {
        MacroEditor::Hide();
    }
}

void ForEachOpenDialog(void (*proc)(DialogRecord* dialog)) {
    DialSupport::ForEachDialog(proc);
}

void StartChain() {
    // Comes first, so Ready is already TRUE and host redraws are passed on while the remaining
    // resets run.
    Reset();
    ByteOrder::Reset();
    Dial::Reset();
    DialConfig::Reset();
    ColorPicker::CheckColorSwitch();
    Notebook::ResetNotebook();
    Macros::Reset();
    MacroDefs::ClearFunctionKeys();
    MacroEditor::Reset();
    AskValues::Reset();
    HelpFile::Reset();
}

// Ends an active macro recording before closing the dialogs, so their closing runs with Recording
// already FALSE. The modules are closed after the dialogs.
void QuitChain() {
    if (Dial::Recording) {
        Dial::Recording = false;
        Macros::UpdateRecording();
    }
    ForEachOpenDialog(Dial::CloseDialog);
    HelpFile::Close();
    MacroEditor::Close();
    Macros::Close();
    Notebook::CloseNotebook();
    DialConfig::Close();
}

void Reset() {
    CurrentWindow = nullptr;
    // With the placeholder instead of NIL, the filter and Route have a record to work with before
    // any dialog is current.
    CurrentDialog = &Dial::EmptyDialog;
    IdleInterval = 0.1;
    NextIdle = 0.0;
    TraceEvents = false;
    Ready = true;
    Dial::IdleProc = IdleFilter;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    GraphicsSetup::Init();
    ANSITerm::Init();
    TerminalInput::Init();
    Application::Init();
    Clock::Init();
    FileUtil::Init();
    Strings::Init();
    Dial::Init();
    DialSupport::Init();
    ColorPicker::Init();
    Notebook::Init();
    MacroEditor::Init();
    InOut::Init();
    CurrentWindow = nullptr;
    CurrentDialog = nullptr;
    IdleInterval = 0.1;
    NextIdle = 0.0;
    TraceEvents = false;
    // Importing the modules is not enough to accept host redraws; Reset must run first.
    Ready = false;
}

} // namespace EventLoop
