// Listings of the menu and dialog items as ready-made step lines, and the item references of
// help files.
#include <cstring>

#include "dialogs/Dial.h"
#include "dialogs/DialShared.h"
#include "dialogs/MacroDefs.h"
#include "runtime/NumberInput.h"
#include "runtime/Strings.h"
#include "toolkit/InOut.h"
#include "toolkit/Menus.h"

namespace MacroDefs {

namespace {

using DialDef::DialogItem;
using DialDef::DialogRecord;

constexpr std::int32_t FirstMenu = 2;
constexpr std::int32_t LineSize = 256;
constexpr std::int32_t WordSize = 128;

// Five characters with the ID character third.
void StartLine(CharArray line, char id) {
    // Assign rather than Append, because the buffer may still hold the line before, as it does in
    // ListDialog.
    Strings::Assign(line, "     ");
    line[2] = id;
}

void AppendQuoted(CharArray line, ConstCharArray text) {
    Strings::Append(line, "\"");
    Strings::Append(line, text);
    Strings::Append(line, "\"");
}

// The lines have the form ParseMenuStep reads: '@', the menu title, a padded column and the item
// name in quotes. Menus without a host menu or without a title are passed over.
void ListMenuItems() {
    InOut::WriteStringLn(";    MENU items:");
    for (std::int32_t menu = FirstMenu; menu <= Menus::MenuLimit; ++menu) {
        const Menus::MenuRec& rec = Menus::MenuTable[menu];
        if (rec.hostMenu == nullptr || rec.title[0] == '\0') {
            continue;
        }
        for (std::int32_t item = 1; item <= Menus::ItemLimit; ++item) {
            char name[LineSize];
            // The name comes back cut at '(' or ':'. LookUpMenuItem still finds such a shortened
            // name when it is quoted, because it then compares with names cut the same way.
            MenuItemName(menu, item, name, true);
            std::int32_t m = menu;
            // MenuItemName empties a name that begins with '-'. A dash that shows only after
            // leading blanks were stripped is still there, so it is tested here too. An item that
            // opens a submenu is left out.
            if (name[0] == '\0' || name[0] == '-' || Menus::HasSubMenu(m, item)) {
                continue;
            }
            char line[LineSize];
            StartLine(line, '@');
            Strings::Append(line, ConstCharArray(rec.title));
            PadColumn(line);
            AppendQuoted(line, name);
            InOut::WriteStringLn(line);
        }
    }
    InOut::WriteLn();
}

// The kinds a listing shows; the buttons and the kinds that carry a value are listed by name,
// the others need only be enabled.
bool IsListedKind(std::uint8_t kind) {
    switch (kind) {
    case DialDef::ButtonItem:
    case DialDef::SwitchItem:
    case DialDef::RadioButtonItem:
    case DialDef::CheckBoxItem:
    case DialDef::MultiCheckItem:
    case DialDef::DragItem:
    case DialDef::EditTextItem:
    case DialDef::ListItem:
    case DialDef::PaneItem:
    case DialDef::FramedTextItem:
    case DialDef::FramedNumberItem:
    case DialDef::FramedBoolItem:
    case DialDef::TrueFalseItem:
    case DialDef::HighLowItem:
    case DialDef::UserItem:
        return true;
    default:
        return false;
    }
}

// The item's type word; a hidden text item shows no more than its type.
void AppendTypeWord(CharArray line, const DialogItem& item) {
    switch (item.valueType) {
    case DialDef::LongRealValue:
    case DialDef::RealValue:
        Strings::Append(line, "real");
        break;
    case DialDef::LongIntValue:
    case DialDef::IntegerValue:
        Strings::Append(line, "integer");
        break;
    case DialDef::Set16Value:
        Strings::Append(line, FromCString(item.format == DialDef::HexFormat ? "hex" : "set16"));
        break;
    case DialDef::BooleanValue:
        Strings::Append(line, "boolean");
        break;
    case DialDef::ByteValue:
        if (DialDef::IsListKind(item.kind)) {
            // A list's byte value is an index into its entries; for the other kinds it is one
            // character.
            Strings::Append(line, "list index");
            // A list with marks: the index and the mark set.
            if (item.tail.list.firstMarkEntry > 0 && item.tail.list.markSetPointer != nullptr) {
                Strings::Append(line, " + 2. integer");
            }
        } else {
            Strings::Append(line, "char");
        }
        break;
    case DialDef::StringValue:
        Strings::Append(line, "string");
        break;
    default:
        break;
    }
}

// Writes a comment line with the ID character and the dialog's name, then one line for each item
// that has a name, is enabled and is of a listed kind. With macroItems the item must also carry
// the macroItem flag.
void ListDialog(const DialogRecord& dialog, bool macroItems) {
    // Upper case, because ParseMacroStep takes a line with a lower-case ID character for a key
    // step; a listed line has to read back as an item step.
    const char id = Strings::Cap(dialog.idChar);
    const char idText[2] = {id, '\0'};
    char line[LineSize] = ";    DIALOG: ";
    AppendQuoted(line, idText);
    Strings::Append(line, " = ");
    AppendQuoted(line, ConstCharArray(dialog.name));
    InOut::WriteStringLn(line);
    for (std::int32_t k = 1; k <= dialog.itemCount; ++k) {
        const DialogItem* item = DialDef::Item(dialog, k);
        if (item == nullptr || item->name[0] == '\0' || !item->enabled ||
            (macroItems && !item->macroItem) || !IsListedKind(item->kind)) {
            continue;
        }
        StartLine(line, id);
        Strings::Append(line, ConstCharArray(item->name));
        // A button is pressed by its name alone, so it gets no type word.
        if (macroItems && item->kind != DialDef::ButtonItem) {
            PadColumn(line);
            AppendTypeWord(line, *item);
        }
        InOut::WriteStringLn(line);
    }
    InOut::WriteLn();
}

void ListItems(bool macroItems) {
    ListMenuItems();
    InOut::WriteStringLn(
        FromCString(macroItems ? ";    DIALOG macro items:" : ";    DIALOG items:"));
    // EmptyDialog is the anchor of the dialog list: the walk starts behind it and ends on coming
    // back to it or at a null link.
    for (const DialogRecord* d = Dial::EmptyDialog.next; d != nullptr && d != &Dial::EmptyDialog;
         d = d->next) {
        if (Dial::IsOpen(d) && d->idChar != '\0') {
            ListDialog(*d, macroItems);
        }
    }
}

// The item named word among items 0..N, any case; -1 when none.
std::int16_t ItemNamed(const DialogRecord& dialog, ConstCharArray word) {
    // Unlike FindItemByName this search includes item 0, so 0 is a valid result and -1 has to mean
    // none. Of two items with one name the lower number is found.
    for (std::int32_t k = 0; k <= dialog.itemCount; ++k) {
        const DialogItem* item = DialDef::Item(dialog, k);
        if (item != nullptr && Strings::EqualNoCase(ConstCharArray(item->name), word)) {
            return static_cast<std::int16_t>(k);
        }
    }
    return -1;
}

} // namespace

void ListAllItems() {
    ListItems(false);
}

void ListMacroItems() {
    ListItems(true);
}

// For '@' the reference goes to ParseMenuStep and dialog stays null; otherwise dialog is the open
// dialog and step.item the item's number. When no dialog or item is found, step.item keeps the
// KeyStep set at the start.
bool ParseItemReference(ConstCharArray line, std::int32_t start, DialDef::DialogRecord*& dialog,
                        DialDef::MacroEntry& step) {
    step = {};
    step.item = DialDef::KeyStep;
    dialog = nullptr;
    char text[LineSize];
    // A copy, since ParseMenuStep wants a writable text and line is const.
    Strings::Assign(text, line);
    const std::int32_t length = Strings::Length(text);
    std::int32_t i = SkipBlanks(text, start);
    if (i >= length) {
        return false;
    }
    const char id = Strings::Cap(text[i]);
    if (id == '@') {
        ParseMenuStep(text, step, i);
        std::int32_t value = 0;
        // ParseMenuStep copies its result into step only on success. Until then the value bytes
        // are the zeros set above, so an item number of 1 or more shows that a menu item was
        // found.
        std::memcpy(&value, step.value, sizeof value);
        return value >= 1;
    }
    if (!FindDialogByID(id, dialog) || !Dial::IsOpen(dialog)) {
        return false;
    }
    // Skips the ID character and the one behind it: in "A Gain" the search for the word starts at
    // the 'G'.
    i = SkipBlanks(text, i + 2);
    // A quoted name: the quote is dropped, and the word is a name even when it is all digits.
    char quote = '\0';
    if (i < length && (text[i] == '"' || text[i] == '\'')) {
        quote = text[i++];
    }
    std::int32_t end = i;
    // Without a quote, quote is NUL, which no character below length equals, so the last test then
    // never stops the scan.
    while (end < length && text[end] != ' ' && text[end] != ';' && text[end] != quote) {
        ++end;
    }
    char word[WordSize];
    Strings::Copy(word, text, i, end - i);
    if (word[0] == '\0') {
        return false;
    }
    std::int16_t k = -1;
    // A number outside 1..itemCount leaves k at -1 and the word is tried as a name: in a dialog of
    // 5 items, 12 can still find an item named "12".
    if (quote == '\0' && IsDigitWord(word)) {
        std::int32_t number = 0;
        std::int32_t pos = 0;
        if (NumberInput::StrToLongInt(word, pos, number) && number >= 1 &&
            number <= dialog->itemCount) {
            k = static_cast<std::int16_t>(number);
        }
    }
    if (k < 0) {
        k = ItemNamed(*dialog, word);
    }
    if (k < 0) {
        return false;
    }
    step.item = k;
    return true;
}

} // namespace MacroDefs
