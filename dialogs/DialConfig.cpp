// The dialog configuration editor.
#include "dialogs/DialConfig.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "dialogs/ColorPicker.h"
#include "dialogs/DialArrays.h"
#include "dialogs/DialDef.h"
#include "dialogs/DialDraw.h"
#include "dialogs/DialEdit.h"
#include "dialogs/DialShared.h"
#include "dialogs/DialSupport.h"
#include "dialogs/MacroDefs.h"
#include "runtime/Clock.h"
#include "runtime/FileSelect.h"
#include "runtime/Files.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "runtime/TextNumber.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Alerts.h"
#include "toolkit/Application.h"
#include "toolkit/FontDialog.h"
#include "toolkit/Graf.h"
#include "toolkit/InOut.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace DialConfig {

// The editor's own dialog. It doubles as the idle target: target points here at start and after
// Reset or Close, so code that reads target finds a dialog record there and not null.
Dial::DialogRecord Editor;

namespace {

using namespace DialDef;
using TerminalInput::KeyCharacter;

// Set by the first Init call, which makes later calls return at once.
bool initialised = false;

// Time between two inversions of the key item while CaptureKey waits for a key.
constexpr double BlinkSeconds = 0.33;
constexpr char EditorTitle[] = "Dialog Configuration";
constexpr std::int32_t KeyNameSize = 40;

// What is edited, and with what.
DialogRecord* target = &Editor;
// 0 stands for the target dialog itself. Position then means the dialog's bounds and not an item's
// rectangle, and ReadSettings, Apply and CancelCmd take a separate path for it.
std::int16_t targetItem = 0;
// Stands in for a missing redraw procedure, so that update can be called without a null test.
bool NoUpdate() {
    return true;
}
Dial::RedrawProc update = NoUpdate;

// The target item as it was loaded, and the copy the editor's items work on.
DialogItem saved;
// The target dialog's bounds when the editor loaded its window (item 0).
Wind::WindowBounds savedBounds = {};
// The check boxes and the alignment list hold pointers into this record (see LoadItem). It is
// therefore a fixed variable that is overwritten in place.
DialogItem working;

// Kept from one SavePicture to the next, so the file dialog starts from the last name used. Reset
// empties it.
char pictureName[261] = "";
// How the editor was last left: Cancel (TRUE) or Done.
bool cancelled = false;

// Indexed by item number. Slot 0 belongs to the editor dialog itself, and its text is the window
// title.
DialogItem* items[ItemCount + 1];

// The variables behind the editor's items.
std::int32_t geometry[4];    // left, bottom, width, height
std::int32_t insets[2];      // horizontal, vertical
std::int32_t lengthValue;    // item 25
std::int32_t digitsValue;    // item 27
std::int32_t sizeValue;      // item 30
// One flag for each number format, indexed by the format's value. FormatCmd keeps a single one on.
bool formatOn[5];            // items 39 to 43
std::uint8_t styleValue = 0; // item 32's entry: always "Text Style:"
// One bit for each text style, in the order of StyleNames: bit 0 is bold, bit 6 is extend. No bits
// set means normal text.
std::uint16_t styleMarks = 0;
char gotoText[TextSize] = "";
char textField[TextSize] = "";
char unitField[UnitSize] = "";
// The first three belong to Done, Cancel and Update. The other buttons share the last one, because
// their work is done by their actions and no code here reads these values.
bool pressed[4]; // the buttons' values

// Indexed by an item's kind number, so the order must follow the kind constants, with a name for
// each kind up to LastItemKind.
constexpr const char* KindNames[] = {
    "notknown",   "button",       "switch",     "radiobutton", "checkbox",  "multicheck", "text",
    "framedtext", "framednumber", "framedbool", "drag",        "truefalse", "highlow",    "drag2",
    "edittext",   "list",         "array",      "offscreen",   "gwindow",   "user",       "pane"};
// Indexed by bit number in styleMarks.
constexpr const char* StyleNames[] = {"bold",   "italic",   "underline", "outline",
                                      "shadow", "condense", "extend"};

// Kinds whose shown text comes from a string variable behind the item. Update leaves that string
// alone; Done writes it.
bool IsPlainTextKind(std::uint8_t kind) {
    return kind == TextItem || kind == FramedTextItem || kind == EditTextItem;
}

// Kinds that have a number format. LoadItem shows the five format buttons for these and hides them
// for the rest.
bool IsNumberKind(std::uint8_t kind) {
    return kind == MultiCheckItem || kind == FramedNumberItem || kind == DragItem ||
           kind == ArrayItem;
}

// Wider than IsNumberKind: the true/false and high/low kinds have a length and digits to edit but
// get no format buttons.
bool HasLengthAndDigits(std::uint8_t kind) {
    return IsNumberKind(kind) || kind == TrueFalseItem || kind == HighLowItem;
}

// Looked up afresh at each use instead of being kept. The result can be null, which callers test
// before writing through it.
DialogItem* TargetItemRecord() {
    return DialDef::Item(*target, targetItem);
}

// Inside the target dialog, when it can be entered.
template <typename Body>
void InTarget(Body body) {
    // LeaveDialog is paired with a successful EnterDialog, and the body is skipped without a
    // message when the dialog can't be entered. Bodies rely on Dial::Engine.dialog being the
    // target while they run.
    DialSupport::SavedState save;
    if (DialSupport::EnterDialog(save, target)) {
        body();
        DialSupport::LeaveDialog(save);
    }
}

void SetText(std::int16_t k, ConstCharArray text) {
    Strings::Assign(items[k]->text, text);
}

// --- The editor's items -------------------------------------------------------------------

struct ItemSpec {
    // Places are given by the left and bottom edges with a width and height, the same four numbers
    // the editor offers for a target item.
    std::int16_t k;
    std::uint8_t kind;
    const char* text;
    std::int32_t left, bottom, width, height;
};

// The item numbers here must agree with the item constants used in the rest of the code. The
// assertion below checks how many lines there are, not their numbers.
constexpr ItemSpec Specs[] = {
    {1, ButtonItem, "Done", 403, 160, 68, 18},
    {2, ButtonItem, "Cancel", 324, 160, 68, 18},
    {3, ButtonItem, "Update", 249, 160, 68, 18},
    {4, ButtonItem, "High Col", 276, 132, 70, 18},
    {5, ButtonItem, "Back Col", 276, 111, 70, 18},
    {6, EditTextItem, "", 156, 158, 84, 16},
    {7, TextItem, "Goto Item", 83, 158, 70, 16},
    {8, DragItem, "", 104, 24, 40, 16},
    {9, TextItem, "l:", 81, 24, 19, 16},
    {10, DragItem, "", 175, 24, 40, 16},
    {11, TextItem, "b:", 151, 24, 19, 16},
    {12, DragItem, "", 246, 24, 40, 16},
    {13, TextItem, "w:", 223, 24, 19, 16},
    {14, DragItem, "", 317, 24, 40, 16},
    {15, TextItem, "h:", 294, 24, 19, 16},
    {16, DragItem, "", 104, 45, 40, 16},
    {17, TextItem, "l:", 81, 45, 19, 16},
    {18, DragItem, "", 175, 45, 40, 16},
    {19, TextItem, "b:", 151, 45, 19, 16},
    {20, TextItem, "Rect", 10, 24, 66, 16},
    {21, TextItem, "Position", 10, 45, 66, 16},
    {22, EditTextItem, "", 84, 66, 110, 16},
    {23, TextItem, "Text", 10, 66, 76, 16},
    {24, EditTextItem, "", 204, 66, 50, 16},
    {25, DragItem, "", 84, 87, 50, 16},
    {26, TextItem, "Length", 10, 87, 76, 16},
    {27, DragItem, "", 204, 87, 50, 16},
    {28, TextItem, "Digits", 144, 87, 52, 16},
    {29, ButtonItem, "Font:  ", 10, 108, 124, 16},
    {30, DragItem, "", 204, 108, 50, 16},
    {31, TextItem, "Size", 144, 108, 52, 16},
    {32, ListItem, "", 11, 129, 123, 16},
    {33, UserItem, "", 255, 129, 66, 16},
    {34, UserItem, "", 188, 129, 66, 16},
    {35, TextItem, "Key", 144, 129, 52, 16},
    {36, CheckBoxItem, "executable", 372, 23, 110, 16},
    {37, CheckBoxItem, "visible", 372, 38, 110, 16},
    {38, CheckBoxItem, "enabled", 372, 53, 110, 16},
    {39, RadioButtonItem, "integer", 372, 72, 110, 16},
    {40, RadioButtonItem, "hexadecimal", 372, 87, 110, 16},
    {41, RadioButtonItem, "fixed", 372, 102, 110, 16},
    {42, RadioButtonItem, "scientific", 372, 117, 110, 16},
    {43, RadioButtonItem, "engineering", 372, 132, 110, 16},
    {44, CheckBoxItem, "front only", 261, 76, 110, 16},
    {45, CheckBoxItem, "any modifier", 261, 91, 110, 16},
    {46, ListItem, "", 281, 43, 76, 14},
    {47, CheckBoxItem, "inverted", 261, 61, 110, 16},
    {48, ButtonItem, "WMF", 8, 160, 68, 18},
};
static_assert(std::size(Specs) == ItemCount, "one line for each of ModConfig's items");

// Ties a drag number to the variable behind it and to its limits. The table is read twice:
// SetupItems sets the limits, and CreateDialog later attaches the variables.
struct DragRange {
    std::int16_t k;
    std::int32_t* value;
    std::int32_t min, max;
};

// Length may be 0 here because LoadItem shows 0 for kinds without a length. ReadSettings raises it
// to at least 1 before storing it.
const DragRange Ranges[] = {
    {LeftItem, &geometry[0], -4000, 4000},  {BottomItem, &geometry[1], -4000, 4000},
    {WidthItem, &geometry[2], -4000, 4000}, {HeightItem, &geometry[3], -4000, 4000},
    {HInsetItem, &insets[0], 0, 1000},      {VInsetItem, &insets[1], 0, 1000},
    {LengthItem, &lengthValue, 0, 79},      {DigitsItem, &digitsValue, 0, 20},
    {SizeItem, &sizeValue, 5, 48},
};

void DefineItem(const ItemSpec& s) {
    DialDef::DefineItem(Editor, s.k, s.kind, "", false, FromCString(s.text), s.left, s.bottom,
                        s.width, s.height);
}

// Handed to OpenDialog as a procedure. The second loop needs the entries in items, so it runs
// after the definitions.
void DefineItems() {
    for (const ItemSpec& s : Specs) {
        DefineItem(s);
    }
    for (std::int16_t k = 1; k <= ItemCount; ++k) {
        items[k]->typeOnly = true; // a click on a drag number edits it as text
    }
}

// The value is a whole number limited to min and max. Alignment 1 centres it in its box.
void SetDragRange(const DragRange& r) {
    SetItemNumber(Editor, r.k, "", IntegerFormat, LongIntValue, 7, 7, 1, r.min, r.max, 1, false, 0);
    items[r.k]->alignment = 1;
}

// In the style list, entry 1 is a heading and the styles start at entry 2, which must match
// firstMarkEntry in CreateDialog. The entry order must also match the bits of styleMarks. The
// alignment list sets working.alignment directly, so its order matters too.
void SetupItems() {
    for (const DragRange& r : Ranges) {
        SetDragRange(r);
    }
    NewItemList(Editor, StyleItem, 0, "");
    for (const char* entry : {"Text Style:", "   bold", "   italic", "   underline", "   outline",
                              "   shadow", "   condense", "   extend"}) {
        AppendListEntry(Editor, StyleItem, FromCString(entry));
    }
    NewItemList(Editor, AlignmentItem, 0, "");
    for (const char* entry : {"left", "center", "right", "last"}) {
        AppendListEntry(Editor, AlignmentItem, FromCString(entry));
    }
}

// --- Loading and showing the item ----------------------------------------------------------

// The text the Text field starts from: the value string, the prefix, or "-----".
void ResetWorkingText() {
    // The test for a secret item comes first, so that its text is replaced by dashes before it can
    // reach the Text field. Kinds that match no branch, such as a button, keep the text they were
    // loaded with.
    const std::uint8_t kind = working.kind;
    if (DialDef::IsSecret(working)) {
        Strings::Assign(working.text, "-----");
    } else if (IsPlainTextKind(kind) && working.value != nullptr) {
        // The string variable may be longer than working.text, so the copy is cut to the smaller
        // size: a length of 200 is limited to TextSize if that is less.
        const std::int32_t limit = std::min<std::int32_t>(working.length, TextSize);
        DialDef::CopyString(static_cast<const char*>(working.value), limit - 1, working.text, limit,
                            TextSize);
    } else if (kind == FramedNumberItem) {
        Strings::Assign(working.text, working.tail.prefix);
    } else if (kind == DragItem || kind == ArrayItem || kind == UserItem ||
               DialDef::IsListKind(kind)) {
        Strings::Assign(working.text, "-----");
    }
}

// The code and character are references into working. If KeyName can't name the key, both are
// cleared along with the shown text, so that the display and the stored key agree.
void ShowKey(std::int16_t k, std::uint8_t& code, char& ch) {
    if (!DialDef::KeyName(code, ch, working.modifierMask, items[k]->text)) {
        code = 0;
        ch = '\0';
        items[k]->text[0] = '\0';
    }
}

// Fills the editor's variables from working without drawing anything. Whatever was typed in the
// fields but not yet read by ReadSettings is overwritten, so callers use it to fall back to the
// state of working.
void ShowItemSettings() {
    ShowKey(KeyItem, working.keyCode, working.keyChar);
    ResetWorkingText();
    // The second key is part of the list data in tail, which is read for list kinds alone.
    if (DialDef::IsListKind(working.kind)) {
        ShowKey(SecondKeyItem, working.tail.list.secondKeyCode, working.tail.list.secondKeyChar);
    }
    for (std::int32_t i = 0; i < 5; ++i) {
        formatOn[i] = working.format == i;
    }
    const ItemRect& r = working.rect;
    // For the dialog itself the position comes from its bounds. Width and height come from the
    // record's rectangle in both cases.
    if (targetItem == 0) {
        geometry[0] = target->bounds.left;
        geometry[1] = target->bounds.bottom;
    } else {
        geometry[0] = r.left;
        geometry[1] = r.bottom;
    }
    geometry[2] = r.right - r.left;
    geometry[3] = r.bottom - r.top;
    insets[0] = working.hInset;
    insets[1] = working.vInset;
    sizeValue = working.size;
    styleMarks = working.style;
    // LoadItem sets this active flag before it calls here. When the flag is off, the zeros it
    // stored in both variables stay on show.
    if (items[DigitsItem]->active) {
        digitsValue = working.digits;
        lengthValue = working.length;
    }
    Strings::Assign(gotoText, "");
    NumberText::AppendInt(targetItem, gotoText, 0);
    Strings::Assign(textField, working.text);
    Strings::Assign(unitField, working.unit);
    char fontName[TextSize] = "";
    Graf::GetFontName(working.font, fontName);
    SetText(FontItem, "Font:  ");
    Strings::Append(items[FontItem]->text, fontName);
}

// Takes two copies of the target item: saved stays untouched for Cancel and GoTo, while working
// receives the edits. If the item doesn't exist, the previous state is left as it was.
void LoadItem() {
    const DialogItem* item = TargetItemRecord();
    if (item == nullptr) {
        return;
    }
    saved = *item;
    savedBounds = target->bounds;
    working = *item;
    const std::uint8_t kind = working.kind;
    const bool open = Dial::IsOpen(target);
    // Buttons and fields that don't apply to this kind are hidden. The colour buttons also need an
    // open target, and High Col is limited to the kinds listed here, whose second colour
    // PickColorCmd edits.
    items[SecondKeyItem]->visible = DialDef::IsListKind(kind);
    items[BackColItem]->visible = open;
    items[HighColItem]->visible =
        open && (kind == UserItem || kind == OffscreenItem || kind == GraphicsWindowItem ||
                 kind == FramedBoolItem || kind == SwitchItem || kind == PaneItem);
    // These boxes write straight into working, so ReadSettings has nothing to copy for them.
    // Captions and fields differ: "executable" sets enabled, "enabled" sets active, and "inverted"
    // sets light.
    items[ExecutableItem]->value = &working.enabled;
    items[VisibleItem]->value = &working.visible;
    items[EnabledItem]->value = &working.active;
    items[FrontOnlyItem]->value = &working.frontOnly;
    items[AnyModifierItem]->value = &working.anyModifier;
    items[InvertedItem]->value = &working.light;
    items[AlignmentItem]->value = &working.alignment;
    for (std::int16_t k = FirstFormatItem; k < FirstFormatItem + 5; ++k) {
        items[k]->visible = IsNumberKind(kind);
    }
    const bool lengthShown = HasLengthAndDigits(kind);
    // Covers items 25 to 28, which are the two numbers and their captions.
    for (std::int16_t k = LengthItem; k <= DigitsItem + 1; ++k) {
        items[k]->active = lengthShown;
    }
    if (!lengthShown) {
        lengthValue = 0;
        digitsValue = 0;
    }
    // Must come last, because it depends on the active flags set above and on working.
    ShowItemSettings();
}

// Builds the title from the stored item, not from working. An item named "Ok" of kind 1 in a
// dialog with idChar 'a' gives: Configure: "A Ok" (button). A macro item would end in
// (button,macro). The text reaches the window when RedrawEditor sets the title.
void SetTitle() {
    char title[TextSize] = "";
    const DialogItem* item = TargetItemRecord();
    if (targetItem == 0 || item == nullptr) {
        Strings::Assign(title, EditorTitle);
    } else {
        Strings::Assign(title, "Configure: \"");
        if (item->name[0] == '\0') {
            Strings::Append(title, "unnamed");
        } else {
            if (target->idChar != '\0') {
                const char id[3] = {Strings::Cap(target->idChar), ' ', '\0'};
                Strings::Append(title, id);
            }
            Strings::Append(title, item->name);
        }
        Strings::Append(title, "\" (");
        // The range test keeps an unknown kind from reading past the end of KindNames.
        Strings::Append(
            title, FromCString(item->kind <= LastItemKind ? KindNames[item->kind] : "illegal"));
        if (item->macroItem) {
            Strings::Append(title, ",macro");
        }
        Strings::Append(title, ")");
    }
    if (items[0] != nullptr) {
        Strings::Assign(items[0]->text, title);
    }
}

// --- Applying -------------------------------------------------------------------------------

void ReadSettings() {
    ResetWorkingText();
    // Engineering is the fallback, so the loop needs to look at the first four flags alone.
    working.format = EngineeringFormat;
    for (std::uint8_t i = 0; i < 4; ++i) {
        if (formatOn[i]) {
            working.format = i;
            break;
        }
    }
    const std::int32_t l = geometry[0], b = geometry[1], w = geometry[2], h = geometry[3];
    if (targetItem != 0) {
        // These kinds have a second rectangle for the box, which must move with the item. If left
        // goes from 10 to 15 and bottom from 30 to 28, then dx is 5 and dy is -2, and a box at
        // left 12 moves to 17. This has to happen before working.rect is replaced, since the shift
        // is measured from the old one.
        if (working.kind == CheckBoxItem || working.kind == MultiCheckItem) {
            const std::int32_t dx = l - working.rect.left;
            const std::int32_t dy = b - working.rect.bottom;
            ItemRect& box = working.tail.box.rect;
            box = {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
        }
        // The order is left, top, right, bottom, with y growing downwards. Left 10, bottom 40,
        // width 50 and height 16 give {10, 24, 60, 40}.
        working.rect = {l, b - h, l + w, b};
    } else {
        // For item 0 the bounds go directly into the target. Apply then moves the window if it is
        // open, and savedBounds still has the old place for Cancel.
        target->bounds.left = l;
        target->bounds.bottom = b;
        target->bounds.top = b - h;
        target->bounds.right = l + w;
    }
    Strings::Assign(working.text, textField);
    Strings::Assign(working.unit, unitField);
    working.hInset = static_cast<std::int16_t>(insets[0]);
    working.vInset = static_cast<std::int16_t>(insets[1]);
    working.size = static_cast<std::int16_t>(sizeValue);
    // Keeps the seven style bits.
    working.style = static_cast<std::uint8_t>(styleMarks & 0x7F);
    // Skipped for kinds without a length, so the zeros shown for them don't replace the item's
    // real values. A length of 0 is stored as 1.
    if (items[DigitsItem]->active) {
        working.digits = static_cast<std::int16_t>(digitsValue);
        working.length =
            static_cast<std::int16_t>(std::clamp<std::int32_t>(lengthValue, 1, TextSize));
    }
    // A key that works with any modifier is stored without a mask and as a capital letter, the
    // same form in which CaptureKey delivers it.
    if (working.anyModifier) {
        working.modifierMask = 0;
        working.keyChar = Strings::Cap(working.keyChar);
        if (DialDef::IsListKind(working.kind)) {
            working.tail.list.secondKeyChar = Strings::Cap(working.tail.list.secondKeyChar);
        }
    }
}

// The item copied into the target dialog and redrawn. A text item's value string (its own
// text) is written only by Done.
void StoreItem(const DialogItem& from) {
    DialogItem* item = TargetItemRecord();
    if (item == nullptr) {
        return;
    }
    // For text and secret items, the copy may carry edited text or the "-----" placeholder. The
    // target's own text is kept aside and put back after the copy.
    char keep[TextSize];
    std::memcpy(keep, item->text, sizeof keep);
    *item = from;
    if (IsPlainTextKind(item->kind) || DialDef::IsSecret(*item)) {
        std::memcpy(item->text, keep, sizeof keep);
    }
    const std::uint8_t kind = item->kind;
    // The text of these kinds may be the placeholder made by ResetWorkingText, so it is blanked
    // instead of being shown in the target.
    if (kind == DragItem || DialDef::IsListKind(kind) || kind == ArrayItem || kind == UserItem) {
        item->text[0] = '\0';
    }
    const std::int16_t k = targetItem;
    // Resize runs inside the target, before the item is drawn with its new rectangle.
    InTarget([k] { Dial::Engine.dialog->Resize(k); });
    Dial::RedrawItem(target, k);
}

// The target item set up again for its size, as after a change of it: an array laid out, an
// offscreen or graphics window item's port made again; then the target's Resize slot. TRUE when
// the item depends on its size.
bool SetUpForSize() {
    bool resized = false;
    const std::int16_t k = targetItem;
    InTarget([k, &resized] {
        // The lookup works on the current dialog, so it belongs inside InTarget. If the target
        // can't be entered, nothing is set up and the result stays FALSE.
        DialogItem* item = Dial::CurrentDialogItem(k);
        if (item != nullptr && item->kind == ArrayItem) {
            DialArrays::SetupArray(k);
            resized = true;
        } else if (item != nullptr &&
                   (item->kind == OffscreenItem || item->kind == GraphicsWindowItem)) {
            DialDef::InitItemPort(*Dial::Engine.dialog, k);
            resized = true;
        }
        Dial::Engine.dialog->Resize(k);
    });
    return resized;
}

// Update calls this with redraw on and storeText off, Done with the reverse. Changes can therefore
// be previewed in the target without touching the string behind a text item or a number's prefix.
void Apply(bool redraw, bool storeText) {
    ReadSettings();
    if (targetItem != 0) {
        // Must come before StoreItem: the record still holds the old rectangle here, and that is
        // the area to be cleared.
        Dial::EraseItem(target, targetItem);
        // A hidden item can't stay active. The result remains in working, so an item made visible
        // again later also needs "enabled" switched on again.
        working.active = working.active && working.visible;
        StoreItem(working);
        DialogItem* item = TargetItemRecord();
        if (storeText && item != nullptr) {
            // Secret items are left out because their Text field starts from dashes, which would
            // otherwise overwrite the real string.
            if (IsPlainTextKind(item->kind) && !DialDef::IsSecret(*item) &&
                item->value != nullptr) {
                // The string variable may be shorter than the editor's text. The smaller size
                // limits what is written into it.
                const std::int32_t limit = std::min<std::int32_t>(TextSize, item->length);
                DialDef::CopyString(working.text, TextSize - 1,
                                    CharArray(static_cast<char*>(item->value), limit - 1), limit,
                                    TextSize);
            } else if (item->kind == FramedNumberItem) {
                Strings::Assign(item->tail.prefix, working.text);
            }
        }
    } else if (Dial::IsOpen(target)) {
        // The window is hidden while its bounds change and then shown at the new place.
        // ReadSettings has already put the new numbers into target->bounds.
        Dial::HideDialog(target);
        Wind::SetWindBounds(target->port, target->bounds);
        Dial::ShowDialog(target);
    }
    // Follows the store, because arrays and ports are made for the size now in the record.
    const bool resized = (redraw || storeText) && SetUpForSize();
    if (redraw && Dial::IsOpen(target)) {
        // An array or port that was made again may leave parts of its old picture behind, so the
        // whole window is cleared first.
        if (resized) {
            Wind::EraseWind(target->port);
        }
        Dial::DrawDialog(target);
        const DialogItem* item = TargetItemRecord();
        // For a centred item, the inset is read back after drawing, so that the editor shows the
        // value the target now holds.
        if (targetItem != 0 && item != nullptr && item->alignment == 1) {
            insets[0] = item->hInset;
            Dial::RedrawItem(&Editor, HInsetItem);
        }
    }
}

// Hides the editor instead of closing it; Close does that. The target is then redrawn whole, which
// is why DoneCmd doesn't ask Apply for a redraw.
void CloseEditor() {
    Dial::HideDialog(&Editor);
    if (Dial::SelectDialog(target) && Dial::IsOpen(target)) {
        Wind::EraseWind(target->port);
        Dial::DrawDialog(target);
    }
}

void DoneCmd() {
    Apply(false, true);
    Editor.closed = true;
    cancelled = false;
    CloseEditor();
}

// Everything Update applied since the editor loaded the item is undone: the item, or the dialog
// window, is as it was then.
void CancelCmd() {
    // The record still has the last applied rectangle, so the item is erased before the old state
    // comes back. SetUpForSize then rebuilds an array or port for the restored size. The string
    // behind a text item needs no undoing, since Update doesn't write it.
    if (targetItem != 0) {
        Dial::EraseItem(target, targetItem);
        StoreItem(saved);
        SetUpForSize();
    } else if (Dial::IsOpen(target)) {
        target->bounds = savedBounds;
        Dial::HideDialog(target);
        Wind::SetWindBounds(target->port, target->bounds);
        Dial::ShowDialog(target);
    }
    Editor.closed = true;
    cancelled = true;
    CloseEditor();
}

// Closing the editor's window counts as Done: the edits are applied, and the close is then
// allowed.
bool CanClose(std::int16_t) {
    DoneCmd();
    return true;
}

// The item the Goto field names: its number (the whole text a number within the target's
// items) or its name; -1 after a note.
std::int32_t NamedItem() {
    char text[TextSize];
    Strings::Assign(text, gotoText);
    Strings::StripLeading(text, ' ');
    Strings::StripTrailing(text, ' ');
    // The extra 64 characters leave room for the fixed words around the text. The longer of the
    // two messages adds 51.
    char note[TextSize + 64];
    if (text[0] >= '0' && text[0] <= '9') {
        std::int32_t number = 0;
        const std::int32_t stop = TextNumber::StrToInt(text, number);
        // Both checks are needed, as the text must consist of digits throughout. With 20 items,
        // "12" gives 12, while "12a" and "99" end in the note. "0" is accepted and means the
        // dialog itself. Text that starts with a digit isn't looked up as a name.
        bool whole = stop == -1 || stop >= Strings::Length(text);
        for (std::int32_t i = 0; whole && text[i] != '\0'; ++i) {
            whole = text[i] >= '0' && text[i] <= '9';
        }
        if (whole && number >= 0 && number <= target->itemCount) {
            return number;
        }
        Strings::Assign(note, "## Error converting \"");
        Strings::Append(note, text);
        Strings::Append(note, "\" to index of target item. ## ");
        Alerts::ShellNote(note);
        return -1;
    }
    // Case is ignored, and the lowest numbered item wins if two share a name.
    for (std::int32_t k = 1; k <= target->itemCount; ++k) {
        const DialogItem* item = DialDef::Item(*target, k);
        if (item != nullptr && Strings::EqualNoCase(item->name, text)) {
            return k;
        }
    }
    Strings::Assign(note, "#  Error: Item with name \"");
    Strings::Append(note, text);
    Strings::Append(note, "\" not found. ## ");
    Alerts::ShellNote(note);
    return -1;
}

void RedrawEditor() {
    if (Dial::IsOpen(&Editor)) {
        Wind::EraseWind(Editor.port);
        Dial::SetDialogTitle(&Editor);
        Dial::DrawDialog(&Editor);
    }
}

// Moving on puts the old item back as it was loaded, so changes shown by Update but not confirmed
// with Done are dropped. StoreItem works on targetItem and must run before the number changes.
void GoTo(std::int32_t k) {
    if (k == targetItem) {
        return;
    }
    StoreItem(saved);
    targetItem = static_cast<std::int16_t>(k);
    LoadItem();
    SetTitle();
    RedrawEditor();
}

// After a failed lookup the fields are reset from working, which brings the current item's number
// back into the Goto field.
void GotoItemCmd() {
    const std::int32_t k = NamedItem();
    if (k >= 0) {
        GoTo(k);
    } else {
        ShowItemSettings();
        Dial::RedrawItem(&Editor, GotoItem);
    }
}

// Keeps what the user typed if the Goto field is the current item and its edit was accepted.
// Otherwise the field goes back to the number of the target item.
void ShowGotoNumber() {
    if (Dial::Engine.item != GotoItem || !DialEdit::EditAccepted) {
        Strings::Assign(gotoText, "");
        NumberText::AppendInt(targetItem, gotoText, 0);
    }
}

// The button also serves the Goto field. With item 5 loaded, "5" applies the settings, while "7"
// or a name goes to that item. Typing the name of item 5 itself changes nothing, because GoTo
// ignores a move to the same item.
void UpdateCmd() {
    char text[TextSize];
    Strings::Assign(text, gotoText);
    std::int32_t number = -1;
    if (TextNumber::StrToInt(text, number) == -1 && number == targetItem) {
        Apply(true, false);
    } else {
        GotoItemCmd();
    }
}

// Makes the five flags work as one choice: the clicked button goes on, the other four go off, and
// all are redrawn.
void FormatCmd() {
    const std::int16_t clicked = Dial::Engine.item;
    for (std::int16_t k = FirstFormatItem; k < FirstFormatItem + 5; ++k) {
        formatOn[k - FirstFormatItem] = k == clicked;
        Dial::RedrawItem(&Editor, k);
    }
}

// Replaces the normal drawing of the style list, so that the closed list shows the set styles
// instead of its heading. Marks of 5 have bits 0 and 2 set and give "bold, underline"; no marks
// give "normal".
void DrawStyleList(std::int16_t k) {
    char text[TextSize] = "";
    if ((styleMarks & 0x7F) == 0) {
        Strings::Assign(text, "normal");
    }
    for (std::int32_t bit = 0; bit < 7; ++bit) {
        if ((styleMarks >> bit) & 1u) {
            if (text[0] != '\0') {
                Strings::Append(text, ", ");
            }
            Strings::Append(text, FromCString(StyleNames[bit]));
        }
    }
    Strings::Assign(items[StyleItem]->text, text);
    DialDraw::DrawEditText(k);
}

// The item's size is in scaled units, so it is divided by FontFactor for the font dialog and
// scaled again afterwards. The choice goes into working and reaches the target with the next
// Apply.
void FontCmd() {
    DialDef::StoreDialogBounds(&Editor);
    std::int16_t font = working.font;
    auto size = static_cast<std::int16_t>(
        Application::RoundHalfAway(working.size / Application::FontFactor));
    FontDialog::ChooseFont(font, size, Editor.bounds.left, Editor.bounds.top + 100);
    working.font = font;
    working.size = static_cast<std::int16_t>(Application::ScaleText(size));
    ShowItemSettings();
    Dial::DrawDialog(&Editor);
    Dial::DrawDialog(target);
}

void RedrawTargetItem() {
    if (targetItem == 0) {
        Dial::DrawDialog(target);
    } else {
        Dial::RedrawItem(target, targetItem);
    }
}

// The picker calls this for redraws. An event for the editor's window is handled here by drawing
// the editor, and one for another window goes to the caller's update procedure.
bool ColorUpdate() {
    const std::int16_t k = targetItem;
    InTarget([k] { Dial::Engine.dialog->Resize(k); });
    Host::WindowRecord* window = ANSITerm::EventWindow();
    if (window != Editor.window) {
        return update();
    }
    Dial::DrawDialog(&Editor);
    return true;
}

// Serves both colour buttons and tells them apart by the engine's current item.
void PickColorCmd() {
    const bool onColour = Dial::Engine.item == HighColItem;
    DialDef::StoreDialogBounds(&Editor);
    DialogItem* item = TargetItemRecord();
    if (item == nullptr) {
        return;
    }
    *item = working;
    // These kinds use one colour when their value is on and the other when it is off. The value is
    // set to match the colour being picked, so that the user sees it change, and is put back
    // afterwards.
    const bool boolKind =
        item->kind == SwitchItem || item->kind == FramedBoolItem || item->kind == PaneItem;
    std::uint8_t value = 0;
    if (boolKind && item->value != nullptr) {
        value = *static_cast<std::uint8_t*>(item->value);
        *static_cast<std::uint8_t*>(item->value) = onColour ? 1 : 0;
    }
    // A reference into the target's own record, so the redraw procedures passed to the picker show
    // the new colour while it is being chosen.
    Graf::RGBColor& colour = onColour ? item->tail.onColor : item->color;
    ColorPicker::PickColor(target, colour, 0, Editor.bounds.left + 141, Editor.bounds.top - 18,
                           RedrawTargetItem, ColorUpdate);
    // The item is looked up again after the picker returns, instead of using the pointer from
    // before it ran.
    item = TargetItemRecord();
    if (item == nullptr) {
        return;
    }
    if (boolKind && item->value != nullptr) {
        *static_cast<std::uint8_t*>(item->value) = value;
    }
    // Takes the chosen colour into working, so the next Apply doesn't bring the old one back. The
    // old colour remains in saved for Cancel.
    working = *item;
    Dial::DrawDialog(target);
}

void SavePicture() {
    if (pictureName[0] == '\0') {
        Strings::Assign(pictureName, "Dialog");
        Strings::Append(pictureName, ".WMF");
    }
    if (!FileSelect::FileDialog(pictureName, "*.WMF", FileSelect::SaveFile,
                                "Name of picture file:")) {
        return;
    }
    // The extension is replaced whatever the user typed: "Plan.TXT" becomes "Plan.WMF".
    Files::RemoveExtension(pictureName);
    Strings::Append(pictureName, ".WMF");
    if (!Dial::IsOpen(target)) {
        return;
    }
    Dial::DrawDialog(target);
    // Recording goes on until the call with 0 below, so the picture holds this drawing of the
    // dialog and the frame around it.
    Graf::SetRecording(target->port, 2, pictureName);
    Dial::DrawDialog(target);
    // The frame follows the full range of the port's world coordinates, which gives the picture a
    // border.
    double x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    Graf::GetWorld(target->port, x0, y0, x1, y1);
    Graf::FrameRectWorld(target->port, x0, y0, x1, y1);
    Graf::SetRecording(target->port, 0, "");
}

// Runs as one of the editor's dialog procedures. Keys may have been added or removed, so the last
// item with a key is searched for from the end: with keys on items 2 and 7, highestKey becomes 7.
void Deactivate() {
    for (std::int16_t k = target->itemCount; k >= 1; --k) {
        const DialogItem* item = DialDef::Item(*target, k);
        if (item != nullptr && item->keyCode != 0) {
            target->highestKey = k;
            return;
        }
    }
}

// --- Key capture ----------------------------------------------------------------------------

// The name of the key with the modifiers held now after ">".
void HeldKeyName(std::uint8_t code, char ch, std::uint8_t mods, CharArray name) {
    DialDef::KeyName(code, ch, mods, name);
    // Keeps the five modifier bits; with none held, the plain key name stays.
    const std::uint8_t held = ANSITerm::GetModifiers() & 0x1F;
    if (held == 0) {
        return;
    }
    char prefixes[KeyNameSize] = "";
    // Naming a null character with the held modifiers yields their prefixes alone. The dash that
    // would join them to a key is then cut off.
    DialDef::KeyName(KeyCharacter, '\0', held, prefixes);
    const std::int32_t n = Strings::Length(prefixes);
    if (n > 0 && prefixes[n - 1] == '-') {
        prefixes[n - 1] = '\0';
    }
    Strings::Append(name, ">");
    Strings::Append(name, prefixes);
}

// CaptureKey calls this on each idle pass, so the item is redrawn only if its text has changed.
void ShowKeyText(std::int16_t k, ConstCharArray text) {
    if (!Strings::Equal(items[k]->text, text)) {
        Strings::Assign(items[k]->text, text);
        Dial::RedrawItem(&Editor, k);
    }
}

// Runs its own event loop until a key is taken, the key is removed or the user gives up. TRUE
// means that code, ch and mods were set, possibly to no key. FALSE means that they are unchanged.
bool CaptureKey(std::int16_t k, std::uint8_t& code, char& ch, std::uint8_t& mods,
                bool anyModifier) {
    char oldName[KeyNameSize] = "";
    DialDef::KeyName(code, ch, mods, oldName);
    // Starting at the present time makes the first inversion happen at once.
    double next = Clock::Now();
    bool result = false;
    for (;;) {
        // Events handled inside the loop can close the editor, so this is tested on each pass
        // before anything is drawn.
        if (!Dial::IsOpen(&Editor)) {
            return false;
        }
        if (Clock::Now() >= next) {
            Dial::InvertDialogItem(&Editor, k);
            next = Clock::Now() + BlinkSeconds;
        }
        if (!ANSITerm::KeyAvailable()) {
            char name[KeyNameSize] = "";
            HeldKeyName(code, ch, mods, name);
            ShowKeyText(k, name);
        }
        std::uint8_t c = 0;
        char character = '\0';
        std::uint8_t m = 0;
        if (!ANSITerm::ReadKey(Editor.terminal, c, character, m)) {
            continue;
        }
        bool done = false;
        // Tab can't be assigned. It beeps, and the wait goes on.
        if (c == KeyCharacter && character == '\t') {
            Alerts::Beep();
        } else if (c == TerminalInput::KeyDelete) {
            // Delete removes the assigned key. A code of 0 means no key, and this counts as a
            // change.
            code = 0;
            ch = '\0';
            mods = 0;
            result = done = true;
        } else if (c == TerminalInput::KeyPadEnter) {
            // Enter on the keypad ends the capture and leaves the old key in place.
            Alerts::Beep();
            done = true;
        } else if (c >= 2 && c < TerminalInput::KeyMouse) {
            code = c;
            ch = character;
            mods = m;
            if (anyModifier) {
                ch = Strings::Cap(ch);
                mods = 0;
            }
            char name[KeyNameSize];
            // A key that has no name can't be shown, so it is stored as no key. The result is
            // still TRUE, because the old key is gone.
            if (!DialDef::KeyName(code, ch, mods, name)) {
                code = 0;
                ch = '\0';
                mods = 0;
            }
            result = done = true;
        } else if (c == TerminalInput::KeyDoubleMouse || c == TerminalInput::KeyTripleMouse ||
                   c == TerminalInput::KeyMouseStillDown || c < 2) {
            // ignored
        } else if (c == TerminalInput::KeyUpdate) {
            update();
        } else if (c == TerminalInput::KeyMenuCommand) {
            Alerts::ShellNote("Menu Keys cannot be assigned. ");
        } else {
            // Other events, such as a single mouse click, end the capture without a change.
            done = true;
        }
        if (done) {
            if (!result) {
                ShowKeyText(k, oldName);
            }
            // Drawing the item again also removes an inversion left over from the blinking.
            Dial::RedrawItem(&Editor, k);
            return result;
        }
        // Reached by events that didn't end the capture, including the ignored ones, so the
        // editor's event filter still sees them.
        TerminalInput::KeyCode kc = c;
        Dial::CallEventFilter(Editor.terminal, &Editor, kc, character, m, true);
    }
}

// The key goes into working and reaches the target with Apply. A list item's two keys share one
// modifier mask, so the key captured last decides it for both.
void AssignKeyTo(std::int16_t k, std::uint8_t& code, char& ch) {
    if (!CaptureKey(k, code, ch, working.modifierMask, working.anyModifier)) {
        ShowItemSettings();
        Dial::RedrawItem(&Editor, k);
        return;
    }
    char text[KeyNameSize * 2] = "";
    MacroDefs::KeyToText(code, ch, working.modifierMask, working.anyModifier, working.frontOnly,
                         false, text);
    InOut::WriteString("New key: ");
    InOut::WriteStringLn(text);
    ShowItemSettings();
    Dial::RedrawItem(&Editor, k);
}

void AssignKey() {
    AssignKeyTo(KeyItem, working.keyCode, working.keyChar);
}

void AssignSecondKey() {
    AssignKeyTo(SecondKeyItem, working.tail.list.secondKeyCode, working.tail.list.secondKeyChar);
}

// --- Creating the editor --------------------------------------------------------------------

// Items 33 and 34: their own text, drawn as edit text, centred.
void MakeStringItem(std::int16_t k) {
    // The value points at the item's own text, so the name that ShowKey or ShowKeyText writes
    // there is what gets drawn.
    DialogItem* item = items[k];
    item->valueType = StringValue;
    item->value = item->text;
    item->length = TextSize - 1;
    item->alignment = 1;
    item->Draw = DialDraw::DrawEditText;
}

bool CreateDialog() {
    InitDialogRecord(Editor);
    if (!NewDialog(Editor, items, false, false, EditorTitle, "ModConfig", 0, 12, ItemCount, 80, 249,
                   485, 169, 0)) {
        return false;
    }
    // The editor is opened in black on white whatever the current default colours are. The
    // defaults are put back before the result is tested, so a failed opening restores them too.
    const Graf::RGBColor fore = Graf::DefaultFore;
    const Graf::RGBColor back = Graf::DefaultBack;
    Graf::DefaultFore = Graf::Black;
    Graf::DefaultBack = Graf::White;
    const bool opened =
        Dial::OpenDialog(Editor, 16, DefineItems, SetupItems, false, true, true, true, false);
    Graf::DefaultFore = fore;
    Graf::DefaultBack = back;
    if (!opened) {
        // The buffer must be released before the record is initialised again, while its pointer is
        // still at hand.
        if (Editor.itemBuffer != nullptr) {
            Buffer::Delete(Editor.itemBuffer);
        }
        InitDialogRecord(Editor);
        return false;
    }
    SetTitle();
    // Return means Done, Escape means Cancel and U means Update.
    SetItemKey(Editor, DoneItem, KeyCharacter, '\r', 0, false, false);
    SetItemKey(Editor, CancelItem, KeyCharacter, '\x1B', 0, false, false);
    SetItemKey(Editor, UpdateItem, KeyCharacter, 'U', 0, false, false);
    for (std::int16_t k = DoneItem; k <= UpdateItem; ++k) {
        SetItemProcs(Editor, k, &pressed[k - 1], nullptr, nullptr);
    }
    items[DoneItem]->Action = DoneCmd;
    items[CancelItem]->Action = CancelCmd;
    items[UpdateItem]->Action = UpdateCmd;
    SetItemProcs(Editor, HighColItem, &pressed[3], PickColorCmd, nullptr);
    SetItemProcs(Editor, BackColItem, &pressed[3], PickColorCmd, nullptr);
    SetItemTextVar(Editor, GotoItem, gotoText, TextSize - 1);
    SetItemProcs(Editor, GotoItem, gotoText, GotoItemCmd, ShowGotoNumber);
    items[GotoItem]->alignment = 1;
    // Second use of the table: the limits were set in SetupItems, and the variables are attached
    // now.
    for (const DragRange& r : Ranges) {
        SetItemProcs(Editor, r.k, r.value, nullptr, nullptr);
    }
    SetItemTextVar(Editor, TextFieldItem, textField, TextSize - 1);
    SetItemTextVar(Editor, UnitItem, unitField, UnitSize - 1);
    SetItemProcs(Editor, FontItem, &pressed[3], FontCmd, nullptr);
    SetItemProcs(Editor, StyleItem, &styleValue, nullptr, nullptr);
    items[StyleItem]->Draw = DrawStyleList;
    // The list marks entries through styleMarks. Marks start at entry 2, so "bold" is bit 0 and
    // the heading has no bit.
    items[StyleItem]->tail.list.markSetPointer = &styleMarks;
    items[StyleItem]->tail.list.firstMarkEntry = 2;
    items[StyleItem]->tail.list.firstValueEntry = 1;
    MakeStringItem(KeyItem);
    MakeStringItem(SecondKeyItem);
    items[KeyItem]->Action = AssignKey;
    items[SecondKeyItem]->Action = AssignSecondKey;
    for (std::int16_t k = FirstFormatItem; k < FirstFormatItem + 5; ++k) {
        SetItemProcs(Editor, k, &formatOn[k - FirstFormatItem], FormatCmd, nullptr);
    }
    SetItemProcs(Editor, PictureItem, &pressed[3], SavePicture, nullptr);
    Dial::SetDialogProcs(Editor, nullptr, nullptr, nullptr, Deactivate, nullptr, nullptr, nullptr,
                         nullptr, CanClose, nullptr, nullptr, '\0');
    return true;
}

} // namespace

// The editor's own record when nothing is being configured.
Dial::DialogRecord* Target() {
    return target;
}

std::int16_t TargetItem() {
    return targetItem;
}

// Returns with the editor on show instead of waiting for Done or Cancel, which run later as
// actions. A null dialog or an item number outside 0 to itemCount is ignored.
void ConfigureItem(Dial::DialogRecord* dialog, std::int16_t k, Dial::RedrawProc redrawOther) {
    if (dialog == nullptr || k < 0 || k > dialog->itemCount) {
        return;
    }
    // Opening and selecting the editor changes the engine's state, so the caller's state is kept
    // for putting back.
    const Dial::EngineState engine = Dial::Engine;
    DialDef::StoreDialogBounds(dialog);
    DialogRecord* const previousTarget = target;
    const std::int16_t previousItem = targetItem;
    const Dial::RedrawProc previousUpdate = update;
    // Set before CreateDialog, which already builds the title from the target. If creation fails,
    // the earlier values are put back.
    target = dialog;
    targetItem = k;
    update = redrawOther != nullptr ? redrawOther : NoUpdate;
    if (!Editor.open && !CreateDialog()) {
        target = previousTarget;
        targetItem = previousItem;
        update = previousUpdate;
        Dial::Engine = engine;
        return;
    }
    Dial::ShowDialog(&Editor);
    if (Dial::SelectDialog(&Editor)) {
        LoadItem();
        SetTitle();
        RedrawEditor();
    }
    // The old state is restored if it refers to a dialog that is still open or to the empty one.
    // Otherwise it would name a dialog that is gone.
    if (Dial::IsOpen(engine.dialog) || engine.dialog == &Dial::EmptyDialog) {
        Dial::Engine = engine;
    }
}

// The record is initialised only while the editor isn't open, because doing so to an open dialog
// would lose track of its window and items.
void Reset() {
    pictureName[0] = '\0';
    target = &Editor;
    targetItem = 0;
    update = NoUpdate;
    if (!Editor.open) {
        InitDialogRecord(Editor);
    }
}

// Pointing target back at the editor keeps no reference to the last dialog, which may go away
// after this.
void Close() {
    Dial::CloseDialog(&Editor);
    target = &Editor;
    targetItem = 0;
}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the other modules are initialised, so a call that comes back here meanwhile
    // returns at once.
    initialised = true;
    DialDef::Init();
    Dial::Init();
    DialSupport::Init();
    DialDraw::Init();
    DialEdit::Init();
    ColorPicker::Init();
    MacroDefs::Init();
    Clock::Init();
    FileSelect::Init();
    Files::Init();
    Strings::Init();
    Alerts::Init();
    Application::Init();
    InOut::Init();
    FontDialog::Init();
    Graf::Init();
    Wind::Init();
    ANSITerm::Init();
    InitDialogRecord(Editor);
}

} // namespace DialConfig
