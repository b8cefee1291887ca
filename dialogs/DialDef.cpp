// Dialog and item records, and the definition of a dialog's items.
#include "dialogs/DialDef.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "dialogs/Dial.h"
#include "dialogs/DialDraw.h"
#include "dialogs/DialEdit.h"
#include "dialogs/DialShared.h"
#include "host/HostPorts.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "runtime/TextNumber.h"
#include "toolkit/Alerts.h"
#include "toolkit/Application.h"
#include "toolkit/OffscreenWindows.h"

namespace DialDef {

namespace {

bool initialised = false;

// Counts the terminating NUL, so a dialog name gives at most 31 characters to the buffer name
// before "DialBuffer" is appended.
constexpr std::int32_t BufferNameSize = 32;
constexpr std::int32_t BoxInset = 3;

// Saturates instead of wrapping, so an oversized argument ends at the nearest limit with its sign
// kept: 40000 becomes 32767.
std::int16_t ToInt16(std::int32_t v) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, INT16_MIN, INT16_MAX));
}

// A NUL-terminated text as a read-only open array.
ConstCharArray Literal(const char* s) {
    // An open array's high is its last valid index, here that of the terminating NUL, so the
    // length itself is passed and not the length minus one.
    return {s, static_cast<std::int32_t>(std::strlen(s))};
}

// The kinds whose value is a character array. SetItemTextVar refuses other kinds, and SetItemProcs
// uses this test to choose between the item's text and its inline value as the default storage.
bool IsTextKind(std::uint8_t kind) {
    return kind == TextItem || kind == FramedTextItem || kind == EditTextItem;
}

// Item k of 1..N, or NIL.
DialogItem* DefinedItem(const DialogRecord& dialog, std::int32_t k) {
    return k >= 1 ? Item(dialog, k) : nullptr;
}

// Item k (1..N) when the dialog also holds its template, item 0, to define it from.
DialogItem* DefinableItem(const DialogRecord& dialog, std::int32_t k) {
    return Item(dialog, 0) != nullptr ? DefinedItem(dialog, k) : nullptr;
}

// Gate for the functions that work on list entries. The kind is tested before tail.list is read,
// because the kind decides which member of the tail is in use; a list has no menu until
// NewItemList has run, and gives NIL until then.
DialogItem* ListWithMenu(const DialogRecord& dialog, std::int32_t k) {
    DialogItem* item = DefinedItem(dialog, k);
    if (item == nullptr || !IsListKind(item->kind) || item->tail.list.menu == nullptr) {
        return nullptr;
    }
    return item;
}

// The y passed in is the bottom edge and the rectangle extends upwards from it: x 10, y 50, w 80,
// h 20 gives left 10, right 90, top 30, bottom 50.
void SetRect(ItemRect& r, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    r.left = x;
    r.right = x + w;
    r.top = y - h;
    r.bottom = y;
}

RGBColor Complement(RGBColor c) {
    Host::InvertRGB(c);
    return c;
}

void CopyText(char (&dst)[TextSize], ConstCharArray src) {
    CopyString(src.chars, src.high, dst, TextSize, TextSize);
}

// Menu texts are length-prefixed, so the NUL-terminated text is converted first. The caller must
// have checked that entry n exists.
void SetEntryText(Host::MenuRecord* menu, std::int32_t n, ConstCharArray text) {
    LengthPrefixedString p;
    Strings::ToLengthPrefixed(text, p);
    Host::SetMenuItemText(menu, n, p);
}

} // namespace

// Reads the program's variable through the untyped value pointer, with valueType alone saying how
// many bytes are there. A type that doesn't match the variable reads foreign memory, and the
// pointer must not be NIL. Sets, strings and unknown types give 0.
double ReadNumber(const DialogItem& item) {
    switch (item.valueType) {
    case LongRealValue: {
        double v;
        // Copied bytewise because value is an untyped pointer: this asks for no alignment and
        // breaks no aliasing rule. The other multi-byte cases do the same.
        std::memcpy(&v, item.value, sizeof v);
        return v;
    }
    case RealValue: {
        float v;
        std::memcpy(&v, item.value, sizeof v);
        return v;
    }
    case LongIntValue: {
        std::int32_t v;
        std::memcpy(&v, item.value, sizeof v);
        return v;
    }
    case IntegerValue: {
        std::int16_t v;
        std::memcpy(&v, item.value, sizeof v);
        return v;
    }
    case BooleanValue:
        // Just the byte 1 counts as true, the same rule WriteBackItem applies to the boolean
        // kinds; a byte such as 255 reads as 0.
        return *static_cast<const std::uint8_t*>(item.value) == 1 ? 1.0 : 0.0;
    case ByteValue:
        return *static_cast<const std::uint8_t*>(item.value);
    default:
        return 0.0;
    }
}

// Counterpart of ReadNumber: narrows x to the variable's type, rounding for the whole-number
// types. Types that ReadNumber answers with 0 are left untouched here, so a set or a string is not
// overwritten.
void WriteNumber(DialogItem& item, double x) {
    switch (item.valueType) {
    case LongRealValue:
        std::memcpy(item.value, &x, sizeof x);
        break;
    case RealValue: {
        // Beyond the float range the conversion is undefined.
        constexpr double Largest = std::numeric_limits<float>::max();
        // Infinities and NaN bypass the clamp, since a float can represent them; finite values are
        // limited to the largest float.
        auto v = static_cast<float>(std::isfinite(x) ? std::clamp(x, -Largest, Largest) : x);
        std::memcpy(item.value, &v, sizeof v);
        break;
    }
    case LongIntValue: {
        std::int32_t v = Application::RoundHalfAway(x);
        std::memcpy(item.value, &v, sizeof v);
        break;
    }
    case IntegerValue: {
        // Rounded first and then saturated: 40000.4 is stored as 32767, not wrapped to a negative
        // number.
        std::int16_t v = ToInt16(Application::RoundHalfAway(x));
        std::memcpy(item.value, &v, sizeof v);
        break;
    }
    case BooleanValue:
        *static_cast<std::uint8_t*>(item.value) = x > 0 ? 1 : 0;
        break;
    case ByteValue:
        *static_cast<std::uint8_t*>(item.value) = static_cast<std::uint8_t>(
            std::clamp<std::int32_t>(Application::RoundHalfAway(x), 0, 255));
        break;
    default:
        break;
    }
}

