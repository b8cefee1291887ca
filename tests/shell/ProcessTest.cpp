// The before, after and termination tables, and user processes run in the Shell with its
// state put aside and restored.
#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/HostWindows.h"
#include "host/Win32.h"
#include "shell/EditBuffers.h"
#include "shell/EditUndo.h"
#include "shell/ShellCommands.h"
#include "shell/ShellGlobals.h"
#include "tests/shell/ShellFixture.h"
#include "toolkit/Cursor.h"
#include "toolkit/Process.h"
#include "toolkit/Wind.h"

namespace {

// Every hook appends its number when called.
std::vector<int> calls;

// A table entry is a plain procedure pointer and carries no data, so the number is built into the
// function: each N gives a procedure with an address of its own.
template <int N>
void Hook() {
    calls.push_back(N);
}

// Expands the indexes 0 to 50 into {&Hook<0>, ..., &Hook<50>}, so Hooks[n] is the procedure that
// appends n.
template <std::size_t... I>
constexpr std::array<Host::Procedure, sizeof...(I)> MakeHooks(std::index_sequence<I...>) {
    return {&Hook<static_cast<int>(I)>...};
}

// 51 distinct procedures: one more than a table holds.
constexpr auto Hooks = MakeHooks(std::make_index_sequence<Process::TableSize + 1>{});

// Also counts the free slots when p is nullptr.
int CountOf(const Process::ProcTable& table, Host::Procedure p) {
    int n = 0;
    for (Host::Procedure entry : table) {
        n += entry == p ? 1 : 0;
    }
    return n;
}

class ProcessTables : public testing::Test {
  protected:
    void SetUp() override {
        Process::Init();
        Process::Reset();
        calls.clear();
    }
    void TearDown() override { Process::Reset(); }
};

// The three hooks fill slots 0, 1 and 2 and run from slot 2 down: 3, 2, 1. Removing hook 2 frees
// slot 1; hook 4 goes there and so runs between the others, 3, 4, 1, though it was added last.
TEST_F(ProcessTables, BeforeProcsRunFromTheLastSlotDownAndStay) {
    ASSERT_TRUE(Process::AddBeforeProc(Hooks[1]));
    ASSERT_TRUE(Process::AddBeforeProc(Hooks[2]));
    ASSERT_TRUE(Process::AddBeforeProc(Hooks[3]));
    Process::RunBeforeProcs();
    EXPECT_EQ(calls, (std::vector<int>{3, 2, 1}));
    // A freed slot is the lowest free one and takes the next procedure.
    EXPECT_TRUE(Process::RemoveBeforeProc(Hooks[2]));
    EXPECT_FALSE(Process::RemoveBeforeProc(Hooks[2]));
    ASSERT_TRUE(Process::AddBeforeProc(Hooks[4]));
    EXPECT_EQ(Process::BeforeProcs[1], Hooks[4]);
    calls.clear();
    Process::RunBeforeProcs();
    Process::RunBeforeProcs();
    EXPECT_EQ(calls, (std::vector<int>{3, 4, 1, 3, 4, 1}));
}

TEST_F(ProcessTables, AProcedureIsAddedOnceAndTheFiftyFirstIsRefused) {
    using Add = bool (*)(Host::Procedure);
    struct Table {
        const char* name;
        Add add;
        const Process::ProcTable& table;
    };
    const Table tables[] = {{"before", Process::AddBeforeProc, Process::BeforeProcs},
                            {"after", Process::AddAfterProc, Process::AfterProcs},
                            {"termination", Process::AddTermProc, Process::TerminationProcs}};
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        EXPECT_TRUE(t.add(Hooks[0]));
        EXPECT_TRUE(t.add(Hooks[0]));
        EXPECT_EQ(CountOf(t.table, Hooks[0]), 1);
        // Hook 0 is in already, so hooks 1 to 49 fill the remaining slots of 50 and hook 50 finds
        // none.
        for (int i = 1; i < Process::TableSize; ++i) {
            ASSERT_TRUE(t.add(Hooks[i])) << i;
        }
        EXPECT_FALSE(t.add(Hooks[Process::TableSize]));
        EXPECT_EQ(CountOf(t.table, Hooks[Process::TableSize]), 0);
        // The table must be searched for the procedure before a free slot is looked for, or a full
        // table would refuse one it holds.
        EXPECT_TRUE(t.add(Hooks[7])) << "already there, though the table is full";
    }
    Process::Reset();
    for (const Table& t : tables) {
        EXPECT_EQ(CountOf(t.table, nullptr), Process::TableSize) << t.name;
    }
}

