// The Shell's buffer tree, made by itself and by the program's start-up, and the Shell window
// the start-up leaves as the application's main window.
#include <gtest/gtest.h>

#include <string>

#include "host/HostEntry.h"
#include "runtime/Buffer.h"
#include "runtime/TextLines.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellStart.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Application.h"

namespace {

std::string FullName(Buffer::Handle buffer) {
    char name[300];
    Buffer::GetFullName(buffer, name);
    return name;
}

// One line per buffer of the tree: its full name and kind, or "missing".
std::string DescribeTree(const char* base) {
    const char* names[] = {"Shell",         "Shell/Command", "Shell/List", "Shell/ScratchHeap",
                           "SystemLibrary", "Object",        "Symbol",     "User"};
    std::string text;
    for (const char* name : names) {
        std::string path = std::string(base) + name;
        Buffer::Handle buffer =
            Buffer::Find(ConstCharArray(path.c_str(), static_cast<std::int32_t>(path.size())));
        text +=
            path + (buffer == nullptr ? " missing" : " " + std::to_string(Buffer::GetKind(buffer)));
        text += "\n";
    }
    text += "current " + FullName(Buffer::CurrentDir()) + "\n";
    return text;
}

const char ExpectedTree[] = "/Shell 1\n"
                            "/Shell/Command 3\n"
                            "/Shell/List 3\n"
                            "/Shell/ScratchHeap 2\n"
                            "/SystemLibrary 4\n"
                            "/Object 1\n"
                            "/Symbol 1\n"
                            "/User 1\n"
                            "current /User\n";

void ReportTree() {
    TestSupport::ProbeOutput(DescribeTree("/"));
    bool globals = ShellGlobals::CommandBuffer == Buffer::Find("/Shell/Command") &&
                   ShellGlobals::ListBuffer == Buffer::Find("/Shell/List") &&
                   ShellGlobals::ScratchHeap == Buffer::Find("/Shell/ScratchHeap") &&
                   ShellGlobals::CurrentLibrary == Buffer::Find("/SystemLibrary") &&
                   ShellGlobals::ObjectDir == Buffer::Find("/Object") &&
                   ShellGlobals::SymbolDir == Buffer::Find("/Symbol") &&
                   std::string(ShellGlobals::ListName) == "List";
    TestSupport::ProbeOutput(globals ? "globals set" : "globals wrong");
    // The main procedure finds the Shell window as the application's main window.
    bool main = Application::MainWindow != nullptr &&
                Application::MainWindow == ShellGlobals::ShellHostWindow;
    TestSupport::ProbeOutput(main ? "main window is the Shell window" : "main window wrong");
}

TALQUIN_PROBE(StartUpBufferTree) {
    TestApp::UseFiles = false;
    TestApp::MainProc = ReportTree;
    return Host::RunWinMain(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
}

TEST(ShellBufferTree, StartUpMakesTheTreeAndLeavesUserCurrent) {
    TestSupport::ProbeResult result = TestSupport::RunProbe("StartUpBufferTree");
    EXPECT_EQ(result.output,
              std::string(ExpectedTree) + "\nglobals set\nmain window is the Shell window\n");
    EXPECT_EQ(result.exitCode, 0u);
}

TEST(ShellBufferTree, FailsAtTheFirstBufferThatCannotBeMade) {
    Buffer::Init();
    ShellStart::Init();
    Buffer::Handle saved = Buffer::CurrentDir();
    Buffer::Handle base = Buffer::Create("/ST", Buffer::Directory);
    ASSERT_NE(base, nullptr);
    // An Object directory already there: a Directory is never created over.
    Buffer::Create("/ST/Object", Buffer::Directory);
    Buffer::SetCurrentDir(base);
    EXPECT_FALSE(ShellStart::MakeBufferTree());
    EXPECT_EQ(Buffer::CurrentDir(), base);
    EXPECT_EQ(TextLines::GetMaxLines(Buffer::Find("/ST/Shell/List")), 1000);
    EXPECT_EQ(TextLines::GetMaxLines(Buffer::Find("/ST/Shell/Command")), 0);
    EXPECT_NE(Buffer::Find("/ST/SystemLibrary"), nullptr);
    EXPECT_EQ(Buffer::Find("/ST/User"), nullptr);
    Buffer::SetCurrentDir(saved);
}

} // namespace