namespace {

void AppendLimit(double limit, CharArray text, std::uint8_t format) {
    if (format == IntegerFormat || format == HexFormat) {
        NumberText::AppendInt(Application::RoundHalfAway(limit), text, 0);
    } else {
        // A limit too wide for the five-character field is written whole, not as stars.
        char field[40] = "";
        // With two decimals, 12.5 fills the five places as "12.50", while 1234.5 needs seven and
        // takes the second attempt; its wide field is padded on the left, so the blanks are
        // stripped before the text joins the message.
        NumberText::AppendFixed(limit, field, 5, 2);
        if (std::strchr(field, '*') != nullptr) {
            field[0] = '\0';
            NumberText::AppendFixed(limit, field, 30, 2);
            Strings::StripLeading(field, ' ');
        }
        Strings::Append(text, field);
    }
}

// The name between the two parts of the message, in a note after a beep.
void NoteRefusal(ConstCharArray before, ConstCharArray name, ConstCharArray after) {
    // The extra 40 characters leave room for the fixed wording around a name.
    char message[TextSize + 40] = "";
    Strings::Append(message, before);
    Strings::Append(message, name);
    Strings::Append(message, after);
    Alerts::Beep();
    Alerts::NoteAlert(message);
}

} // namespace

// The empty procedures and constant answers below fill the slots of dialogs and items, so that a
// caller can call through a slot without testing it for NIL.
void NoSlot() {}

void NoItemSlot(std::int16_t) {}

void NoEventSlot(KeyCode&, char&, ModifierSet&) {}

bool AnswerTrue(std::int16_t) {
    return true;
}

bool AnswerFalse(std::int16_t) {
    return false;
}

// Brings the record to the closed, empty state. It releases nothing: whatever the record pointed
// to before is forgotten, so it must not be applied to an open dialog. Every slot assigned here
// has to be set after the memset, which leaves all pointers NIL.
void InitDialogRecord(DialogRecord& dialog) {
    std::memset(&dialog, 0, sizeof dialog);
    dialog.keysOn = true;
    dialog.closed = true;
    // The filter defaults to false, unlike CanClose, Query and ItemAction, which default to true.
    dialog.ItemFilter = AnswerFalse;
    dialog.Resize = NoItemSlot;
    dialog.Activate = NoSlot;
    dialog.Deactivate = NoSlot;
    dialog.BeforeEvent = NoEventSlot;
    dialog.UnhandledEvent = NoEventSlot;
    dialog.AfterEvent = NoEventSlot;
    dialog.DrawBackground = NoSlot;
    dialog.CanClose = AnswerTrue;
    dialog.Query = AnswerTrue;
    dialog.ItemAction = AnswerTrue;
}

std::int32_t LineHeight(std::int32_t size) {
    // 130 percent of the font size in whole numbers, cut off and not rounded: size 10 gives 13,
    // size 12 gives 156 / 10 = 15.
    return size * 13 / 10;
}

// The range check the other functions rely on. itemCount itself is a valid index, because the
// array holds item 0 (the window and template) plus items 1 to itemCount. A dialog whose creation
// failed has no items array and gives NIL for every k.
DialogItem* Item(const DialogRecord& dialog, std::int32_t k) {
    if (dialog.items == nullptr || k < 0 || k > dialog.itemCount) {
        return nullptr;
    }
    return dialog.items[k];
}

// Resets an item to its defaults. Anything the item owned, such as a menu or ports, is not
// released by the memset.
void InitItem(DialogRecord& dialog, std::int32_t k, std::int32_t font, std::int32_t size) {
    DialogItem* item = Item(dialog, k);
    if (item == nullptr) {
        return;
    }
    std::memset(item, 0, sizeof *item);
    item->enabled = true;
    item->active = true;
    item->font = ToInt16(font);
    item->size = ToInt16(size);
    item->format = FixedFormat;
    item->length = 3;
    item->digits = 1;
    item->lineHeight = ToInt16(LineHeight(size));
    item->frontOnly = true;
    // The value points into the record itself. A plain copy of the record therefore still points
    // at the storage of its source, and whoever copies an item must set value again, as NewDialog
    // and DefineItem do.
    item->value = item->inlineValue;
    item->scale = 1.0;
    item->Action = NoSlot;
    item->BeforeDraw = NoSlot;
    item->Tracking = Dial::IdleProc;
    item->Draw = NoItemSlot;
    // An item initialised while the window exists takes the window's background. During NewDialog
    // the port is still NIL, so the template starts out white.
    if (dialog.port != nullptr && dialog.port->window != nullptr) {
        item->color = dialog.port->window->backColor;
    } else {
        item->color = Graf::White;
    }
}

