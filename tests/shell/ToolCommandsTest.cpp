// The tool commands on buffers, files and modules, and the module listings, line by line; and
// module bodies run by execute, returning, faulting or calling HALT.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/HostCode.h"
#include "host/HostEntry.h"
#include "host/HostSystem.h"
#include "runtime/Buffer.h"
#include "runtime/FileUtil.h"
#include "runtime/Files.h"
#include "runtime/TextLines.h"
#include "shell/Compiler.h"
#include "shell/EditBuffers.h"
#include "shell/EditView.h"
#include "shell/Modules.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellStart.h"
#include "shell/ShellTools.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/ModuleCheck.h"
#include "tests/support/ObjectWriter.h"
#include "tests/support/TempFolder.h"
#include "toolkit/Process.h"

namespace {

using namespace ObjectWriter;
using ShellFixture::Lines;
using ShellFixture::LinesOf;
using ShellFixture::Text;

// The address is padded with blanks, not zeros, to the eight columns of the listing: 0x12AB gives
// four blanks and "12AB". A 32-bit value has at most eight hex digits, so the text fits.
std::string Hex8(const void* address) {
    char text[16];
    std::snprintf(text, sizeof text, "%8X", static_cast<unsigned>(ModuleCheck::Low(address)));
    return text;
}

// Runs each command with the host's current directory set to a temporary folder and with a fresh
// /SystemLibrary as the current library. Tests call a command, then compare the whole List with
// the lines expected and clear it, so the next check sees just what came after.
class ToolCommandsTest : public ShellFixture::ListTest {
  protected:
    // The former library and directory are saved before they are replaced, because both outlive
    // the test and TearDown has to put them back.
    void SetUp() override {
        ListTest::SetUp();
        formerLibrary = ShellGlobals::CurrentLibrary;
        formerFolder = CurrentFolder();
        ASSERT_TRUE(Files::SetDirectory(FromCString(folder.Path().c_str())) == 0);
        system = Buffer::Create("/SystemLibrary", Buffer::Library);
        ShellGlobals::CurrentLibrary = system;
    }
    // The order matters. The library is checked while it still exists, and the global is turned
    // away from it before it is deleted. The process leaves the temporary folder here because the
    // folder member is destroyed after TearDown, and Windows does not remove a directory that is a
    // process's current one.
    void TearDown() override {
        EXPECT_EQ(ModuleCheck::Check(system), "");
        ShellGlobals::CurrentLibrary = formerLibrary;
        Buffer::Delete(system);
        Files::SetDirectory(FromCString(formerFolder.c_str()));
        ListTest::TearDown();
    }
    // The buffer starts as an empty string, so the result is empty if no path is written into it.
    static std::string CurrentFolder() {
        char path[300] = "";
        FileUtil::GetCurrentDirectory(path);
        return path;
    }
    // The object's buffer in the User directory, deleted after the test.
    Buffer::Handle Object(const std::string& name, const ObjectWriter::Object& o) {
        const std::string path = std::string(ShellFixture::UserDir) + "/" + name;
        DeleteAfterTest(path);
        return MakeObjectBuffer(path, Bytes(o));
    }
    // Compares all of the List, so an unexpected extra line fails as well; an empty argument means
    // the command must be silent. EXPECT rather than ASSERT lets the clearing go on after a
    // mismatch, which keeps one failure from spoiling the checks that follow.
    void Expect(const Lines& lines) {
        EXPECT_EQ(List(), lines);
        ShellStart::ClearList();
    }
    // A refusal must show up twice with the same text: as the editor's message and as the sole
    // line of the List.
    void ExpectMessage(const std::string& message) {
        EXPECT_EQ(Message(), message);
        Expect({message});
    }