// The second termination procedure runs first and removes the first.
void RemovesHook1() {
    calls.push_back(100);
    Process::RemoveTermProc(Hooks[1]);
}

// Each slot is empty while its procedure runs.
void SeesItsSlotEmpty() {
    // A slot still filled during the call gives -200, which then shows in the compared list.
    calls.push_back(CountOf(Process::TerminationProcs, SeesItsSlotEmpty) == 0 ? 200 : -200);
}

// Slot 2 runs first and appends 200, slot 1 then appends 100 and clears slot 0, so hook 1 never
// appends its 1. With the slots emptied on the way, a second run finds nothing to call.
TEST_F(ProcessTables, TermProcsRunOnceAndARemovedOneDoesNotRun) {
    ASSERT_TRUE(Process::AddTermProc(Hooks[1]));
    ASSERT_TRUE(Process::AddTermProc(RemovesHook1));
    ASSERT_TRUE(Process::AddTermProc(SeesItsSlotEmpty));
    Process::RunTermProcs();
    EXPECT_EQ(calls, (std::vector<int>{200, 100}));
    EXPECT_EQ(CountOf(Process::TerminationProcs, nullptr), Process::TableSize);
    calls.clear();
    Process::RunTermProcs();
    EXPECT_TRUE(calls.empty());
}

// What a user process and its hooks see.
struct Seen {
    bool running = false;
    bool userProcess = false;
    std::int32_t cursorKind = -1;
    std::uint8_t undoKind = 255;
};
Seen inBefore;
Seen inProcess;
Seen inAfter;
Seen afterInner;
int innerResults = 0;
bool processResult = true;

Seen Look() {
    return {Process::Running, ShellCommands::UserProcessRunning, Cursor::CursorKind(),
            EditUndo::UndoKind};
}

void BeforeHook() {
    calls.push_back(1);
    inBefore = Look();
    Cursor::IBeam(); // the arrow follows the before procedures
}

void AfterHook() {
    calls.push_back(3);
    inAfter = Look();
}

bool UserProcess() {
    calls.push_back(2);
    inProcess = Look();
    Cursor::BusyA(); // the reset after the process shows the arrow again
    return processResult;
}

bool InnerProcess() {
    calls.push_back(20);
    return true;
}

// Runs another process inside itself.
bool NestingProcess() {
    calls.push_back(2);
    // Cursor and undo kind are changed before the inner run: a reset made by it would show in
    // afterInner as the arrow or as no undo kind.
    Cursor::IBeam();
    EditUndo::SetUndoKind(EditUndo::Paste);
    // The inner process gives true and the outer false, so the two results cannot be taken for
    // each other.
    innerResults += Process::RunProcess(InnerProcess) ? 1 : 0;
    afterInner = Look();
    return false;
}

class ProcessRun : public ShellFixture::ShellEditorTest {
  protected:
    void SetUp() override {
        ShellEditorTest::SetUp();
        Process::Init();
        Process::Reset();
        calls.clear();
        inBefore = inProcess = inAfter = afterInner = Seen();
        innerResults = 0;
        processResult = true;
        // A run shows the Shell window; TearDown hides it again only when it was hidden before.
        shellVisible = IsWindowVisible(ShellHwnd()) != FALSE;
        ASSERT_TRUE(Process::AddBeforeProc(BeforeHook));
        ASSERT_TRUE(Process::AddAfterProc(AfterHook));
        // Both differ from what a run sets, None and the arrow, so the resets are visible.
        EditUndo::SetUndoKind(EditUndo::Typing);
        Cursor::IBeam();
    }
    void TearDown() override {
        // A test that stops early may leave the hooks, the flag or the undo and cursor state
        // behind, and later tests share them.
        Process::Reset();
        ShellCommands::SetUserProcessRunning(false);
        EditUndo::ResetUndo();
        Cursor::ResetCursors();
        if (!shellVisible) {
            Wind::HideWind(ShellGlobals::ShellWindow);
        }
        ShellEditorTest::TearDown();
    }
    static HWND ShellHwnd() {
        return Host::ToHwnd(Host::WindowHandleOf(Wind::WindHost(ShellGlobals::ShellWindow)));
    }

