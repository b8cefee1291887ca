// Macro slots, recorder and player. Stand-in: no slots; nothing records or plays.
#include "dialogs/Macros.h"

#include "dialogs/Dial.h"

namespace Macros {

namespace {

bool initialised = false;

} // namespace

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

MacroSlot* Slot(std::int32_t) {
    return nullptr;
}
std::int32_t MacroCount() {
    return 0;
}
DialDef::DialogRecord* ControlDialog() {
    return &Dial::EmptyDialog;
}
bool Setup(DialDef::DialogRecord*, std::int32_t, std::int32_t, std::int16_t, std::int16_t,
           std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t) {
    return false;
}
void MakeMenu(bool, bool, bool) {}
std::int32_t MenuNumber() {
    return 0;
}
std::int32_t FirstExecuteItem() {
    return 0;
}
void RecordHook(DialDef::DialogRecord*, std::int16_t) {}
void SetItemHitHook() {}
void UpdateRecording() {}
void ToggleRecording(ConstCharArray) {}
void ExecuteMacro(std::int32_t) {}
void PlayNextStep() {}
bool ExecuteByName(ConstCharArray) {
    return false;
}
bool MacroExists(ConstCharArray) {
    return false;
}
void ExecuteCurrentButton() {}
void StopPlayback() {}
bool Waiting() {
    return false;
}
void StartWait(double, Procedure) {}
void StopWait() {}
void WaitItemAction() {}
void WaitDone() {}
void RelativeItemAction() {}
void ResetRelativeBox() {}
void RecordingBlink() {}
void StopMenuFlash() {}
void PlaybackBlink() {}
void SetEditorProcs(Procedure, Procedure, Procedure, Procedure) {}
void SetRecordingHook(Procedure) {}
void LoadCommand() {}
void SaveCommand() {}
void ListCommand() {}
void StartRecordingCommand() {}
void StopExecuting() {}
void DeleteLastEntry() {}
void ToggleExecuteWhileRecording() {}
void ToggleProtocol() {}
void ToggleReadOnly() {}
void ExecuteItemCommand() {}
void LoadMacros(bool) {}
bool SaveMacros() {
    return false;
}
bool AllEmpty() {
    return true;
}
void UpdateMacroItems(bool) {}
void MacroButtonChoice(std::int32_t, std::int32_t) {}
void Reset() {}
void ClearState() {}
void Close() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace Macros
