// Host events: the 256-entry event ring, the waits and the message pumps.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace Host {

// One event. In memory the message and window fields are pointer-sized.
struct HostEventRecord {
    std::int32_t what;
    std::uint32_t when; // message time, milliseconds
    std::int32_t x;     // mouse and null events: frame-client; move: position; resize: width
    std::int32_t y;
    std::intptr_t message;
    std::int32_t modifiers;
    WindowRecord* window; // nil for menu commands
    std::int32_t subCode;
};

// Event kinds (`what`).
enum : std::int32_t {
    EventKindNull = 0,
    EventKindMouseDown = 1,
    EventKindMouseUp = 2,
    EventKindKeyDown = 3,
    EventKindUpdate = 6,
    EventKindActivate = 9,
    EventKindWindow = 10,
    EventKindCancelled = 11
};

// Sub-codes of key and window events.
enum : std::int32_t {
    SubCodeCharacter = 0,
    SubCodeMenuCommand = 4,
    SubCodeMoved = 5,
    SubCodeResized = 6,
    SubCodeMinimised = 7,
    SubCodeCloseRequest = 8,
    SubCodeVerticalScroll = 9,
    SubCodeHorizontalScroll = 10,
    SubCodeRawKey = 11,
    SubCodeSelectWindow = 12,
    SubCodeFocusGained = 13,
    SubCodeFocusLost = 14,
    // The mouse wheel turned over a document window: `message` holds whole notches, positive
    // away from the user; x and y the pointer in frame-client coordinates.
    SubCodeMouseWheel = 15
};

// Modifier bits of mouse-down and key events.
enum : std::int32_t {
    ModifierAlt = 0x100,
    ModifierShift = 0x200, // also the middle button
    ModifierCapsLock = 0x400,
    ModifierWindows = 0x800, // also the right button
    ModifierControl = 0x1000
};

constexpr std::int32_t EventQueueCapacity = 256;

// TRUE from a mouse-down to the next mouse-up in a document window.
extern bool ButtonDown;

// Allocates the ring zero-filled; out of memory shows "Out of memory." and halts.
void NewEventQueue();
void DisposeEventQueue();

// Appends a completed copy. Dropped: anything when 255 events are held, a null event unless
// the ring is empty, an update event when one for the same window is queued.
void PostEvent(const HostEventRecord& event);
// Takes the next live event; FALSE when there is none (cancelled entries are passed over).
bool GetNextEvent(HostEventRecord& event);
// As GetNextEvent, but the event stays queued; a null event is taken all the same.
bool EventAvail(HostEventRecord& event);
// Marks every queued event except update events as cancelled.
void CancelEvents();
// Marks every queued event of the window, update events included, as cancelled.
void CancelWindowEvents(const WindowRecord* window);
// The window's queued key events lose their window (they translate without one), so that
// keys typed ahead into a window about to be disposed stay queued for the next reader.
void KeepWindowKeys(const WindowRecord* window);
// TRUE when a live event of that kind for that window is queued.
bool FindQueuedEvent(const WindowRecord* window, std::int32_t kind);
// Cancels the first queued character event whose character is one of `chars` (a NUL-ended
// list) and returns TRUE; FALSE when none is queued. Every other event stays queued.
bool TakeQueuedCharacter(const char* chars);

// Takes the next event, running the Windows message loop until there is one; FALSE for a
// null event. A quit message ends the process with exit code 0.
bool WaitNextEvent(HostEventRecord& event);
// The same loop without taking the event (null events are taken); FALSE for a null event
// and when the quit message arrives (the process goes on).
bool WaitEventAvail(HostEventRecord& event);

// Takes at most one pending Windows message (accelerators first, then translated and
// dispatched) and returns `ButtonDown` as it was before.
bool PumpOneMessage();
// CancelEvents, then `ButtonDown`.
bool FlushEventsAndButton();
// CancelEvents; both masks are ignored.
void FlushEvents(std::int32_t mask, std::int32_t stopMask);

// Called when Windows asks whether the session may end; empty at start.
void SetEndSessionHook(Procedure hook);
void CallEndSessionHook();

// Selects the next visible document window (walking up from the bottom of the given
// window's siblings) and posts a select-window event for it; nothing when there is none.
void SelectNextWindowEvent(WindowHandle window);

// Whether a key-down arrives as a raw key event (the virtual-key code) instead of a later
// character message. `keyData` is the key message's lParam.
bool IsRawKey(std::int32_t virtualKey, std::intptr_t keyData);

} // namespace Host