    bool shellVisible = false;
};

TEST_F(ProcessRun, TheShellStateIsPutAsideAndRestored) {
    Wind::HideWind(ShellGlobals::ShellWindow);
    // The command buffer becomes the edited one because no buffer is edited at the start. The
    // second round begins with the command buffer that the first round left.
    ASSERT_EQ(EditBuffers::EditedBuffer, nullptr);
    for (bool result : {true, false}) {
        SCOPED_TRACE(result);
        processResult = result;
        calls.clear();
        EXPECT_EQ(Process::RunProcess(UserProcess), result);
        EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(inBefore.running);
        EXPECT_TRUE(inBefore.userProcess);
        EXPECT_EQ(inBefore.undoKind, EditUndo::None);
        EXPECT_TRUE(inProcess.running);
        EXPECT_TRUE(inProcess.userProcess);
        EXPECT_EQ(inProcess.cursorKind, Cursor::ArrowKind);
        EXPECT_TRUE(inAfter.running) << "after procedures run inside the frame";
        EXPECT_FALSE(Process::Running);
        EXPECT_FALSE(ShellCommands::UserProcessRunning);
        EXPECT_EQ(Cursor::CursorKind(), Cursor::ArrowKind);
        EXPECT_TRUE(IsWindowVisible(ShellHwnd()));
        EXPECT_EQ(EditBuffers::EditedBuffer, ShellGlobals::CommandBuffer)
            << "the Shell window's buffer becomes the edited one";
        // Emptied by the run: added again for the next one.
        ASSERT_TRUE(Process::AddAfterProc(AfterHook));
    }
}

// With a buffer already edited, the run must give back that buffer and its cursor line, not the
// Shell window's.
TEST_F(ProcessRun, TheEditedBufferIsEditedAgain) {
    Buffer::Handle buffer = Make("Edited", {"one", "two"});
    Edit(buffer, 2, 1);
    EXPECT_TRUE(Process::RunProcess(UserProcess));
    EXPECT_EQ(EditBuffers::EditedBuffer, buffer);
    EXPECT_EQ(EditBuffers::Editor.cursorLine, 2);
}

TEST_F(ProcessRun, AfterProcsRunOnlyAfterTheNextProcess) {
    EXPECT_TRUE(Process::RunProcess(UserProcess));
    // The first run called the after hook and emptied its table; the before hook stays, so the
    // second run gives 1 and 2 without a 3.
    EXPECT_EQ(CountOf(Process::AfterProcs, nullptr), Process::TableSize);
    calls.clear();
    EXPECT_TRUE(Process::RunProcess(UserProcess));
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(ProcessRun, ANestedProcessIsOnlyCalled) {
    EXPECT_FALSE(Process::RunProcess(NestingProcess));
    EXPECT_EQ(innerResults, 1) << "the inner process's result";
    // Before hook, outer process, inner process, after hook: the inner run adds no second 1 or 3.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 20, 3}));
    EXPECT_TRUE(afterInner.running);
    EXPECT_TRUE(afterInner.userProcess);
    EXPECT_EQ(afterInner.cursorKind, Cursor::IBeamKind) << "no cursor reset inside";
    EXPECT_EQ(afterInner.undoKind, EditUndo::Paste) << "no undo reset inside";
    EXPECT_FALSE(Process::Running);
}

TEST_F(ProcessRun, NoProcedureRunsNothing) {
    // Nothing to run is refused before the hooks and the resets: calls stays empty and the cursor
    // keeps the shape from SetUp.
    EXPECT_FALSE(Process::RunProcess(nullptr));
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(ShellCommands::UserProcessRunning);
    EXPECT_EQ(Cursor::CursorKind(), Cursor::IBeamKind);
}

} // namespace