// Creates the dialog's records without opening a window. The checks come first and leave the
// record as it was; after them the record is reset, and a failed allocation leaves it without
// items. The caller supplies the pointer array, which the dialog keeps using and which must
// therefore outlive it, while the item records live in a named buffer of their own.
bool NewDialog(DialogRecord& dialog, ItemArray items, bool configurable, bool storable,
               ConstCharArray title, ConstCharArray name, std::int32_t font, std::int32_t size,
               std::int32_t n, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
               std::int32_t version) {
    char bufferName[BufferNameSize] = {};
    CopyString(name.chars, name.high, bufferName, BufferNameSize, BufferNameSize);
    Strings::Append(bufferName, "DialBuffer");
    // Separators and blanks are replaced, so names that differ just in these characters share a
    // buffer name: "A/B" and "A B" both start with "A_B", and the second dialog is refused while
    // the first one's buffer exists.
    for (char& c : bufferName) {
        if (c == '/' || c == ' ') {
            c = '_';
        }
    }
    if (Buffer::Find(bufferName) != nullptr) {
        NoteRefusal("Dialog buffer \"", bufferName, "\" already exists!");
        return false;
    }
    // Must be tested before InitDialogRecord, which clears the open flag and the port.
    if (dialog.open) {
        NoteRefusal("Cannot initialize \"", name, "\": already open!");
        return false;
    }
    // The application's array must hold every pointer the items take.
    if (n < 0 || n > INT16_MAX - 1 || items.pointers == nullptr || items.high < n) {
        return false;
    }
    InitDialogRecord(dialog);
    dialog.itemCount = static_cast<std::int16_t>(n);
    dialog.configurable = configurable;
    dialog.storable = storable;
    dialog.version = ToInt16(version);
    // Cleared before the allocation, so that the caller's array holds no stale pointers when one
    // of the next steps fails.
    for (std::int32_t k = 0; k <= n; k++) {
        items.pointers[k] = nullptr;
    }
    Buffer::Handle buffer = Buffer::Create(bufferName, Buffer::Block);
    if (buffer == nullptr) {
        return false;
    }
    void* block = nullptr;
    // One block holds all n + 1 records, so that deleting the buffer releases them together; no
    // item is allocated or freed by itself.
    Buffer::AllocateData(buffer, static_cast<std::int32_t>((n + 1) * sizeof(DialogItem)), block);
    if (block == nullptr) {
        Buffer::Delete(buffer);
        return false;
    }
    // The items are attached once both allocations have succeeded. Until then Item answers NIL for
    // every index.
    dialog.itemBuffer = buffer;
    dialog.items = items.pointers;
    auto* records = static_cast<DialogItem*>(block);
    for (std::int32_t k = 0; k <= n; k++) {
        items.pointers[k] = records + k;
    }
    // In the order left, top, right, bottom, with y as the bottom edge. A negative height would
    // put the top below the bottom, hence the swap.
    dialog.bounds = {x, y - h, x + w, y, 0, 0};
    if (dialog.bounds.bottom < dialog.bounds.top) {
        std::swap(dialog.bounds.top, dialog.bounds.bottom);
    }
    // Item 0 is initialised first because the loop copies it into the others; they all start with
    // the dialog's font, size and colour.
    InitItem(dialog, 0, font, size);
    for (std::int32_t k = 1; k <= n; k++) {
        records[k] = records[0];
        // A copy's value is its own, never the template's.
        records[k].value = records[k].inlineValue;
    }
    // Set after the copies, so that the title stays with item 0, the window, and doesn't appear as
    // the text of the other items.
    CopyText(records->text, title);
    CopyText(dialog.name, Strings::Length(name) > 0 ? name : title);
    return true;
}

// Rebuilds item k from the template, item 0, and then applies the defaults of its kind. Everything
// set on the item before is lost, so the calls that refine it (number format, keys, procedures,
// list, pane) must come after this one. Changes to the template reach just the items defined
// afterwards.
void DefineItem(DialogRecord& dialog, std::int32_t k, std::uint8_t kind, ConstCharArray name,
                bool macroItem, ConstCharArray text, std::int32_t x, std::int32_t y, std::int32_t w,
                std::int32_t h) {
    DialogItem* item = DefinableItem(dialog, k);
    if (item == nullptr) {
        return;
    }
    *item = *dialog.items[0];
    item->value = item->inlineValue; // its own, not the template's
    item->visible = true;
    // Kinds beyond the last known one are stored as NotKnownItem, so later switches on the kind
    // meet no arbitrary number.
    item->kind = kind <= LastItemKind ? kind : std::uint8_t{NotKnownItem};
    item->macroItem = macroItem;
    SetRect(item->rect, x, y, w, h);
    CopyText(item->name, name);
    CopyText(item->text, text);
    // A background whose colour components add up to DarkLimit or less counts as dark and makes
    // the item light; InitItemPort then gives its port a black background. The sum is formed in 32
    // bits, as three 16-bit components can exceed 65535.
    item->light =
        std::int32_t{item->color.red} + item->color.green + item->color.blue <= Graf::DarkLimit;
    switch (item->kind) {
    case ButtonItem:
    case Drag2Item:
        item->alignment = 1;
        item->vInset = 0;
        break;
    case SwitchItem:
    case FramedBoolItem:
        item->alignment = 1;
        item->vInset = 0;
        // A switch can be operated; a framed boolean just shows its state and starts disabled.
        item->enabled = item->kind == SwitchItem;
        item->tail.onColor = Complement(item->color);
        break;
    case CheckBoxItem:
    case MultiCheckItem: {
        item->hInset = BoxInset;
        item->vInset = 0;
        // For a multi-check item this is the number of boxes, and WriteBackItem clears the set's
        // bits from this number upwards.
        item->digits = 1;
        // The box shrinks with the item's height: from 15 upwards it is 12 wide at pitch 14, for
        // 13 and 14 it is 8 at pitch 11, below that 6 at pitch 9. An item from top 100 to bottom
        // 120 has its middle at 110 and a box from 104 to 116.
        std::int32_t height = std::abs(item->rect.top - item->rect.bottom);
        std::int32_t mid = (item->rect.top + item->rect.bottom) / 2;
        std::int16_t pitch = 14;
        std::int32_t half = 6;
        if (height < 13) {
            pitch = 9;
            half = 3;
        } else if (height < 15) {
            pitch = 11;
            half = 4;
        }
        auto& box = item->tail.box;
        box.rect.left = item->rect.left + BoxInset;
        box.rect.right = box.rect.left + 2 * half;
        box.rect.top = mid - half;
        box.rect.bottom = mid + half;
        box.pitch = pitch;
        // The label starts one unit beyond the pitch, 15 for the largest box.
        box.labelOffset = static_cast<std::int16_t>(pitch + 1);
        box.inverted = 0;
        break;
    }
    case TextItem:
    case FramedTextItem:
        item->enabled = false;
        break;
    case FramedNumberItem:
        // The text given for a framed number is also kept as its prefix, since number kinds format
        // into the item's own text and would overwrite it there.
        CopyText(item->tail.prefix, text);
        item->enabled = false;
        break;
    case DragItem:
        item->tail.drag.pixelsPerStep = 2;
        item->tail.drag.runLimit = 50;
        item->tail.drag.initialRate = 0;
        item->tail.drag.reversal = 0.25;
        break;
    case TrueFalseItem:
    case HighLowItem:
    case ListItem:
        item->alignment = 1;
        item->tail.list.linkedItem = 0;
        item->tail.list.secondKeyChar = 0;
        item->tail.list.secondKeyCode = 0;
        // The length counts the terminating NUL and digits the visible characters: "False" needs 5
        // and 6.
        if (item->kind == TrueFalseItem) {
            item->length = 6;
            item->digits = 5;
        } else if (item->kind == HighLowItem) {
            item->length = 5;
            item->digits = 4;
        } else {
            item->length = OwnTextLength;
        }
        break;
    case EditTextItem:
        item->hiddenText = false;
        break;
    case OffscreenItem:
    case GraphicsWindowItem:
    case UserItem:
        // Of these three kinds just the user item starts enabled.
        item->enabled = item->kind == UserItem;
        item->tail.onColor = Complement(item->color);
        break;
    case PaneItem:
        item->alignment = 1;
        item->vInset = 0;
        item->enabled = true;
        item->tail.inner = {0, 0, 0, 0};
        break;
    default:
        break;
    }
}

