// The interface to a module compiler, without a compiler behind it.
#include "shell/Compiler.h"

#include <cstring>

#include "runtime/Strings.h"
#include "toolkit/Alerts.h"

namespace Compiler {

namespace {

// Compile requests end in refusal: Compile resets the results in State, leaves a message there,
// shows a note and returns false.
bool initialised = false;

constexpr char NotImplementedNote[] = "Compiler not implemented !";

// Leaves `message` and `available` alone; Compile and Reset write their own message afterwards.
void ClearResults() {
    State.object = nullptr;
    State.flags = 0;
    State.count = 0;
    State.errorLine = 1;
    State.errorColumn = 1;
}

} // namespace

CompilerState State = {};
CompilerHook Hook1 = nullptr;
CompilerHook Hook2 = nullptr;

// A null source returns before State is touched, so the previous message stays and no note
// appears.
bool Compile(Buffer::Handle source) {
    if (source == nullptr) {
        return false;
    }
    ClearResults();
    Strings::Assign(State.message, "Compiler not available.");
    Alerts::NoteAlert(NotImplementedNote);
    return false;
}

void Reset() {
    State.available = false;
    ClearResults();
    Strings::Assign(State.message, "Compiler not implemented.");
}

void NotImplemented() {
    Alerts::NoteAlert(NotImplementedNote);
}

void ClearCompilerSettings(Settings::PrefRecord& settings) {
    std::memset(settings.compilerSettings, 0, sizeof settings.compilerSettings);
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Strings::Init();
    Buffer::Init();
    Alerts::Init();
    // Must precede Reset, whose message and error position 1, 1 it would otherwise wipe.
    State = {};
    Reset();
}

} // namespace Compiler
