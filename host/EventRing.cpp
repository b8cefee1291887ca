// The host event ring, the waits and the message pumps.
#include "host/HostEvents.h"

#include <cstring>

#include "host/HostEntry.h"
#include "host/HostPorts.h"
#include "host/Win32.h"

namespace Host {

// Holds host events in a fixed ring between the code that posts them and the program that asks for
// them. PostEvent filters an event, completes its modifiers and appends it; GetNextEvent and
// EventAvail read from the other end. Cancelling only marks entries, which the readers later step
// over, so nothing in the ring ever moves. The waiting calls dispatch Windows messages until an
// event turns up in the ring. NewEventQueue must run first; without a ring, posts are dropped and
// reads find nothing.
bool ButtonDown = false;

namespace {

// Empty when read = write; full when write is one entry behind read (255 events held).
struct HostEventQueue {
    HostEventRecord* start;
    HostEventRecord* end;
    HostEventRecord* write;
    HostEventRecord* read;
};

HostEventQueue queue = {};
Procedure endSessionHook = nullptr;

// Steps one slot on and wraps from the last slot to the first.
HostEventRecord* Next(HostEventRecord* p) {
    ++p;
    return p == queue.end ? queue.start : p;
}

bool IsEmpty() {
    return queue.read == queue.write;
}

bool IsFull() {
    return Next(queue.write) == queue.read;
}

// The key states held now as modifier bits: high bit held, Caps Lock's low bit toggled on.
// One read of the whole keyboard state: under Wine each single key's read is a server call.
std::int32_t KeyStates() {
    BYTE keys[256];
    if (!GetKeyboardState(keys)) {
        return 0;
    }
    auto held = [&keys](int key) { return (keys[key] & 0x80) != 0; };
    std::int32_t bits = 0;
    if (held(VK_SHIFT)) {
        bits |= ModifierShift;
    }
    if (held(VK_CONTROL)) {
        bits |= ModifierControl;
    }
    if ((keys[VK_CAPITAL] & 1) != 0) {
        bits |= ModifierCapsLock;
    }
    if (held(VK_MENU)) {
        bits |= ModifierAlt;
    }
    if (held(VK_LWIN) || held(VK_RWIN)) {
        bits |= ModifierWindows;
    }
    return bits;
}

// A navigation key of the numeric keypad (extended bit clear) as the keypad key it is.
std::intptr_t KeypadCode(std::intptr_t virtualKey) {
    switch (virtualKey) {
    case VK_CLEAR:
        return VK_NUMPAD5;
    case VK_PRIOR:
        return VK_NUMPAD9;
    case VK_NEXT:
        return VK_NUMPAD3;
    case VK_END:
        return VK_NUMPAD1;
    case VK_HOME:
        return VK_NUMPAD7;
    case VK_LEFT:
        return VK_NUMPAD4;
    case VK_UP:
        return VK_NUMPAD8;
    case VK_RIGHT:
        return VK_NUMPAD6;
    case VK_DOWN:
        return VK_NUMPAD2;
    case VK_INSERT:
        return VK_NUMPAD0;
    case VK_DELETE:
        return VK_DECIMAL;
    default:
        return virtualKey;
    }
}

// Turns a Windows scroll code into the part number handed to the program. Codes not listed, such
// as SB_THUMBTRACK, give 0.
std::int32_t ScrollPart(std::int32_t code) {
    switch (code) {
    case SB_LINEUP:
        return 20;
    case SB_LINEDOWN:
        return 21;
    case SB_PAGEUP:
        return 22;
    case SB_PAGEDOWN:
        return 23;
    case SB_THUMBPOSITION:
        return 129;
    case SB_ENDSCROLL:
        return 130;
    default:
        return 0;
    }
}

// Until here some fields still hold raw Windows data; this replaces it with what the program
// reads. It must run exactly once per event, since a second pass would take finished modifiers for
// raw data.
void CompleteEvent(HostEventRecord& e) {
    switch (e.what) {
    case EventKindMouseDown: {
        std::int32_t bits = 0;
        // The second and third button are reported as modifiers: 2 adds Shift, 3 adds Windows.
        if (e.subCode == 3) {
            bits |= ModifierWindows;
        } else if (e.subCode == 2) {
            bits |= ModifierShift;
        }
        // The message field carries the MK_ flags from the time of the click, which count even if
        // the key has been released since.
        if ((e.message & MK_CONTROL) != 0) {
            bits |= ModifierControl;
        }
        if ((e.message & MK_SHIFT) != 0) {
            bits |= ModifierShift;
        }
        e.modifiers = bits | KeyStates();
        break;
    }
    case EventKindKeyDown:
        // A raw key carries its key data in the modifiers field until here.
        if (e.subCode == SubCodeRawKey && (e.modifiers & (1 << 24)) == 0) {
            e.message = KeypadCode(e.message);
        }
        e.modifiers = KeyStates();
        break;
    case EventKindWindow:
        if (e.subCode == SubCodeVerticalScroll || e.subCode == SubCodeHorizontalScroll) {
            // Only the low word is replaced, the high word with the thumb position stays.
            // 0x00320004 holds SB_THUMBPOSITION at 50 and becomes 0x00320081, part 129.
            auto word = static_cast<std::uint32_t>(e.modifiers);
            e.modifiers = static_cast<std::int32_t>(
                (word & 0xFFFF0000u) |
                static_cast<std::uint32_t>(ScrollPart(static_cast<std::int32_t>(word & 0xFFFF))));
        } else if (e.subCode == SubCodeMouseWheel) {
            e.modifiers = KeyStates();
        }
        break;
    default:
        break;
    }
}

// Passes cancelled entries at the read position; FALSE when nothing live is left.
bool SkipCancelled() {
    while (!IsEmpty() && queue.read->what == EventKindCancelled) {
        queue.read = Next(queue.read);
    }
    return !IsEmpty();
}

// Visits from oldest to newest, cancelled entries included, so a visitor has to check the kind
// itself. It may change an entry but must not post or read events.
template <typename Visit>
void ForEachQueued(Visit visit) {
    if (queue.start == nullptr) {
        return;
    }
    for (HostEventRecord* p = queue.read; p != queue.write; p = Next(p)) {
        visit(*p);
    }
}

} // namespace

void NewEventQueue() {
    auto* entries = static_cast<HostEventRecord*>(HeapAlloc(
        GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(HostEventRecord) * EventQueueCapacity));
    if (entries == nullptr) {
        HostMessageBox(nullptr, "Out of memory.", MB_OK | MB_ICONEXCLAMATION);
        // Without a ring the host cannot go on.
        Halt();
    }
    queue.start = entries;
    queue.end = entries + EventQueueCapacity;
    queue.write = entries;
    queue.read = entries;
}

void DisposeEventQueue() {
    if (queue.start != nullptr) {
        HeapFree(GetProcessHeap(), 0, queue.start);
    }
    queue = {};
}

// Drops the event without notice when the ring is missing or full. A null event is queued only
// into an empty ring, and a window has at most one update waiting.
void PostEvent(const HostEventRecord& event) {
    if (queue.start == nullptr || IsFull()) {
        return;
    }
    if (event.what == EventKindNull && !IsEmpty()) {
        return;
    }
    if (event.what == EventKindUpdate && FindQueuedEvent(event.window, EventKindUpdate)) {
        return;
    }
    *queue.write = event;
    // Completed in its slot, as the caller's event is const, and before write moves on to make it
    // visible.
    CompleteEvent(*queue.write);
    queue.write = Next(queue.write);
}

bool GetNextEvent(HostEventRecord& event) {
    if (queue.start == nullptr || !SkipCancelled()) {
        return false;
    }
    event = *queue.read;
    queue.read = Next(queue.read);
    return true;
}

// Looks at the next event and leaves it queued, except for a null event, which is removed so that
// it cannot hold up later calls.
bool EventAvail(HostEventRecord& event) {
    if (queue.start == nullptr || !SkipCancelled()) {
        return false;
    }
    event = *queue.read;
    if (event.what == EventKindNull) {
        queue.read = Next(queue.read);
    }
    return true;
}

// Updates survive, so windows still get repainted after a flush.
void CancelEvents() {
    ForEachQueued([](HostEventRecord& e) {
        if (e.what != EventKindUpdate) {
            e.what = EventKindCancelled;
        }
    });
}

// Unlike CancelEvents this takes updates too, so no entry naming the window will be delivered.
void CancelWindowEvents(const WindowRecord* window) {
    ForEachQueued([window](HostEventRecord& e) {
        if (e.window == window) {
            e.what = EventKindCancelled;
        }
    });
}

// Detaches waiting keys from the window. Called before CancelWindowEvents for that window, it lets
// them survive, because they no longer match.
void KeepWindowKeys(const WindowRecord* window) {
    ForEachQueued([window](HostEventRecord& e) {
        if (e.window == window && e.what == EventKindKeyDown) {
            e.window = nullptr;
        }
    });
}

bool FindQueuedEvent(const WindowRecord* window, std::int32_t kind) {
    bool found = false;
    ForEachQueued(
        [&](const HostEventRecord& e) { found = found || (e.what == kind && e.window == window); });
    return found;
}

// Cancels the oldest waiting character found in chars and returns true; later matches stay queued.
bool TakeQueuedCharacter(const char* chars) {
    bool taken = false;
    ForEachQueued([&](HostEventRecord& e) {
        if (taken || e.what != EventKindKeyDown || e.subCode != SubCodeCharacter) {
            return;
        }
        const auto ch = static_cast<char>(e.message & 0xFF);
        // strchr also finds the terminating NUL, so a zero character must be ruled out first.
        if (ch != '\0' && std::strchr(chars, ch) != nullptr) {
            e.what = EventKindCancelled;
            taken = true;
        }
    });
    return taken;
}

// Blocks until an event can be removed. WM_QUIT ends the process here; a failed GetMessageA (-1)
// just tries again. A null event ends the wait too, but gives false.
bool WaitNextEvent(HostEventRecord& event) {
    DrawPending();
    while (!GetNextEvent(event)) {
        MSG msg;
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            ExitProcess(0);
        }
        if (got > 0) {
            DispatchWithAccelerators(msg);
        }
    }
    return event.what != EventKindNull;
}

bool WaitEventAvail(HostEventRecord& event) {
    DrawPending();
    while (!EventAvail(event)) {
        MSG msg;
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        // On WM_QUIT this wait returns false with event unfilled, where WaitNextEvent ends the
        // process.
        if (got == 0) {
            return false;
        }
        if (got > 0) {
            DispatchWithAccelerators(msg);
        }
    }
    return event.what != EventKindNull;
}

// Handles at most one message without waiting. The result is the button state from before it, so a
// release handled in this call shows only in the next one.
bool PumpOneMessage() {
    DrawPending();
    bool wasDown = ButtonDown;
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchWithAccelerators(msg);
    }
    return wasDown;
}

bool FlushEventsAndButton() {
    CancelEvents();
    return ButtonDown;
}

// Both arguments are ignored; the effect is that of CancelEvents.
void FlushEvents(std::int32_t, std::int32_t) {
    CancelEvents();
}

void SetEndSessionHook(Procedure hook) {
    endSessionHook = hook;
}

void CallEndSessionHook() {
    if (endSessionHook != nullptr) {
        endSessionHook();
    }
}

} // namespace Host
