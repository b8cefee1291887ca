// The macro text language, macro files and function-key macros.
#pragma once

#include <cstdint>

#include "dialogs/DialDef.h"
#include "runtime/OpenArray.h"

namespace MacroDefs {

void Init();

// Start chain: no function key carries a macro.
void ClearFunctionKeys();

// Finds an open dialog by its ID character. dialog first takes the head of the open-dialog
// list (NIL when none is open); '@' gives TRUE with it at once. Otherwise the first dialog
// whose ID character equals id, both upper-cased; FALSE when none.
bool FindDialogByID(char id, DialDef::DialogRecord*& dialog);
using DialogFinder = bool (*)(char id, DialDef::DialogRecord*& dialog);

// Writes step i (0-based) of the steps 0..high as one macro text line on the sequential output;
// FALSE when the macro is empty, i is not below stepCount or lies past the end mark.
bool WriteStepOfMacro(std::int32_t i, const DialDef::MacroEntry* steps, std::int32_t high,
                      std::int32_t stepCount, DialogFinder finder);

// Macro files over an array of slots: firstSlot is the first macro's slot, count the number of
// macros, stepsPerMacro the steps of each and slotSize the bytes from one slot to the next. A
// slot holds a 32-character name, a 96-character comment, then the steps.
bool SaveMacroFile(ConstCharArray fileName, std::int32_t version, void* firstSlot,
                   std::int32_t count, std::int32_t stepsPerMacro, std::int32_t slotSize,
                   DialogFinder finder);
// Writes the macros in file form on the sequential output.
void ListMacros(std::int32_t version, void* firstSlot, std::int32_t count,
                std::int32_t stepsPerMacro, std::int32_t slotSize, DialogFinder finder);
// allItems: items without the macro flag are taken too.
bool LoadMacroFile(ConstCharArray fileName, std::int32_t version, bool interactive, void* firstSlot,
                   std::int32_t count, std::int32_t stepsPerMacro, std::int32_t slotSize,
                   DialogFinder finder, bool allItems);

} // namespace MacroDefs
