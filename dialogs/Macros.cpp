// Macro slots, recorder and player.
#include "dialogs/Macros.h"

#include <cstring>

#include "dialogs/Dial.h"
#include "dialogs/DialShared.h"
#include "dialogs/MacroDefs.h"
#include "dialogs/MacroState.h"
#include "runtime/Buffer.h"
#include "runtime/Clock.h"
#include "runtime/FileSelect.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "toolkit/Alerts.h"
#include "toolkit/Application.h"
#include "toolkit/AskValues.h"
#include "toolkit/Cursor.h"
#include "toolkit/InOut.h"
#include "toolkit/Menus.h"

namespace Macros {

using DialDef::DialogItem;
using DialDef::DialogRecord;
using DialDef::IsEndMark;
using DialDef::KeyStep;
using DialDef::MacroEntry;
using DialDef::MenuStep;

namespace {

// The last step index; a recording of this many steps gets its end mark there.
constexpr std::int32_t LastStep = StepCount - 1;
// Both values are added to Clock::Now, in seconds. ExecuteMacro sets the first playback blink two
// seconds ahead, so PlaybackBlink leaves the button alone for the start of a playback and then
// repeats every half second.
constexpr double BlinkInterval = 0.5;
constexpr double FirstPlaybackBlink = 2.0;

bool initialised = false;

// The slots in the data block of "MacrosHeap"; entries 0..count are valid.
Buffer::Handle heap = nullptr;
// Slot 0 is the record buffer and slots 1 to count are the macros. The pointers lead into one
// contiguous block owned by heap, so they must be dropped whenever that block is deleted. They are
// null until Setup has succeeded.
MacroSlot* slots[MaxMacros + 1] = {};
std::int32_t count = 0;

// Never null: without a dialog of its own it points at the empty record, and code that touches
// dialog items asks ControlOpen first.
DialogRecord* control = &Dial::EmptyDialog;
std::int16_t waitItem = 0;
std::int16_t waitIndicator = 0;
std::int16_t reservedItem = 0;
std::int16_t relativeItem = 0;
std::int16_t recordItem = 0;
// The macro buttons are consecutive items, macro 1 on firstButton. A value below 1 in firstButton
// means there are no macro buttons.
std::int16_t firstButton = 0;
std::int16_t lastButton = 0;

// The player: the macro and step playing, the macros on the way, and the call stack, whose
// entries 0..count each hold a macro (0: free) and the step to resume at.
struct CallEntry {
    std::int32_t macro;
    std::int32_t step;
};
std::int32_t current = 0;
std::int32_t stepIndex = 0;
// Marks the macro playing and the callers it will return to. PlayCall looks here to skip a call
// that would re-enter one of them.
bool active[MaxMacros + 1] = {};
// Entry 0 is filled by ExecuteMacro with the started macro itself, not with a caller. It keeps the
// bottom entry occupied, and its release in EndOfMacro is the sign that the whole playback has
// finished.
CallEntry stack[MaxMacros + 1] = {};

// There is no timer behind a wait: Waiting compares the clock with the deadline when it is called,
// and the done procedure runs from there or from an explicit StopWait.
bool waitRunning = false;
double waitDeadline = 0.0;
Procedure waitDoneProc = nullptr;

double nextPlaybackBlink = 0.0;
// True while the Record button carries the text "STOP", so that the text is set once and put back
// once.
bool stopShown = false;
double nextRecordingBlink = 0.0;
// Remembers that RecordingBlink has switched the menu bar flash on, so StopMenuFlash switches it
// off only when there is something to undo.
bool flashed = false;
bool blinkPhase = false;

// The Macros menu and the item of each of its entries; 0 absent.
struct MenuItems {
    std::int32_t load;
    std::int32_t save;
    std::int32_t list;
    std::int32_t record;
    std::int32_t stopExecuting;
    std::int32_t deleteLast;
    std::int32_t executeWhileRecording;
    std::int32_t protocol;
    std::int32_t readOnly;
    std::int32_t openEditor;
    std::int32_t mergeText;
    std::int32_t saveText;
    std::int32_t firstExecute;
    std::int32_t lastExecute; // the last Execute entry the menu could hold
};
std::int32_t menu = 0;
MenuItems items = {};

void NoProcedure() {}
void NoItemHit(DialogRecord*, std::int16_t) {}

// The hooks are never null; NoProcedure stands in for an absent one, so they are called without a
// test.
Procedure openEditor = NoProcedure;
Procedure mergeText = NoProcedure;
Procedure saveText = NoProcedure;
Procedure abortInterpretation = NoProcedure;
Procedure recordingHook = NoProcedure;

bool ControlOpen() {
    return Dial::IsOpen(control);
}

DialogItem* ControlItem(std::int32_t k) {
    return ControlOpen() ? DialDef::Item(*control, k) : nullptr;
}

void RedrawControlItem(std::int16_t k) {
    if (ControlOpen() && k >= 1) {
        Dial::RedrawItem(control, k);
    }
}

// The control dialog's button for macro k; 0 when there is none.
std::int16_t ButtonOf(std::int32_t k) {
    const std::int32_t b = firstButton + k - 1;
    return k >= 1 && b <= lastButton && firstButton >= 1 ? static_cast<std::int16_t>(b) : 0;
}

// The macro a control-dialog item stands for; 0 when it is no macro button.
std::int32_t MacroOfButton(const DialogRecord* dialog, std::int32_t item) {
    if (dialog != control || !ControlOpen() || firstButton < 1 || item < firstButton ||
        item > lastButton) {
        return 0;
    }
    return item - firstButton + 1;
}

void RecordStep(DialogRecord* dialog, std::int16_t item);

bool IsEmpty(const MacroSlot& slot) {
    return IsEndMark(slot.steps[0]);
}

MacroSlot& RecordBuffer() {
    return *slots[0];
}

// Changes the text only; the caller redraws the item.
void SetRecordText(ConstCharArray text) {
    if (DialogItem* item = ControlItem(recordItem)) {
        Strings::Assign(item->text, text);
    }
}

// "Record" again on the Record button after playback showed "STOP".
void PutBackRecordText() {
    if (!stopShown) {
        return;
    }
    stopShown = false;
    SetRecordText("Record");
    RedrawControlItem(recordItem);
}

// Must be called before RecordCount is raised for step i, because RecordCount + 1 is passed on as
// the number of steps including the new one.
void EchoStep(std::int32_t i) {
    MacroDefs::WriteStepOfMacro(i, RecordBuffer().steps, LastStep, RecordCount + 1,
                                MacroDefs::FindDialogByID);
}

// After a step was added: the end mark behind it, and the store question once the buffer has
// no room left for another step and its end mark.
void StepAdded() {
    // If the user goes on recording after the question, one more step fits into LastStep and
    // RecordCount becomes StepCount. There is then no place for an end mark, and readers of the
    // steps have to stop at the array bound as well.
    if (RecordCount <= LastStep) {
        RecordBuffer().steps[RecordCount].item = 0;
    }
    if (RecordCount >= LastStep) {
        ToggleRecording("Buffer is full: index of macro to store :");
    }
}

// Saves the caller in the first free entry and makes m the playing macro. PlayCall has already
// moved stepIndex past the call, so the saved index is where the caller resumes: a call at step 4
// of macro 2 stores {2, 5}.
void PushCall(std::int32_t m) {
    for (std::int32_t e = 0; e <= count; ++e) {
        if (stack[e].macro == 0) {
            stack[e] = {current, stepIndex};
            active[m] = true;
            current = m;
            stepIndex = 0;
            return;
        }
    }
    // A stack of count + 1 entries is full only when tail calls led back into macros still on
    // it: such a call is skipped like a recursive one.
    Alerts::ShellNote("  ## recursive macro call: skipped ## ");
}

// Returns to the caller in the topmost used entry, or ends the playback. With {1, 0} in entry 0
// and {2, 5} in entry 1, the search stops at e = 2, entry 1 is freed and macro 2 goes on at step
// 5. When only entry 0 is left, freeing it leads to StopPlayback.
void EndOfMacro() {
    std::int32_t e = 1;
    while (e <= count && stack[e].macro != 0) {
        ++e;
    }
    CallEntry& last = stack[e - 1];
    active[current] = false;
    current = last.macro;
    stepIndex = last.step;
    last.macro = 0;
    if (stack[0].macro == 0) {
        StopPlayback();
    }
}

// A step on macro button m: a call of macro m.
void PlayCall(std::int32_t m) {
    // A button can exist for a macro number beyond count; playback ends there instead of reading
    // an empty slot pointer.
    if (m > count) {
        StopPlayback();
        return;
    }
    const MacroSlot& playing = *slots[current];
    // A call with further steps behind it needs a return address and goes on the stack. The bound
    // is tested first, since a full macro has no step after LastStep to look at.
    if (stepIndex < LastStep && !IsEndMark(playing.steps[stepIndex + 1])) {
        ++stepIndex;
        if (active[m]) {
            Alerts::ShellNote("  ## recursive macro call: skipped ## ");
        } else {
            PushCall(m);
        }
        return;
    }
    // A call in the last step replaces the caller and leaves the stack as it is. A macro that ends
    // by calling itself thus repeats until it is stopped, without using up entries. The old mark
    // is cleared before the new one is set because m may equal current.
    active[current] = false;
    active[m] = true;
    current = m;
    stepIndex = 0;
}

// The first recorded step on button k of the control dialog; -1 when none.
std::int32_t FindSelfReference(std::int32_t k) {
    const std::int16_t button = ButtonOf(k);
    if (button == 0) {
        return -1;
    }
    const char id = Strings::Cap(control->idChar);
    for (std::int32_t i = 0; i < RecordCount; ++i) {
        const MacroEntry& step = RecordBuffer().steps[i];
        if (step.item == button && Strings::Cap(step.dialogId) == id) {
            return i;
        }
    }
    return -1;
}

// Asks for the name and stores the recording as macro k; FALSE when the user cancelled.
bool NameAndStore(std::int32_t k) {
    MacroSlot& macro = *slots[k];
    char name[NameSize] = "";
    // UpdateMacroItems names free slots "empty"; that placeholder is not offered as a default
    // name.
    if (!Strings::Equal(ConstCharArray(macro.name), "empty")) {
        Strings::Assign(CharArray(name, 20), ConstCharArray(macro.name));
    }
    for (;;) {
        if (!Alerts::AskString("Give a NAME to this macro:", name)) {
            return false;
        }
        // An empty answer is refused and the question repeated; the only way out without a name is
        // to cancel.
        if (name[0] != '\0') {
            break;
        }
        Alerts::Beep();
        Alerts::NoteAlert("Macro name cannot be empty!");
    }
    // The comment belongs to the macro stored before. It survives only when the same name is given
    // again, which is taken as a new recording of that macro.
    if (!Strings::Equal(ConstCharArray(macro.name), ConstCharArray(name))) {
        Strings::Clear(macro.comment);
    }
    Strings::Assign(RecordBuffer().name, ConstCharArray(name));
    Strings::Assign(macro.name, ConstCharArray(name));
    // The whole array is copied, so the end mark written by StepAdded goes along and steps of the
    // slot's former macro do not remain behind it.
    std::memcpy(macro.steps, RecordBuffer().steps, sizeof macro.steps);
    Modified = true;
    if (DialogItem* button = ControlItem(ButtonOf(k))) {
        button->light = false;
    }
    UpdateMacroItems(true);
    return true;
}

// Stores the buffer and ends the recording. Each early return, including a cancelled name, leaves
// Recording and the recorded steps as they were, so the user can go on.
void StoreRecording(std::int32_t k) {
    if (RecordCount == 0) {
        Alerts::Beep();
        Alerts::NoteAlert("Macro Recording is empty!");
        return;
    }
    const std::int32_t self = FindSelfReference(k);
    // With 5 steps, a call of macro k at index 2 is refused, because playing would re-enter k with
    // steps still to come. At index 4 it is the last step, which PlayCall can handle as a loop, so
    // the user is asked.
    if (self >= 0 && self < RecordCount - 1) {
        Alerts::NoteAlert("CYCLIC REFERENCE - ignored: This macro has already been called during "
                          "the recording!");
        return;
    }
    if (self >= 0) {
        Alerts::Beep();
        if (Alerts::Alert3("WARNING:    This macro would call itself.  Do you want to record it "
                           "as last entry, or ignore it?",
                           "", "Last entry", "Ignore", 3) != 2) {
            return;
        }
    }
    if (!NameAndStore(k)) {
        return;
    }
    // UpdateRecording acts on the new value of the flag and sets RecordCount to 0, so both lines
    // must come after the steps have been copied to the slot.
    Dial::Recording = false;
    UpdateRecording();
    const MacroSlot& macro = *slots[k];
    if (DialogItem* button = ControlItem(ButtonOf(k))) {
        Strings::Assign(button->text, ConstCharArray(macro.name));
    }
    RedrawControlItem(recordItem);
    UpdateMacroItems(true);
    char line[NameSize + 24] = "MACRO stored in: \"";
    Strings::Append(line, ConstCharArray(macro.name));
    Strings::Append(line, "\".");
    InOut::WriteStringLn(line);
}

// Appends the steps of macro k to the recording, all or none. They become the recording's own
// steps, so later changes to macro k do not affect them.
void CopyMacro(std::int32_t k) {
    const MacroSlot& macro = *slots[k];
    const std::int32_t before = RecordCount;
    for (std::int32_t i = 0; i < StepCount && !IsEndMark(macro.steps[i]); ++i) {
        // The last place is kept for the end mark. On overflow the count returns to its former
        // value and the end mark is set there, which cuts off the part already copied.
        if (RecordCount >= LastStep) {
            RecordCount = before;
            RecordBuffer().steps[RecordCount].item = 0;
            Alerts::Beep();
            Alerts::NoteAlert("Macro Buffer overflow: Copying of macro failed!");
            return;
        }
        RecordBuffer().steps[RecordCount] = macro.steps[i];
        EchoStep(RecordCount);
        ++RecordCount;
    }
    StepAdded();
}

// The label of the store question: "      Macro Index [1..N]".
void IndexLabel(CharArray label) {
    Strings::Assign(label, "      Macro Index [1..");
    NumberText::AppendInt(count, label, 0);
    Strings::Append(label, "]");
}

// "name.ext" becomes "name.mac"; a name without an extension gets one.
void ReplaceExtension(CharArray name) {
    std::int32_t dot = -1;
    for (std::int32_t i = 0; i <= name.high && name[i] != '\0'; ++i) {
        if (name[i] == '.') {
            dot = i;
        } else if (name[i] == '/' || name[i] == '\\' || name[i] == ':') {
            dot = -1;
        }
    }
    if (dot >= 0) {
        name[dot] = '\0';
    }
    Strings::Append(name, ".mac");
}

void RecordStep(DialogRecord* dialog, std::int16_t item) {
    if (!Dial::IsOpen(dialog) || slots[0] == nullptr || RecordCount >= StepCount) {
        return;
    }
    // DeleteLastEntry sets this flag. The next step that gets past the checks above is dropped and
    // clears it, so one request swallows one step.
    if (SkipNextStep) {
        SkipNextStep = false;
        return;
    }
    // The event has to be taken before the start values are restored below, or the step would hold
    // the old values and not the user's input.
    Dial::MakeItemEvent(dialog, item, RecordBuffer().steps[RecordCount], true);
    EchoStep(RecordCount);
    if (!ExecuteWhileRecording && item >= 1) {
        Dial::RestoreStartValues(dialog);
    }
    ++RecordCount;
    StepAdded();
}

// Clears the position, the marks and the stack but not Executing, which the callers set
// themselves.
void ClearPlayer() {
    current = 0;
    stepIndex = 0;
    std::memset(active, 0, sizeof active);
    std::memset(stack, 0, sizeof stack);
}

} // namespace

// The number of steps in slot 0 and also the index at which the next one is written; it ranges
// from 0 to StepCount.
std::int32_t RecordCount = 0;
bool SkipNextStep = false;
std::int32_t FileVersion = 0;
char FileName[260] = "Macros.mac";
bool ExecuteWhileRecording = true;
bool ProtocolToNotebook = false;
bool ReadOnlyText = false;
bool Modified = false;
bool Executing = false;
bool Interpreting = false;

// Gives null for an index outside 0 to count, and for slot 0 before Setup has succeeded, so the
// result needs a test.
MacroSlot* Slot(std::int32_t k) {
    return k >= 0 && k <= count ? slots[k] : nullptr;
}

// The menu entry stays enabled while the interpreter runs, even when a playback ends. Each call
// also ends the interpreter's defining state.
void SetStopItem(bool on) {
    Menus::SetMenuEntryEnabled(menu, items.stopExecuting, on || Interpreting);
    Interpreter::Defining = false;
}

std::int16_t Interpreter::WaitItem() {
    return waitItem;
}

std::int32_t MacroCount() {
    return count;
}

DialogRecord* ControlDialog() {
    return control;
}

// Drops the former state first, so a failed setup leaves no macros and no control dialog. It must
// come before MakeMenu, which builds its Execute entries from count and puts the first end marks
// into the new slots.
bool Setup(DialogRecord* dialog, std::int32_t fileVersion, std::int32_t n, std::int16_t wait,
           std::int16_t indicator, std::int16_t reserved, std::int16_t relative,
           std::int16_t record, std::int16_t first, std::int16_t last) {
    ClearState();
    if (n > MaxMacros) {
        Alerts::NoteAlert("Macros initialization failed: too many macros!");
        return false;
    }
    if (heap != nullptr) {
        Buffer::Delete(heap);
    }
    heap = Buffer::Create("MacrosHeap", Buffer::Block);
    if (heap == nullptr) {
        Alerts::NoteAlert("Macros initialization failed: workspace could not be allocated!");
        return false;
    }
    void* block = nullptr;
    // One slot more than n is allocated for the record buffer, so n = 20 gives 21 slots. A
    // negative n allocates nothing, leaves block null and fails below.
    if (n >= 0) {
        Buffer::AllocateData(heap, static_cast<std::int32_t>((n + 1) * sizeof(MacroSlot)), block);
    }
    if (block == nullptr) {
        Alerts::NoteAlert("Macros initialization failed: buffer could not be allocated!");
        Buffer::Delete(heap);
        return false;
    }
    auto* first0 = static_cast<MacroSlot*>(block);
    for (std::int32_t k = 0; k <= n; ++k) {
        slots[k] = first0 + k;
    }
    count = n;
    control = dialog != nullptr ? dialog : &Dial::EmptyDialog;
    FileVersion = fileVersion;
    waitItem = wait;
    waitIndicator = indicator;
    reservedItem = reserved;
    relativeItem = relative;
    recordItem = record;
    firstButton = first;
    lastButton = last;
    // The macros recorded into the slots are asked about before the quit drops them.
    Application::AddQuitCheck(MayDropRecorded);
    return true;
}

std::int32_t MenuNumber() {
    return menu;
}

std::int32_t FirstExecuteItem() {
    return items.firstExecute;
}

// Builds the menu anew and empties all the slots as well, so macros have to be loaded after this
// call and not before it.
void MakeMenu(bool withLoad, bool withSave, bool withEditor) {
    Executing = false;
    ClearPlayer();
    RecordCount = 0;
    nextPlaybackBlink = 0.0;
    if (menu != 0) {
        Menus::DiscardMenu(menu);
    }
    // Entries that are not added below keep item number 0, which the rest of the code reads as
    // absent.
    items = {};
    Menus::DefineMenu(menu, "Macros");
    if (menu == 0) {
        return;
    }
    std::int32_t next = 0;
    // Returns the item number of the new entry, counted from 1. Separators take a number too, so
    // each has to go through this function or the numbers after it would be wrong.
    auto add = [&next](ConstCharArray text) {
        Menus::AddMenuEntry(menu, text);
        return ++next;
    };
    if (withLoad) {
        items.load = add("Load...");
    }
    if (withSave) {
        items.save = add("Save...");
    }
    items.list = add("List");
    items.record = add("Start Recording");
    items.stopExecuting = add("Stop Executing");
    items.deleteLast = add("Delete Last Entry");
    add("-");
    items.executeWhileRecording = add("Execute while Recording");
    items.protocol = add("Protocol to Notebook");
    if (withEditor) {
        items.readOnly = add("Read-only Macro Text");
        add("-");
        items.openEditor = add("Open Macros Editor");
        items.mergeText = add("Merge Macros Text...");
        items.saveText = add("Save Macros Text...");
    }
    add("-");
    // A menu holds items 1 to 31: only the Execute entries up to item 31 are made.
    items.firstExecute = next + 1;
    // Starts one below the first entry, so that the range is empty when there are no macros.
    items.lastExecute = items.firstExecute - 1;
    for (std::int32_t k = 1; k <= count && items.firstExecute + k - 1 <= Menus::ItemLimit; ++k) {
        char text[16] = "Execute ";
        NumberText::AppendInt(k, text, 0);
        items.lastExecute = add(text);
    }
    Menus::AddMenuToBar(menu);

    const struct {
        std::int32_t item;
        Menus::Procedure proc;
    } procs[] = {
        {items.load, LoadCommand},
        {items.save, SaveCommand},
        {items.list, ListCommand},
        {items.record, StartRecordingCommand},
        {items.stopExecuting, StopExecuting},
        {items.deleteLast, DeleteLastEntry},
        {items.executeWhileRecording, ToggleExecuteWhileRecording},
        {items.protocol, ToggleProtocol},
        {items.readOnly, ToggleReadOnly},
        {items.openEditor, openEditor},
        {items.mergeText, mergeText},
        {items.saveText, saveText},
    };
    for (const auto& p : procs) {
        if (p.item != 0) {
            Menus::SetMenuEntryProc(menu, p.item, p.proc);
        }
    }
    for (std::int32_t item = items.firstExecute; item <= items.lastExecute; ++item) {
        Menus::SetMenuEntryProc(menu, item, ExecuteItemCommand);
    }
    Menus::SetMenuEntryEnabled(menu, items.stopExecuting, false);
    Menus::SetMenuEntryEnabled(menu, items.deleteLast, false);
    Menus::SetMenuEntryMark(menu, items.executeWhileRecording, ExecuteWhileRecording);
    Menus::SetMenuEntryMark(menu, items.protocol, ProtocolToNotebook);
    if (items.readOnly != 0) {
        Menus::SetMenuEntryMark(menu, items.readOnly, ReadOnlyText);
    }

    // Slot 0 is included, so the record buffer starts out empty too. UpdateMacroItems then
    // recognises the slots by their end mark and names the macros "empty".
    for (std::int32_t k = 0; k <= count && slots[k] != nullptr; ++k) {
        Strings::Clear(slots[k]->comment);
        slots[k]->steps[0].item = 0;
    }
    UpdateMacroItems(true);
}

// Brings names, menu entries and buttons in line with the slots, and must follow any change of
// their contents. An empty macro 3 shows as "Execute 3" and is disabled; one named Sweep shows as
// "Execute 'Sweep'". Without a menu nothing is updated, not even the buttons.
void UpdateMacroItems(bool redraw) {
    if (menu == 0) {
        return;
    }
    for (std::int32_t k = 1; k <= count; ++k) {
        MacroSlot& macro = *slots[k];
        const bool empty = IsEmpty(macro);
        char text[49] = "Execute ";
        if (empty) {
            Strings::Assign(macro.name, "empty");
            NumberText::AppendInt(k, text, 0);
        } else {
            Strings::Append(text, "'");
            Strings::Append(text, ConstCharArray(macro.name));
            Strings::Append(text, "'");
        }
        const std::int32_t entry = items.firstExecute + k - 1;
        // Macros without a menu entry are passed over here but still get their button updated.
        if (entry <= items.lastExecute) {
            Menus::SetMenuEntryText(menu, entry, text);
            Menus::SetMenuEntryEnabled(menu, entry, !empty);
        }
        const std::int16_t b = ButtonOf(k);
        if (DialogItem* button = ControlItem(b)) {
            Strings::Assign(button->text, ConstCharArray(macro.name));
            button->light = empty;
            if (redraw) {
                RedrawControlItem(b);
            }
        }
    }
    if (redraw) {
        Menus::UpdateMenus(true);
    }
}

// --- Recording --------------------------------------------------------------------------------

void SetItemHitHook() {
    recordingHook();
    if (Dial::Recording) {
        Dial::ItemHit = RecordHook;
        Dial::ExecuteItemProcs = ExecuteWhileRecording;
    } else {
        Dial::ItemHit = NoItemHit;
        Dial::ExecuteItemProcs = true;
    }
}

// Carries out a change that the caller has already made to Dial::Recording: hooks, menu entries
// and the line in the output follow the flag.
void UpdateRecording() {
    if (Waiting() || Executing || Interpreting) {
        StopExecuting();
        StopWait();
        // A recording cannot start while any of these runs; one that ends (a wait its own step
        // started still running) ends all the same, with its menu entries and its line.
        if (Dial::Recording) {
            Dial::Recording = false;
            SetItemHitHook();
            return;
        }
    }
    Dial::RelativeStep = false;
    Dial::RelativeNext = false;
    // The buffer is counted as empty at the start and at the end of a recording, so whatever is to
    // be kept must be stored before this point.
    RecordCount = 0;
    SkipNextStep = false;
    SetItemHitHook();
    if (Dial::Recording) {
        Menus::SetMenuEntryText(menu, items.record, "Stop Recording ");
    } else {
        Menus::SetMenuEntryText(menu, items.record, "Start Recording");
    }
    Menus::SetMenuEntryEnabled(menu, items.deleteLast, Dial::Recording);
    InOut::WriteLn();
    if (Dial::Recording) {
        InOut::WriteString("Start of MACRO recording: ");
    } else {
        InOut::WriteString("End of MACRO recording. ");
    }
    InOut::WriteLn();
}

// Starts a recording, or ends one. With steps in the buffer it first asks where to store them;
// with none it just switches the flag.
void ToggleRecording(ConstCharArray prompt) {
    if (Dial::Recording && RecordCount > 0) {
        char label[40];
        IndexLabel(label);
        std::int32_t index = 1;
        for (;;) {
            if (!AskValues::AskValue(prompt, label, &index, AskValues::Integer32)) {
                // Cancelling the index leads to a second question. Answer 2 leaves the loop and
                // drops the recording; any other answer lets it continue.
                if (Alerts::Alert3("Do you want to continue to record this macro?", "", "Abort",
                                   "Continue", 3) != 2) {
                    return;
                }
                break;
            }
            if (index >= 1 && index <= count) {
                // Storing ends the recording itself when it succeeds, so this returns without the
                // switch below, which would start a new one.
                MacroButtonChoice(index, 1);
                return;
            }
            Alerts::Beep();
        }
    }
    Dial::Recording = !Dial::Recording;
    UpdateRecording();
    RedrawControlItem(recordItem);
}

void StartRecordingCommand() {
    if (Executing && !Dial::Recording) {
        Alerts::ShellNote(" ## Cannot start recording while a macro is executing ## ");
        return;
    }
    ToggleRecording("Enter index of macro to store :");
}

// The engine's hook while recording: it sorts out hits that are not to be steps, turns macro
// buttons into a question and passes the rest to RecordStep.
void RecordHook(DialogRecord* dialog, std::int16_t item) {
    if (dialog == nullptr ||
        !(item == MenuStep || item == KeyStep || (item >= 1 && item <= dialog->itemCount))) {
        return;
    }
    if (RecordCount >= StepCount) {
        Alerts::NoteAlert("Cannot record anymore, because the record buffer is full!");
        return;
    }
    // The menu entry that stops the recording is not recorded, nor is a menu step without a valid
    // menu and item.
    if (item == MenuStep && (Menus::LastMenu < 1 || Menus::LastItem < 1 ||
                             (Menus::LastMenu == menu && Menus::LastItem == items.record))) {
        return;
    }
    if (dialog == control && ControlOpen()) {
        // The Record button controls the recording and is never a step of it.
        if (item == recordItem) {
            return;
        }
        if (const std::int32_t k = MacroOfButton(dialog, item); k != 0) {
            MacroButtonChoice(k, AskValues::AskMacroChoice());
            return;
        }
    }
    RecordStep(dialog, item);
}

// Setting the count back and writing the end mark is enough; the old step is overwritten by the
// next one. The skip flag is set even if there was nothing to delete.
void DeleteLastEntry() {
    SkipNextStep = true;
    if (RecordCount > 0 && slots[0] != nullptr) {
        --RecordCount;
        RecordBuffer().steps[RecordCount].item = 0;
        InOut::WriteStringLn("Deleted last entry. ");
    }
}

// Answer 1 stores the recording as macro k, 2 copies the steps of macro k into it, and 3 records a
// call of macro k, which needs a button to refer to. Other answers do nothing.
void MacroButtonChoice(std::int32_t k, std::int32_t answer) {
    if (k < 1 || k > count) {
        return;
    }
    switch (answer) {
    case 1:
        StoreRecording(k);
        break;
    case 2:
        CopyMacro(k);
        break;
    case 3:
        if (ControlOpen() && ButtonOf(k) != 0) {
            RecordStep(control, ButtonOf(k));
        }
        break;
    default:
        break;
    }
}

// --- Playing ----------------------------------------------------------------------------------

void ExecuteMacro(std::int32_t k) {
    if (k < 1 || k > count) {
        Alerts::ShellNote(" ## Cannot execute macro: illegal macro index ## ");
        return;
    }
    if (Dial::Recording) {
        return;
    }
    if (Executing) {
        Alerts::ShellNote(" ## Cannot execute macro: a macro is already executing ## ");
        return;
    }
    Cursor::BusyB();
    SetStopItem(true);
    ClearPlayer();
    stack[0] = {k, 0};
    Executing = true;
    active[k] = true;
    current = k;
    stepIndex = 0;
    nextPlaybackBlink = Clock::Now() + FirstPlaybackBlink;
}

// Plays one step per call, so the caller keeps control between steps. Reaching the end of a macro
// or entering a called one takes up a call of its own.
void PlayNextStep() {
    if (!Executing) {
        return;
    }
    if (current < 1 || current > count) {
        StopPlayback();
        return;
    }
    // The bound comes first because a completely full macro has no end mark.
    if (stepIndex > LastStep || IsEndMark(slots[current]->steps[stepIndex])) {
        EndOfMacro();
        return;
    }
    MacroEntry step = slots[current]->steps[stepIndex];
    DialogRecord* dialog = nullptr;
    // This character means the dialog the engine currently holds. If that one is not open the step
    // is skipped, whereas a named dialog that is missing or closed stops the playback.
    if (step.dialogId == '@') {
        dialog = Dial::Engine.dialog;
        if (!Dial::IsOpen(dialog)) {
            ++stepIndex;
            return;
        }
    } else if (!MacroDefs::FindDialogByID(step.dialogId, dialog) || !Dial::IsOpen(dialog)) {
        Alerts::ShellNote(" ## Source dialog not known ## ");
        StopPlayback();
        return;
    }
    // A macro button is not pressed but taken as a call, so that the player can return to the
    // calling macro.
    if (const std::int32_t m = MacroOfButton(dialog, step.item); m != 0) {
        PlayCall(m);
        return;
    }
    // The index moves on before the event is played. An event that stops the playback or starts
    // another macro sets the index itself, and a later increment would spoil it.
    ++stepIndex;
    Dial::PlayItemEvent(dialog, step, true);
}

namespace {

// The first macro named exactly so; 0 when none.
std::int32_t MacroNamed(ConstCharArray name) {
    for (std::int32_t k = 1; k <= count; ++k) {
        if (Strings::Equal(ConstCharArray(slots[k]->name), name)) {
            return k;
        }
    }
    return 0;
}

} // namespace

// True means that the name was empty or known, not that playback started: ExecuteMacro may still
// refuse.
bool ExecuteByName(ConstCharArray name) {
    if (Strings::Length(name) == 0) {
        return true;
    }
    const std::int32_t k = MacroNamed(name);
    if (k == 0) {
        return false;
    }
    ExecuteMacro(k);
    return true;
}

bool MacroExists(ConstCharArray name) {
    return MacroNamed(name) != 0;
}

void ExecuteCurrentButton() {
    if (ControlOpen()) {
        // With firstButton 10, current item 12 gives macro 3. Items outside the buttons give
        // numbers that ExecuteMacro checks against 1 to count.
        ExecuteMacro(Dial::CurrentItem(control) - firstButton + 1);
    }
}

// Serves both the normal end and an abort. The wait is stopped first, so its done procedure still
// sees Executing set. Stack and marks are left to the next ExecuteMacro, which clears them.
void StopPlayback() {
    StopWait();
    Executing = false;
    current = 0;
    stepIndex = 0;
    PutBackRecordText();
    SetStopItem(false);
    Cursor::Arrow();
}

void StopExecuting() {
    if (Interpreting) {
        abortInterpretation();
        InOut::WriteStringLn("Macros interpreter aborted.");
    }
    if (Executing) {
        StopPlayback();
        InOut::WriteStringLn("Macros playback aborted.");
    }
}

void ExecuteItemCommand() {
    // If the Execute entries begin at item 16, choosing item 18 plays macro 3.
    ExecuteMacro(Menus::LastItem - items.firstExecute + 1);
}

// --- Waits, the Relative box and the blinkers ---------------------------------------------------

bool Waiting() {
    if (waitRunning && Clock::Now() >= waitDeadline) {
        StopWait();
    }
    return waitRunning;
}

// A wait that is still running is replaced, and its done procedure is not called.
void StartWait(double seconds, Procedure done) {
    waitDeadline = Clock::Now() + seconds;
    waitDoneProc = done;
    waitRunning = true;
}

void StopWait() {
    if (!waitRunning) {
        return;
    }
    // Cleared before the procedure is called, so that the procedure may start a new wait and a
    // nested StopWait returns at once.
    waitRunning = false;
    waitDeadline = 0.0;
    if (waitDoneProc != nullptr) {
        waitDoneProc();
    }
}

void WaitItemAction() {
    const DialogItem* item = ControlItem(waitItem);
    if (item == nullptr || item->value == nullptr || item->valueType != DialDef::LongRealValue) {
        return;
    }
    double seconds = 0.0;
    // The dialog item holds an untyped pointer; the type check above ensures that a double is
    // behind it. Zero or a negative time starts no wait.
    std::memcpy(&seconds, item->value, sizeof seconds);
    if (seconds > 0.0) {
        StartWait(seconds, WaitDone);
        if (DialogItem* indicator = ControlItem(waitIndicator)) {
            indicator->hilited = true;
            RedrawControlItem(waitIndicator);
        }
    }
}

void WaitDone() {
    if (DialogItem* indicator = ControlItem(waitIndicator)) {
        indicator->hilited = false;
        RedrawControlItem(waitIndicator);
        RedrawControlItem(waitItem);
    }
}

namespace {

// The Relative box's value; NIL without the box.
bool* RelativeBox() {
    DialogItem* item = ControlItem(relativeItem);
    return item != nullptr && item->value != nullptr && item->valueType == DialDef::BooleanValue
               ? static_cast<bool*>(item->value)
               : nullptr;
}

} // namespace

void RelativeItemAction() {
    bool* box = RelativeBox();
    if (box == nullptr) {
        return;
    }
    // The box has a meaning only for a step being played or recorded; at other times the tick is
    // taken back.
    if (!Executing && !Dial::Recording) {
        *box = false;
        return;
    }
    Dial::RelativeNext = *box;
    Dial::RelativeStep = false;
}

void ResetRelativeBox() {
    bool* box = RelativeBox();
    // While Dial::RelativeStep is set the box keeps its tick.
    if (box != nullptr && *box && !Dial::RelativeStep) {
        *box = false;
        RedrawControlItem(relativeItem);
    }
}

void RecordingBlink() {
    if (!Dial::Recording) {
        return;
    }
    const double now = Clock::Now();
    if (now <= nextRecordingBlink) {
        return;
    }
    nextRecordingBlink = now + BlinkInterval;
    Menus::FlashMenuBar(true);
    flashed = true;
    blinkPhase = !blinkPhase;
    // The flag is set to the blink phase just for the redraw, so the button is drawn alternately
    // as recording and not recording. It must be true again before anything else reads it, or the
    // recording would appear to have ended.
    Dial::Recording = blinkPhase;
    RedrawControlItem(recordItem);
    Dial::Recording = true;
}

void StopMenuFlash() {
    if (!flashed) {
        return;
    }
    Menus::FlashMenuBar(false);
    flashed = false;
    blinkPhase = false;
}

void PlaybackBlink() {
    if (!ControlOpen() || !control->frameShown) {
        return;
    }
    // Reads waitRunning directly, so blinking never ends a wait. Once nothing runs any more, this
    // is also where the button gets its text back after a wait outside a playback.
    if (!waitRunning && !Executing && !Interpreting) {
        PutBackRecordText();
        return;
    }
    const double now = Clock::Now();
    if (now <= nextPlaybackBlink) {
        return;
    }
    nextPlaybackBlink = now + BlinkInterval;
    // The text is set on the first blink only; after that the inversion below makes the button
    // blink.
    if (!stopShown) {
        stopShown = true;
        SetRecordText("STOP");
        RedrawControlItem(recordItem);
    }
    Dial::InvertDialogItem(control, recordItem);
}

// MakeMenu copies the first three procedures into the menu entries, so they must be set before it
// is called. The abort procedure is looked up when needed and can be set at any time.
void SetEditorProcs(Procedure open, Procedure merge, Procedure save, Procedure abort) {
    openEditor = open != nullptr ? open : NoProcedure;
    mergeText = merge != nullptr ? merge : NoProcedure;
    saveText = save != nullptr ? save : NoProcedure;
    abortInterpretation = abort != nullptr ? abort : NoProcedure;
}

void SetRecordingHook(Procedure hook) {
    recordingHook = hook != nullptr ? hook : NoProcedure;
}

// --- Toggles, files and listing
// -------------------------------------------------------------------

void ToggleExecuteWhileRecording() {
    ExecuteWhileRecording = !ExecuteWhileRecording;
    // Installs the new choice at once, so it takes effect in a recording already under way.
    SetItemHitHook();
    Menus::SetMenuEntryMark(menu, items.executeWhileRecording, ExecuteWhileRecording);
}

void ToggleProtocol() {
    ProtocolToNotebook = !ProtocolToNotebook;
    Menus::SetMenuEntryMark(menu, items.protocol, ProtocolToNotebook);
}

void ToggleReadOnly() {
    ReadOnlyText = !ReadOnlyText;
    // Save is enabled while the flag is set and disabled while it is not; a menu made without Save
    // has no entry to change.
    if (items.save != 0) {
        Menus::SetMenuEntryEnabled(menu, items.save, ReadOnlyText);
    }
    Menus::SetMenuEntryMark(menu, items.readOnly, ReadOnlyText);
}

// Tells whether recorded macros may be lost, for loading and for quitting. Answer 1 saves and lets
// the outcome decide, so a cancelled file dialog also stops the caller; 3 gives them up; any other
// answer refuses.
bool MayDropRecorded() {
    if (!Modified) {
        return true;
    }
    Alerts::Beep();
    switch (Alerts::YesNoCancel("Save recorded macros ?", 2)) {
    case 1:
        return SaveMacros();
    case 3:
        return true;
    default:
        return false;
    }
}

void LoadCommand() {
    if (!MayDropRecorded()) {
        return;
    }
    FileSelect::SetDialogKind("LOAD");
    if (FileSelect::FileDialog(FileName, "*.mac", FileSelect::OpenFile, "Macros to LOAD:")) {
        LoadMacros(true);
    }
}

void LoadMacros(bool interactive) {
    // The slots lie in one block, so the address of macro 1, the count and the slot size describe
    // them all; the record buffer stays outside. After a failed load Modified keeps its value.
    if (MacroDefs::LoadMacroFile(FileName, FileVersion, interactive, Slot(1), count, StepCount,
                                 sizeof(MacroSlot), MacroDefs::FindDialogByID, false)) {
        Modified = false;
    }
    if (slots[0] != nullptr) {
        RecordBuffer().steps[0].item = 0;
    }
    UpdateMacroItems(interactive);
}

// Besides answering, it writes a note when there is nothing, so callers need no message of their
// own.
bool AllEmpty() {
    for (std::int32_t k = 1; k <= count; ++k) {
        if (!IsEmpty(*slots[k])) {
            return false;
        }
    }
    Alerts::ShellNote("  ## Macros are empty ##  ");
    return true;
}

// Having nothing to save counts as success, which lets MayDropRecorded go ahead. Modified is
// cleared only after the file has been written.
bool SaveMacros() {
    if (AllEmpty()) {
        return true;
    }
    if (!FileSelect::FileDialog(FileName, "*.mac", FileSelect::SaveFile, "SAVE macros as:")) {
        return false;
    }
    // Changes FileName itself, so the next file dialog starts from the name with the new
    // extension.
    ReplaceExtension(FileName);
    if (!MacroDefs::SaveMacroFile(FileName, FileVersion, Slot(1), count, StepCount,
                                  sizeof(MacroSlot), MacroDefs::FindDialogByID)) {
        return false;
    }
    Modified = false;
    return true;
}

void SaveCommand() {
    SaveMacros();
}

void ListCommand() {
    if (AllEmpty()) {
        return;
    }
    // The output mode is a shared setting; it is switched on for the listing and then put back to
    // what it was.
    const bool echo = InOut::Buffered;
    InOut::Buffered = true;
    MacroDefs::ListMacros(FileVersion, Slot(1), count, StepCount, sizeof(MacroSlot),
                          MacroDefs::FindDialogByID);
    InOut::Buffered = echo;
}

// --- Start chain and quit chain
// -------------------------------------------------------------------

void Reset() {
    openEditor = NoProcedure;
    mergeText = NoProcedure;
    saveText = NoProcedure;
    abortInterpretation = NoProcedure;
    recordingHook = NoProcedure;
    items = {};
    Strings::Assign(FileName, "Macros.mac");
    ClearState();
}

// Forgets the state without releasing anything: the menu number and slot pointers are simply
// overwritten. Whoever owns a menu has to discard it first, as Close does.
void ClearState() {
    // The empty record is the engine's: initialising it would empty the open-dialog list.
    control = &Dial::EmptyDialog;
    waitItem = waitIndicator = reservedItem = relativeItem = recordItem = 0;
    firstButton = lastButton = 0;
    count = 0;
    std::memset(slots, 0, sizeof slots);
    ClearPlayer();
    stopShown = false;
    Interpreter::Defining = false;
    Interpreter::DefineIndex = 0;
    Interpreter::DefineCount = 0;
    Interpreter::Target = 0;
    menu = 0;
    nextPlaybackBlink = 0.0;
    nextRecordingBlink = 0.0;
    flashed = false;
    blinkPhase = false;
    SkipNextStep = false;
    waitRunning = false;
    waitDeadline = 0.0;
    waitDoneProc = nullptr;
    Executing = false;
    ExecuteWhileRecording = true;
    ProtocolToNotebook = false;
    Interpreting = false;
    ReadOnlyText = false;
    Modified = false;
}

void Close() {
    // The flash has to be switched off while flashed is still known, and menu and heap released
    // while their handles are; ClearState comes last because it wipes these values.
    StopMenuFlash();
    Menus::DiscardMenu(menu);
    if (heap != nullptr) {
        Buffer::Delete(heap);
    }
    ClearState();
}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the other modules are initialised, so a nested call returns at once. No slots or
    // menu exist after this; Setup and MakeMenu create them.
    initialised = true;
    Buffer::Init();
    Strings::Init();
    Menus::Init();
    Alerts::Init();
    AskValues::Init();
    InOut::Init();
    Cursor::Init();
    Clock::Init();
    FileSelect::Init();
    Dial::Init();
    MacroDefs::Init();
}

} // namespace Macros
