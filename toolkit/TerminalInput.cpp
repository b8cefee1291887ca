// Event codes, modifier sets, and the terminal input that turns host events into them.
#include "toolkit/TerminalInput.h"

#include <cstring>

#include "dialogs/DialSupport.h"
#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostSystem.h"
#include "host/HostWindows.h"
#include "runtime/Strings.h"
#include "runtime/Tone.h"
#include "shell/EditScroll.h"
#include "shell/ShellGlobals.h"
#include "toolkit/Application.h"
#include "toolkit/Cursor.h"
#include "toolkit/Graf.h"
#include "toolkit/GraphicsHeap.h"
#include "toolkit/GraphicsSetup.h"
#include "toolkit/Menus.h"
#include "toolkit/Wind.h"

namespace TerminalInput {

// Turns host events into a key code, a character and a modifier set for one terminal.
// `GetTerminalKey` drives it: a pushed-back code goes first, then `GetHostEvent` fills
// `HostEvent`, and `TranslateHostEvent` and after it `TranslateWindowEvent` try to translate that
// record. `WindowCode` lets the terminal of the window concerned handle its update or resize at
// once, which turns the code into `KeyConsumed`. When neither translates the event, a mouse button
// still held may yield `KeyMouseStillDown`. `LastCode`, `EventWindow` and `MousePending` carry the
// click and hold state from one call to the next.
Host::HostEventRecord HostEvent = {};
Host::WindowRecord* EventWindow = nullptr;
// Also the memory of the click sequence: `ClickCode` makes a double click only when it finds
// `KeyMouse` here, so a different code delivered between two presses breaks the sequence.
KeyCode LastCode = 0;
char LastChar = '\0';
ModifierSet LastModifiers = 0;
// A single slot, not a queue: while it is set, `GetTerminalKey` returns the pushed code, character
// and modifiers without fetching a host event.
bool PushedBack = false;
KeyCode PushedCode = 0;
char PushedChar = '\0';
ModifierSet PushedModifiers = 0;
// Set by a mouse press; cleared by the release, by a delivered window event, or when the button is
// found up. `KeyMouseStillDown` is reported only while it is set.
bool MousePending = false;
bool WindowSelected = false;
bool SelectSetting = true;
ClickSequence HostClicks = {};

namespace {

bool initialised = false;

using ANSITerm::TermRec;

// Virtual-key codes the key translation names.
enum : std::intptr_t {
    VkCancel = 0x03,
    VkBack = 0x08,
    VkReturn = 0x0D,
    VkPrior = 0x21,
    VkNext = 0x22,
    VkEnd = 0x23,
    VkHome = 0x24,
    VkLeft = 0x25,
    VkUp = 0x26,
    VkRight = 0x27,
    VkDown = 0x28,
    VkInsert = 0x2D,
    VkDelete = 0x2E,
    // The digits 0 to 9 and the keys F2 to F15 are unbroken runs, so only their ends are named and
    // the keys between are reached by arithmetic.
    VkNumpad0 = 0x60,
    VkNumpad9 = 0x69,
    VkMultiply = 0x6A,
    VkAdd = 0x6B,
    VkSubtract = 0x6D,
    VkDecimal = 0x6E,
    VkDivide = 0x6F,
    VkF1 = 0x70,
    VkF2 = 0x71,
    VkF15 = 0x7E,
    VkSlash = 0xBF
};

// The terminal whose window is `window`: the record its owner value points to, if tagged.
TermRec* TerminalOfWindow(Host::WindowRecord* window) {
    // The owner value may point to another kind of record, so the cast pointer may be used as a
    // terminal only after `IsTerminal` has accepted it.
    auto* record = reinterpret_cast<TermRec*>(Host::GetWindowOwnerValue(window));
    return ANSITerm::IsTerminal(record) ? record : nullptr;
}

// The root port of a window made through Wind: reached through the record its owner value
// points to (a window record, a terminal or a dialog); NIL for any other window.
Graf::GrafPort* RootPortOfWindow(Host::WindowRecord* window) {
    const auto* owner = reinterpret_cast<const char*>(Host::GetWindowOwnerValue(window));
    Graf::GrafPort* port = nullptr;
    if (owner == nullptr) {
        return nullptr;
    }
    // The kind of record is known only by its tag, so the tag is compared before the pointer is
    // used as a `WindRec`. The test for NIL has to come first, since this reads 8 bytes through
    // the pointer.
    if (std::memcmp(owner, "WIND\0\0\0", 8) == 0) {
        port = reinterpret_cast<const Wind::WindRec*>(owner)->rootPort;
    } else if (TermRec* term = TerminalOfWindow(window)) {
        port = term->grafPort;
    } else if (DialDef::DialogRecord* dialog = DialSupport::DialogOfWindow(window)) {
        port = dialog->port;
    }
    return port != nullptr && port->window != nullptr ? port->window->rootPort : nullptr;
}

// A window event asks for a new layout: the terminal read for and the window's own terminal.
void NeedLayout(TermRec* term, Host::WindowRecord* window) {
    // `term` must not be NIL here. Both terminals are flagged because the event may concern
    // another window than the one being read for.
    term->needsLayout = true;
    if (TermRec* own = TerminalOfWindow(window)) {
        own->needsLayout = true;
    }
}

// Runs only for codes made from a fresh event. Pushed-back codes and `KeyMouseStillDown` bypass it
// and leave `LastChar` and `LastModifiers` as they were.
void Deliver(KeyCode code, char ch, ModifierSet modifiers) {
    LastCode = code;
    LastChar = ch;
    LastModifiers = modifiers;
}

// Keys settled by the raw-key rules; FALSE leaves the event to the character rules.
bool TranslateRawKey(const Host::HostEventRecord& event, bool application, KeyCode& code,
                     char& ch) {
    std::intptr_t key = event.message;
    // The Control combinations come before the plain keys. One that is not listed here falls
    // through and is treated like the key without Control.
    if ((event.modifiers & Host::ModifierControl) != 0) {
        if (key >= '1' && key <= '9') {
            // The digits 1 to 9 have key values 49 to 57, so Control with 1 gives code 25 and
            // Control with 9 gives code 33.
            code = static_cast<KeyCode>(key - 24);
            return true;
        }
        if (key == VkSlash) {
            code = KeyHelp;
            return true;
        }
        if (key == VkDelete) {
            code = KeyDelete;
            return true;
        }
    }
    char keypadChar = '\0';
    KeyCode keypadCode = 0;
    // A raw Return counts as the keypad's Enter: `KeyPadEnter` in application mode, otherwise the
    // character CR.
    if (key == VkReturn) {
        keypadChar = '\r';
        keypadCode = KeyPadEnter;
    } else if (key >= VkNumpad0 && key <= VkNumpad9) {
        keypadChar = static_cast<char>('0' + (key - VkNumpad0));
        // Key 0x67, for example, is 7 above `VkNumpad0`: it gives the character '7' and the code
        // `KeyPad0` + 7.
        keypadCode = static_cast<KeyCode>(KeyPad0 + (key - VkNumpad0));
    } else if (key == VkAdd) {
        keypadChar = '+';
        keypadCode = KeyPadPlus;
    } else if (key == VkSubtract) {
        keypadChar = '-';
        keypadCode = KeyPadMinus;
    } else if (key == VkDecimal) {
        keypadChar = '.';
        keypadCode = KeyPadPoint;
    }
    // A nonzero `keypadCode` doubles as the sign that a keypad key was found, so no keypad code
    // may be 0.
    if (keypadCode != 0) {
        if (application) {
            code = keypadCode;
        } else {
            code = KeyCharacter;
            ch = keypadChar;
        }
        return true;
    }
    switch (key) {
    // Control with Break arrives as this key and is delivered as the character Escape.
    case VkCancel:
        code = KeyCharacter;
        ch = 27;
        return true;
    case VkPrior:
        code = KeyPageUp;
        return true;
    case VkNext:
        code = KeyPageDown;
        return true;
    case VkEnd:
        code = KeyEnd;
        return true;
    case VkHome:
        code = KeyHome;
        return true;
    case VkLeft:
        code = KeyLeft;
        return true;
    case VkUp:
        code = KeyUp;
        return true;
    case VkRight:
        code = KeyRight;
        return true;
    case VkDown:
        code = KeyDown;
        return true;
    case VkInsert:
        code = KeyInsert;
        return true;
    case VkDelete:
        code = KeyDelete;
        return true;
    // Unlike plus, minus, point, Enter and the digits, multiply and divide give their keypad codes
    // whether or not application mode is on.
    case VkMultiply:
        code = KeyPadMultiply;
        return true;
    case VkDivide:
        code = KeyPadDivide;
        return true;
    case VkF1:
        code = KeyHelp;
        return true;
    default:
        break;
    }
    if (key >= VkF2 && key <= VkF15) {
        // F2 gives `KeyF1` + 1 and F15 (0x7E) gives `KeyF1` + 14. F1 itself has already become
        // `KeyHelp` above.
        code = static_cast<KeyCode>(KeyF1 + 1 + (key - VkF2));
        return true;
    }
    return false;
}

bool ButtonStillDown() {
    return Host::FlushEventsAndButton();
}

} // namespace

const char* TraceName(KeyCode code) {
    // Indexed by code - `KeyMouse`, so the twelve names must stay in the order of the codes from
    // `KeyMouse` to `KeyWindowClose`. Each is padded to 18 characters, which keeps trace output in
    // columns.
    static const char* const windowNames[] = {
        "KeyMouse      :   ", "KeyDoubleMouse:   ", "KeyTripleMouse:   ", "KeyMouseStillDown:",
        "KeyDeactivate :   ", "KeyActivate   :   ", "KeyUpdate     :   ", "KeyWindow     :   ",
        "KeyMoved      :   ", "KeyIconize    :   ", "KeyResized    :   ", "KeyWindowClose:   "};
    if (code == KeyCharacter) {
        return "KeyCharacter  :   ";
    }
    if (code >= KeyMouse && code <= KeyWindowClose) {
        return windowNames[code - KeyMouse];
    }
    if (code == KeyOSEvent) {
        return "KeyOSEvent    :   ";
    }
    return "";
}

void AppendModifierNames(ModifierSet modifiers, CharArray text) {
    // In bit order from bit 0, so a set of 18 (bits 1 and 4) appends " shift control". The length
    // limit of 8 below fits the longest names, " command" and " control"; a longer name needs a
    // larger limit.
    static const char* const names[] = {" command", " shift", " caps", " option", " control"};
    for (int bit = 0; bit < 5; ++bit) {
        if ((modifiers & (1 << bit)) != 0) {
            const char* name = names[bit];
            Strings::Append(text, ConstCharArray(name, Strings::Length(ConstCharArray(name, 8))));
        }
    }
}

void ClearInputState() {
    PushedBack = false;
    // With no last code, the next press counts as a single click however soon it comes.
    LastCode = 0;
    EventWindow = nullptr;
    WindowSelected = false;
    SelectSetting = true;
}

void PointToCell(TermRec* term, std::int32_t x, std::int32_t y) {
    if (term == nullptr) {
        return;
    }
    // A terminal not laid out yet has no cells: the mouse stays in the first one.
    if (term->lineHeight <= 0 || term->charWidth <= 0) {
        term->mouseRow = 1;
        term->mouseColumn = 1;
        return;
    }
    // Unless the caret shape is 2, a click picks the nearest gap between characters: with cells 8
    // wide, x 13 from the left edge gives (13 + 4) / 8 + 1 = column 3. With shape 2 it picks the
    // cell itself, 13 / 8 + 1 = column 2.
    std::int32_t half = ANSITerm::CaretShape == 2 ? 0 : term->charWidth / 2;
    // Rows and columns count from 1 and are not limited to the terminal's size, so a point far
    // outside the text gives a row or column outside it.
    term->mouseRow = (y - term->topEdge) / term->lineHeight + 1;
    term->mouseColumn = (x - term->leftEdge + half) / term->charWidth + 1;
}

bool GetHostEvent(std::int32_t, std::int32_t, Host::HostEventRecord& event,
                  ModifierSet& modifiers) {
    if (!Host::WaitNextEvent(event)) {
        return false;
    }
    // The modifier set lies in the event's modifier word from bit 8 up: 0x0200 becomes 2, the bit
    // that `AppendModifierNames` calls shift.
    modifiers = static_cast<ModifierSet>(event.modifiers >> 8);
    if (event.subCode == Host::SubCodeMenuCommand) {
        // The menu procedure may fetch other events into the same record: the whole command
        // is put back, so that it still translates to a menu command and not to the last
        // event the procedure read.
        const Host::HostEventRecord command = event;
        Menus::DoMenuChoice(static_cast<std::int32_t>(event.message));
        event = command;
    }
    if (event.what == Host::EventKindActivate) {
        // A nonzero low byte means that the application went to the background. This is set before
        // translation because `TranslateHostEvent` and `WindowCode` read it for the same event.
        Application::InBackground = (event.message & 0xFF) != 0;
    }
    return true;
}

// `ch` is written only when the result is `KeyCharacter`; for the other codes it keeps what the
// caller put there. A raw key that `TranslateRawKey` declines goes on to the character rules
// below.
void TranslateKey(const Host::HostEventRecord& event, bool keypadApplication, KeyCode& code,
                  char& ch) {
    if (event.subCode == Host::SubCodeRawKey &&
        TranslateRawKey(event, keypadApplication, code, ch)) {
        return;
    }
    // Windows gives the character 8 for Backspace and for Control with H, and 127 for Control
    // with Backspace: Control with H stays the character ^H (the start of the line in the
    // editors), Control with Backspace is Backspace.
    const bool control = (event.modifiers & Host::ModifierControl) != 0;
    const bool typed = event.subCode == Host::SubCodeCharacter;
    if (typed && control && (event.message == 8 || event.message == 127)) {
        if (event.message == 8) {
            code = KeyCharacter;
            ch = 8;
        } else {
            code = KeyBackspace;
        }
        return;
    }
    switch (event.message) {
    case 8:
        code = KeyBackspace;
        break;
    // Characters 28 to 31 are the arrow keys of the classic Mac OS keyboard.
    case 28:
        code = KeyLeft;
        break;
    case 29:
        code = KeyRight;
        break;
    case 30:
        code = KeyUp;
        break;
    case 31:
        code = KeyDown;
        break;
    default:
        code = KeyCharacter;
        ch = static_cast<char>(event.message & 0xFF);
        break;
    }
}

void WindowCode(TermRec* term, Host::WindowRecord* window, KeyCode& code, char&) {
    // A given window decides the terminal: its own replaces `term`, and a window without one
    // leaves the code as it is for the caller. With NIL, `term` itself is used.
    if (window != nullptr) {
        term = TerminalOfWindow(window);
        if (term == nullptr) {
            return;
        }
    }
    switch (code) {
    case KeyDeactivate:
        LastCode = 1;
        EditScroll::ShowScrollBars(term, false);
        break;
    case KeyActivate:
        LastCode = 1;
        EditScroll::ShowScrollBars(term, true);
        break;
    case KeyUpdate:
        LastCode = 1;
        if (term != nullptr && term->updateProc != nullptr) {
            term->updateProc(term);
            // The procedure has done the drawing, so the reader gets `KeyConsumed`; a terminal
            // without an update procedure gets `KeyUpdate` and must redraw itself.
            code = KeyConsumed;
        }
        break;
    case KeyWindow:
    case KeyMoved:
    case KeyWindowClose:
        LastCode = 1;
        break;
    case KeyIconize:
        LastCode = 1;
        // A minimised window has no cells to lay out (its resize procedure would select it,
        // which brings it back from its icon): it is laid out when it is restored, a resize.
        if (term != nullptr && term->resizeProc != nullptr) {
            code = KeyConsumed;
        }
        break;
    case KeyResized:
        LastCode = 1;
        EditScroll::PlaceScrollBars(term);
        if (term != nullptr && term->resizeProc != nullptr) {
            term->resizeProc(term);
            code = KeyConsumed;
        }
        break;
    case KeyOSEvent:
        LastCode = 1;
        EditScroll::ShowScrollBars(term, !Application::InBackground);
        break;
    default:
        break;
    }
}

bool TranslateHostEvent(TermRec* term, KeyCode& code, char& ch) {
    EventWindow = HostEvent.window;
    switch (HostEvent.what) {
    case Host::EventKindMouseDown: {
        // The event holds screen coordinates, and `GlobalToLocal` works on the current port. The
        // event's window is therefore made current for the conversion, and the previous port is
        // put back.
        Host::Point p = {HostEvent.x, HostEvent.y};
        Host::PortRecord* saved = nullptr;
        Host::GetPort(saved);
        Host::SetPort(EventWindow);
        Host::GlobalToLocal(p);
        Host::SetPort(saved);
        PointToCell(term, p.x, p.y);
        code = KeyMouse;
        MousePending = true;
        return true;
    }
    case Host::EventKindKeyDown:
    case 5: // the key kind of the classic vocabulary; this host posts kind 3 only
        // Keys belong to no window, so the window of an earlier event must not remain here.
        EventWindow = nullptr;
        // Application mode needs both the general permission and the terminal's own request.
        TranslateKey(HostEvent, ANSITerm::KeypadAllowed && term->applicationKeypad, code, ch);
        return true;
    case Host::EventKindUpdate:
        code = KeyUpdate;
        // The character tells the reader whether its own window needs the update (1) or another
        // one (0).
        ch = HostEvent.window == term->hostWindow ? 1 : 0;
        // The flags are set before `WindowCode`, so that an update procedure called there already
        // finds a new layout asked for.
        NeedLayout(term, EventWindow);
        WindowCode(term, EventWindow, code, ch);
        return true;
    case Host::EventKindActivate:
        code = KeyOSEvent;
        ch = Application::InBackground ? 0 : 1;
        if (Application::InBackground) {
            Tone::ToneOff();
            ANSITerm::HideCaret(term);
        } else {
            Graf::InitHighlightColor();
            Host::SetCursorShape(0);
        }
        WindowCode(term, nullptr, code, ch);
        return true;
    case Host::EventKindWindow:
        if (HostEvent.subCode == Host::SubCodeVerticalScroll ||
            HostEvent.subCode == Host::SubCodeHorizontalScroll) {
            // TRUE in either case: the scroll event is used up here, and the code only tells
            // whether `ScrollEvent` acted on it.
            code = EditScroll::ScrollEvent(term) ? KeyConsumed : KeyNone;
            return true;
        }
        if (HostEvent.subCode == Host::SubCodeMouseWheel) {
            code = EditScroll::WheelEvent() ? KeyConsumed : KeyNone;
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TranslateWindowEvent(TermRec* term, KeyCode& code, char& ch) {
    // `GetHostEvent` has already run the menu procedure by now, so this code only reports to the
    // reader that a command was chosen.
    if (HostEvent.subCode == Host::SubCodeMenuCommand) {
        code = KeyMenuCommand;
        ch = 0;
        EventWindow = nullptr;
        return true;
    }
    EventWindow = HostEvent.window;
    if (HostEvent.what == Host::EventKindMouseUp) {
        // The time allowed for the next click runs from the release, not from the press, so a long
        // first press can still begin a double click. FALSE is returned because a release has no
        // code of its own.
        term->clickDeadline = HostEvent.when + Host::DoubleClickTime();
        MousePending = false;
        return false;
    }
    if (HostEvent.what != Host::EventKindWindow) {
        return false;
    }
    switch (HostEvent.subCode) {
    case Host::SubCodeMoved:
    case Host::SubCodeResized:
    case Host::SubCodeMinimised: {
        if (HostEvent.subCode == Host::SubCodeMoved) {
            code = KeyMoved;
        } else if (HostEvent.subCode == Host::SubCodeResized) {
            LastCode = 0;
            code = KeyResized;
            Host::PortRecord* saved = nullptr;
            Host::GetPort(saved);
            Host::SetPort(EventWindow);
            Host::Rect whole;
            Host::GetPortBounds(EventWindow, whole);
            // The whole client area is cleared and marked for repainting, not just the part
            // uncovered, since a new size can move all the text.
            Host::EraseRectangle(whole);
            Host::InvalidatePortRect(whole);
            Host::SetPort(saved);
        } else {
            LastCode = 0;
            code = KeyIconize;
        }
        NeedLayout(term, EventWindow);
        // The port of the window that changed follows it, whichever terminal is read for.
        Graf::GrafPort* root = RootPortOfWindow(EventWindow);
        // This comes before `WindowCode`, so that a resize procedure called there works with the
        // port already fitted to the window.
        Wind::WindowBounds bounds = {};
        Wind::GetWindBounds(root, bounds);
        Wind::SetWindBounds(root, bounds);
        WindowCode(term, EventWindow, code, ch);
        return true;
    }
    case Host::SubCodeCloseRequest:
        code = KeyWindowClose;
        WindowCode(term, EventWindow, code, ch);
        return true;
    case Host::SubCodeSelectWindow:
        ANSITerm::HideCaret(term);
        code = KeyWindow;
        WindowSelected = SelectSetting;
        WindowCode(term, EventWindow, code, ch);
        return true;
    case Host::SubCodeFocusGained:
        code = KeyActivate;
        ANSITerm::ShowCaret(term);
        WindowCode(term, EventWindow, code, ch);
        return true;
    case Host::SubCodeFocusLost:
        code = KeyDeactivate;
        ANSITerm::HideCaret(term);
        WindowCode(term, EventWindow, code, ch);
        return true;
    default:
        return false;
    }
}

KeyCode ClickCode(const Host::HostEventRecord& mouseDown, std::uint32_t& deadline,
                  std::int32_t lastX, std::int32_t lastY) {
    // Only a press in the front window and within the time limit can continue a sequence;
    // otherwise it starts a new one.
    if (mouseDown.window != Host::GetFrontWindow() ||
        !Host::BeforeDeadline(mouseDown.when, deadline, Host::DoubleClickTime())) {
        return KeyMouse;
    }
    // The two signed differences are added. From (100, 50) to (103, 52) gives -5 and still counts
    // as the same place; to (104, 52) gives -6 and starts a new sequence.
    const std::int32_t distance = (lastY - mouseDown.y) + (lastX - mouseDown.x);
    if (distance >= 6 || distance <= -6) {
        return KeyMouse;
    }
    if (LastCode == KeyMouse) {
        deadline = mouseDown.when + Host::DoubleClickTime();
        return KeyDoubleMouse;
    }
    if (LastCode == KeyDoubleMouse) {
        deadline = 0;
        return KeyTripleMouse;
    }
    // A fourth quick press ends here, because `LastCode` is then `KeyTripleMouse`: it counts as a
    // single click and a new sequence begins.
    return KeyMouse;
}

bool GetTerminalKey(TermRec* term, KeyCode& code, char& ch, ModifierSet& modifiers) {
    code = 0;
    ch = '\0';
    modifiers = 0;
    if (term == nullptr) {
        return false;
    }
    // The current port is changed for the work below, so every return from here on must first put
    // `saved` back.
    Host::PortRecord* saved = nullptr;
    Host::GetPort(saved);
    Host::SetPort(term->hostWindow);

    if (PushedBack) {
        PushedBack = false;
        code = PushedCode;
        ch = PushedChar;
        modifiers = PushedModifiers;
        // A pushed-back window code goes through `WindowCode` again, with the window of the last
        // translated event, so the terminal's procedure may still consume it.
        WindowCode(term, EventWindow, code, ch);
        Host::SetPort(saved);
        return code > 0;
    }

    bool fetched = GetHostEvent(0, 0, HostEvent, modifiers);
    if (fetched && TranslateHostEvent(term, code, ch)) {
        if (code != KeyMenuCommand) {
            ANSITerm::HideCaret(term);
        }
        if (code == KeyMouse) {
            // This must come before the two lines that store the mouse position and before
            // `Deliver`: `ClickCode` compares with the previous position and the previous
            // `LastCode`, which those steps overwrite.
            code = ClickCode(HostEvent, term->clickDeadline, term->lastMouseX, term->lastMouseY);
        }
        term->lastMouseX = HostEvent.x;
        term->lastMouseY = HostEvent.y;
        Deliver(code, ch, modifiers);
        Host::SetPort(saved);
        return true;
    }
    if (TranslateWindowEvent(term, code, ch)) {
        if (code != KeyMenuCommand) {
            ANSITerm::HideCaret(term);
        }
        Deliver(code, ch, modifiers);
        MousePending = false;
        Host::SetPort(saved);
        return true;
    }
    code = 0;
    ch = '\0';
    modifiers = 0;
    // Only a single click can turn into a drag: after a double or triple click `LastCode` differs,
    // and holding the button reports nothing.
    if (MousePending && LastCode == KeyMouse && Host::GetFrontWindow() == EventWindow) {
        if (!ButtonStillDown()) {
            MousePending = false;
            Host::SetPort(saved);
            return false;
        }
        Host::Point p = {HostEvent.x, HostEvent.y};
        Host::SetPort(EventWindow);
        Host::GlobalToLocal(p);
        std::int32_t oldRow = term->mouseRow;
        std::int32_t oldColumn = term->mouseColumn;
        PointToCell(term, p.x, p.y);
        if (ButtonStillDown()) {
            // A mouse resting in one cell is not reported again, except in the first or last row
            // or beyond. With 25 rows, rows 2 to 24 stay quiet while rows 1 and 25 keep reporting,
            // so a reader can go on scrolling.
            if (term->mouseRow > 1 && term->mouseRow < term->rows && term->mouseRow == oldRow &&
                term->mouseColumn == oldColumn) {
                ANSITerm::BlinkCaret(term);
                Host::SetPort(saved);
                return false;
            }
            // Returned without `Deliver`, so `LastCode` stays `KeyMouse` and the next call can
            // report the held button again.
            code = KeyMouseStillDown;
            ANSITerm::HideCaret(term);
            Host::SetPort(saved);
            return true;
        }
        Host::SetPort(saved);
        return false;
    }
    ANSITerm::BlinkCaret(term);
    Host::SetPort(saved);
    return false;
}

bool EventWaiting() {
    Host::HostEventRecord event;
    return Host::WaitEventAvail(event);
}

// Reads the keys and buttons as they are now, whereas the set from `GetHostEvent` belongs to the
// event. Alt counts as command and a Windows key as option.
ModifierSet GetModifiers() {
    ModifierSet set = 0;
    if (Host::KeyIsDown(0x10)) { // Shift
        set |= shift;
    }
    if (Host::KeyIsDown(0x14)) { // Caps Lock, toggled
        set |= caps;
    }
    if (Host::KeyIsDown(0x11)) { // Ctrl
        set |= control;
    }
    if (Host::KeyIsDown(0x12)) { // Alt
        set |= command;
    }
    if (Host::KeyIsDown(0x5B) || Host::KeyIsDown(0x5C)) { // left or right Windows key
        set |= option;
    }
    // The extra mouse buttons stand for modifiers, so the right button held together with Shift
    // gives both option and shift.
    if (Host::KeyIsDown(0x02)) { // right button
        set |= option;
    }
    if (Host::KeyIsDown(0x04)) { // middle button
        set |= shift;
    }
    return set;
}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the other modules are started, so that a call coming back here from one of them
    // returns at once instead of recursing.
    initialised = true;
    GraphicsSetup::Init();
    ANSITerm::Init();
    ShellGlobals::Init();
    GraphicsHeap::Init();
    Graf::Init();
    Application::Init();
    Menus::Init();
    Tone::Init();
    Wind::Init();
    Cursor::Init();
    EditScroll::Init();
    Strings::Init();
    ClearInputState();
}

} // namespace TerminalInput
