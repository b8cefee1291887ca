// Value dialogs: one to four labelled number fields, and the macro-choice question.
#pragma once

#include <cstdint>

#include "runtime/OpenArray.h"

namespace AskValues {

void Init();

// Start-chain reset; empty.
void Reset();

// Field types: 0 a 16-bit integer, 1 a 32-bit integer, 2 a 32-bit real, 3 a 64-bit real.
enum ValueType : std::int32_t { Integer16 = 0, Integer32 = 1, Real32 = 2, Real64 = 3 };

// The title, one label and one value per field; OK validates every field (a field that does not
// parse beeps and keeps the dialog open) and stores the values; TRUE on OK. A NIL value address
// gives FALSE without showing anything.
bool AskValue(ConstCharArray title, ConstCharArray label, void* value, std::int32_t type);
bool AskValues2(ConstCharArray title, ConstCharArray label1, void* value1, std::int32_t type1,
                ConstCharArray label2, void* value2, std::int32_t type2);
bool AskValues3(ConstCharArray title, ConstCharArray label1, void* value1, std::int32_t type1,
                ConstCharArray label2, void* value2, std::int32_t type2, ConstCharArray label3,
                void* value3, std::int32_t type3);
bool AskValues4(ConstCharArray title, ConstCharArray label1, void* value1, std::int32_t type1,
                ConstCharArray label2, void* value2, std::int32_t type2, ConstCharArray label3,
                void* value3, std::int32_t type3, ConstCharArray label4, void* value4,
                std::int32_t type4);
// The common form behind the four: `count` fields of the arrays.
bool NumberDialog(ConstCharArray title, const ConstCharArray labels[4], std::int32_t count,
                  void* const values[4], const std::int32_t types[4]);

// "You selected a macro during macro recording:": 1 assign and name the recorded macro, 2 copy
// the macro's contents, 3 record a call to the macro itself, 4 cancel (also Escape).
std::int32_t AskMacroChoice();

} // namespace AskValues