    // The commands that take a bare file name read and write in here, since SetUp makes it the
    // current directory.
    TestSupport::TempFolder folder;
    Buffer::Handle system = nullptr;
    Buffer::Handle formerLibrary = nullptr;
    std::string formerFolder;
};

TEST_F(ToolCommandsTest, DirectoryCommandsReportWhatTheyCannotDo) {
    Make("text", {"x"});
    struct Case {
        // One signature for the whole table; a command with two arguments, such as RenameCmd, does
        // not fit and is tested on its own.
        void (*command)(ConstCharArray);
        const char* path;
        const char* message; // "" none
    };
    // The rows run in order and build on each other. "made" does not exist until the first
    // successful cdir, and the slib, store and bload rows then need it as a directory. "text" has
    // to survive the failed libload, since the later tload row expects to find it still there.
    const Case cases[] = {
        {ShellTools::LdirCmd, "none", "ldir - No such directory."},
        {ShellTools::LdirCmd, "text", "ldir - Buffer is not a directory."},
        {ShellTools::CdirCmd, "text", "cdir - Unable to create directory."},
        {ShellTools::CdirCmd, "made", ""},
        {ShellTools::CdirCmd, "made", ""}, // an existing directory is fine
        {ShellTools::SsymbolCmd, "none", "ssymbol - No such directory."},
        {ShellTools::SsymbolCmd, "text", "ssymbol - Buffer is not a directory."},
        {ShellTools::SobjectCmd, "none", "sobject - No such directory."},
        {ShellTools::SobjectCmd, "text", "sobject - Buffer is not a directory."},
        {ShellTools::DelCmd, "none", "del - Buffer does not exist."},
        {ShellTools::SlibCmd, "made", "slib - Specified buffer is not a library buffer."},
        {ShellTools::SlibCmd, "text", "slib - Specified buffer is not a library buffer."},
        {ShellTools::LibinfoCmd, "none", "libinfo - Module not found: none"},
        {ShellTools::LibloadCmd, "none", "libload - Object module not found."},
        {ShellTools::LibloadCmd, "text", "libload - Module load failed."},
        {ShellTools::LibuloadCmd, "none", "libuload - Module not found in library."},
        {ShellTools::ExecuteCmd, "none", "execute - Could not find module: none"},
        {ShellTools::CompCmd, "none", "comp - Source module does not exist: none"},
        {ShellTools::CompCmd, "text", "comp - Compiler not available !"},
        {ShellTools::StoreCmd, "none", "store - Input buffer not found."},
        {ShellTools::StoreCmd, "made", "store - Cannot store this type of buffer."},
        {ShellTools::TloadCmd, "text", "tload - Buffer already exists."},
        {ShellTools::BloadCmd, "made", "bload - Unable to create output buffer."},
    };
    DeleteAfterTest(std::string(ShellFixture::UserDir) + "/made");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.message);
        // Without this a message left by the row before could pass for the new one: the two slib
        // rows expect exactly the same text.
        EditView::ClearMessage();
        c.command(FromCString(c.path));
        if (*c.message != '\0') {
            ExpectMessage(c.message);
        } else {
            Expect({});
        }
    }
    // The refused slib rows must not have switched the library, and neither the second cdir nor
    // the refused store and bload may have changed what "made" is.
    EXPECT_EQ(ShellGlobals::CurrentLibrary, system);
    EXPECT_EQ(Buffer::GetKind(Buffer::Find("made")), Buffer::Directory);
}

TEST_F(ToolCommandsTest, LdirListsTheDirectoryAndSsymbolSobjectAndSlibChooseTheirBuffers) {
    Buffer::Handle made = Buffer::Create("/ShellTest/User/made", Buffer::Directory);
    DeleteAfterTest("/ShellTest/User/made");
    ShellTools::LdirCmd("made");
    Expect({"        directory is empty."});
    // These directories are globals that outlive the test, while "made" is deleted after it; they
    // are put back below so that they do not keep a handle to a deleted buffer.
    Buffer::Handle formerSymbol = ShellGlobals::SymbolDir;
    Buffer::Handle formerObject = ShellGlobals::ObjectDir;
    ShellTools::SsymbolCmd("made");
    ShellTools::SobjectCmd("made");
    EXPECT_EQ(ShellGlobals::SymbolDir, made);
    EXPECT_EQ(ShellGlobals::ObjectDir, made);
    ShellGlobals::SymbolDir = formerSymbol;
    ShellGlobals::ObjectDir = formerObject;
    // No buffer called "lib" exists yet, so slib creates a library of that name and makes it
    // current. An existing buffer of another kind is refused instead, as the table in the test
    // before shows.
    ShellTools::SlibCmd("lib");
    DeleteAfterTest("/ShellTest/User/lib");
    Expect({});
    EXPECT_EQ(ShellGlobals::CurrentLibrary, Buffer::Find("lib"));
    EXPECT_EQ(Buffer::GetKind(ShellGlobals::CurrentLibrary), Buffer::Library);
}

