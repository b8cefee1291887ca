// User processes and the before, after and termination tables.
#include "toolkit/Process.h"

#include "host/HostPorts.h"
#include "runtime/FileUtil.h"
#include "runtime/Tone.h"
#include "shell/EditBuffers.h"
#include "shell/EditUndo.h"
#include "shell/ShellCommands.h"
#include "shell/ShellGlobals.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Cursor.h"
#include "toolkit/Wind.h"

namespace Process {

// Runs a user procedure inside the Shell and keeps three tables of procedures to call around it.
// RunProcess sets Running, runs the before table, calls the procedure, runs the after table, then
// brings back the Shell's window, buffer, colours and menus. The tables share the same add, remove
// and run helpers. Before entries stay for later processes, while after and termination entries
// are dropped as they are called.
ProcTable BeforeProcs = {};
ProcTable AfterProcs = {};
ProcTable TerminationProcs = {};
bool Running = false;

namespace {

bool initialised = false;

constexpr std::int32_t BlackIndex = 0;
constexpr std::int32_t WhiteIndex = 7;

} // namespace

// The whole table is searched before a slot is filled, because the procedure may sit above a free
// one: with p in slot 1 and slot 0 free, adding p again changes nothing.
bool AddToTable(ProcTable& table, Host::Procedure p) {
    for (Host::Procedure entry : table) {
        if (entry == p) {
            return true;
        }
    }
    for (Host::Procedure& entry : table) {
        if (entry == nullptr) {
            entry = p;
            return true;
        }
    }
    return false;
}

bool RemoveFromTable(ProcTable& table, Host::Procedure p) {
    bool removed = false;
    for (Host::Procedure& entry : table) {
        if (entry == p) {
            entry = nullptr;
            removed = true;
        }
    }
    return removed;
}

// The slot is read again before each call: a procedure may change the table while it runs.
void RunTable(ProcTable& table, bool clear) {
    // Going downwards, a procedure added during the run is still called in it if its slot is below
    // i; in a higher slot it waits for the next run.
    for (std::int32_t i = TableSize - 1; i >= 0; --i) {
        Host::Procedure p = table[i];
        if (p == nullptr) {
            continue;
        }
        if (clear) {
            // Emptied before the call, so that an entry p adds for itself is not wiped when it
            // returns.
            table[i] = nullptr;
        }
        p();
    }
}

void ClearTables() {
    for (ProcTable* table : {&BeforeProcs, &AfterProcs, &TerminationProcs}) {
        for (Host::Procedure& entry : *table) {
            entry = nullptr;
        }
    }
}

bool AddBeforeProc(Host::Procedure p) {
    return AddToTable(BeforeProcs, p);
}

bool AddAfterProc(Host::Procedure p) {
    return AddToTable(AfterProcs, p);
}

bool AddTermProc(Host::Procedure p) {
    return AddToTable(TerminationProcs, p);
}

bool RemoveBeforeProc(Host::Procedure p) {
    return RemoveFromTable(BeforeProcs, p);
}

bool RemoveAfterProc(Host::Procedure p) {
    return RemoveFromTable(AfterProcs, p);
}

bool RemoveTermProc(Host::Procedure p) {
    return RemoveFromTable(TerminationProcs, p);
}

void RunBeforeProcs() {
    RunTable(BeforeProcs, false);
}

void RunAfterProcs() {
    RunTable(AfterProcs, true);
}

void RunTermProcs() {
    RunTable(TerminationProcs, true);
    FileUtil::CleanUp();
}

bool RunProcess(UserProcedure p) {
    FileUtil::CleanUp();
    if (p == nullptr) {
        return false;
    }
    // A nested call skips the tables and the restoring below, which belong to the outermost
    // process.
    if (Running) {
        return p();
    }
    using namespace ShellGlobals;
    if (ListTerminal != nullptr) {
        EditBuffers::ShowBuffer(ListBuffer, true);
    }
    Running = true;
    ShellCommands::SetUserProcessRunning(true);
    ANSITerm::HideCaret(EditorTerminal);
    EditUndo::ResetUndo();
    RunBeforeProcs();
    Cursor::Arrow();

    const bool result = p();

    RunAfterProcs();
    // Cleared after the after table has run, so a RunProcess call from an after procedure still
    // counts as nested.
    Running = false;
    ShellCommands::SetUserProcessRunning(false);
    Wind::ShowWind(ShellWindow);
    // Looked up after p has run, so a buffer p switched to is the one edited next; the Shell's
    // buffer stands in when none is edited.
    Buffer::Handle edited =
        EditBuffers::EditedBuffer != nullptr ? EditBuffers::EditedBuffer : EditBuffers::ShellBuffer;
    Cursor::ResetCursors();
    EditBuffers::EditBuffer(edited, true, false, true);
    Host::SetForeColorIndex(BlackIndex);
    Host::SetBackColorIndex(WhiteIndex);
    ANSITerm::FlushKeys(EditorTerminal);
    Tone::Reset();
    ShellCommands::SetUpShellMenus();
    return result;
}

void UserProcessCommand() {}

void Reset() {
    Running = false;
    ClearTables();
}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the other modules start, so a call that comes back here from one of them returns
    // at once.
    initialised = true;
    FileUtil::Init();
    Tone::Init();
    EditBuffers::Init();
    EditUndo::Init();
    ShellCommands::Init();
    ShellGlobals::Init();
    ANSITerm::Init();
    Cursor::Init();
    Wind::Init();
    Running = false;
}

} // namespace Process
