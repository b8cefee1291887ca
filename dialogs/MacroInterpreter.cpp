// The macro text interpreter: lines executed at once or collected between BEGIN and END into a
// macro, comments, the TARGET prefix and the protocol echo; and macro files run line by line.
#include <algorithm>
#include <cstring>

#include "dialogs/Dial.h"
#include "dialogs/DialShared.h"
#include "dialogs/MacroDefs.h"
#include "dialogs/MacroState.h"
#include "dialogs/Macros.h"
#include "runtime/NumberInput.h"
#include "runtime/Strings.h"
#include "runtime/TextFiles.h"
#include "toolkit/Alerts.h"
#include "toolkit/InOut.h"

namespace Macros {

namespace Interpreter {

bool Defining = false;
std::int32_t DefineIndex = 0;
std::int32_t DefineCount = 0;
char Target = 0;

} // namespace Interpreter

namespace {

using DialDef::DialogRecord;
using DialDef::MacroEntry;
using Interpreter::DefineCount;
using Interpreter::DefineIndex;
using Interpreter::Defining;
using Interpreter::Target;

// The steps a definition collects; slot 0 holds them and one more for the end mark.
constexpr std::int32_t DefinitionLimit = StepCount - 1;
constexpr std::int32_t LineSize = 256;

// Something was written for the line being interpreted: the final echo is not needed.
bool wrote = false;

// The character at i, 0 at and past the text's end.
char At(ConstCharArray text, std::int32_t i) {
    return i >= 0 && i < Strings::Length(text) ? text[i] : '\0';
}

void Note(ConstCharArray text) {
    Alerts::ShellNote(text);
    wrote = true;
}

void WriteLine(ConstCharArray head, ConstCharArray text) {
    InOut::WriteString(head);
    InOut::WriteStringLn(text);
    wrote = true;
}

// dst := the characters of src from `from` up to the first `stop` (none: 0) or the end, at
// most HIGH of them and a NUL.
std::int32_t CopyUpTo(CharArray dst, ConstCharArray src, std::int32_t from, char stop) {
    std::int32_t to = from;
    while (At(src, to) != '\0' && At(src, to) != stop) {
        ++to;
    }
    Strings::Copy(dst, src, from, std::min(to - from, dst.high));
    return to;
}

// TARGET with nothing after it, or a blank and the ID character of an open dialog or '@'.
bool TargetLine(ConstCharArray line) {
    constexpr std::int32_t WordLength = 6;
    const char after = At(line, WordLength);
    if (after == '\0') {
        Target = 0;
        if (ProtocolToNotebook) {
            InOut::WriteStringLn("Macros target window cleared.");
            wrote = true;
        }
        return true;
    }
    if (after != ' ') {
        Note(" ## TARGET: missing space after command ## ");
        return false;
    }
    std::int32_t i = WordLength;
    while (At(line, i) == ' ') {
        ++i;
    }
    const char id = At(line, i);
    DialogRecord* dialog = nullptr;
    if (id == '\0' || !MacroDefs::FindDialogByID(id, dialog)) {
        Note(" ## TARGET: missing or wrong target character ## ");
        return false;
    }
    Target = id;
    if (ProtocolToNotebook) {
        char text[8] = "\"";
        const char ch[2] = {id, '\0'};
        Strings::Append(text, ch);
        Strings::Append(text, "\" -> ");
        InOut::WriteString("Macros target window: ");
        InOut::WriteString(text);
        InOut::WriteStringLn(FromCString(dialog != nullptr ? dialog->name : ""));
        wrote = true;
    }
    return true;
}

// BEGIN, the macro index, then the name up to ';' and the comment after it, into slot 0.
bool BeginLine(ConstCharArray line, std::int32_t word) {
    if (Defining) {
        Defining = false;
        Note(" ## New Macro Definition: \"BEGIN\" not allowed inside definition! ## ");
        return false;
    }
    std::int32_t pos = word + 5;
    std::int32_t index = 0;
    if (!NumberInput::StrToLongInt(line, pos, index) || index < 1 || index > MacroCount()) {
        Note(" ## New Macro Definition: illegal macro index! ## ");
        return false;
    }
    while (At(line, pos) == ' ' || At(line, pos) == ':') {
        ++pos;
    }
    MacroSlot& buffer = *Slot(0);
    pos = CopyUpTo(buffer.name, line, pos, ';');
    if (At(line, pos) == ';') {
        ++pos;
    }
    CopyUpTo(buffer.comment, line, pos, '\0');
    DefineIndex = index;
    DefineCount = 0;
    Defining = true;
    return true;
}

// END: the collected steps and an end mark become the macro's steps.
bool EndLine(ConstCharArray line) {
    if (!Defining) {
        return true;
    }
    const bool assigned = DefineCount > 0 && DefineIndex >= 1 && DefineIndex <= MacroCount();
    if (assigned) {
        MacroSlot& buffer = *Slot(0);
        MacroSlot& macro = *Slot(DefineIndex);
        std::memcpy(macro.steps, buffer.steps, sizeof(MacroEntry) * DefineCount);
        macro.steps[DefineCount] = {};
        if (buffer.name[0] != '\0') {
            Strings::Assign(macro.name, ConstCharArray(buffer.name));
            Strings::Assign(macro.comment, ConstCharArray(buffer.comment));
        }
        Strings::Clear(buffer.name);
        Strings::Clear(buffer.comment);
        buffer.steps[0] = {};
        UpdateMacroItems(true);
    } else {
        Note(" ## New Macro Definition: error assigning macro! ## ");
    }
    Defining = false;
    if (ProtocolToNotebook) {
        WriteLine("defining: ", line);
    }
    return assigned;
}

// The item of a step on a hidden-text item; NIL for any other step.
const DialDef::DialogItem* HiddenItem(const MacroEntry& step) {
    DialogRecord* dialog = nullptr;
    if (step.item < 1 || !MacroDefs::FindDialogByID(step.dialogId, dialog) || dialog == nullptr) {
        return nullptr;
    }
    const DialDef::DialogItem* item = DialDef::Item(*dialog, step.item);
    return item != nullptr && item->hiddenText ? item : nullptr;
}

// The echo of a step that has no text line: the line itself, or for a hidden-text item only
// the ID character and the item's name.
void EchoUnwritten(const MacroEntry& step, ConstCharArray shown) {
    const DialDef::DialogItem* hidden = HiddenItem(step);
    if (hidden == nullptr) {
        WriteLine("## ", shown);
        return;
    }
    char text[LineSize] = {step.dialogId, ' ', '\0'};
    Strings::Append(text, ConstCharArray(hidden->name));
    WriteLine("## ", text);
}

// A step line: collected while defining, otherwise executed at once.
bool StepLine(CharArray line, CharArray shown, bool allItems) {
    if (!Defining && Target != 0) {
        const char prefix[3] = {Target, ' ', '\0'};
        Strings::Insert(line, prefix, 0);
        Strings::Assign(shown, line);
    }
    MacroEntry step = {};
    if (!MacroDefs::ParseMacroStep(line, step, MacroDefs::FindDialogByID, allItems)) {
        return true;
    }
    DialogRecord* dialog = nullptr;
    if (Defining) {
        if (step.item >= 1 && DefineCount < DefinitionLimit) {
            Slot(0)->steps[DefineCount++] = step;
        }
    } else {
        if (!MacroDefs::FindDialogByID(step.dialogId, dialog)) {
            Note(" ## target dialog not known ## ");
            return false;
        }
        if (dialog == ControlDialog() && Interpreter::WaitItem() >= 1 &&
            step.item == Interpreter::WaitItem()) {
            // "error: " and the note on one line.
            Note("error:  ## \" Wait\" valid only in macro definition! ## ");
            return true;
        }
    }
    if (ProtocolToNotebook) {
        InOut::WriteString(FromCString(Defining ? "defining: " : "MACRO: "));
        if (!MacroDefs::WriteMacroStep(step, MacroDefs::FindDialogByID)) {
            EchoUnwritten(step, shown);
        }
        wrote = true;
    }
    if (!Defining && Dial::IsOpen(dialog)) {
        Dial::PlayItemEvent(dialog, step, true);
    }
    return true;
}

// The rules after the recording check and the begin and end calls, in their order.
bool Interpret(CharArray line, CharArray shown, bool insideSelection, bool allItems) {
    if (At(line, 0) == ';') {
        if (ProtocolToNotebook) {
            InOut::WriteStringLn(line);
            wrote = true;
        }
        return true;
    }
    if (!Defining && MacroDefs::KeywordAt(line, 0, "TARGET")) {
        return TargetLine(line);
    }
    if (!insideSelection) {
        if (Defining) {
            Defining = false;
            Note(" ## New Macro Definition: \"END\" not inside text selection! ## ");
            return false;
        }
        return StepLine(line, shown, allItems);
    }
    std::int32_t word = 0;
    while (At(line, word) == ' ') {
        ++word;
    }
    if (MacroDefs::IsDefinitionWord(line, "BEGIN")) {
        return BeginLine(line, word);
    }
    if (MacroDefs::IsDefinitionWord(line, "END")) {
        return EndLine(line);
    }
    return StepLine(line, shown, allItems);
}

} // namespace

bool InterpretLine(CharArray line, bool begin, bool end, bool insideSelection, bool allItems) {
    if (Dial::Recording) {
        Alerts::ShellNote(" ## Cannot start macro interpreter while a macro is recording ## ");
        return false;
    }
    if (end) {
        SetStopItem(false);
        return true;
    }
    if (begin) {
        SetStopItem(true);
        return true;
    }
    char shown[LineSize];
    Strings::Assign(shown, line);
    wrote = false;
    const bool result = Interpret(line, shown, insideSelection, allItems);
    if (ProtocolToNotebook && !wrote) {
        WriteLine(FromCString(Defining ? "defining: " : "error: "), shown);
    }
    return result;
}

bool ExecuteMacroText(ConstCharArray fileName, bool interactive) {
    char line[LineSize];
    Files::FileRec file = {};
    if (!MacroDefs::OpenMacroFile(fileName, FileVersion, interactive, true, line, file)) {
        return false;
    }
    const bool protocol = ProtocolToNotebook;
    ProtocolToNotebook = false;
    if (InterpretLine(line, true, false, false, true)) {
        bool tooLong = false;
        while (MacroDefs::ReadMacroLine(file, line, tooLong)) {
            if (tooLong) {
                // Its tail would be read as a line of its own: the run stops here.
                Alerts::ShellNote(" ## Macro line longer than 255 characters: not executed ## ");
                break;
            }
            if (line[0] != '\0' && !InterpretLine(line, false, false, false, true)) {
                break;
            }
        }
    }
    TextFiles::CloseText(file);
    InterpretLine(line, false, true, false, true);
    ProtocolToNotebook = protocol;
    return true;
}

} // namespace Macros
