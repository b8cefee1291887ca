// A dialog on the screen with one item of each kind that acts, whose hooks, slots, Actions and
// Draw slots write what they see into one log; real input sent to it and read through the
// event loop.
#pragma once

#include <windows.h>
// The draw procedure of text items, not the Windows macro.
#undef DrawText

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/DialDef.h"

namespace ItemDialog {

enum : std::int16_t {
    Button = 1,
    Switch,
    RadioA,
    RadioB,
    Check,
    Multi, // three boxes
    List,  // "one", a separator, "three", "four"; keys 'n' (next) and 'p' (previous)
    Edit,
    Secret, // hidden text
    User,
    Number, // a drag number, INTEGER, -1000..1000
    Byte,   // a drag number, byte, 0..255
    TrueFalse,
    Count = TrueFalse
};

// The application's variables behind the items.
struct Values {
    bool button;
    bool switchOn;
    bool radioA;
    bool radioB;
    bool check;
    std::uint16_t multi;
    std::uint8_t list;
    char edit[20];
    char secret[20];
    std::int16_t number;
    std::uint8_t byte;
    std::uint8_t trueFalse;
};

struct TestDialog {
    DialDef::DialogRecord dialog = {};
    DialDef::DialogItem* items[Count + 1] = {};
    Values values = {};
    HWND hwnd = nullptr;
    DialDef::DialogItem& At(std::int32_t k) { return *items[k]; }
};

// What the hooks, slots and procedures saw, in order: "Action 5", "ItemAction 5",
// "ItemHit 5", "Draw 5", "AfterItem 5", "Unhandled 29", "Activate" ...
extern std::vector<std::string> Log;
// The ItemAction slot's answer.
extern bool AllowActions;

// The engine reset, the hooks logging, the screen and font factors 1.
void SetUpEngine();
void RestoreEngine();
// Opens the dialog at x (left edge, frame-client pixels), with the given ID character; the
// items get their variables, the logging procedures and the keys: button 'b', check box 'c',
// list 'n' / 'p' (none front only). Start values: radio A on, list "three", edit "abc",
// secret "hunter2", number 10, byte 200.
bool Open(TestDialog& t, const char* name, char idChar, int x);
void Close(TestDialog& t);

// Event steps until no event has been read for 120 ms (at most 3 s).
void Drain();
// What opening the window brings, read: a dialog in front gets the keyboard focus and is
// stepped until it has been activated and drawn whole (at most 3 s); then Drain.
void Settle(TestDialog& t, bool inFront);
// The pair the event loop reads and routes for.
void MakeCurrent(TestDialog& t);
// A left click at a point of the dialog's window, then the events read.
void ClickAt(TestDialog& t, int x, int y);
// A click in the middle of item k.
void ClickItem(TestDialog& t, std::int16_t k);
// A key pressed and released in the dialog's window, then the events read.
void Key(TestDialog& t, UINT virtualKey, bool extended = false);

// The log's entries that end with item number k.
std::vector<std::string> EntriesFor(std::int32_t k);

} // namespace ItemDialog
