// Dialog and item records, and the definition of a dialog's items.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/HostMenus.h"
#include "host/HostTypes.h"
#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Graf.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace DialDef {

void Init();

using KeyCode = TerminalInput::KeyCode;
using ModifierSet = TerminalInput::ModifierSet;
using RGBColor = Graf::RGBColor;

enum ItemKind : std::uint8_t {
    NotKnownItem = 0,
    ButtonItem = 1,
    SwitchItem = 2,
    RadioButtonItem = 3,
    CheckBoxItem = 4,
    MultiCheckItem = 5,
    TextItem = 6,
    FramedTextItem = 7,
    FramedNumberItem = 8,
    FramedBoolItem = 9,
    DragItem = 10,
    TrueFalseItem = 11,
    HighLowItem = 12,
    Drag2Item = 13,
    EditTextItem = 14,
    ListItem = 15,
    ArrayItem = 16,
    OffscreenItem = 17,
    GraphicsWindowItem = 18,
    UserItem = 19,
    PaneItem = 20,
};
constexpr std::uint8_t LastItemKind = PaneItem;

enum ValueType : std::uint8_t {
    LongRealValue = 0,
    RealValue = 1,
    LongIntValue = 2,
    IntegerValue = 3, // 16 bits
    Set16Value = 4,
    BooleanValue = 5,
    ByteValue = 6, // a list index or a character
    StringValue = 7,
};

enum NumberFormat : std::uint8_t {
    IntegerFormat = 0,
    HexFormat = 1,
    FixedFormat = 2,
    ScientificFormat = 3,
    EngineeringFormat = 4,
};

constexpr std::int32_t TextSize = 80; // names and texts of items and dialogs
constexpr std::int32_t UnitSize = 8;

// A rectangle in the dialog window's pixel coordinates; top <= bottom once defined.
struct ItemRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// One recorded user action in a dialog or a menu, replayed by the engine.
struct MacroEntry {
    std::uint8_t value[8]; // by the item's value type; a relative step holds differences
    char text[TextSize];   // a string item's value; a menu step's menu title
    std::int32_t menuNumber;
    std::int16_t item; // > 0 an item, -1 a key step, -2 a menu command, 0 the end mark
    std::uint8_t modifiers;
    std::uint8_t keyCode;
    char character;
    char dialogId; // '@' for a menu step; 0 when the dialog was not open
    bool anyModifier;
    bool frontOnly;
    bool keyAssignment;
    bool secondKey;
};
static_assert(sizeof(MacroEntry) == 104, "a macro step is 104 bytes");

// The item numbers of key and menu steps.
constexpr std::int16_t KeyStep = -1;
constexpr std::int16_t MenuStep = -2;
// A macro ends at its first step whose item number is 0 or below -2.
inline bool IsEndMark(const MacroEntry& step) {
    return step.item == 0 || step.item < MenuStep;
}

using ActionProc = void (*)();
using ItemProc = void (*)(std::int16_t item);

// Per-kind data of an item. The groups are kept apart (not overlaid): a switch has both an
// on-colour and a text pointer, and a stale pointer of another kind is never read as one.
struct KindTail {
    RGBColor onColor;  // switch, framed bool, offscreen, graphics window, user
    char* textPointer; // button, switch, drag2, pane: the item's own text
    struct {
        ItemRect rect;
        std::int16_t pitch; // 9, 11 or 14 pixels by the item's height
        std::int16_t labelOffset;
        std::int16_t firstNumber;
        std::uint8_t inverted; // the cross shows while the value differs from it
    } box;                     // checkbox, multicheck
    char prefix[TextSize];     // framed number: written in front of the number
    struct {
        double step;
        double initialRate; // 0.1 for relative stepping, else 0
        double rate;
        double reversal;
        std::int16_t runCount;
        std::int16_t pixelsPerStep;
        std::int16_t runLimit;
        std::uint8_t state; // 0 idle, 1 started, 2 increasing, 3 decreasing
        bool inverted;      // dragging up or right decreases
    } drag;
    struct {
        Host::MenuRecord* menu; // NIL until NewItemList
        std::uint16_t* markSetPointer;
        std::uint16_t markSet;
        std::int16_t firstMarkEntry;
        std::int16_t menuId;
        std::int16_t entryCount;
        std::int16_t linkedItem; // a label shown inverted while the menu is open
        std::uint8_t firstValueEntry;
        char secondKeyChar; // the key that selects the previous entry
        std::uint8_t secondKeyCode;
    } list;                        // true-false, high-low, list
    std::int16_t linkedHorizontal; // drag2
    std::int16_t linkedVertical;
    ItemRect inner;                // pane; none when top equals bottom
    Graf::GrafPort* offscreenPort; // offscreen, graphics window
    Graf::GrafPort* itemPort;
};