TEST_F(ToolCommandsTest, DelAndRenameWorkOnBuffers) {
    Make("old", {"x"});
    ShellTools::RenameCmd("nothing", "new");
    ExpectMessage("rename - OldName buffer does not exist.");
    ShellTools::RenameCmd("old", "new");
    DeleteAfterTest("/ShellTest/User/new");
    Expect({});
    // The old name must be gone as well as the new one present, otherwise a copy would pass for a
    // rename.
    EXPECT_EQ(Buffer::Find("old"), nullptr);
    ASSERT_NE(Buffer::Find("new"), nullptr);
    ShellTools::DelCmd("new");
    Expect({});
    EXPECT_EQ(Buffer::Find("new"), nullptr);
}

// The Shell holds its libraries by handle: deleting one in use, or renaming it unfollowed,
// would leave the next libload with a dead handle.
TEST_F(ToolCommandsTest, TheLibrariesInUseSurviveDelAndRename) {
    Buffer::Handle library = Buffer::Create("/ShellTest/User/lib", Buffer::Library);
    ShellGlobals::CurrentLibrary = library;
    ShellTools::DelCmd("lib");
    ExpectMessage("del - Cannot delete a library in use.");
    // At this point /SystemLibrary is not the current library, yet it counts as in use too; both
    // refusals are needed to cover the two handles.
    ShellTools::DelCmd("/SystemLibrary");
    ExpectMessage("del - Cannot delete a library in use.");
    ShellTools::RenameCmd("lib", "renamed");
    DeleteAfterTest("/ShellTest/User/renamed");
    Expect({});
    // The current library is compared with what the new name finds, not with the handle taken
    // earlier, so the check holds whether or not a rename keeps the handle.
    EXPECT_EQ(ShellGlobals::CurrentLibrary, Buffer::Find("renamed"));
    ObjectWriter::Object o;
    o.name = "After";
    Object("after.obj", o);
    // Loading through the current library after the rename proves that the followed handle really
    // works, beyond merely comparing equal.
    ShellTools::LibloadCmd("after.obj");
    Expect({});
    EXPECT_NE(Modules::FindModule(ShellGlobals::CurrentLibrary, "After"), nullptr);
    ShellGlobals::CurrentLibrary = system;
}

TEST_F(ToolCommandsTest, StoreTloadAndBloadGoThroughRealFiles) {
    Make("notes.txt", {"first", "second"});
    ShellTools::StoreCmd("notes.txt");
    Expect({});
    // store ends every line with CR LF, the last one included. tload below also accepts a last
    // line without an ending: "three" still becomes a line of its own.
    EXPECT_EQ(folder.Read("notes.txt"), "first\r\nsecond\r\n");
    ShellTools::TloadCmd("notes.txt");
    ExpectMessage("tload - Buffer already exists.");
    ASSERT_TRUE(folder.Write("other.txt", "one\r\ntwo\r\nthree"));
    ShellTools::TloadCmd("other.txt");
    DeleteAfterTest("/ShellTest/User/other.txt");
    Expect({});
    EXPECT_EQ(LinesOf(Buffer::Find("other.txt")), (Lines{"one", "two", "three"}));
    // A missing file: the buffer made for it goes again.
    ShellTools::TloadCmd("missing.txt");
    EXPECT_EQ(Buffer::Find("missing.txt"), nullptr);
    // ASSERT, because the next lines index the first entry and an empty List would be read out of
    // range.
    ASSERT_EQ(List().size(), 1u);
    // rfind with position 0 tests for a prefix. The reason after it is left open and just its
    // length is bounded below: the prefix takes 17 characters, so 41 leaves 24 for the reason.
    EXPECT_EQ(List()[0].rfind("tload - Failure: ", 0), 0u);
    EXPECT_LE(List()[0].size(), 41u);
    ShellStart::ClearList();

    // The length is given because the second byte is NUL and would end a C string there. Four
    // escaped bytes and the six letters of "object" make 10.
    const std::string bytes("\x01\x00\xFF\x7Fobject", 10);
    ASSERT_TRUE(folder.Write("data.bin", bytes));
    // bload over an existing Text buffer: the same handle, now a Block buffer.
    Buffer::Handle text = Make("data.bin", {"x"});
    ShellTools::BloadCmd("data.bin");
    Expect({});
    ASSERT_EQ(Buffer::Find("data.bin"), text);
    // Starts as Text, the kind the buffer had before bload, so the check for Block passes only if
    // GetData reports the new kind.
    Buffer::Kind kind = Buffer::Text;
    void* data = nullptr;
    std::int32_t size = 0;
    Buffer::GetData(text, kind, data, size);
    EXPECT_EQ(kind, Buffer::Block);
    // Must hold before the next line builds a string from ten bytes of the data.
    ASSERT_EQ(size, 10);
    EXPECT_EQ(std::string(static_cast<char*>(data), 10), bytes);
    ShellTools::BloadCmd("data.bin"); // onto a Block buffer: read again
    Expect({});
    // store writes it back byte for byte.
    ASSERT_TRUE(folder.Write("data.bin", ""));
    // The file was emptied just before, so the ten bytes read back can come only from store.
    ShellTools::StoreCmd("data.bin");
    Expect({});
    EXPECT_EQ(folder.Read("data.bin"), bytes);
    ShellTools::BloadCmd("absent.bin");
    EXPECT_EQ(Buffer::Find("absent.bin"), nullptr);
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].rfind("bload - Failure: ", 0), 0u);
}