// DefineItem with the style given item by item instead of taken from the template. The explicit
// values are written after DefineItem because that call sets its own insets, alignment and light
// for the kind. Here light is the caller's choice and is not derived from the colour.
void DefineItemEx(DialogRecord& dialog, std::int32_t k, std::uint8_t kind, ConstCharArray name,
                  bool macroItem, ConstCharArray text, std::int32_t x, std::int32_t y,
                  std::int32_t w, std::int32_t h, std::int32_t hInset, std::int32_t vInset,
                  std::int32_t font, std::int32_t size, std::uint8_t style, std::uint8_t alignment,
                  bool light, std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    DialogItem* item = DefinableItem(dialog, k);
    if (item == nullptr) {
        return;
    }
    DefineItem(dialog, k, kind, name, macroItem, text, x, y, w, h);
    item->hInset = ToInt16(hInset);
    item->vInset = ToInt16(vInset);
    item->font = ToInt16(font);
    item->size = ToInt16(size);
    item->lineHeight = ToInt16(LineHeight(size));
    item->style = style;
    item->alignment = alignment;
    item->light = light;
    item->color = {red, green, blue};
    // An item with an alignment and a vertical inset, but no horizontal one, gets 3 units so that
    // its text keeps off the edge. An explicit 0 can't be told from a missing inset here.
    if (alignment != 0 && item->hInset == 0 && item->vInset != 0) {
        item->hInset = 3;
    }
}

// The inner area hangs below the item: it begins at the item's bottom edge and extends h
// downwards. A pane whose rect ends at 50 with h 100 gets an inner area from 50 to 150. Must
// follow DefineItem, which clears the area and supplies the bottom edge.
void SetPaneInner(DialogRecord& dialog, std::int32_t k, std::int32_t x, std::int32_t w,
                  std::int32_t h) {
    DialogItem* item = DefinedItem(dialog, k);
    if (item == nullptr || item->kind != PaneItem) {
        return;
    }
    item->tail.inner.left = x;
    item->tail.inner.right = x + w;
    item->tail.inner.top = item->rect.bottom;
    item->tail.inner.bottom = item->rect.bottom + h;
}

// Binds a text item to the program's own character array, which is not copied and must live as
// long as the item uses it. NIL returns the item to its built-in text. An array with high below 1
// has no room for a character besides the NUL and is ignored.
void SetItemTextVar(DialogRecord& dialog, std::int32_t k, char* text, std::int32_t high) {
    DialogItem* item = DefinedItem(dialog, k);
    if (item == nullptr || !IsTextKind(item->kind)) {
        return;
    }
    if (text == nullptr) {
        item->value = item->text;
        item->length = OwnTextLength;
    } else if (high >= 1) {
        item->value = text;
        item->length = ToInt16(high);
    }
}

void SetItemNumber(DialogRecord& dialog, std::int32_t k, ConstCharArray unit, std::uint8_t format,
                   std::uint8_t type, std::int32_t length, std::int32_t digits, double step,
                   double min, double max, double scale, bool relative, std::uint8_t zeroText) {
    DialogItem* item = DefinedItem(dialog, k);
    if (item == nullptr) {
        return;
    }
    CopyString(unit.chars, unit.high, item->unit, UnitSize, UnitSize);
    item->format = format;
    item->valueType = type;
    // Makes room for the terminating NUL: a length of 5 visible characters is stored as 6.
    // OwnTextLength and above are taken as they are.
    if (length < OwnTextLength) {
        length++;
    }
    // Number kinds format into the item's own text.
    item->length = static_cast<std::int16_t>(std::clamp<std::int32_t>(length, 1, TextSize));
    item->digits = ToInt16(digits);
    item->zeroText = zeroText;
    // A scale of 0 keeps the present one, 1.0 from InitItem, because CheckNumber divides by the
    // scale it is given.
    if (scale != 0) {
        item->scale = scale;
    }
    if (item->kind == DragItem || item->kind == ArrayItem) {
        item->minimum = min;
        item->maximum = max;
    }
    if (item->kind == DragItem) {
        item->tail.drag.step = step;
        item->tail.drag.state = 0;
        item->tail.drag.inverted = false;
        // A relative drag starts at a rate of 0.1; 0 marks the absolute one, replacing what
        // DefineItem set.
        item->tail.drag.initialRate = relative ? 0.1 : 0;
    }
}