// An item of a dialog; item 0 stands for the dialog window itself. Lives in the dialog's item
// buffer from NewDialog to CloseDialog.
struct DialogItem {
    std::uint8_t kind;      // an ItemKind
    std::uint8_t valueType; // a ValueType
    char keyChar;           // upper case when any modifier is allowed
    std::uint8_t keyCode;   // 0 and 1: no shortcut; 2 a character key; else a named key
    bool enabled;
    bool visible;
    bool active;
    bool typeOnly;
    char name[TextSize];
    char text[TextSize];
    char unit[UnitSize]; // a pop-up list's title
    std::int16_t hInset;
    std::int16_t vInset;
    std::int16_t font;
    std::int16_t size;
    std::uint8_t style;
    std::uint8_t alignment; // 0 left, 1 centred, 2 right, 3 centred left of the inset
    bool light;
    std::uint8_t format;   // a NumberFormat
    std::uint8_t zeroText; // 0 a number, 1 "Off", 2 "---"
    bool hilited;
    bool anyModifier;
    std::int16_t length; // capacity of the value text with its terminator, at least 1
    std::int16_t digits; // a multicheck's box count
    std::int16_t lineHeight;
    bool hiddenText;
    std::uint8_t modifierMask;
    bool frontOnly;
    bool macroItem;
    RGBColor color;
    bool alwaysExecute;
    bool actAtOnce;
    void* value; // the inline value, the item's own text, or the application's variable
    double scale;
    std::uint8_t inlineValue[8];
    double minimum;
    double maximum;
    KindTail tail;
    ActionProc Action;
    ItemProc Tracking;
    ActionProc BeforeDraw;
    ItemProc Draw;
    ItemRect rect;
    std::int32_t tipIndex;
    std::int16_t group;
    std::uint8_t level;
};

using SlotProc = void (*)();
using EventSlotProc = void (*)(KeyCode& code, char& ch, ModifierSet& modifiers);
using ItemQueryProc = bool (*)(std::int16_t item);

// A dialog, owned by the application (a static variable).
struct DialogRecord {
    char tag[8];             // "DIAL" and four NULs while open; all NUL otherwise
    std::int16_t version;    // of the layout; compared with a layout file's
    std::int16_t itemCount;  // N: items 1..N; item 0 is the template
    std::int16_t current;    // the item the keyboard serves; 0 none
    std::int16_t highestKey; // the highest item with a key shortcut
    bool open;               // from a successful open to the close
    bool frameShown;         // shown and not iconised
    bool keysOn;
    bool configurable;
    bool storable;
    bool iconised;
    bool shown;
    bool hasGrowBox;
    bool closed;    // TRUE unless open; ends the modal dialog loop
    bool modal;     // other dialogs may not be brought in front of it
    bool front;     // its window is the front window
    bool activated; // the Activate slot ran and Deactivate has not since
    bool arrowsToItem;
    char idChar; // 0 none; compared without regard to case
    Graf::GrafPort* port;
    Host::WindowRecord* window;
    ANSITerm::TermRec* terminal;
    DialogRecord* previous; // links of the open-dialog list
    DialogRecord* next;
    Host::RegionRecord* clipRegion;
    Buffer::Handle itemBuffer; // its data block holds items 0..N; NIL when none
    DialogItem** items;        // the application's N + 1 item pointers; NIL when none
    ItemQueryProc ItemFilter;
    ItemProc Resize;
    SlotProc Activate;
    SlotProc Deactivate;
    EventSlotProc BeforeEvent;
    EventSlotProc UnhandledEvent;
    EventSlotProc AfterEvent;
    SlotProc DrawBackground;
    ItemQueryProc CanClose;
    ItemQueryProc Query;
    ItemQueryProc ItemAction;
    MacroEntry startValues;
    Wind::WindowBounds bounds; // frame-client pixels
    Wind::WindowBounds iconBounds;
    char name[TextSize];
    std::int16_t currentGroup;
    bool redrawPending;
};

// The application's array of item pointers, with its size.
struct ItemArray {
    DialogItem** pointers;
    std::int32_t high;

    template <std::size_t N>
    ItemArray(DialogItem* (&array)[N]) : pointers(array), high(static_cast<std::int32_t>(N) - 1) {}
    ItemArray(DialogItem** first, std::int32_t highIndex) : pointers(first), high(highIndex) {}
};

// Default slots: empty procedures and ones answering TRUE or FALSE.
void NoSlot();
void NoItemSlot(std::int16_t item);
void NoEventSlot(KeyCode& code, char& ch, ModifierSet& modifiers);
bool AnswerTrue(std::int16_t item);
bool AnswerFalse(std::int16_t item);

// Zero, then keys on, closed, the default slots and an empty name.
void InitDialogRecord(DialogRecord& dialog);
// Item k (0..N) zeroed with its defaults; out of range does nothing.
void InitItem(DialogRecord& dialog, std::int32_t k, std::int32_t font, std::int32_t size);
// size * 13 DIV 10.
std::int32_t LineHeight(std::int32_t size);
// Item k of the dialog, or NIL outside 0..N or for a dialog without items.
DialogItem* Item(const DialogRecord& dialog, std::int32_t k);

// Sets the dialog up with N items in a buffer of its own. FALSE, with an alert, when the
// buffer exists or the dialog is open; FALSE, silently, for n < 0, an item array of fewer
// than n + 1 pointers, or no memory. Nothing stays allocated after a failure.
bool NewDialog(DialogRecord& dialog, ItemArray items, bool configurable, bool storable,
               ConstCharArray title, ConstCharArray name, std::int32_t font, std::int32_t size,
               std::int32_t n, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
               std::int32_t version);