// bload would turn the List or the command or edited buffer into a Block buffer, and the
// List's output would then be lost without a word.
TEST_F(ToolCommandsTest, BloadLeavesTheShellsOwnTextBuffersAlone) {
    // Files with these names are there to be read, so a missing file cannot be what stops bload.
    ASSERT_TRUE(folder.Write("List", "bytes"));
    ASSERT_TRUE(folder.Write("Command", "bytes"));
    ASSERT_TRUE(folder.Write("edited", "bytes"));
    Buffer::Handle edited = Make("edited", {"keep"});
    // Makes "edited" the edited buffer; the other two paths in the loop are the List and the
    // command buffer.
    Edit(edited, 1, 1);
    for (const char* path : {"/ShellTest/Shell/List", "/ShellTest/Shell/Command", "edited"}) {
        SCOPED_TRACE(path);
        // The handle is taken before the command, so the kind is checked on the original buffer
        // and not on one that might have replaced it under the same name.
        Buffer::Handle before = Buffer::Find(FromCString(path));
        ShellTools::BloadCmd(FromCString(path));
        ExpectMessage("bload - Unable to create output buffer.");
        EXPECT_EQ(Buffer::GetKind(before), Buffer::Text);
    }
    EXPECT_EQ(LinesOf(edited), Lines{"keep"});
}

// bload over a library in use or a buffer shown in its own window would leave the Shell's
// handle or the window with a buffer emptied (or, the file missing, deleted) under it.
TEST_F(ToolCommandsTest, BloadLeavesTheLibrariesInUseAndWindowedBuffersAlone) {
    Buffer::Handle library = Buffer::Create("/ShellTest/User/lib", Buffer::Library);
    DeleteAfterTest("/ShellTest/User/lib");
    Buffer::Handle windowed = Make("shown", {"keep"});
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(windowed, false));
    // With "lib" current, the loop tries the system library and the current library as two
    // different buffers, followed by the windowed one.
    ShellGlobals::CurrentLibrary = library;
    for (const char* path : {"/SystemLibrary", "/ShellTest/User/lib", "shown"}) {
        SCOPED_TRACE(path);
        Buffer::Handle before = Buffer::Find(FromCString(path));
        ShellTools::BloadCmd(FromCString(path));
        ExpectMessage("bload - Unable to create output buffer.");
        // The same handle under the same name shows that the buffer was neither deleted nor
        // replaced.
        EXPECT_EQ(Buffer::Find(FromCString(path)), before);
    }
    ShellGlobals::CurrentLibrary = system;
    EXPECT_EQ(Buffer::GetKind(library), Buffer::Library);
    EXPECT_EQ(LinesOf(windowed), Lines{"keep"});
    EXPECT_EQ(ModuleCheck::Check(system), "");

    // A failed load deletes the buffer it emptied through the editor, which forgets it.
    Buffer::Handle last = Make("last", {"x"});
    EditBuffers::LastBuffer = last;
    // The folder has no file "last", so the load fails after bload has taken the buffer over. The
    // buffer goes, and LastBuffer must be cleared with it or it would point to a deleted buffer.
    ShellTools::BloadCmd("last");
    EXPECT_EQ(Buffer::Find("last"), nullptr);
    EXPECT_EQ(EditBuffers::LastBuffer, nullptr);
}