void SetItemKey(DialogRecord& dialog, std::int32_t k, std::uint8_t code, char ch, ModifierSet mods,
                bool anyModifier, bool frontOnly) {
    DialogItem* item = DefinedItem(dialog, k);
    if (item == nullptr) {
        return;
    }
    // When modifiers don't matter, the letter is stored as a capital and the mask is emptied, so
    // "a" and "A" name the same key. Codes other than KeyCharacter carry no letter and keep ch.
    if (anyModifier) {
        if (code == TerminalInput::KeyCharacter) {
            ch = Cap(ch);
        }
        mods = 0;
    }
    item->keyCode = code;
    item->keyChar = ch;
    item->modifierMask = mods;
    item->anyModifier = anyModifier;
    item->frontOnly = frontOnly;
    // highestKey is an upper bound on the items with a key. It grows here but does not shrink when
    // a key is removed.
    if (code != 0 && k > dialog.highestKey) {
        dialog.highestKey = static_cast<std::int16_t>(k);
    }
    CheckDefaultButton(dialog, k);
}

// Gives item 1 the default-button look once it is a button or switch with the return key and the
// standard drawing procedure. SetItemKey and SetItemProcs both call this, so their order doesn't
// matter. A custom Draw procedure is kept, and repeating the call changes nothing.
void CheckDefaultButton(DialogRecord& dialog, std::int32_t k) {
    if (k != 1) {
        return;
    }
    DialogItem* item = DefinedItem(dialog, k);
    if (item != nullptr && (item->kind == ButtonItem || item->kind == SwitchItem) &&
        item->keyChar == '\r' && item->Draw == DialDraw::DrawButton) {
        item->Draw = DialDraw::DrawDefaultButton;
    }
}

void SetListKeys(DialogRecord& dialog, std::int32_t k, std::uint8_t code1, char char1,
                 std::uint8_t code2, char char2, ModifierSet mods, bool anyModifier,
                 bool frontOnly) {
    DialogItem* item = DefinedItem(dialog, k);
    if (item == nullptr || !IsListKind(item->kind)) {
        return;
    }
    // The same normalisation as in SetItemKey, applied to each of the two keys; both share one
    // modifier mask.
    if (anyModifier) {
        if (code1 == TerminalInput::KeyCharacter) {
            char1 = Cap(char1);
        }
        if (code2 == TerminalInput::KeyCharacter) {
            char2 = Cap(char2);
        }
        mods = 0;
    }
    item->keyCode = code1;
    item->keyChar = char1;
    item->tail.list.secondKeyCode = code2;
    item->tail.list.secondKeyChar = char2;
    item->modifierMask = mods;
    item->anyModifier = anyModifier;
    item->frontOnly = frontOnly;
}

// Binds the item to the program's variable and procedures. The variable is not copied, so it must
// outlive the binding and match the item's valueType. NIL for the value selects storage inside the
// record, and NIL procedures become empty ones, so that Action and BeforeDraw stay callable.
void SetItemProcs(DialogRecord& dialog, std::int32_t k, void* value, ActionProc action,
                  ActionProc beforeDraw) {
    DialogItem* item = DefinedItem(dialog, k);
    if (item == nullptr) {
        return;
    }
    if (value != nullptr) {
        item->value = value;
    } else if (IsTextKind(item->kind)) {
        item->value = item->text;
    } else {
        item->value = item->inlineValue;
    }
    item->Action = action != nullptr ? action : NoSlot;
    item->BeforeDraw = beforeDraw != nullptr ? beforeDraw : NoSlot;
    CheckDefaultButton(dialog, k);
}

// Gives a list its empty menu, which the entry functions require, so it comes before the first
// AppendListEntry. Calling it again drops all the entries. The title is kept in unit, which
// GetListEntry appends to an entry's text.
void NewItemList(DialogRecord& dialog, std::int32_t k, std::int32_t linked, ConstCharArray title) {
    DialogItem* item = DefinedItem(dialog, k);
    if (item == nullptr || !IsListKind(item->kind)) {
        return;
    }
    CopyString(title.chars, title.high, item->unit, UnitSize, UnitSize);
    item->tail.list.menuId = 32767;
    LengthPrefixedString empty = {};
    // A list that had a menu already gets a fresh one; the old one is released.
    Host::DisposeMenu(item->tail.list.menu);
    item->tail.list.menu = Host::NewMenu(item->tail.list.menuId, &empty);
    item->tail.list.entryCount = 0;
    // An index outside the dialog is ignored and leaves the present link, 0 after DefineItem.
    if (linked >= 0 && linked <= dialog.itemCount) {
        item->tail.list.linkedItem = static_cast<std::int16_t>(linked);
    }
}