// Items 1..N only, made from item 0; nothing when the dialog holds no item k or no item 0.
// y is the bottom edge.
void DefineItem(DialogRecord& dialog, std::int32_t k, std::uint8_t kind, ConstCharArray name,
                bool macroItem, ConstCharArray text, std::int32_t x, std::int32_t y, std::int32_t w,
                std::int32_t h);
void DefineItemEx(DialogRecord& dialog, std::int32_t k, std::uint8_t kind, ConstCharArray name,
                  bool macroItem, ConstCharArray text, std::int32_t x, std::int32_t y,
                  std::int32_t w, std::int32_t h, std::int32_t hInset, std::int32_t vInset,
                  std::int32_t font, std::int32_t size, std::uint8_t style, std::uint8_t alignment,
                  bool light, std::uint16_t red, std::uint16_t green, std::uint16_t blue);
void SetPaneInner(DialogRecord& dialog, std::int32_t k, std::int32_t x, std::int32_t w,
                  std::int32_t h);
// Text kinds: NIL gives the item's own text; else the variable of high + 1 characters
// (high >= 1, else nothing changes).
void SetItemTextVar(DialogRecord& dialog, std::int32_t k, char* text, std::int32_t high);
// The length is held within the item's own text (1..80) after its growth by 1.
void SetItemNumber(DialogRecord& dialog, std::int32_t k, ConstCharArray unit, std::uint8_t format,
                   std::uint8_t type, std::int32_t length, std::int32_t digits, double step,
                   double min, double max, double scale, bool relative, std::uint8_t zeroText);
void SetItemKey(DialogRecord& dialog, std::int32_t k, std::uint8_t code, char ch, ModifierSet mods,
                bool anyModifier, bool frontOnly);
void CheckDefaultButton(DialogRecord& dialog, std::int32_t k);
void SetListKeys(DialogRecord& dialog, std::int32_t k, std::uint8_t code1, char char1,
                 std::uint8_t code2, char char2, ModifierSet mods, bool anyModifier,
                 bool frontOnly);
void SetItemProcs(DialogRecord& dialog, std::int32_t k, void* value, ActionProc action,
                  ActionProc beforeDraw);

// Pop-up list entries (true-false, high-low and list items).
void NewItemList(DialogRecord& dialog, std::int32_t k, std::int32_t linked, ConstCharArray title);
void AppendListEntry(DialogRecord& dialog, std::int32_t k, ConstCharArray text);
bool IsListEntry(const DialogRecord& dialog, std::int32_t k, std::int32_t n);
// "" when there is no such entry.
void GetListEntry(const DialogRecord& dialog, std::int32_t k, std::int32_t n, CharArray text);
void SetListEntry(DialogRecord& dialog, std::int32_t k, std::int32_t n, ConstCharArray text);
void EnableListEntry(DialogRecord& dialog, std::int32_t k, std::int32_t n, bool enable);
bool IsListEntryEnabled(const DialogRecord& dialog, std::int32_t k, std::int32_t n);

void InitItemPort(DialogRecord& dialog, std::int32_t k);
void SetPortFont(Graf::GrafPort* port, std::int32_t font, std::int32_t size, std::uint8_t style);
// Items first..min(last, N); nothing when first < 0.
void SetItemGroup(DialogRecord& dialog, std::int32_t group, std::int32_t first, std::int32_t last);

// Normalise values in place by kind and type: item k (0..N), items 1..N, all items N..1.
void WriteBackItem(DialogRecord& dialog, std::int32_t k);
void WriteBack(DialogRecord& dialog, std::int32_t k);
void WriteBackAll(DialogRecord& dialog);

// The whole text as a number of the format, divided by scale, within min..max; out of range
// clamped (not strict) or refused with an alert (strict). FALSE without a message when the
// text is not a number.
bool CheckNumber(ConstCharArray text, double min, double max, double scale, double& result,
                 std::uint8_t format, bool strict);
// The key as text ("com-A", "F3"); FALSE and "" for a code without a name.
bool KeyName(std::uint8_t code, char ch, ModifierSet mods, CharArray name);
// Copies up to a NUL, or min(limitA, limitB, size of dst) - 1 characters (never more than
// srcHigh + 1 of src), then a NUL.
void CopyString(const char* src, std::int32_t srcHigh, CharArray dst, std::int32_t limitA,
                std::int32_t limitB);

// Stores the dialog window's bounds into the record (open dialogs only).
void StoreDialogBounds(DialogRecord* dialog);
// The bounds in layout units (divided by the screen factor); the record keeps its pixels.
void GetDialogBounds(DialogRecord& dialog, std::int32_t& x, std::int32_t& y, std::int32_t& w,
                     std::int32_t& h);
void SetZoomBounds(DialogRecord& dialog, std::int32_t x, std::int32_t y, std::int32_t w,
                   std::int32_t h, bool scaled, bool zoomed);
void* BaseAddress(void* base, std::int32_t offset);

} // namespace DialDef