TEST_F(ToolCommandsTest, CdChangesTheHostDirectoryOrSaysWhyNot) {
    // The folder's path ends in a backslash, so the name can be appended directly.
    ShellTools::ChangeDiskDir(FromCString((folder.Path() + "nowhere").c_str()));
    ExpectMessage("directory not found: " + folder.Path() + "nowhere");
    ASSERT_TRUE(folder.Write("sub.txt", "x"));
    ShellTools::ChangeDiskDir(FromCString(folder.Path().c_str()));
    Expect({});
    // Windows reports a current directory without a closing backslash unless it is a root, while
    // the folder's path has one; it is added when absent so that the two compare equal.
    EXPECT_EQ(CurrentFolder() + (CurrentFolder().back() == '\\' ? "" : "\\"), folder.Path());
}

TEST_F(ToolCommandsTest, LibloadLoadsIntoTheCurrentLibraryAndDropsTheObjectOnlyOnSuccess) {
    ObjectWriter::Object a;
    a.name = "Alpha";
    // Beta is not loaded anywhere in this test, so Alpha stays at Loaded, and Beta appears in the
    // library merely as a name that Alpha imports.
    a.imports = {{"Beta"}};
    Object("alpha.obj", a);
    ShellTools::LibloadCmd("alpha.obj");
    Expect({});
    EXPECT_EQ(Buffer::Find("alpha.obj"), nullptr);
    Buffer::Handle bad = Object("bad.obj", a);
    void* data = nullptr;
    std::int32_t size = 0;
    Buffer::Kind kind = Buffer::Block;
    Buffer::GetData(bad, kind, data, size);
    // The pointer leads into the buffer's own data, so this damages the very bytes that libload
    // reads next.
    static_cast<std::uint8_t*>(data)[0] = 9;
    ShellTools::LibloadCmd("bad.obj");
    ExpectMessage("libload - Module load failed.");
    EXPECT_EQ(Buffer::Find("bad.obj"), bad);

    ShellTools::ModuleListCmd();
    Modules::ModuleDescriptor* alpha = Modules::FindModule(system, "Alpha");
    ASSERT_NE(alpha, nullptr);
    // The size column is seven wide. Five blanks are written out here, so the line matches only
    // while Alpha's code and data together have a two-digit size. Beta, being just Known, shows
    // neither address nor size.
    Expect({"", "Module list:", "  state       address  size  name",
            "  -----------|--------|-----|-----------",
            "  Loaded    " + Hex8(alpha->linkArea) + "     " +
                std::to_string(alpha->codeSize + alpha->dataSize) + "  Alpha",
            "  Known                      Beta"});
    // The same link seen from both ends: Alpha lists Beta as an import, and Beta lists Alpha as
    // its importer.
    ShellTools::LibinfoCmd("Alpha");
    Expect({"   Import    Known:   Beta"});
    ShellTools::LibinfoCmd("Beta");
    Expect({"   Importer  Known:   Alpha"});
    ShellTools::LibuloadCmd("Alpha");
    Expect({});
    EXPECT_EQ(Modules::FindModule(system, "Alpha"), nullptr);
    // Beta's entry existed only because Alpha imported it, so it goes when its last importer is
    // unloaded.
    EXPECT_EQ(Modules::FindModule(system, "Beta"), nullptr);
}

