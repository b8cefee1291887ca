// Event codes, modifier sets, and the terminal input that turns host events into them.
#pragma once

#include <cstdint>

#include "host/HostEvents.h"
#include "runtime/OpenArray.h"
#include "toolkit/ANSITerm.h"

namespace TerminalInput {

// Event codes (`KeyCode`): one byte.
using KeyCode = std::uint8_t;
enum : KeyCode {
    KeyNone = 0,
    KeyConsumed = 1, // handled here already; treated as no event
    KeyCharacter = 2,
    KeyUp = 3,
    KeyDown = 4,
    KeyLeft = 5,
    KeyRight = 6,
    KeyPad0 = 7, // KeyPad0 + n for keypad n, application keypad mode
    KeyPadEnter = 17,
    KeyPadMinus = 18,
    KeyPadPlus = 19,
    KeyPadPoint = 20,
    KeyPadDivide = 23,
    KeyPadMultiply = 24,
    KeyF1 = 25, // KeyF1 + n - 1 for Fn, up to F15 (39)
    KeyHome = 40,
    KeyEnd = 41,
    KeyPageUp = 42,
    KeyPageDown = 43,
    KeyHelp = 44,
    KeyInsert = 45,
    KeyBackspace = 46,
    KeyDelete = 47,
    KeyMouse = 48,
    KeyDoubleMouse = 49,
    KeyTripleMouse = 50,
    KeyMouseStillDown = 51,
    KeyDeactivate = 52,
    KeyActivate = 53,
    KeyUpdate = 54,
    KeyWindow = 55,
    KeyMoved = 56,
    KeyIconize = 57,
    KeyResized = 58,
    KeyWindowClose = 59,
    KeyMenuCommand = 60,
    KeyOSEvent = 61
};

// Modifier set (`ModifierSet`): one byte, the host modifier word shifted right by 8.
using ModifierSet = std::uint8_t;
enum : ModifierSet { command = 1, shift = 2, caps = 4, option = 8, control = 16 };

// The name of codes 2 and 48 to 61 as the event trace prints them; "" for other codes.
const char* TraceName(KeyCode code);
// Appends " command", " shift", " caps", " option", " control" for each member, in that order.
void AppendModifierNames(ModifierSet modifiers, CharArray text);

// The one record into which host events are fetched.
extern Host::HostEventRecord HostEvent;
// Host window of the last mouse or window event; NIL after key events and menu commands.
extern Host::WindowRecord* EventWindow;
// The event last delivered.
extern KeyCode LastCode;
extern char LastChar;
extern ModifierSet LastModifiers;
// An event to deliver again (ANSITerm.PushBackKey).
extern bool PushedBack;
extern KeyCode PushedCode;
extern char PushedChar;
extern ModifierSet PushedModifiers;
// A KeyMouse was delivered and no mouse-up has been seen.
extern bool MousePending;
// On every KeyWindow the first takes the value of the second (TRUE by default).
extern bool WindowSelected;
extern bool SelectSetting;
// Where a click sequence of host events read without a terminal stands (each terminal keeps
// its own in its record): until when a click continues it, and the last event's frame-client
// point.
struct ClickSequence {
    std::uint32_t deadline;
    std::int32_t lastX;
    std::int32_t lastY;
};
extern ClickSequence HostClicks;

void Init();
// Pushed-back event, last code, event window and window-selected flag cleared; select
// setting TRUE.
void ClearInputState();

// One read for a terminal (see ANSITerm.ReadKey).
bool GetTerminalKey(ANSITerm::TermRec* term, KeyCode& code, char& ch, ModifierSet& modifiers);
// Fetches one host event (WaitNextEvent); a menu command is carried out here. FALSE for
// nothing or a null event; mask and sleep are not passed on.
bool GetHostEvent(std::int32_t mask, std::int32_t sleep, Host::HostEventRecord& event,
                  ModifierSet& modifiers);
bool TranslateHostEvent(ANSITerm::TermRec* term, KeyCode& code, char& ch);
bool TranslateWindowEvent(ANSITerm::TermRec* term, KeyCode& code, char& ch);
void TranslateKey(const Host::HostEventRecord& event, bool keypadApplication, KeyCode& code,
                  char& ch);
// The terminal-side effects of window codes; a given window names the terminal its owner
// value points to (nothing unless that record is a terminal).
void WindowCode(ANSITerm::TermRec* term, Host::WindowRecord* window, KeyCode& code, char& ch);
// The code of a mouse-down that is the front window's: KeyDoubleMouse after KeyMouse and
// KeyTripleMouse after KeyDoubleMouse (`LastCode`) when it comes before the deadline and
// near the last point, the deadline renewed or ended; KeyMouse otherwise.
KeyCode ClickCode(const Host::HostEventRecord& mouseDown, std::uint32_t& deadline,
                  std::int32_t lastX, std::int32_t lastY);
// Sets the terminal's mouse row and column from a point in the window's local coordinates.
void PointToCell(ANSITerm::TermRec* term, std::int32_t x, std::int32_t y);
// Waits until a host event is queued without taking it.
bool EventWaiting();
// The modifier set held now, from the host's key and button states.
ModifierSet GetModifiers();

} // namespace TerminalInput