void AppendListEntry(DialogRecord& dialog, std::int32_t k, ConstCharArray text) {
    DialogItem* item = ListWithMenu(dialog, k);
    if (item == nullptr) {
        return;
    }
    Host::MenuRecord* menu = item->tail.list.menu;
    bool separator = text.Size() > 0 && text[0] == '-';
    // The entry is added with a one-character placeholder, and its real text is set in a second
    // step. A text beginning with "-" becomes a plain separator and the rest of it is dropped; an
    // empty text stays a blank.
    Host::AppendMenuItemC(menu, separator ? "-" : " ");
    // Taken from the menu and not counted up, so that entryCount agrees with what the menu really
    // holds.
    item->tail.list.entryCount = ToInt16(Host::CountMenuItems(menu));
    if (!separator && Strings::Length(text) > 0) {
        SetEntryText(menu, item->tail.list.entryCount, text);
    }
}

// Entries are numbered from 1 as in the menu, whereas the value of a list item counts from 0. Also
// false when the item is no list or has no menu yet, which lets the callers below use its menu
// without further tests.
bool IsListEntry(const DialogRecord& dialog, std::int32_t k, std::int32_t n) {
    DialogItem* item = ListWithMenu(dialog, k);
    return item != nullptr && n >= 1 && n <= item->tail.list.entryCount;
}

void GetListEntry(const DialogRecord& dialog, std::int32_t k, std::int32_t n, CharArray text) {
    if (text.Size() < 1) {
        return;
    }
    // Emptied before the entry is checked, so an invalid entry yields an empty text and not the
    // caller's old one.
    text[0] = '\0';
    if (!IsListEntry(dialog, k, n)) {
        return;
    }
    DialogItem* item = dialog.items[k];
    LengthPrefixedString p;
    Host::GetMenuItemText(item->tail.list.menu, n, p);
    char entry[256];
    Strings::FromLengthPrefixed(p, entry);
    // Cut to the item's length, which includes the NUL: length 6 keeps 5 characters. The cut
    // precedes the skipping of blanks, so leading blanks use up part of the length.
    std::int32_t cut = std::clamp<std::int32_t>(item->length - 1, 0, 255);
    entry[cut] = '\0';
    std::int32_t start = 0;
    // Ends at the NUL at the latest, as that is neither of the two skipped characters; an entry of
    // blanks gives an empty text.
    while (entry[start] == ' ' || static_cast<unsigned char>(entry[start]) == 202) {
        start++;
    }
    CopyString(entry + start, 255 - start, text, text.Size(), text.Size());
    Strings::Append(text, item->unit);
}

void SetListEntry(DialogRecord& dialog, std::int32_t k, std::int32_t n, ConstCharArray text) {
    if (!IsListEntry(dialog, k, n)) {
        return;
    }
    Host::MenuRecord* menu = dialog.items[k]->tail.list.menu;
    // An empty text is replaced by "-", so the entry stays in place and the numbers of the
    // following ones don't shift.
    if (Strings::Length(text) == 0) {
        SetEntryText(menu, n, "-");
    } else {
        SetEntryText(menu, n, text);
    }
}

void EnableListEntry(DialogRecord& dialog, std::int32_t k, std::int32_t n, bool enable) {
    if (!IsListEntry(dialog, k, n)) {
        return;
    }
    Host::MenuRecord* menu = dialog.items[k]->tail.list.menu;
    if (enable) {
        Host::EnableItem(menu, n);
    } else {
        Host::DisableItem(menu, n);
    }
}

bool IsListEntryEnabled(const DialogRecord& dialog, std::int32_t k, std::int32_t n) {
    if (!IsListEntry(dialog, k, n)) {
        return false;
    }
    Host::MenuRecord* menu = dialog.items[k]->tail.list.menu;
    LengthPrefixedString p;
    Host::GetMenuItemText(menu, n, p);
    // The first byte is the text's length. Requiring two characters rules out the "-" of a
    // separator and the single blank of an empty entry, whatever the menu says of their state.
    return Host::IsMenuItemEnabled(menu, n) && p.bytes[0] >= 2;
}

// Creates the ports of an offscreen or graphics-window item inside the dialog's window. It can be
// repeated, for instance after the rectangle has changed: the old ports are disposed of first, and
// pointers to them held elsewhere become invalid.
void InitItemPort(DialogRecord& dialog, std::int32_t k) {
    DialogItem* item = DefinedItem(dialog, k);
    if (item == nullptr || (item->kind != OffscreenItem && item->kind != GraphicsWindowItem)) {
        return;
    }
    Graf::DisposePort(item->tail.offscreenPort);
    Graf::DisposePort(item->tail.itemPort);
    // Set to NIL at once, because the creation below can fail and would otherwise leave pointers
    // to disposed ports.
    item->tail.offscreenPort = nullptr;
    item->tail.itemPort = nullptr;
    Graf::GrafPort* port = Graf::NewSubPort(dialog.port, item->rect.left, item->rect.top,
                                            item->rect.right, item->rect.bottom, false);
    if (port == nullptr) {
        // Without a port there is nothing to draw into, so the item is hidden; nothing here makes
        // it visible again on a later success.
        item->visible = false;
        return;
    }
    item->tail.itemPort = port;
    if (item->kind == OffscreenItem) {
        item->tail.offscreenPort = OffscreenWindows::NewOffscreenWindow(port);
    }
    const RGBColor& back = item->light ? Graf::Black : Graf::White;
    // The offscreen port gets the same background and font as the visible one, so that text drawn
    // in either looks alike. It is NIL for a graphics-window item.
    for (Graf::GrafPort* p : {item->tail.itemPort, item->tail.offscreenPort}) {
        if (p != nullptr) {
            Graf::SetBackRGB(p, back);
            SetPortFont(p, item->font, item->size, item->style);
        }
    }
}

// The size is in layout units and is scaled here, so callers must pass the unscaled one.
void SetPortFont(Graf::GrafPort* port, std::int32_t font, std::int32_t size, std::uint8_t style) {
    Graf::SetFont(port, font, Application::ScaleText(size), style);
}