// One library is brought to hold all five states. Ready imports just the registered Out. Waits
// lacks Missing and stays Loaded. Linked has its import present, but that import is not ready
// itself, so it stops at Linked. Missing is Known and Out is External.
TEST_F(ToolCommandsTest, TheModuleListShowsEachStateWithItsAddressAndSize) {
    External out("Out", {}, {[] {}});
    Modules::RegisterExternal(system, out.linkArea);
    ObjectWriter::Object o;
    o.name = "Linked";
    o.imports = {{"Waits"}};
    o.dataSize = 100;
    Modules::LoadModule(system, Object("l.obj", o));
    // The object is reused with another name and import; the 100 bytes of data set above stay in
    // force for all three modules.
    o.name = "Waits";
    o.imports = {{"Missing"}};
    Modules::LoadModule(system, Object("w.obj", o));
    o.name = "Ready";
    o.imports = {{"Out"}};
    Modules::LoadModule(system, Object("r.obj", o));
    ShellTools::ModuleListCmd();
    // Takes address and size from the descriptor, since the address differs from run to run. The
    // name must be that of a module already in the library, because the descriptor is used without
    // a test for null.
    auto line = [&](const char* state, const char* name) {
        Modules::ModuleDescriptor* m = Modules::FindModule(system, FromCString(name));
        char size[16];
        std::snprintf(size, sizeof size, "%7d", static_cast<int>(m->codeSize + m->dataSize));
        return std::string(state) + Hex8(m->linkArea) + size + "  " + name;
    };
    // The list is in order of name, not of loading: Waits was loaded before Ready but comes last.
    // An External line has an address but no size.
    Expect({"", "Module list:", "  state       address  size  name",
            "  -----------|--------|-----|-----------", line("  Linked    ", "Linked"),
            "  Known                      Missing",
            "  External  " + Hex8(out.linkArea) + "         Out", line("  Ready     ", "Ready"),
            line("  Loaded    ", "Waits")});
    // Linked is not reported, although the module it imports is itself unlinked; the conflict is
    // named where it arises, at Waits and its missing import.
    ShellTools::ModuleConflictsCmd();
    Expect({"", "State and Conflicts of Modules:", "  Module loaded but not linked:   Waits",
            "  Imported module not loaded:    Missing"});
}

TEST_F(ToolCommandsTest, TheConflictListingNamesKeyConflictsAndStopsAtItsLimit) {
    ShellTools::ModuleConflictsCmd();
    Expect({"", "State and Conflicts of Modules:", "   no conflicts."});
    ObjectWriter::Object lib;
    lib.name = "Lib";
    lib.key = {1, 2, 3};
    Modules::LoadModule(system, Object("lib.obj", lib));
    ObjectWriter::Object user;
    user.name = "User";
    // Lib is imported twice, once with its key numbers in the wrong order and once with no key
    // given, yet the listing has a single conflict line for it.
    user.imports = {{"Lib", {3, 2, 1}}, {"Lib"}, {"Gone"}};
    Modules::LoadModule(system, Object("user.obj", user));
    ShellTools::ModuleConflictsCmd();
    Expect({"", "State and Conflicts of Modules:", "  Module loaded but not linked:   User",
            "  Imported module key conflict:  Lib", "  Imported module not loaded:    Gone"});
    // 50 modules with one missing import each: 100 lines, the 101st and later not written.
    for (int i = 0; i < 50; ++i) {
        ObjectWriter::Object m;
        // Counting from 100 gives every name three digits, so the order by name is the order of i.
        // All of them sort before "User", so their 100 lines use up the limit and User's own lines
        // are what overflow it.
        m.name = "M" + std::to_string(100 + i);
        m.imports = {{"X" + std::to_string(i)}};
        Modules::LoadModule(system, Object("m" + std::to_string(i), m));
    }
    ShellTools::ModuleConflictsCmd();
    const Lines lines = List();
    // Two heading lines, the blank one included, then the 100 conflict lines and the closing
    // message, 103 in all.
    ASSERT_EQ(lines.size(), 2u + 100u + 1u);
    EXPECT_EQ(lines[2], "  Module loaded but not linked:   M100");
    EXPECT_EQ(lines[3], "  Imported module not loaded:    X0");
    EXPECT_EQ(lines.back(), "   too many conflicts!");
    ShellStart::ClearList();
}

// --- Running bodies -------------------------------------------------------------------------

std::vector<std::string> calls;
void Before() {
    calls.push_back("before");
}
void After() {
    calls.push_back("after");
}
// Reached from a module body through Out, so it can record whether the host counts loaded code as
// running at that very moment.
void Called() {
    calls.push_back(Host::LoadedCodeRunning() ? "called while running" : "called");
}

class ExecuteTest : public ToolCommandsTest {
  protected:
    // The record of calls is a global shared by the tests, so it is emptied here before the
    // procedures that add to it are registered.
    void SetUp() override {
        ToolCommandsTest::SetUp();
        calls.clear();
        Process::AddBeforeProc(Before);
        Process::AddAfterProc(After);
    }
    void TearDown() override {
        Process::RemoveBeforeProc(Before);
        Process::RemoveAfterProc(After);
        ToolCommandsTest::TearDown();
    }
    // Loads straight into the system library without libload, so the current library plays no
    // part. The result can be null; callers check it before they use the descriptor.
    Modules::ModuleDescriptor* LoadBody(const std::string& name, Code code,
                                        std::vector<Import> imports = {},
                                        std::uint16_t dataSize = 0) {
        ObjectWriter::Object o;
        o.name = name;
        o.code = std::move(code);
        o.imports = std::move(imports);
        o.dataSize = dataSize;
        return Modules::LoadModule(system, Object(name + ".obj", o));
    }
};

