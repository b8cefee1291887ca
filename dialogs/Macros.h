// Macro slots, recorder and player: what the user does in dialogs and menus is recorded into
// numbered, named macros and played back one step per call.
#pragma once

#include <cstdint>

#include "dialogs/DialDef.h"

namespace Macros {

void Init();

constexpr std::int32_t MaxMacros = 64;
constexpr std::int32_t StepCount = 65;
constexpr std::int32_t NameSize = 32;
constexpr std::int32_t CommentSize = 96;

// One macro: it ends at the first step whose item number is 0 (or below -2).
struct MacroSlot {
    char name[NameSize]; // "empty" when the slot holds no macro
    char comment[CommentSize];
    DialDef::MacroEntry steps[StepCount];
};

// Slot 0 is the recording buffer, slots 1..N the macros; NIL beyond N.
MacroSlot* Slot(std::int32_t k);
// N: 0 until Setup.
std::int32_t MacroCount();
// The control dialog (the empty dialog record when none).
DialDef::DialogRecord* ControlDialog();

extern std::int32_t RecordCount;
extern bool SkipNextStep;
extern std::int32_t FileVersion;
extern char FileName[260];
extern bool ExecuteWhileRecording;
extern bool ProtocolToNotebook;
extern bool ReadOnlyText;
extern bool Modified;
extern bool Executing;
extern bool Interpreting;

using Procedure = void (*)();

// Hands over the application's control dialog and its item numbers; FALSE with its alert when
// N is 65 or more or the slots cannot be allocated.
bool Setup(DialDef::DialogRecord* dialog, std::int32_t fileVersion, std::int32_t n,
           std::int16_t waitItem, std::int16_t waitIndicator, std::int16_t reserved,
           std::int16_t relativeItem, std::int16_t recordItem, std::int16_t firstButton,
           std::int16_t lastButton);
// Builds the "Macros" menu on the bar; empties every macro.
void MakeMenu(bool withLoad, bool withSave, bool withEditor);
// The menu's number (0 none) and the item of its first Execute entry.
std::int32_t MenuNumber();
std::int32_t FirstExecuteItem();

// The item-hit hook while recording.
void RecordHook(DialDef::DialogRecord* dialog, std::int16_t item);
void SetItemHitHook();
// Applies `Dial::Recording` after it changed.
void UpdateRecording();
void ToggleRecording(ConstCharArray prompt);

void ExecuteMacro(std::int32_t k);
void PlayNextStep();
bool ExecuteByName(ConstCharArray name);
bool MacroExists(ConstCharArray name);
void ExecuteCurrentButton();
void StopPlayback();

bool Waiting();
void StartWait(double seconds, Procedure done);
void StopWait();
void WaitItemAction();
void WaitDone();
void RelativeItemAction();

// Idle procedures the application calls.
void ResetRelativeBox();
void RecordingBlink();
void StopMenuFlash();
void PlaybackBlink();

// "Stop Executing" enabled while on or while macro text is interpreted; ends a definition.
void SetStopItem(bool on);

// One line of macro text: executed at once, or collected into a macro between "BEGIN" and
// "END" inside a selection. Callers make a begin call, feed the lines while the result is
// TRUE, then make an end call (the line's text does not matter in those two calls).
bool InterpretLine(CharArray line, bool begin, bool end, bool insideSelection, bool allItems);
// Runs a macro file's lines through the interpreter; FALSE when the file does not open.
bool ExecuteMacroText(ConstCharArray fileName, bool interactive);

void SetEditorProcs(Procedure open, Procedure merge, Procedure save, Procedure abort);
void SetRecordingHook(Procedure hook);

// The menu's commands.
void LoadCommand();
void SaveCommand();
void ListCommand();
void StartRecordingCommand();
void StopExecuting();
void DeleteLastEntry();
void ToggleExecuteWhileRecording();
void ToggleProtocol();
void ToggleReadOnly();
void ExecuteItemCommand();

void LoadMacros(bool interactive);
// Asked before the macros are dropped (the quit) or replaced (Load...): when a recording was
// stored into a macro since they were last saved or loaded, "Save recorded macros ?" (Yes, No,
// Cancel); Yes saves them as Save... does. FALSE when they are to stay: Cancel, or Yes whose
// save was cancelled or failed.
bool MayDropRecorded();
bool SaveMacros();
// TRUE (with its note) when every macro is empty.
bool AllEmpty();
void UpdateMacroItems(bool redraw);
// The answer of the macro-button question for button k.
void MacroButtonChoice(std::int32_t k, std::int32_t answer);

// Start chain and quit chain.
void Reset();
void ClearState();
void Close();

} // namespace Macros