// Assigns a range of items to a group, both ends included. A range may start at item 0 and is cut
// at the last item; a negative start is ignored altogether.
void SetItemGroup(DialogRecord& dialog, std::int32_t group, std::int32_t first, std::int32_t last) {
    if (first < 0) {
        return;
    }
    std::int32_t end = std::min<std::int32_t>(last, dialog.itemCount);
    for (std::int32_t k = first; k <= end; k++) {
        DialogItem* item = Item(dialog, k);
        if (item != nullptr) {
            item->group = ToInt16(group);
        }
    }
}

// Brings the program's variable into the range its item can show, changing the variable itself.
// Needed because the program writes to it directly, past the checks made on user input.
void WriteBackItem(DialogRecord& dialog, std::int32_t k) {
    DialogItem* item = Item(dialog, k);
    if (item == nullptr || item->value == nullptr) {
        return;
    }
    auto* byte = static_cast<std::uint8_t*>(item->value);
    switch (item->kind) {
    case ButtonItem:
    case SwitchItem:
    case RadioButtonItem:
    case CheckBoxItem:
    case FramedBoolItem:
    case TrueFalseItem:
    case HighLowItem:
    case PaneItem:
        *byte = *byte == 1 ? 1 : 0;
        break;
    case MultiCheckItem:
        // Keeps one bit for each box: with 3 boxes the mask is (1 << 3) - 1 = 7, so the set 13
        // becomes 5. A negative count is treated as 0 and clears the set. From 16 on, every bit is
        // in use and just the count is limited.
        if (item->digits < 16) {
            std::uint16_t set;
            std::memcpy(&set, item->value, sizeof set);
            std::int32_t bits = std::max<std::int32_t>(item->digits, 0);
            set = static_cast<std::uint16_t>(set & ((1u << bits) - 1u));
            std::memcpy(item->value, &set, sizeof set);
        } else {
            item->digits = 16;
        }
        break;
    case FramedNumberItem:
    case DragItem: {
        // Sets, strings and unknown types have no numeric reading and are left alone.
        if (item->valueType == Set16Value || item->valueType == StringValue ||
            item->valueType > StringValue) {
            break;
        }
        double x = ReadNumber(*item);
        if (item->kind == DragItem) {
            // Just drag items have limits. Should the minimum exceed the maximum, the minimum
            // wins.
            x = std::max(item->minimum, std::min(x, item->maximum));
        }
        // Written back even when unchanged, which also brings a boolean byte to 0 or 1.
        WriteNumber(*item, x);
        break;
    }
    case ListItem: {
        std::int32_t count = item->tail.list.entryCount;
        // The value counts from 0, so with 3 entries the largest is 2, and a 5 becomes 2. An empty
        // list gets 0.
        if (*byte >= count) {
            *byte = static_cast<std::uint8_t>(count > 0 ? count - 1 : 0);
        }
        break;
    }
    default:
        break;
    }
}

// Leaves out item 0, the window, which WriteBackItem itself would accept.
void WriteBack(DialogRecord& dialog, std::int32_t k) {
    if (k >= 1) {
        WriteBackItem(dialog, k);
    }
}

void WriteBackAll(DialogRecord& dialog) {
    for (std::int32_t k = dialog.itemCount; k >= 1; k--) {
        WriteBackItem(dialog, k);
    }
}

// Converts typed text to a value and checks it against the limits. Typed numbers are divided by
// the scale, so "25" at scale 10 gives 2.5, and min and max apply to this result. Outside them,
// strict decides: a message and false, or the nearer limit and true. When the answer is false,
// result keeps its old value. The scale must not be 0.
bool CheckNumber(ConstCharArray text, double min, double max, double scale, double& result,
                 std::uint8_t format, bool strict) {
    double number = 0;
    std::int32_t stop;
    if (format == IntegerFormat) {
        std::int32_t v = 0;
        stop = TextNumber::StrToInt(text, v);
        number = v;
    } else if (format == HexFormat) {
        std::uint32_t v = 0;
        stop = TextNumber::StrToHex(text, v);
        // Hexadecimal input is unsigned: FFFFFFFF is 4294967295, not -1.
        number = v;
    } else {
        stop = TextNumber::StrToReal(text, number);
    }
    // Anything but -1 means the text was not accepted as a number; this ends without a message,
    // whatever strict says.
    if (stop != -1) {
        return false;
    }
    double value = number / scale;
    if (min <= value && value <= max) {
        result = value;
        return true;
    }
    if (!strict) {
        result = value > max ? max : min;
        return true;
    }
    char message[120] = "Number must be >= ";
    AppendLimit(min, message, format);
    Strings::Append(message, " and <= ");
    AppendLimit(max, message, format);
    Strings::Append(message, " !");
    Alerts::Beep();
    Alerts::NoteAlert(message);
    return false;
}

