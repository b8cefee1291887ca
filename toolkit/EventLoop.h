// The event step, the modal loops, the redraw dispatch and the start and quit chains.
#pragma once

#include <cstdint>

#include "dialogs/Dial.h"
#include "host/HostTypes.h"
#include "toolkit/ANSITerm.h"

namespace EventLoop {

void Init();

using DialDef::DialogRecord;

// The terminal that events are read for; NIL after Reset.
extern ANSITerm::TermRec* CurrentWindow;
// The dialog events are routed to: the empty dialog record after Reset, NIL after the
// current dialog was closed.
extern DialogRecord* CurrentDialog;
// Seconds between idle steps (0.1), and the clock time of the next one (0 after Reset).
extern double IdleInterval;
extern double NextIdle;
// Set by RunModal when a file "WriteKey.On" exists in the current directory.
extern bool TraceEvents;
// FALSE until the first Reset: until then no paint is served here.
extern bool Ready;

// One step: reads one event for the current window, keeps the current pair, passes the event
// to the event filter and routes it. TRUE when an event was read; `wait` goes to the filter.
bool DoEvent(bool wait);
// The application's main loop: steps until `done`; the last step's result.
bool RunModal(ANSITerm::TermRec* window, DialogRecord* dialog, Dial::EventFilterProc filter,
              bool& done);
// The loop of a dialog opened on top: until it is closed or `done`; the pair is restored.
void ModalDialog(DialogRecord* dialog, bool& done);
// A step when the next idle time has passed, else FALSE.
bool IdleStep();
void SetIdleInterval(double seconds);
// The event filter with a null event for the current pair.
void IdleFilter(std::int16_t item);

bool ActivateDialog(DialogRecord* dialog);
void DeactivateWindow(ANSITerm::TermRec* window, DialogRecord* dialog);
// The pair of the last event's window: its dialog (or NIL) and that dialog's, the Notebook's
// or the macro editor's terminal; the window is left as it is otherwise.
void FindWindowDialog(ANSITerm::TermRec*& window, DialogRecord*& dialog);

// The redraw dispatch the host's paint handling calls; TRUE when it has drawn the window.
bool HostUpdate(Host::WindowRecord* window);
bool ProcUpdate(Host::WindowRecord* window);
bool RedrawEventWindow();
void RedrawAll();
void CloseFrontWindow();
void ForEachOpenDialog(void (*proc)(DialogRecord* dialog));

// Called by the application: before it opens anything, and when its main dialog is done.
void StartChain();
void QuitChain();
void Reset();

} // namespace EventLoop