TEST_F(ExecuteTest, ABodyRunsAsAUserProcessBetweenTheBeforeAndAfterProcedures) {
    // The first procedure does nothing; Called is the second, at index 1, and is the one the
    // body's call must reach.
    External out("Out", {}, {[] {}, Called});
    ASSERT_NE(Modules::RegisterExternal(system, out.linkArea), nullptr);
    Modules::ModuleDescriptor* m = LoadBody("Caller", CallThroughSlot(1, 1, 1), {{"Out"}});
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->state, Modules::Ready);
    // Sets the flag by hand so that its being clear after the run is the work of execute and not
    // merely how the module was loaded.
    m->linkArea[-1] |= 0x01;
    // The code block is checked before and after the run: it may be executable only while the body
    // runs.
    EXPECT_FALSE(Host::IsExecutable(m->codeBlock));
    ShellTools::ExecuteCmd("Caller");
    Expect({});
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "called while running", "after"}));
    EXPECT_EQ(m->linkArea[-1] & 0x01, 0); // the flags' bit 8 cleared
    EXPECT_FALSE(Host::IsExecutable(m->codeBlock));
    EXPECT_FALSE(Process::Running);
}

TEST_F(ExecuteTest, ABodyWritesItsOwnData) {
    Modules::ModuleDescriptor* m = LoadBody("Writer", StoreInData(0x12345678, 8), {}, 8);
    ASSERT_NE(m, nullptr);
    ShellTools::ExecuteCmd("Writer");
    Expect({});
    std::uint32_t word = 0;
    // Copying the bytes avoids reading the block through a pointer of another type. The stored
    // word is expected at the very start of the data block.
    std::memcpy(&word, m->dataBlock, 4);
    EXPECT_EQ(word, 0x12345678u);
}

// Halts from inside a procedure that the body called, so control has to leave both this frame and
// the body's to get back to execute.
void HaltNow() {
    Host::Halt();
}