// Builds the readable name of a key, modifiers first, for example "com-A". True with character 0
// means that no key is set, and name then holds the modifier prefixes alone; false means an
// unknown code and an empty name.
bool KeyName(std::uint8_t code, char ch, ModifierSet mods, CharArray name) {
    if (name.Size() < 1) {
        return false;
    }
    Strings::Clear(name);
    auto c = static_cast<unsigned char>(ch);
    bool characterKey = code == TerminalInput::KeyCharacter;
    bool upperLetter = characterKey && c >= 'A' && c <= 'Z';
    // The order here is the order in the name: shift and command with "a" give "sh-com-a". For a
    // capital letter the shift prefix is left out, since the capital already shows it.
    const std::pair<std::uint8_t, const char*> prefixes[] = {
        {TerminalInput::shift, "sh-"},    {TerminalInput::command, "com-"},
        {TerminalInput::caps, "cap-"},    {TerminalInput::option, "op-"},
        {TerminalInput::control, "ctr-"},
    };
    for (const auto& [bit, prefix] : prefixes) {
        if ((mods & bit) != 0 && !(bit == TerminalInput::shift && upperLetter)) {
            Strings::Append(name, Literal(prefix));
        }
    }
    // Each table is indexed by the code minus the first code of its range: 3 is "up", 18 is "nu
    // -", 40 is "home". The range tests below must match the table lengths, or the access runs
    // past the end.
    static const char* const named[] = {"up", "down", "left", "right"};
    static const char* const keypad[] = {"nu -", "nu +", "nu .", "clear", "nu =", "nu /", "nu *"};
    static const char* const moves[] = {"home", "end", "p-up",      "p-down",
                                        "help", "ins", "backspace", "delete"};
    char one[2] = {};
    if (characterKey) {
        if (c == 0) {
            return true;
        }
        // Escape, return and space are tested before the general cases, because escape and return
        // would otherwise appear as control letters and space as an unreadable blank.
        if (c == 27) {
            Strings::Append(name, "esc");
        } else if (c == 13) {
            Strings::Append(name, "return");
        } else if (c == 32) {
            Strings::Append(name, "space");
        } else if (c >= 33) {
            one[0] = ch;
            Strings::Append(name, one);
        } else {
            // A control character is shown by its letter, 64 higher: 1 becomes "ctr-A". The prefix
            // is added just when the modifiers have not already supplied it.
            if ((mods & TerminalInput::control) == 0) {
                Strings::Append(name, "ctr-");
            }
            one[0] = static_cast<char>(c + 64);
            Strings::Append(name, one);
        }
    } else if (code >= 3 && code <= 6) {
        Strings::Append(name, Literal(named[code - 3]));
    } else if (code >= 7 && code <= 16) {
        Strings::Append(name, "nu ");
        NumberText::AppendInt(code - 7, name, 0);
    } else if (code == 17) {
        Strings::Append(name, "enter");
    } else if (code >= 18 && code <= 24) {
        Strings::Append(name, Literal(keypad[code - 18]));
    } else if (code >= 25 && code <= 39) {
        Strings::Append(name, "F");
        // Codes 25 to 39 are F1 to F15.
        NumberText::AppendInt(code - 24, name, 0);
    } else if (code >= 40 && code <= 47) {
        Strings::Append(name, Literal(moves[code - 40]));
    } else {
        // Removes the modifier prefixes written above, so that no partial name is left.
        Strings::Clear(name);
        return false;
    }
    return true;
}

// Bounded copy that always terminates dst, provided it has room for at least the NUL. The smallest
// of the two limits and the size of dst counts, NUL included: limits of 8 and a dst of 5 copy at
// most 4 characters. The source needs no NUL if srcHigh is right, and a NIL source gives an empty
// text.
void CopyString(const char* src, std::int32_t srcHigh, CharArray dst, std::int32_t limitA,
                std::int32_t limitB) {
    if (dst.Size() < 1) {
        return;
    }
    std::int32_t count = std::min({limitA, limitB, dst.Size()}) - 1;
    count = std::max<std::int32_t>(count, 0);
    std::int32_t i = 0;
    if (src != nullptr) {
        while (i < count && i <= srcHigh && src[i] != '\0') {
            dst[i] = src[i];
            i++;
        }
    }
    dst[i] = '\0';
}

// Takes the window's present position over into the record. Nothing happens unless the dialog is
// open and has a port.
void StoreDialogBounds(DialogRecord* dialog) {
    if (dialog == nullptr || !dialog->open || dialog->port == nullptr) {
        return;
    }
    Wind::WindowBounds b = {};
    Wind::GetWindBounds(dialog->port, b);
    // An iconised window, or one whose left and right are both 0, is recorded as the icon's
    // position, so that bounds keeps the normal size for restoring.
    if (dialog->iconised || (b.left == 0 && b.right == 0)) {
        dialog->iconBounds = b;
        return;
    }
    dialog->bounds = b;
    DialogItem* content = Item(*dialog, 0);
    if (content == nullptr) {
        return;
    }
    ItemRect r = {b.left, b.top, b.right, b.bottom};
    Host::PortRecord* saved = nullptr;
    // The conversion to local coordinates depends on the focused port, so it takes place between
    // Focus and Unfocus, which gets back the port saved before.
    if (Graf::Focus(dialog->port, saved)) {
        ToLocal(r);
        Graf::Unfocus(dialog->port, saved);
    }
    content->rect = r;
}

// Leaves the four results untouched when the dialog is not open, so the caller should preset them.
// The stored bounds are refreshed from the window first.
void GetDialogBounds(DialogRecord& dialog, std::int32_t& x, std::int32_t& y, std::int32_t& w,
                     std::int32_t& h) {
    if (!dialog.open) {
        return;
    }
    StoreDialogBounds(&dialog);
    // The layout units are returned; the record keeps the window's pixels, which restoring
    // and placing the dialog read.
    Host::Rect r = {dialog.bounds.left, dialog.bounds.top, dialog.bounds.right,
                    dialog.bounds.bottom};
    // Dividing by the screen factor works on a copy: at a factor of 2, a window 400 pixels wide
    // gives a width of 200.
    DialEdit::ScaleItemRect(r, 1.0 / Application::ScreenFactor);
    x = r.left;
    y = r.top;
    w = r.right - r.left;
    h = r.bottom - r.top;
}

// Passes the zoom state on to the window record; does nothing while the dialog has no port or
// window.
void SetZoomBounds(DialogRecord& dialog, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                   bool, bool zoomed) {
    if (dialog.port != nullptr && dialog.port->window != nullptr) {
        dialog.port->window->zoomed = zoomed;
    }
}

void* BaseAddress(void* base, std::int32_t) {
    return base;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace DialDef
