// User procedures run as processes of the Shell, and the procedures run before and after
// them and at termination.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace Process {

void Init();

// A user procedure run as a process; its result is RunProcess's.
using UserProcedure = bool (*)();

constexpr std::int32_t TableSize = 50;
// NIL marks a free slot.
using ProcTable = Host::Procedure[TableSize];
// Run before every process, once after the next process, and at termination.
extern ProcTable BeforeProcs;
extern ProcTable AfterProcs;
extern ProcTable TerminationProcs;

// A process is running.
extern bool Running;

// TRUE when the procedure is in the table afterwards: already there (not added twice) or put
// into the lowest free slot; FALSE when all slots are taken.
bool AddToTable(ProcTable& table, Host::Procedure p);
// Clears every slot holding the procedure; TRUE when one did.
bool RemoveFromTable(ProcTable& table, Host::Procedure p);
// Calls every procedure of the table from the last slot to the first; with clear, each slot is
// emptied just before its call.
void RunTable(ProcTable& table, bool clear);
// Empties the three tables.
void ClearTables();

// AddToTable and RemoveFromTable on each table.
bool AddBeforeProc(Host::Procedure p);
bool AddAfterProc(Host::Procedure p);
bool AddTermProc(Host::Procedure p);
bool RemoveBeforeProc(Host::Procedure p);
bool RemoveAfterProc(Host::Procedure p);
bool RemoveTermProc(Host::Procedure p);

// RunTable: the before table without clearing, the after and termination tables with it; the
// termination table is followed by the file utilities' clean-up.
void RunBeforeProcs();
void RunAfterProcs();
void RunTermProcs();

// Runs p with the Shell's state put aside (before procedures, arrow cursor) and restored
// afterwards (after procedures, Shell window and edited buffer, cursors, colours, keys, tone,
// menus); inside a running process p is simply called. p's result; FALSE for NIL, which is not
// called.
bool RunProcess(UserProcedure p);
// The Shell menu's command while a process runs; empty.
void UserProcessCommand();

// Start-up: not running, the three tables emptied.
void Reset();

} // namespace Process