TEST_F(ExecuteTest, AFaultOrHaltInABodyIsReportedAndTheShellCarriesOn) {
    External out("Out", {}, {[] {}, HaltNow});
    ASSERT_NE(Modules::RegisterExternal(system, out.linkArea), nullptr);
    struct Case {
        const char* name;
        Code code;
        const char* message;
    };
    const Case cases[] = {
        {"Null", WriteToZero(), "execute - Fault in module: Null"},
        {"Undefined", Undefined(), "execute - Fault in module: Undefined"},
        {"Halts", CallThroughSlot(1, 1, 1), "execute - HALT in module: Halts"},
        // The second overflow is caught as the first was.
        {"Deep", RecursesForever(), "execute - Fault in module: Deep"},
        {"Deeper", RecursesForever(), "execute - Fault in module: Deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is judged on its own calls; without this the second would also see those of
        // the first.
        calls.clear();
        // On the first pass SetUp has already registered After, yet one "after" is expected, so
        // registering it twice must not run it twice.
        Process::AddAfterProc(After); // after procedures run once
        // Only the body that calls through Out needs the import, and it is told apart by its
        // length: more than 20 elements of code. A new case with longer code would be given the
        // import too.
        Modules::ModuleDescriptor* m =
            LoadBody(c.name, c.code,
                     c.code.size() > 20 ? std::vector<Import>{{"Out"}} : std::vector<Import>{});
        ASSERT_NE(m, nullptr);
        ShellTools::ExecuteCmd(FromCString(c.name));
        ExpectMessage(c.message);
        // The after procedure must run even when the body does not return normally, so whatever it
        // cleans up is not skipped.
        EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
        // The way out through a fault or HALT has to undo the same state as a normal return: the
        // execute right on the code and the mark that loaded code is running.
        EXPECT_FALSE(Host::IsExecutable(m->codeBlock));
        EXPECT_FALSE(Host::LoadedCodeRunning());
    }
    // And a sound body still runs afterwards.
    Modules::ModuleDescriptor* m = LoadBody("Fine", StoreInData(7, 4), {}, 4);
    ShellTools::ExecuteCmd("Fine");
    Expect({});
    // The x86 stores the low byte of a word first, so the 7 is found in the first byte.
    EXPECT_EQ(m->dataBlock[0], 7);
}

TEST_F(ExecuteTest, OnlyAReadyModuleOfTheSystemLibraryRuns) {
    LoadBody("Waiting", ReturnOnly(), {{"Missing"}});
    ShellTools::ExecuteCmd("Waiting");
    ExpectMessage("execute - Module is not ready to run: Waiting");
    // Missing has an entry, because Waiting imports it, but no code. It is therefore found and
    // reported as not ready, unlike a name the library does not know.
    ShellTools::ExecuteCmd("Missing");
    ExpectMessage("execute - Module is not ready to run: Missing");
    // A module of another library is not found.
    Buffer::Handle other = Buffer::Create("/ShellTest/User/otherlib", Buffer::Library);
    DeleteAfterTest("/ShellTest/User/otherlib");
    // libload follows the current library while execute looks in the system library, so the module
    // goes where execute does not find it even though that library is current.
    ShellGlobals::CurrentLibrary = other;
    Object("elsewhere.obj", [] {
        ObjectWriter::Object o;
        o.name = "Elsewhere";
        return o;
    }());
    ShellTools::LibloadCmd("elsewhere.obj");
    ShellTools::ExecuteCmd("Elsewhere");
    ExpectMessage("execute - Could not find module: Elsewhere");
    ShellGlobals::CurrentLibrary = system;
    Modules::UnloadModule(Modules::FindModule(other, "Elsewhere"));
    // The refusals come before the before procedures are run, so nothing at all was recorded.
    EXPECT_TRUE(calls.empty());
}

void WriteHello() {
    ShellStart::WriteList("Hello");
}

// Kestrin's Hello.obj, beside the test program, is the writer's own Hello module: read from
// the file by bload, loaded by libload and run by execute, it writes "Hello" through "Out".
TEST_F(ExecuteTest, TheShippedHelloModuleRunsFromItsFile) {
    char folderPath[300];
    Host::ProgramFolder(folderPath, sizeof folderPath);
    const std::string bytes = Bytes(HelloObject());
    // With this variable set, the module is written to the path it gives. This comes before the
    // comparison, so a run that writes the file beside the program then compares the new one.
    if (const char* out = std::getenv("WRITE_HELLO_OBJECT")) {
        ASSERT_TRUE(TestSupport::WriteFileContents(out, bytes));
    }
    ASSERT_EQ(TestSupport::ReadFileContents(std::string(folderPath) + "Hello.obj"), bytes);
    // bload reads from the current directory, which is the temporary folder, so the bytes are
    // copied there first.
    ASSERT_TRUE(folder.Write("Hello.obj", bytes));
    External out("Out", {}, {[] {}, WriteHello});
    // Out has to be registered before Hello can run, as Hello is Ready only once its import is
    // there.
    ASSERT_NE(Modules::RegisterExternal(system, out.linkArea), nullptr);
    DeleteAfterTest("/ShellTest/User/Hello.obj");
    ShellTools::BloadCmd("Hello.obj");
    ShellTools::LibloadCmd("Hello.obj");
    // Covers both commands above: neither the bload nor the libload may write a line.
    Expect({});
    ShellTools::ExecuteCmd("Hello");
    Expect({"Hello"});
}

TEST(CompilerTest, ClearsItsSettingsAreaAndCompilesNothing) {
    Compiler::Init();
    Settings::PrefRecord record;
    // A fill that is not zero, so the zeros found below must come from the clearing.
    std::memset(&record, 0x5A, sizeof record);
    Compiler::ClearCompilerSettings(record);
    for (std::uint8_t byte : record.compilerSettings) {
        ASSERT_EQ(byte, 0);
    }
    // The first byte of the record lies outside the compiler's settings and must keep its fill,
    // which shows that the clearing does not start at the beginning of the record.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(&record)[0], 0x5A);
    Compiler::Reset();
    EXPECT_FALSE(Compiler::State.available);
    EXPECT_EQ(std::string(Compiler::State.message), "Compiler not implemented.");
}

} // namespace
