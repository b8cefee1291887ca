// Step lines in both directions: a text line parsed into a macro step, and a step written as a
// line with fixed columns, key names and the value notation of its item.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>

#include "dialogs/DialShared.h"
#include "dialogs/MacroDefs.h"
#include "runtime/NumberInput.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "runtime/TextNumber.h"
#include "toolkit/InOut.h"
#include "toolkit/Menus.h"
#include "toolkit/TerminalInput.h"

namespace MacroDefs {

using DialDef::DialogItem;
using DialDef::DialogRecord;
using DialDef::KeyStep;
using DialDef::MacroEntry;
using DialDef::MenuStep;
using DialDef::ReadAs;
using DialDef::WriteAs;

namespace {

constexpr std::int32_t LineSize = 256;
constexpr std::int32_t KeyTextSize = 128;  // a key text is read from at most 127 characters
constexpr std::int32_t WordSize = 128;     // an item word of at most 127 characters
constexpr std::int32_t ReferenceSize = 80; // menu titles and item references: 79 characters
constexpr std::int32_t FirstMenu = 2;
// The item number indexes FunctionKeyTable as item - 1, so the table must have an entry for each
// item up to this bound.
constexpr std::int32_t FunctionKeyItems = 32;
constexpr std::int32_t LastFunctionKey = 12;
constexpr std::int32_t IntegerWidth = 11;
constexpr std::int32_t FixedWidth = 12;
constexpr char OptionSpace = '\xCA'; // character 202: a blank that does not break
// The key code that says the key is a character, held in a field of its own; the other codes stand
// for named keys.
constexpr char KeyChar = TerminalInput::KeyCharacter;

bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Up to n characters of src from at (fewer where src ends first); "" when at is past its end.
void CopyFrom(CharArray dst, ConstCharArray src, std::int32_t at, std::int32_t n) {
    // With at past the end the count goes negative: reading a text of 3 characters from 5 on gives
    // -2, which Copy has to take as nothing to copy.
    Strings::Copy(dst, src, at, std::min(n, Strings::Length(src) - at));
}

void AppendChar(CharArray text, char c) {
    // Append takes a terminated text, so the character is wrapped in one. A NUL appends nothing.
    const char one[2] = {c, '\0'};
    Strings::Append(text, one);
}

// --- Key texts --------------------------------------------------------------------------------

enum class KeyArgument : std::uint8_t { None, Character, Code };

// One word of a key text and the key it stands for. For CHAR and CODE the character is not fixed
// here but read from the word that follows.
struct KeyWord {
    const char* word;
    std::uint8_t code;
    // Counts only with the code KeyChar: ESC is KeyChar with character 27, while END is code 41
    // and needs no character.
    char ch;
    KeyArgument argument;
};

// By first letter, in the order of trial: a word that begins another comes after it.
constexpr KeyWord KeyWords[] = {
    {"CHAR", KeyChar, 0, KeyArgument::Character},
    {"CODE", KeyChar, 0, KeyArgument::Code},
    {"CURSORUP", 3, 0, KeyArgument::None},
    {"CURSORDOWN", 4, 0, KeyArgument::None},
    {"CURSORLEFT", 5, 0, KeyArgument::None},
    {"CURSORRIGHT", 6, 0, KeyArgument::None},
    {"DELETELEFT", 46, 0, KeyArgument::None},
    {"DELETERIGHT", 47, 0, KeyArgument::None},
    {"ESC", KeyChar, 27, KeyArgument::None},
    {"END", 41, 0, KeyArgument::None},
    {"ENTER", 17, 0, KeyArgument::None},
    {"F15", 39, 0, KeyArgument::None},
    {"F14", 38, 0, KeyArgument::None},
    {"F13", 37, 0, KeyArgument::None},
    {"F12", 36, 0, KeyArgument::None},
    {"F11", 35, 0, KeyArgument::None},
    {"F10", 34, 0, KeyArgument::None},
    {"F9", 33, 0, KeyArgument::None},
    {"F8", 32, 0, KeyArgument::None},
    {"F7", 31, 0, KeyArgument::None},
    {"F6", 30, 0, KeyArgument::None},
    {"F5", 29, 0, KeyArgument::None},
    {"F4", 28, 0, KeyArgument::None},
    {"F3", 27, 0, KeyArgument::None},
    {"F2", 26, 0, KeyArgument::None},
    {"F1", 25, 0, KeyArgument::None},
    {"HELP", 44, 0, KeyArgument::None},
    {"HOME", 40, 0, KeyArgument::None},
    {"INSERT", 45, 0, KeyArgument::None},
    {"NUMERIC0", 7, 0, KeyArgument::None},
    {"NUMERIC1", 8, 0, KeyArgument::None},
    {"NUMERIC2", 9, 0, KeyArgument::None},
    {"NUMERIC3", 10, 0, KeyArgument::None},
    {"NUMERIC4", 11, 0, KeyArgument::None},
    {"NUMERIC5", 12, 0, KeyArgument::None},
    {"NUMERIC6", 13, 0, KeyArgument::None},
    {"NUMERIC7", 14, 0, KeyArgument::None},
    {"NUMERIC8", 15, 0, KeyArgument::None},
    {"NUMERIC9", 16, 0, KeyArgument::None},
    {"NUMERIC-", 18, 0, KeyArgument::None},
    {"NUMERIC+", 19, 0, KeyArgument::None},
    {"NUMERIC.", 20, 0, KeyArgument::None},
    {"NUMERICCLEAR", 21, 0, KeyArgument::None},
    {"NUMERIC=", 22, 0, KeyArgument::None},
    {"NUMERIC/", 23, 0, KeyArgument::None},
    {"NUMERIC*", 24, 0, KeyArgument::None},
    {"PAGEUP", 42, 0, KeyArgument::None},
    {"PAGEDOWN", 43, 0, KeyArgument::None},
    {"RETURN", KeyChar, 13, KeyArgument::None},
    {"SPACE", KeyChar, 32, KeyArgument::None},
};

// Names of the key codes 3..47 as written; "" for a code without a name.
constexpr const char* KeyNames[] = {
    "CursorUp", "CursorDown", "CursorLeft",  "CursorRight", "Numeric0",     "Numeric1", "Numeric2",
    "Numeric3", "Numeric4",   "Numeric5",    "Numeric6",    "Numeric7",     "Numeric8", "Numeric9",
    "Enter",    "Numeric-",   "Numeric+",    "Numeric.",    "NumericClear", "Numeric=", "Numeric/",
    "Numeric*", "F1",         "F2",          "F3",          "F4",           "F5",       "F6",
    "F7",       "F8",         "F9",          "F10",         "F11",          "F12",      "F13",
    "F14",      "F15",        "HOME",        "END",         "PageUp",       "PageDown", "Help",
    "Insert",   "DeleteLeft", "DeleteRight",
};
constexpr std::uint8_t FirstNamedKey = 3;
constexpr std::uint8_t LastNamedKey = 47;
// A name is found at keyCode - 3, so the table needs 47 - 3 + 1 = 45 entries. A missing one would
// give each later key its neighbour's name; the check catches a wrong count but not a wrong order.
static_assert(std::size(KeyNames) == LastNamedKey - FirstNamedKey + 1);

struct ModifierWord {
    const char* word;
    std::uint8_t bit; // 0: the any-modifier flag or BACK
};

constexpr ModifierWord ModifierWords[] = {
    {"COMMAND", TerminalInput::command}, {"SHIFT", TerminalInput::shift},
    {"CAPS", TerminalInput::caps},       {"OPTION", TerminalInput::option},
    {"CONTROL", TerminalInput::control},
};

// --- Items ------------------------------------------------------------------------------------

// The first item 1..N named name (case-insensitive) among the macro items, or among all items.
std::int16_t FindItemByName(const DialogRecord& dialog, ConstCharArray name, bool allItems) {
    for (std::int16_t k = 1; k <= dialog.itemCount; ++k) {
        const DialogItem* item = DialDef::Item(dialog, k);
        if (item != nullptr && (item->macroItem || allItems) &&
            Strings::EqualNoCase(ConstCharArray(item->name, DialDef::TextSize - 1), name)) {
            return k;
        }
    }
    return 0;
}

// The kinds whose step line carries a value; the others stand by name alone. True-false and
// high-low items keep theirs: read back without it they would be set to their first entry.
bool HasValueText(std::uint8_t kind) {
    switch (kind) {
    case DialDef::TrueFalseItem:
    case DialDef::HighLowItem:
    case DialDef::SwitchItem:
    case DialDef::RadioButtonItem:
    case DialDef::CheckBoxItem:
    case DialDef::MultiCheckItem:
    case DialDef::DragItem:
    case DialDef::EditTextItem:
    case DialDef::ListItem:
    case DialDef::PaneItem:
        return true;
    default:
        return false;
    }
}

bool HasMarks(const DialogItem& item) {
    // The kind is tested first, since the list part of tail is read only for list kinds.
    return DialDef::IsListKind(item.kind) && item.tail.list.firstMarkEntry > 0;
}

// The item's unit as step lines write it: without a leading blank or character 202.
void UnitText(const DialogItem& item, CharArray unit) {
    std::int32_t from = 0;
    // At most one leading blank goes: " Hz" becomes "Hz".
    if (item.unit[0] == ' ' || item.unit[0] == OptionSpace) {
        from = 1;
    }
    CopyFrom(unit, ConstCharArray(item.unit, DialDef::UnitSize - 1), from, DialDef::UnitSize - 1);
}

// Cuts the unit off a number's text: where the text ends with the unit as written, else where
// the unit's first two characters occur from index 1 on. Reading the end first keeps an SI
// prefix letter that equals the unit ("2.000000m" and "m" in "2.000000mm").
void CutUnit(CharArray text, const DialogItem& item) {
    char unit[DialDef::UnitSize];
    UnitText(item, unit);
    const std::int32_t n = Strings::Length(unit);
    if (n == 0) {
        return;
    }
    // Trailing blanks would hide the unit from the comparison at the text's end.
    Strings::StripTrailing(text, ' ');
    const std::int32_t length = Strings::Length(text);
    // The text must be longer than the unit. A text that is nothing but the unit is not cut here,
    // nor below, where the search starts at index 1.
    if (length > n &&
        std::memcmp(text.chars + length - n, unit, static_cast<std::size_t>(n)) == 0) {
        text[length - n] = '\0';
        return;
    }
    // Reached when something follows the unit or only its beginning was typed: with the unit "Hz",
    // "5 Hz x" is cut at index 2 and leaves "5 ".
    char head[3] = {};
    CopyFrom(head, unit, 0, 2);
    const std::int32_t at = Strings::Pos(text, head, 1);
    if (at >= 1) {
        text[at] = '\0';
    }
}

// The hexadecimal digits after blanks, up to the first other character.
std::uint32_t HexValue(ConstCharArray text) {
    // Starts at 0, so a text from which StrToHex stores nothing counts as 0.
    std::uint32_t value = 0;
    TextNumber::StrToHex(text, value);
    return value;
}

// A real value text: decimal with SI prefix letters, or hexadecimal digits for that format;
// formats that write the value times the scale read it divided by the scale.
double ReadReal(CharArray text, const DialogItem& item) {
    CutUnit(text, item);
    double x = 0.0;
    if (item.format == DialDef::HexFormat) {
        x = HexValue(text);
    } else {
        std::int32_t pos = 0;
        NumberInput::StrToRealPrefix(text, pos, x);
    }
    // The counterpart of AppendRealValue: with a scale of 1000 a stored 0.005 is written as 5, and
    // 5 / 1000 gives 0.005 again. Scientific and engineering formats are written unscaled and so
    // are not divided. The scale must not be 0.
    if (item.format == DialDef::IntegerFormat || item.format == DialDef::HexFormat ||
        item.format == DialDef::FixedFormat) {
        x /= item.scale;
    }
    return x;
}

// A whole value text: hexadecimal digits (their bits) for that format, else decimal held
// within lowest..highest.
std::int32_t ReadWhole(CharArray text, const DialogItem& item, std::int32_t lowest,
                       std::int32_t highest) {
    CutUnit(text, item);
    if (item.format == DialDef::HexFormat) {
        // The limits do not apply to hexadecimal text, which gives a bit pattern. For a 16-bit
        // item the caller keeps the low half, so FFFF becomes -1.
        return static_cast<std::int32_t>(HexValue(text));
    }
    std::int32_t v = 0;
    std::int32_t pos = 0;
    NumberInput::StrToLongInt(text, pos, v);
    // Held at the limit instead of wrapping when the caller narrows it: 40000 for a 16-bit item
    // becomes 32767.
    return std::clamp(v, lowest, highest);
}

// The index, and for a list with marks the mark set directly behind it in brackets.
void ReadListIndex(ConstCharArray text, const DialogItem& item, MacroEntry& step) {
    std::int32_t pos = 0;
    std::int32_t index = 0;
    NumberInput::StrToLongInt(text, pos, index);
    // Without the clamp an index of 70000 would be stored as 4464, a different entry; with it, it
    // becomes 32767.
    WriteAs(step.value,
            static_cast<std::int16_t>(std::clamp<std::int32_t>(index, INT16_MIN, INT16_MAX)));
    if (!HasMarks(item) || pos >= Strings::Length(text) || text[pos] != '(') {
        return;
    }
    ++pos;
    std::uint32_t marks = 0;
    // A set without its closing bracket is not stored; the bytes stay 0 as ParseItemStep cleared
    // them.
    if (NumberInput::StrToLongCard(text, pos, marks) && pos < Strings::Length(text) &&
        text[pos] == ')') {
        WriteAs(step.value + 2, static_cast<std::uint16_t>(marks));
    }
}

// The string value: the rest, a pair of enclosing quotes removed, cut to the step's text (all
// of its 80 characters, without a NUL when full, as the recorder stores a text).
void ReadString(ConstCharArray text, MacroEntry& step) {
    std::int32_t from = 0;
    std::int32_t n = Strings::Length(text);
    // Only a matching outer pair goes: 'abc' has 5 characters and gives the 3 from index 1 on.
    // Quotes inside stay, and a single quote mark alone is kept as text.
    if (n >= 2 && (text[0] == '"' || text[0] == '\'') && text[n - 1] == text[0]) {
        from = 1;
        n -= 2;
    }
    Strings::Copy(step.text, text, from, std::min(n, DialDef::TextSize));
}

// Stores the value in the form the item's value type has in step.value, or in step.text for a
// string. The text may be cut on the way, so callers pass a copy. ParseItemStep has cleared both
// fields, which therefore stay empty for types not handled here.
void ReadValue(const DialogItem& item, CharArray text, MacroEntry& step) {
    switch (item.valueType) {
    case DialDef::LongRealValue:
        WriteAs(step.value, ReadReal(text, item));
        break;
    case DialDef::RealValue: {
        // Converting a double beyond the range of float is undefined in C++, so 1e40 is held at
        // FLT_MAX. A NaN is passed on as it is.
        const double x = ReadReal(text, item);
        WriteAs(step.value,
                static_cast<float>(
                    std::isnan(x) ? x : std::clamp(x, -double{FLT_MAX}, double{FLT_MAX})));
        break;
    }
    case DialDef::LongIntValue:
        WriteAs(step.value, ReadWhole(text, item, INT32_MIN, INT32_MAX));
        break;
    case DialDef::IntegerValue:
        WriteAs(step.value, static_cast<std::int16_t>(ReadWhole(text, item, INT16_MIN, INT16_MAX)));
        break;
    case DialDef::Set16Value: {
        std::uint16_t set = 0;
        if (item.format == DialDef::HexFormat) {
            set = static_cast<std::uint16_t>(HexValue(text));
        } else {
            TextNumber::StrToBin(text, set);
        }
        WriteAs(step.value, set);
        break;
    }
    case DialDef::BooleanValue: {
        // The first character alone decides: "TRUE", "t" and "1" set the value, while "FALSE", "0"
        // and an empty text clear it. Leading blanks must be gone by now; ParseItemStep skips
        // them.
        const char c = text[0];
        step.value[0] = (c >= '1' && c <= '9') || c == 'T' || c == 't' ? 1 : 0;
        break;
    }
    case DialDef::ByteValue:
        // Also used for byte items that are not lists; they get the index without marks, as
        // AppendListValue writes them.
        ReadListIndex(text, item, step);
        break;
    case DialDef::StringValue:
        // A hidden text's value never comes from a line.
        if (!item.hiddenText) {
            ReadString(text, step);
        }
        break;
    default:
        break;
    }
}

// --- Writing values ---------------------------------------------------------------------------

void AppendRealValue(const DialogItem& item, double value, CharArray text) {
    // Used by the integer, hexadecimal and fixed formats. Scientific and engineering take the
    // unscaled value, and ReadReal divides by the scale for just the same formats.
    const double scaled = value * item.scale;
    std::int32_t whole = 0;
    switch (item.format) {
    case DialDef::IntegerFormat:
        if (DialDef::RoundedInt(scaled, whole)) {
            // For the whole-number formats item.digits is the field width; in the default case it
            // is the number of decimals.
            NumberText::AppendInt(whole, text, item.digits);
        } else {
            // Where RoundedInt yields no integer the number is still written, as a decimal without
            // places behind the point.
            NumberText::AppendFixed(scaled, text, item.digits, 0);
        }
        break;
    case DialDef::HexFormat:
        if (DialDef::RoundedInt(scaled, whole)) {
            NumberText::AppendHex(static_cast<std::uint32_t>(whole), text, item.digits);
        } else {
            NumberText::AppendFixed(scaled, text, item.digits, 0);
        }
        break;
    case DialDef::ScientificFormat:
        NumberText::AppendReal(value, text, item.digits);
        break;
    case DialDef::EngineeringFormat:
        NumberText::AppendEng(value, text, item.digits);
        break;
    default:
        NumberText::AppendFixed(scaled, text, FixedWidth, item.digits);
        break;
    }
    char unit[DialDef::UnitSize];
    // The unit follows the number without its leading blank, in the form CutUnit looks for at the
    // text's end.
    UnitText(item, unit);
    Strings::Append(text, unit);
}

void AppendWholeValue(const DialogItem& item, std::int32_t value, CharArray text) {
    if (item.format == DialDef::HexFormat) {
        // A negative value is written as its 32-bit pattern: -1 becomes FFFFFFFF, and ReadWhole
        // turns that back into -1, also for a 16-bit item.
        NumberText::AppendHex(static_cast<std::uint32_t>(value), text, IntegerWidth);
    } else {
        NumberText::AppendInt(value, text, IntegerWidth);
    }
    // Here the unit keeps its leading blank. Reading copes with that: CutUnit removes "ms" from
    // "12 ms", and the blank left over ends the number.
    Strings::Append(text, ConstCharArray(item.unit, DialDef::UnitSize - 1));
}

void AppendListValue(const DialogRecord& dialog, std::int16_t k, const DialogItem& item,
                     const MacroEntry& step, CharArray text) {
    const std::int16_t index = ReadAs<std::int16_t>(step.value);
    NumberText::AppendInt(index, text, 3);
    if (!DialDef::IsListKind(item.kind)) {
        return;
    }
    if (HasMarks(item)) {
        Strings::Append(text, "(");
        NumberText::AppendInt(ReadAs<std::uint16_t>(step.value + 2), text, 5);
        Strings::Append(text, ")");
    }
    // The entry text behind the ';' is for the reader of the listing; ReadListIndex stops before
    // it.
    Strings::Append(text, "; ");
    if (index >= 0) {
        char entry[DialDef::TextSize];
        // The stored index counts from 0 and GetListEntry from 1, so index 0 shows entry 1. A
        // negative index shows no entry.
        DialDef::GetListEntry(dialog, k, index + 1, entry);
        Strings::Append(text, entry);
    }
}

// Between double quotes, or single quotes when a double quote comes before any single quote.
void AppendStringValue(const MacroEntry& step, CharArray text) {
    const ConstCharArray value(step.text, DialDef::TextSize - 1);
    const std::int32_t dq = Strings::Pos(value, "\"", 0);
    const std::int32_t sq = Strings::Pos(value, "'", 0);
    // say "hi" is written as 'say "hi"'. ReadString takes off only the outer pair, so the quotes
    // inside survive the way back.
    const char quote[2] = {dq >= 0 && (sq < 0 || dq < sq) ? '\'' : '"', '\0'};
    Strings::Append(text, quote);
    Strings::Append(text, value);
    Strings::Append(text, quote);
}

// --- Menus ------------------------------------------------------------------------------------

// The lowest menu 2..50 titled title (case-insensitive); 0 when none.
std::int32_t FindMenu(ConstCharArray title) {
    for (std::int32_t m = FirstMenu; m <= Menus::MenuLimit; ++m) {
        // Table entries without a host menu are not in use and must not match by a title they
        // still hold. As the search starts at 2, 0 is free to mean none.
        if (Menus::MenuTable[m].hostMenu != nullptr &&
            Strings::EqualNoCase(ConstCharArray(Menus::MenuTable[m].title, 79), title)) {
            return m;
        }
    }
    return 0;
}

// The first item 1..31 whose cleaned name equals name (case-insensitive); 0 when none.
std::int32_t FindMenuItem(std::int32_t menu, ConstCharArray name, bool cutAtBracket) {
    for (std::int32_t i = 1; i <= Menus::ItemLimit; ++i) {
        char itemName[ReferenceSize];
        // Both sides must be cut alike: with cutAtBracket the caller's name has to be one without
        // its bracket part.
        MenuItemName(menu, i, itemName, cutAtBracket);
        if (Strings::EqualNoCase(itemName, name)) {
            return i;
        }
    }
    return 0;
}

// The item a menu step's reference names: by its whole cleaned name, and a quoted reference
// also up to its first ':' by the name cut at brackets; 0 when none.
std::int32_t LookUpMenuItem(std::int32_t menu, CharArray reference, bool quoted) {
    // The whole name goes first, so that items differing only in brackets stay distinct: with
    // "Save (text)" and "Save (binary)" in a menu, each full name finds its own item, while a
    // quoted "Save" finds the first of them.
    std::int32_t item = FindMenuItem(menu, reference, false);
    if (item == 0 && quoted) {
        const std::int32_t colon = Strings::Pos(reference, ":", 0);
        if (colon >= 0) {
            // Shortens the caller's text; FormatMenuStep passes a copy for this reason.
            reference[colon] = '\0';
        }
        item = FindMenuItem(menu, reference, true);
    }
    return item;
}

bool EndsWord(char c) {
    return c == ' ' || c == ':' || c == ';';
}

// A key step written with an ID character that is not a lower-case letter reads back as an
// item step: the Shell output says so, as a comment line.
void NoteUpperCaseKeyStep(char id) {
    char note[LineSize] = "; note: key steps of dialog \"";
    AppendChar(note, id);
    Strings::Append(note, "\" read back as item steps: its ID character is not lower case");
    InOut::WriteStringLn(note);
}

} // namespace

// --- Key texts --------------------------------------------------------------------------------

void ParseKeySpec(ConstCharArray line, std::int32_t start, std::uint8_t& keyCode, char& ch,
                  std::uint8_t& modifiers, bool& anyModifier, bool& frontOnly, bool& understood) {
    // The outputs get their defaults before the first return, so a text that gives no key leaves
    // code 0 and no modifiers. understood is only ever set to true here: the caller must start it
    // at false.
    keyCode = 0;
    ch = 0;
    modifiers = 0;
    anyModifier = false;
    frontOnly = true;
    char raw[KeyTextSize] = "";
    // ParseItemStep passes 4 even when the line is just "KEY"; CopyFrom then gives an empty text.
    if (start >= 0 && start < line.Size()) {
        CopyFrom(raw, line, start, KeyTextSize - 1);
    }
    char up[KeyTextSize];
    // Words are compared in upper case, but a key's character is taken from raw at the same index,
    // so "char a" stays a lower-case 'a'.
    Strings::CapCopy(raw, up);
    const std::int32_t length = Strings::Length(up);
    std::int32_t i = SkipBlanks(up, 0);
    if (i >= length) {
        return;
    }
    std::int32_t p = i; // the word the modifier words follow
    const char first = up[i];
    if (first == '"' || first == '\'') {
        keyCode = KeyChar;
        ch = raw[i + 1];
        // A quoted capital means the key with shift, so "A" and "a" differ in their modifiers too.
        // A '^' means control with the character behind it: "^C" gives 'C' here and character 3 at
        // the end.
        if (ch >= 'A' && ch <= 'Z') {
            modifiers = TerminalInput::shift;
        } else if (ch == '^') {
            modifiers = TerminalInput::control;
            ch = i + 2 < length ? raw[i + 2] : '\0';
        }
    } else {
        const KeyWord* found = nullptr;
        // The first hit wins, which is why F15 to F10 stand before F1 in the table. Comparing the
        // first letter spares most calls of KeywordAt.
        for (const KeyWord& w : KeyWords) {
            if (w.word[0] == first && KeywordAt(up, i, FromCString(w.word))) {
                found = &w;
                break;
            }
        }
        if (found == nullptr) {
            return;
        }
        keyCode = found->code;
        ch = found->ch;
        if (found->argument != KeyArgument::None) {
            if (!NextWord(up, p)) {
                // CHAR or CODE without its argument names no key. Code 0 is one for which
                // KeyToText writes nothing.
                keyCode = 0;
            } else if (found->argument == KeyArgument::Character) {
                ch = raw[p];
            } else {
                std::int32_t pos = p;
                std::int32_t code = 0;
                NumberInput::StrToLongInt(up, pos, code);
                // Keeps the low 8 bits: CODE 65 is 'A', and so is CODE 321, as 321 - 256 = 65.
                ch = static_cast<char>(code & 0xFF);
            }
        }
    }
    // Set once the key is known, before the modifier words: a word behind it that is no modifier
    // only ends the loop and does not spoil the key.
    understood = true;
    while (NextWord(up, p)) {
        if (KeywordAt(up, p, "ANY")) {
            anyModifier = true;
        } else if (KeywordAt(up, p, "BACK")) {
            frontOnly = false;
        } else {
            const ModifierWord* m = nullptr;
            for (const ModifierWord& w : ModifierWords) {
                if (KeywordAt(up, p, FromCString(w.word))) {
                    m = &w;
                    break;
                }
            }
            if (m == nullptr) {
                break;
            }
            // Modifiers add up in any order, also to the shift or control a quoted character
            // brought along.
            modifiers = static_cast<std::uint8_t>(modifiers | m->bit);
        }
    }
    // Control alone turns a letter into its control character: 'c' is capitalised to 'C' and 67 -
    // 65 + 1 gives 3. With a further modifier such as shift the letter is kept.
    if (modifiers == TerminalInput::control && keyCode == KeyChar) {
        const char c = Strings::Cap(ch);
        if (c >= 'A' && c <= 'Z') {
            ch = static_cast<char>(c - 'A' + 1);
        }
    }
}

void KeyToText(std::uint8_t keyCode, char ch, std::uint8_t modifiers, bool anyModifier,
               bool frontOnly, bool quoted, CharArray text) {
    // Unsigned, so that the comparisons do not depend on whether char is signed on the platform.
    const auto c = static_cast<unsigned char>(ch);
    if (keyCode == KeyChar) {
        // No key: nothing is appended, not even modifiers, and FormatStep sees from the unchanged
        // length that the step has no text.
        if (c == 0) {
            return;
        }
        // Has to come before the control characters: 13 lies within 1..26 and would otherwise be
        // written as 'M'.
        if (c == 13) {
            Strings::Append(text, "RETURN");
        } else if (c == 27) {
            Strings::Append(text, "ESC");
        } else if (c == 32) {
            Strings::Append(text, "SPACE");
        } else {
            // The way back from ParseKeySpec: character 3 is shown as 3 + 64 = 'C', with "^" in
            // quotes. Without quotes only the modifier name appended below tells it from a plain
            // 'C'.
            const bool control = c >= 1 && c <= 26;
            const char shown =
                control ? static_cast<char>(c + 64) : (anyModifier ? Strings::Cap(ch) : ch);
            if (quoted) {
                Strings::Append(text, FromCString(control ? "\"^" : "\""));
                AppendChar(text, shown);
                Strings::Append(text, "\"");
            } else {
                Strings::Append(text, "Char ");
                AppendChar(text, shown);
            }
        }
    } else if (keyCode >= FirstNamedKey && keyCode <= LastNamedKey) {
        // Code 25 gives index 22, "F1".
        Strings::Append(text, FromCString(KeyNames[keyCode - FirstNamedKey]));
    } else {
        return;
    }
    // "any" replaces the modifier names, so modifier bits held beside it do not come back when the
    // line is read.
    if (anyModifier) {
        Strings::Append(text, " any");
    } else {
        TerminalInput::AppendModifierNames(modifiers, text);
    }
    if (!frontOnly) {
        Strings::Append(text, " back");
    }
}

// --- Menu steps -------------------------------------------------------------------------------

void MenuItemName(std::int32_t menu, std::int32_t item, CharArray text, bool cutAtBracket) {
    // Gives the name by which listings and step lines know a menu item: no leading blanks, no
    // trailing blanks and nothing behind a tab. A separator, whose text begins with '-', gives an
    // empty name. With cutAtBracket the name also ends before '(' and ':'.
    char name[LineSize] = "";
    std::int32_t m = menu;
    Menus::GetMenuEntryText(m, item, name);
    if (name[0] == '-') {
        name[0] = '\0';
    }
    Strings::StripLeading(name, ' ');
    if (Strings::Length(name) >= 2) {
        Strings::StripTrailing(name, ' ');
        const std::int32_t tab = Strings::Pos(name, "\t", 0);
        if (tab >= 0) {
            name[tab] = '\0';
        }
        if (cutAtBracket) {
            // Both cuts apply one after the other: "Zoom: 2 (x)" becomes "Zoom: 2 " and then
            // "Zoom".
            for (const char* cut : {"(", ":"}) {
                const std::int32_t at = Strings::Pos(name, FromCString(cut), 0);
                if (at >= 0) {
                    name[at] = '\0';
                }
            }
        }
        std::int32_t n = Strings::Length(name);
        // The cuts can bare new blanks at the end, and character 202 was not stripped above. At
        // least one character is kept.
        while (n > 1 && (name[n - 1] == ' ' || name[n - 1] == OptionSpace)) {
            name[--n] = '\0';
        }
    }
    // The first item of the Edit menu goes by "Undo" even while it reads "Can't Undo", so a step
    // naming it is found in either state. The test for 0 keeps this from applying when EditMenu is
    // 0.
    if (menu == Menus::EditMenu && menu != 0 && item == 1 &&
        Strings::EqualNoCase(name, "Can't Undo")) {
        Strings::Assign(name, "Undo");
    }
    Strings::Assign(text, name);
}

void ParseMenuStep(CharArray line, MacroEntry& step, std::int32_t& index) {
    // On entry index is at the '@', on return where reading stopped. The line holds a title, then
    // an item by name or number, then perhaps KEY with a shortcut. Item 0 marks failure and is
    // replaced only when a complete step is copied in, so each early return leaves a step that
    // ParseMacroStep rejects.
    step.item = 0;
    const std::int32_t length = Strings::Length(line);
    std::int32_t i = SkipBlanks(line, index + 1);
    char title[ReferenceSize];
    std::int32_t n = 0;
    while (i < length && !EndsWord(line[i]) && n < ReferenceSize - 1) {
        title[n++] = line[i++];
    }
    title[n] = '\0';
    index = i;
    if (i >= length || n >= ReferenceSize - 1) {
        return; // no item reference, or a title too long
    }
    ++i; // the blank, ':' or ';' that ends the title
    const std::int32_t menu = FindMenu(title);
    if (menu == 0) {
        return;
    }
    i = SkipBlanks(line, i);
    char reference[ReferenceSize];
    n = 0;
    const bool quoted = i < length && line[i] == '"';
    if (quoted) {
        ++i;
        // The loop may fill all 80 places, which leaves no room for the NUL. n reaching 80 is thus
        // the sign of a reference that is too long, and it is tested below before reference[n] is
        // written.
        while (i < length && line[i] != '"' && n < ReferenceSize) {
            reference[n++] = line[i++];
        }
        if (i < length && line[i] == '"') {
            ++i;
        }
    } else {
        while (i < length && !EndsWord(line[i]) && n < ReferenceSize) {
            reference[n++] = line[i++];
        }
    }
    index = i;
    if (n == 0 || n >= ReferenceSize) {
        return;
    }
    reference[n] = '\0';
    std::int32_t item = 0;
    // An unquoted number is the item's position and is not looked up in the menu; a quoted "3" is
    // a name.
    if (!quoted && IsDigitWord(reference)) {
        std::int32_t pos = 0;
        NumberInput::StrToLongInt(reference, pos, item);
    } else {
        item = LookUpMenuItem(menu, reference, quoted);
        if (item == 0) {
            return;
        }
    }
    i = SkipBlanks(line, i);
    index = i;
    // Built in a copy: the line can still turn out wrong behind the reference, and step must then
    // keep item 0.
    MacroEntry made = step;
    made.menuNumber = menu;
    made.dialogId = '@';
    WriteAs(made.value, item);
    // The title is stored as the menu table spells it, whatever case the line used. FormatMenuStep
    // finds the menu again by this text.
    Strings::Assign(made.text, ConstCharArray(Menus::MenuTable[menu].title, 79));
    made.keyAssignment = false;
    if (i >= length) {
        made.item = MenuStep;
        step = made;
        return;
    }
    // Behind the reference only KEY is accepted; with other text there the line gives no step.
    if (!KeywordAt(line, i, "KEY")) {
        return;
    }
    i = SkipBlanks(line, i + 3);
    index = i;
    // KEY F5 for item 3 sets FunctionKeyTable[2] to 5 at once. No step results: step.item stays 0,
    // so such a line is neither collected nor played as a step.
    if (i < length && Strings::Cap(line[i]) == 'F') {
        std::int32_t pos = i + 1;
        std::int32_t key = -1;
        if (pos < length && IsDigit(line[pos]) && NumberInput::StrToLongInt(line, pos, key) &&
            key >= 0 && key <= LastFunctionKey && item >= 1 && item <= FunctionKeyItems) {
            FunctionKeyTable[item - 1] = key;
        }
        index = pos;
        return;
    }
    const char quote = i < length ? line[i] : '\0';
    // A shortcut is exactly one character between two equal quotes. The length test comes before
    // line[i + 2] is read.
    if ((quote != '"' && quote != '\'') || i + 2 >= length || line[i + 2] != quote) {
        return;
    }
    const char key = line[i + 1];
    index = i + 3;
    // Lower-case letters are refused too, with a message that shows the line.
    if (!((key >= 'A' && key <= 'Z') || IsDigit(key))) {
        InOut::WriteString("illegal shortcut key: ");
        InOut::WriteString(line);
        InOut::WriteLn();
        InOut::WriteStringLn("   must be: A to Z, or 0 to 9 !");
        return;
    }
    made.item = MenuStep;
    made.keyCode = KeyChar;
    made.character = key;
    made.modifiers = 0;
    made.anyModifier = false;
    made.frontOnly = false;
    made.keyAssignment = true;
    // The last point at which the line could fail has been passed, so the finished step replaces
    // the empty one.
    step = made;
}

void FormatMenuStep(const MacroEntry& step, CharArray text) {
    const ConstCharArray title(step.text, DialDef::TextSize - 1);
    Strings::Append(text, title);
    PadColumn(text);
    const std::int32_t item = ReadAs<std::int32_t>(step.value);
    // The menu is found by the title in the step, not by menuNumber. If no menu has that title
    // now, the item is written by its number.
    const std::int32_t menu = FindMenu(title);
    char name[ReferenceSize] = "";
    char lookedUp[ReferenceSize] = "";
    if (menu != 0 && item >= 1 && item <= Menus::ItemLimit) {
        MenuItemName(menu, item, name, true);
        // LookUpMenuItem may shorten the text it gets, and name is still needed whole for the
        // output.
        Strings::Assign(lookedUp, name);
    }
    // The name only when it reads back as this item: a quote would end it early, and of two
    // items of one name the first is found.
    if (name[0] != '\0' && Strings::Pos(name, "\"", 0) < 0 &&
        LookUpMenuItem(menu, lookedUp, true) == item) {
        Strings::Append(text, "\"");
        Strings::Append(text, name);
        Strings::Append(text, "\"");
    } else {
        NumberText::AppendInt(item, text, IntegerWidth);
    }
    if (step.keyAssignment) {
        Strings::Append(text, " KEY \"");
        AppendChar(text, step.character);
        Strings::Append(text, "\"");
    }
}

// --- Item steps -------------------------------------------------------------------------------

void ParseItemStep(DialogRecord* dialog, CharArray line, MacroEntry& step, std::int32_t& index,
                   bool allItems) {
    // index is where the item word begins. What an earlier parse left in the value and text is
    // cleared first, since ReadValue does not write them in every case. step.item stays 0 unless
    // an item is found.
    std::memset(step.value, 0, sizeof step.value);
    step.text[0] = '\0';
    step.item = 0;
    if (!Dial::IsOpen(dialog)) {
        return;
    }
    const std::int32_t length = Strings::Length(line);
    std::int32_t i = std::max(index, 0);
    char word[WordSize];
    std::int32_t n = 0;
    char quote = '\0';
    if (i < length && (line[i] == '"' || line[i] == '\'')) {
        quote = line[i++];
    }
    // Tells a name at the line's end, which is a press, from one followed by a blank, ':' ';' or
    // the closing quote, after which a value or KEY is read.
    bool terminated = false;
    while (i < length) {
        const char c = line[i];
        if (EndsWord(c) || (quote != '\0' && c == quote)) {
            terminated = true;
            ++i;
            break;
        }
        // Characters beyond 127 are dropped but still passed over, so that index ends up behind
        // the whole word.
        if (n < WordSize - 1) {
            word[n++] = c;
        }
        ++i;
    }
    word[n] = '\0';
    index = i;
    std::int16_t k = 0;
    if (quote == '\0' && IsDigitWord(word)) { // a quoted word is a name
        std::int32_t number = 0;
        std::int32_t pos = 0;
        // A number outside 1..itemCount leaves k at 0, and the digits are then tried as an item
        // name.
        if (NumberInput::StrToLongInt(word, pos, number) && number >= 1 &&
            number <= dialog->itemCount) {
            k = static_cast<std::int16_t>(number);
        }
    }
    if (k == 0 && n > 0) {
        k = FindItemByName(*dialog, word, allItems);
    }
    const DialogItem* item = DialDef::Item(*dialog, k);
    if (k == 0 || item == nullptr) {
        return;
    }
    // From here on the line counts as a step, even if the value behind the name cannot be read.
    step.item = k;
    if (!terminated) {
        return; // a plain press
    }
    i = SkipBlanks(line, i);
    // Moves the rest of the line to its start, so the caller's line no longer holds the item name.
    // InterpretLine keeps its own copy for the echo.
    Strings::Delete(line, 0, i);
    index = 0;
    if (KeywordAt(line, 0, "KEY")) {
        // The key text is read from index 4 in both forms: that is the blank after KEY2, or the
        // first character after "KEY ".
        step.secondKey = Strings::Length(line) > 3 && line[3] == '2';
        bool understood = false;
        ParseKeySpec(line, 4, step.keyCode, step.character, step.modifiers, step.anyModifier,
                     step.frontOnly, understood);
        step.keyAssignment = understood;
        return;
    }
    char value[LineSize];
    Strings::Assign(value, line); // the unit is cut off a copy: the line keeps the value text
    ReadValue(*item, value, step);
}

// Appends the item's name, then its key or its value in the notation ReadValue reads. False means
// nothing was appended: the dialog is not open, or the item is missing, unnamed or not a macro
// item. FormatStep does not use the result but goes by the length of the text.
bool AppendItemValue(DialogRecord* dialog, const MacroEntry& step, CharArray text) {
    if (!Dial::IsOpen(dialog)) {
        return false;
    }
    const std::int16_t k = step.item;
    const DialogItem* item = k >= 1 ? DialDef::Item(*dialog, k) : nullptr;
    if (item == nullptr || !item->macroItem || item->name[0] == '\0') {
        return false;
    }
    Strings::Append(text, ConstCharArray(item->name, DialDef::TextSize - 1));
    if (step.keyAssignment) {
        PadColumn(text);
        Strings::Append(text, FromCString(step.secondKey ? "KEY2 " : "KEY "));
        // Unquoted form, so a character is written as "Char x", which ParseKeySpec reads through
        // its CHAR entry.
        KeyToText(step.keyCode, step.character, step.modifiers, step.anyModifier, step.frontOnly,
                  false, text);
        return true;
    }
    // A hidden text stands by its name alone: its value is never shown.
    if (!HasValueText(item->kind) ||
        (item->valueType == DialDef::StringValue && item->hiddenText)) {
        return true;
    }
    PadColumn(text);
    switch (item->valueType) {
    case DialDef::LongRealValue:
        AppendRealValue(*item, ReadAs<double>(step.value), text);
        break;
    case DialDef::RealValue:
        AppendRealValue(*item, ReadAs<float>(step.value), text);
        break;
    case DialDef::LongIntValue:
        AppendWholeValue(*item, ReadAs<std::int32_t>(step.value), text);
        break;
    case DialDef::IntegerValue:
        AppendWholeValue(*item, ReadAs<std::int16_t>(step.value), text);
        break;
    case DialDef::Set16Value: {
        const std::uint16_t set = ReadAs<std::uint16_t>(step.value);
        if (item->format == DialDef::HexFormat) {
            NumberText::AppendHex(set, text, IntegerWidth);
        } else {
            // The field widens with the set, to at least one place more than item.length.
            NumberText::AppendBin(set, text, std::max<std::int32_t>(IntegerWidth, item->length + 1),
                                  item->digits);
        }
        break;
    }
    case DialDef::BooleanValue:
        // The two blanks in front are only for the column; ParseItemStep skips them before the
        // value is read.
        Strings::Append(text, FromCString(step.value[0] != 0 ? "  TRUE" : "  FALSE"));
        break;
    case DialDef::ByteValue:
        AppendListValue(*dialog, k, *item, step, text);
        break;
    case DialDef::StringValue:
        AppendStringValue(step, text);
        break;
    default:
        break;
    }
    return true;
}

// --- Step lines -------------------------------------------------------------------------------

bool ParseMacroStep(CharArray line, MacroEntry& step, DialogFinder finder, bool allItems) {
    // Cleared first, so a line that is not understood leaves an empty step, whose item 0 is also a
    // macro's end mark.
    step = {};
    if (line.high < 0) {
        return false;
    }
    // Forces an end within the buffer, so the scans below stop even if the caller filled it
    // completely.
    line[line.high] = '\0';
    std::int32_t i = SkipBlanks(line, 0);
    const char first = line[i];
    if (first == '\0' || finder == nullptr) {
        return false;
    }
    DialogRecord* dialog = nullptr;
    // The first character decides: '@' is a menu step, a lower-case letter a key step, anything
    // else an item step. "a" and "A" can thus address one dialog in two ways.
    if (first == '@') {
        ParseMenuStep(line, step, i);
    } else if (IsLower(first)) {
        // A key step needs only a dialog the finder knows. An item step also needs it open,
        // because the item's name is looked up in it.
        if (finder(first, dialog)) {
            step.item = KeyStep;
            step.dialogId = first;
            bool understood = false;
            ParseKeySpec(line, i + 1, step.keyCode, step.character, step.modifiers,
                         step.anyModifier, step.frontOnly, understood);
            step.keyAssignment = understood;
        }
    } else if (finder(first, dialog) && Dial::IsOpen(dialog)) {
        step.dialogId = first;
        i = SkipBlanks(line, i + 1);
        ParseItemStep(dialog, line, step, i, allItems);
    }
    return step.item != 0;
}

// The result and written differ: an item step whose dialog is not open returns true with only the
// five leading columns and written false, while a key step in that case clears the line and
// returns false. WriteMacroStep asks for both.
bool FormatStep(const MacroEntry& step, CharArray line, bool& written, DialogFinder finder) {
    written = false;
    char text[LineSize] = "     ";
    bool hasText = true;
    DialogRecord* dialog = nullptr;
    if (step.item == KeyStep) {
        hasText = finder != nullptr && finder(step.dialogId, dialog) && Dial::IsOpen(dialog) &&
                  dialog->idChar != '\0';
        if (hasText) {
            text[2] = dialog->idChar;
            KeyToText(step.keyCode, step.character, step.modifiers, step.anyModifier,
                      step.frontOnly, false, text);
            if (!IsLower(dialog->idChar) && Strings::Length(text) > 5) {
                NoteUpperCaseKeyStep(dialog->idChar);
            }
        }
    } else if (step.item >= 1) {
        if (finder != nullptr && finder(step.dialogId, dialog) && Dial::IsOpen(dialog) &&
            dialog->idChar != '\0') {
            // Upper case, so that the line reads back as an item step; ParseMacroStep takes a
            // lower-case ID character for a key step.
            text[2] = Strings::Cap(dialog->idChar);
            AppendItemValue(dialog, step, text);
        }
    } else if (step.item == MenuStep) {
        text[2] = '@';
        FormatMenuStep(step, text);
    } else {
        hasText = false;
    }
    if (!hasText) {
        Strings::Clear(line);
        return false;
    }
    Strings::Assign(line, text);
    // The prefix is 5 characters long, so more than that means a key, an item or a menu text was
    // added.
    written = Strings::Length(text) > 5;
    return true;
}

// False means that no line went out. StepLine relies on this to write its own echo instead.
bool WriteMacroStep(const MacroEntry& step, DialogFinder finder) {
    char line[LineSize];
    bool written = false;
    if (!FormatStep(step, line, written, finder) || !written) {
        return false;
    }
    InOut::WriteStringLn(line);
    return true;
}

bool WriteStepOfMacro(std::int32_t i, const MacroEntry* steps, std::int32_t high,
                      std::int32_t stepCount, DialogFinder finder) {
    if (steps == nullptr || i < 0 || i > high || i >= stepCount) {
        return false;
    }
    // Each step up to i must be in use, not just step i: a shorter definition stored over a longer
    // one leaves old steps behind its end mark. After 2 new steps over 5 the mark is at index 2,
    // and the steps at 3 and 4 are stale.
    for (std::int32_t s = 0; s <= i; ++s) {
        if (steps[s].item == 0) {
            return false; // an empty macro, or past its end mark
        }
    }
    return WriteMacroStep(steps[i], finder);
}

} // namespace MacroDefs
