// The macro text language and macro files: every macro step has a one-line text form, read and
// written here, and a set of macros is stored as a text file of such lines.
#pragma once

#include <cstdint>

#include "dialogs/DialDef.h"
#include "runtime/Files.h"
#include "runtime/OpenArray.h"

namespace MacroDefs {

void Init();

// Finds an open dialog by its ID character. dialog first takes the head of the open-dialog
// list (NIL when none is open); '@' gives TRUE with it at once. Otherwise the first dialog
// whose ID character equals id, both upper-cased; FALSE when none.
bool FindDialogByID(char id, DialDef::DialogRecord*& dialog);
using DialogFinder = bool (*)(char id, DialDef::DialogRecord*& dialog);

// --- Words of macro text ----------------------------------------------------------------------

// The text from index on, upper-cased, begins with keyword (a longer word matches too).
bool KeywordAt(ConstCharArray text, std::int32_t index, ConstCharArray keyword);
// Moves index over at least one character up to the next blank, then over the blanks; FALSE
// when that reaches the end of the text.
bool NextWord(ConstCharArray text, std::int32_t& index);
// From index (at least 0) over the blanks.
std::int32_t SkipBlanks(ConstCharArray text, std::int32_t index);
// The word is not empty and holds digits only.
bool IsDigitWord(ConstCharArray word);
// The line, after its leading blanks, is the definition word keyword ("BEGIN" or "END", any
// case) standing alone: followed by a blank or the end of the line. The interpreter and the
// macro editor both use this one rule.
bool IsDefinitionWord(ConstCharArray line, ConstCharArray keyword);
// Pads a step line before its value: to 21 characters when it is shorter than 19, otherwise by
// two blanks.
void PadColumn(CharArray text);

// --- Function keys ----------------------------------------------------------------------------

// Per menu item number 1..32 (index item - 1): the function key 0..12 a menu step with
// "KEY F<n>" assigned to it.
extern std::int32_t FunctionKeyTable[32];
// Start chain: no menu item carries a function key.
void ClearFunctionKeys();

// --- Step lines -------------------------------------------------------------------------------

// Parses one line into step; TRUE when a step was produced (its item number is not 0). The
// line may be changed: a NUL is put at its HIGH and the part of an item step read is deleted.
// allItems: items without the macro flag are found by name too.
bool ParseMacroStep(CharArray line, DialDef::MacroEntry& step, DialogFinder finder, bool allItems);
// Parses a key text from start. Sets keyCode, ch, modifiers and anyModifier to 0 and frontOnly
// to TRUE first; understood is only ever set TRUE (the caller clears it).
void ParseKeySpec(ConstCharArray line, std::int32_t start, std::uint8_t& keyCode, char& ch,
                  std::uint8_t& modifiers, bool& anyModifier, bool& frontOnly, bool& understood);
// Appends the text of a key; quoted: characters between double quotes.
void KeyToText(std::uint8_t keyCode, char ch, std::uint8_t modifiers, bool anyModifier,
               bool frontOnly, bool quoted, CharArray text);
// Fills a menu step from a line whose first character at index is '@'; the step's fields tell
// the result (item number -2 for a step).
void ParseMenuStep(CharArray line, DialDef::MacroEntry& step, std::int32_t& index);
// Fills an item step of dialog from the item word at index on.
void ParseItemStep(DialDef::DialogRecord* dialog, CharArray line, DialDef::MacroEntry& step,
                   std::int32_t& index, bool allItems);
// The item a help-file reference names: "@" and a menu step, or an ID character, one more
// character, and an item name or number.
bool ParseItemReference(ConstCharArray line, std::int32_t start, DialDef::DialogRecord*& dialog,
                        DialDef::MacroEntry& step);

// Builds the step's text line: five characters with the ID character third, then the step's
// text. FALSE for a step that has no text at all (an end mark, a key step whose dialog is not
// found); written: something follows the first five characters.
bool FormatStep(const DialDef::MacroEntry& step, CharArray line, bool& written,
                DialogFinder finder);
// Writes the step's text line on the sequential output; TRUE when a line was written.
bool WriteMacroStep(const DialDef::MacroEntry& step, DialogFinder finder);
// Writes step i (0-based) of the steps 0..high as one macro text line on the sequential output;
// FALSE when the macro is empty, i is not below stepCount or lies past the end mark.
bool WriteStepOfMacro(std::int32_t i, const DialDef::MacroEntry* steps, std::int32_t high,
                      std::int32_t stepCount, DialogFinder finder);
// Appends an item step's item name and value; FALSE when the dialog is not open or the item
// has no macro flag or no name.
bool AppendItemValue(DialDef::DialogRecord* dialog, const DialDef::MacroEntry& step,
                     CharArray text);
// Appends a menu step's title and item.
void FormatMenuStep(const DialDef::MacroEntry& step, CharArray text);
// The cleaned name of menu item item of menu menu.
void MenuItemName(std::int32_t menu, std::int32_t item, CharArray text, bool cutAtBracket);

// The menu items and the items of all open dialogs as ready-made step lines on the sequential
// output: all items without types, or the macro items with their types.
void ListAllItems();
void ListMacroItems();

// --- Macro files ------------------------------------------------------------------------------

// Macro files over an array of slots: firstSlot is the first macro's slot, count the number of
// macros, stepsPerMacro the steps of each and slotSize the bytes from one slot to the next. A
// slot holds a 32-character name, a 96-character comment, then the steps.
bool SaveMacroFile(ConstCharArray fileName, std::int32_t version, void* firstSlot,
                   std::int32_t count, std::int32_t stepsPerMacro, std::int32_t slotSize,
                   DialogFinder finder);
// Writes the macros in file form on the sequential output.
void ListMacros(std::int32_t version, void* firstSlot, std::int32_t count,
                std::int32_t stepsPerMacro, std::int32_t slotSize, DialogFinder finder);
// Opens a macro file and reads its first line into line; TRUE with the file open and its
// version accepted (or loaded anyway). FALSE with the file closed.
bool OpenMacroFile(ConstCharArray fileName, std::int32_t version, bool interactive,
                   bool reportOnOutput, CharArray line, Files::FileRec& file);
// Reads the next line of an open macro file into line. A line longer than line can hold is read
// to its end, its start kept and tooLong set. FALSE at the end of the file or on an error.
bool ReadMacroLine(Files::FileRec& file, CharArray line, bool& tooLong);
// allItems: items without the macro flag are taken too.
bool LoadMacroFile(ConstCharArray fileName, std::int32_t version, bool interactive, void* firstSlot,
                   std::int32_t count, std::int32_t stepsPerMacro, std::int32_t slotSize,
                   DialogFinder finder, bool allItems);

} // namespace MacroDefs
