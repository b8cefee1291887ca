// The Shell's menu commands on real files in a temporary folder, every file dialog and alert
// answered by script: buffer names, open, save, save as, revert, load all, replace, the stored
// editor macros and the menu bindings.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/BufferLoad.h"
#include "runtime/CryptFiles.h"
#include "runtime/FileOrigin.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/Clipboard.h"
#include "shell/EditBuffers.h"
#include "shell/EditUndo.h"
#include "shell/EditView.h"
#include "shell/KeypadCommands.h"
#include "shell/KeypadEditor.h"
#include "shell/ShellCommands.h"
#include "shell/ShellGlobals.h"
#include "shell/TextTools.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Alerts.h"
#include "toolkit/Menus.h"
#include "toolkit/Settings.h"

namespace {

using ShellFixture::Lines;
using ShellFixture::Text;
using TestSupport::BoxAnswer;
using TestSupport::ModalAnswerer;
using TestSupport::PressButton;

constexpr int FileNameField = 0x47c; // the file dialog's name field
constexpr int AskField = 3;          // the string question's field

// The whole path is put into the name field before the button is pressed, so the file is found in
// the test's folder whatever folder the dialog shows.
BoxAnswer Chosen(const std::string& path, const char* button) {
    BoxAnswer answer = PressButton(button);
    answer.fields = {{FileNameField, path}};
    return answer;
}

BoxAnswer Typed(const std::string& text, const char* button = "OK") {
    BoxAnswer answer = PressButton(button);
    answer.fields = {{AskField, text}};
    return answer;
}

// A message that is not shown counts as empty, whatever MessageText still holds, so a test can
// expect "" for no message.
std::string Message() {
    return EditView::MessageShown ? std::string(EditView::MessageText) : std::string();
}

// Commands run through dialogs on real files in a temporary folder. The usual pattern is to script
// the answers, call the command, then compare the boxes' texts, the buffer, the file's bytes and
// the message line. SetUp and TearDown keep the current directory and the line end, which the
// commands read or change.
class ShellCommandsTest : public ShellFixture::ShellEditorTest {
  protected:
    void SetUp() override {
        ShellEditorTest::SetUp();
        Strings::Assign(savedDirectory, Files::CurrentDirectory);
        savedEndOfLine = Files::EndOfLine;
        // 1 writes lines ending in CR LF, which the expected bytes below rely on; the save test
        // shows 2 writing LF alone.
        Files::EndOfLine = 1;
    }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so the current directory has left the
        // temporary folder when the folder object goes.
        Files::SetDirectory(savedDirectory);
        Files::EndOfLine = savedEndOfLine;
        ShellEditorTest::TearDown();
    }
    // A buffer of the test whose file lies in the folder.
    Buffer::Handle MakeFiled(const std::string& name, const Lines& lines) {
        Buffer::Handle buffer = Make(name, lines);
        // The path kept with a buffer is the folder alone; a store adds the buffer's name to it. A
        // buffer "out.txt" made here is written to out.txt in the folder.
        Buffer::SetPath(buffer, Text(folder.Path()));
        return buffer;
    }
    // Buffers are found by full name, UserDir and a slash before the file's name. The result is
    // nullptr when there is none, which the tests use to see that a buffer was renamed, refused or
    // removed.
    Buffer::Handle Named(const std::string& name) {
        return Buffer::Find(Text(std::string(ShellFixture::UserDir) + "/" + name));
    }
    // Open on the file of the folder; the buffer is deleted after the test.
    void OpenThroughDialog(const std::string& name) {
        // Registered before the command runs, so the buffer is deleted at the end even if a check
        // fails in between.
        DeleteAfterTest(std::string(ShellFixture::UserDir) + "/" + name);
        // The command does not return while its dialog is open, so the answers must be in place
        // before the call. The ASSERT below ends just this helper, so callers still check that the
        // buffer is there.
        ModalAnswerer answerer({Chosen(folder.File(name), "Open")});
        ShellCommands::OpenFileCommand();
        ASSERT_EQ(answerer.Count(), 1);
        EXPECT_EQ(answerer.Caption(), "Open File:");
    }

    TestSupport::TempFolder folder;
    char savedDirectory[261] = {};
    std::int32_t savedEndOfLine = 1;
};

// --- Buffer names -----------------------------------------------------------------------------

TEST_F(ShellCommandsTest, BufferNamesAreRefusedOrAskedForAgain) {
    struct Case {
        std::string name;
        bool interactive;
        std::vector<BoxAnswer> answers;
        bool accepted;
        std::string result;
        std::vector<std::string> texts; // every box's static text, in order
    };
    const std::string forty(40, 'n');
    const std::vector<Case> cases = {
        {"plain.txt", false, {}, true, "plain.txt", {}},
        {"", true, {PressButton("OK")}, false, "", {"EMPTY NAME !"}},
        {".hidden", true, {Typed("shown")}, true, "shown", {"Name cannot begin with \".\":"}},
        {".hidden",
         true,
         {PressButton("Cancel")},
         false,
         ".hidden",
         {"Name cannot begin with \".\":"}},
        {forty,
         true,
         {Typed(std::string(31, 'm'))},
         true,
         std::string(31, 'm'),
         {"Too long: max 31 chars. New name:"}},
        {"a:b",
         false,
         {PressButton("OK")},
         false,
         "a:b",
         {"Illegal character(s) (\"/\", \":\") in name\r\"a:b\"."}},
        {"a\\b",
         false,
         {PressButton("OK")},
         false,
         "a\\b",
         {"Illegal character(s) (\"/\", \":\") in name\r\"a\\b\"."}},
        {"a/b", true, {Typed("ab")}, true, "ab", {"New Name (without \"/\" and \":\"):"}},
        {"..\\up",
         true,
         {Typed("up\\x"), Typed("up")},
         true,
         "up",
         {"Name cannot begin with \".\":", "New Name (without \"/\" and \":\"):"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char name[256] = "";
        Strings::Assign(name, Text(c.name));
        std::vector<std::string> texts;
        bool accepted = false;
        {
            // Cases that expect no box get an answer too: an unexpected box is then closed and
            // shows as an extra text, where otherwise it would wait for a user.
            ModalAnswerer answerer(c.answers.empty() ? std::vector<BoxAnswer>{PressButton("OK")}
                                                     : c.answers);
            accepted = ShellCommands::CheckBufferName(name, c.interactive);
            texts = answerer.Texts();
        }
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(std::string(name), c.result);
        ASSERT_EQ(texts.size(), c.texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_NE(texts[i].find(c.texts[i]), std::string::npos) << texts[i];
        }
    }
}

TEST_F(ShellCommandsTest, ALongNameOfferedInteractivelyIsCutTo31Characters) {
    char name[256] = "";
    Strings::Assign(name, Text(std::string(40, 'q')));
    // OK is pressed without typing, so the name that comes back is the one the box offered: the
    // first 31 of the 40 characters.
    ModalAnswerer answerer({PressButton("OK")});
    EXPECT_TRUE(ShellCommands::CheckBufferName(name, true));
    ASSERT_EQ(answerer.Snapshots().size(), 1u);
    EXPECT_EQ(answerer.Snapshots()[0].Field(AskField), std::string(31, 'q'));
    EXPECT_EQ(std::string(name), std::string(31, 'q'));
}

// --- Open -------------------------------------------------------------------------------------

TEST_F(ShellCommandsTest, OpenLoadsTheFileIntoABufferOfItsNameAndEditsIt) {
    ASSERT_TRUE(folder.Write("notes.txt", "first\r\nsecond\r\n"));
    OpenThroughDialog("notes.txt");
    Buffer::Handle buffer = Named("notes.txt");
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(EditBuffers::EditedBuffer, buffer);
    EXPECT_EQ(ShellFixture::LinesOf(buffer), (Lines{"first", "second"}));
    char path[261];
    Buffer::GetPath(buffer, path);
    EXPECT_EQ(std::string(path), folder.Path());
    EXPECT_FALSE(TextLines::IsModified(buffer));
    EXPECT_EQ(std::string(Files::CurrentDirectory), folder.Path());

    // Opened again, the buffer is shown as it is, with the message.
    TextLines::SetLine(buffer, 1, "changed");
    // The file still says "first". If the second open read it again, the line changed in the
    // buffer would be lost.
    OpenThroughDialog("notes.txt");
    EXPECT_EQ(ShellFixture::LinesOf(buffer), (Lines{"changed", "second"}));
    EXPECT_EQ(Message(), "Load 'notes.txt': Buffer already exists.");
}

// A file whose name is too long for a buffer is loaded into a buffer of the name answered to
// "Too long" (its first 31 characters), shown and marked modified; it was looked for under the
// cut name and reported "file not found".
TEST_F(ShellCommandsTest, OpenOfAFileWithANameTooLongForABufferLoadsThatFile) {
    // 204 characters with the extension, against at most 31 for a buffer. The name offered is the
    // first 31, all L, so the buffer loses the extension while the file is still read under its
    // full name.
    const std::string name = std::string(200, 'L') + ".txt";
    ASSERT_TRUE(folder.Write(name, "long named\r\n"));
    const std::string cut(31, 'L');
    DeleteAfterTest(std::string(ShellFixture::UserDir) + "/" + cut);
    std::vector<std::string> texts;
    {
        ModalAnswerer answerer({Chosen(folder.File(name), "Open"), PressButton("OK")});
        ShellCommands::OpenFileCommand();
        texts = answerer.Texts();
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[1].find("Too long: max 31 chars."), std::string::npos) << texts[1];
    Buffer::Handle buffer = Named(cut);
    ASSERT_NE(buffer, nullptr) << Message();
    EXPECT_EQ(ShellFixture::LinesOf(buffer), (Lines{"long named"}));
    EXPECT_EQ(EditBuffers::EditedBuffer, buffer);
    EXPECT_TRUE(TextLines::IsModified(buffer));
}

TEST_F(ShellCommandsTest, LoadingReportsShellNamesAndFailures) {
    struct Case {
        std::string buffer;
        std::string source;
        bool result;
        std::string message;
    };
    // An empty source means that the file has the buffer's name. For "List", a buffer of the
    // Shell, the result is true although nothing is loaded, so the message has to tell. For the
    // other two the message names the file, and the buffer too where the names differ.
    const Case cases[] = {
        {"List", "", true, "Cannot open a Shell buffer!"},
        {"missing.txt", "", false, "Load 'missing.txt' - Failed: "},
        {"other", "missing.txt", false, "Load 'missing.txt' as 'other' - Failed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buffer);
        EditView::MessageShown = false;
        char bufferName[256] = "";
        Strings::Assign(bufferName, Text(c.buffer));
        EXPECT_EQ(ShellCommands::LoadFileAsBuffer(bufferName, Text(c.source), Text(folder.Path())),
                  c.result);
        if (c.result) {
            EXPECT_EQ(Message(), c.message);
        } else {
            // The file layer's error text follows.
            EXPECT_EQ(Message().substr(0, c.message.size()), c.message);
            EXPECT_GT(Message().size(), c.message.size());
        }
        if (!c.result) {
            // A buffer left behind by a failed load would make the next open of that name stop
            // with "Buffer already exists".
            EXPECT_EQ(Named(c.buffer), nullptr) << "the half-made buffer stays";
        }
    }
}

TEST_F(ShellCommandsTest, OpenAndRenameTakesTheAnsweredNameAndMarksItModified) {
    ASSERT_TRUE(folder.Write("data.txt", "x\r\n"));
    DeleteAfterTest(std::string(ShellFixture::UserDir) + "/copy.txt");
    std::vector<std::string> texts;
    {
        // Three boxes for two questions: the dialog, the name question answered with nothing, and
        // the same question again, since an empty name is not taken.
        ModalAnswerer answerer(
            {Chosen(folder.File("data.txt"), "Open"), Typed(""), Typed("copy.txt")});
        ShellCommands::OpenRenameCommand();
        texts = answerer.Texts();
        EXPECT_EQ(answerer.Caption(), "Open File and Rename:");
    }
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[1].find("Open 'data.txt' As:"), std::string::npos);
    Buffer::Handle buffer = Named("copy.txt");
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(ShellFixture::LinesOf(buffer), (Lines{"x"}));
    EXPECT_TRUE(TextLines::IsModified(buffer));
    EXPECT_EQ(Named("data.txt"), nullptr);
}

// A name another buffer holds is refused aloud; both buffers stay as they were.
TEST_F(ShellCommandsTest, RenameOntoATakenNameSaysWhyAndChangesNeitherBuffer) {
    Buffer::Handle buffer = Make("mine.txt", {"m"});
    Make("taken.txt", {"t"});
    Edit(buffer, 1, 1);
    std::vector<std::string> texts;
    {
        ModalAnswerer answerer({Typed("taken.txt"), PressButton("OK")});
        ShellCommands::RenameCommand();
        texts = answerer.Texts();
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[1].find("Buffer could not be renamed: \"taken.txt\" already exists!"),
              std::string::npos)
        << texts[1];
    EXPECT_EQ(Named("mine.txt"), buffer);
    EXPECT_EQ(ShellFixture::LinesOf(Named("taken.txt")), (Lines{"t"}));
}

// --- Save -------------------------------------------------------------------------------------

TEST_F(ShellCommandsTest, SaveWritesTheBufferWithTheLineEndAndReports) {
    Buffer::Handle buffer = MakeFiled("out.txt", {"one", "two"});
    TextLines::SetModified(buffer, true);
    Edit(buffer, 1, 1);
    struct Case {
        std::int32_t endOfLine;
        std::string bytes;
    };
    // The second round saves a buffer that the first has just marked unmodified: Save writes the
    // edited buffer whatever its flag says, so the new line end reaches the file.
    for (const Case& c : {Case{1, "one\r\ntwo\r\n"}, Case{2, "one\ntwo\n"}}) {
        Files::EndOfLine = c.endOfLine;
        ShellCommands::SaveCommand();
        EXPECT_EQ(folder.Read("out.txt"), c.bytes);
        EXPECT_EQ(Message(), "Saved:   " + folder.File("out.txt"));
        EXPECT_FALSE(TextLines::IsModified(buffer));
    }
}

TEST_F(ShellCommandsTest, ASaveThatFailsIsAlertedAndShown) {
    Buffer::Handle buffer = Make("lost.txt", {"x"});
    // The folder does not exist, so the file cannot be created. The error text behind "Failure: "
    // comes from the file layer and is checked only for being there.
    const std::string directory = folder.File("absent\\");
    Buffer::SetPath(buffer, Text(directory));
    Edit(buffer, 1, 1);
    std::string text;
    {
        ModalAnswerer answerer("OK");
        EXPECT_FALSE(ShellCommands::SaveBuffer("lost.txt"));
        text = answerer.Text();
    }
    const std::string expected = "Save:   " + directory + "lost.txt   - Failure: ";
    EXPECT_EQ(Message().substr(0, expected.size()), expected);
    EXPECT_GT(Message().size(), expected.size());
    EXPECT_NE(text.find(expected), std::string::npos);

    // No answerer is in place here: an unknown buffer gives the message line and no alert.
    EXPECT_FALSE(ShellCommands::SaveBuffer("nowhere"));
    EXPECT_EQ(Message(), "Save:   nowhere   - buffer not found.");
}

// Save As takes the buffer along: it gets the chosen file's name, stays the edited one, and no
// buffer keeps the old name.
TEST_F(ShellCommandsTest, SaveAsRenamesAndStoresUnderTheChosenName) {
    Buffer::Handle buffer = MakeFiled("draft.txt", {"text"});
    Edit(buffer, 1, 1);
    DeleteAfterTest(std::string(ShellFixture::UserDir) + "/final.txt");
    {
        ModalAnswerer answerer({Chosen(folder.File("final.txt"), "Save")});
        ShellCommands::SaveAsCommand();
        EXPECT_EQ(answerer.Caption(), "SAVE 'draft.txt' AS:");
    }
    EXPECT_EQ(Named("draft.txt"), nullptr);
    Buffer::Handle renamed = Named("final.txt");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(EditBuffers::EditedBuffer, renamed);
    EXPECT_EQ(folder.Read("final.txt"), "text\r\n");
    EXPECT_EQ(Message(), "Saved:   " + folder.File("final.txt"));
}

// The question is left out just where the other buffer is unmodified and its file exists, since
// its text can then be read again from the disk. Without a file even an unmodified buffer may hold
// the only copy of its text, so the user is asked.
TEST_F(ShellCommandsTest, SaveAsOntoAnotherBufferAsksUnlessNothingWouldBeLost) {
    struct Case {
        const char* what;
        bool fileExists;
        bool otherModified;
        const char* answer; // nullptr: not asked
        bool replaced;
    };
    const Case cases[] = {
        {"no file, answered Yes", false, false, "Yes", true},
        {"no file, answered No", false, false, "No", false},
        {"file, unmodified buffer", true, false, nullptr, true},
        {"file, modified buffer, answered No", true, true, "No", false},
        {"file, modified buffer, answered Yes", true, true, "Yes", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buffer::Handle buffer = MakeFiled("mine.txt", {"mine"});
        Buffer::Handle other = MakeFiled("taken.txt", {"other"});
        TextLines::SetModified(other, c.otherModified);
        if (c.fileExists) {
            ASSERT_TRUE(folder.Write("taken.txt", "old\r\n"));
        } else {
            // An earlier case may have written the file. The result is ignored because the file
            // may equally be absent.
            DeleteFileA(folder.File("taken.txt").c_str());
        }
        Edit(buffer, 1, 1);
        std::vector<BoxAnswer> answers = {Chosen(folder.File("taken.txt"), "Save")};
        // Order matters in the script: the dialog, its own question about the file, then the
        // Shell's question about the buffer.
        if (c.fileExists) {
            answers.push_back(PressButton("Yes")); // the save dialog's own "replace the file?"
        }
        if (c.answer != nullptr) {
            answers.push_back(PressButton(c.answer));
        }
        std::vector<std::string> texts;
        {
            ModalAnswerer answerer(answers);
            ShellCommands::SaveAsCommand();
            texts = answerer.Texts();
        }
        ASSERT_EQ(texts.size(), answers.size());
        if (c.answer != nullptr) {
            EXPECT_NE(
                texts.back().find("Buffer 'taken.txt' already exists.  Replace it and continue?"),
                std::string::npos);
        }
        Buffer::Handle taken = Named("taken.txt");
        ASSERT_NE(taken, nullptr);
        if (c.replaced) {
            EXPECT_EQ(ShellFixture::LinesOf(taken), (Lines{"mine"}));
            EXPECT_EQ(Named("mine.txt"), nullptr);
            EXPECT_EQ(folder.Read("taken.txt"), "mine\r\n");
        } else {
            EXPECT_EQ(ShellFixture::LinesOf(taken), (Lines{"other"}));
            EXPECT_NE(Named("mine.txt"), nullptr);
            EXPECT_EQ(folder.Read("taken.txt"), c.fileExists ? "old\r\n" : "");
        }
        // The editor must not keep pointing to a buffer that is deleted below. Depending on the
        // answer one or both names are still in use, and the next case needs both free.
        EditBuffers::EditedBuffer = nullptr;
        for (const char* name : {"mine.txt", "taken.txt"}) {
            Buffer::Handle left = Named(name);
            if (left != nullptr) {
                Buffer::Delete(left);
            }
        }
    }
}

// --- Revert -----------------------------------------------------------------------------------

TEST_F(ShellCommandsTest, RevertLoadsTheFileAgainKeepingTheEditState) {
    std::string text;
    for (int n = 1; n <= 40; ++n) {
        text += "line " + std::to_string(n) + "\r\n";
    }
    ASSERT_TRUE(folder.Write("long.txt", text));
    OpenThroughDialog("long.txt");
    Buffer::Handle buffer = Named("long.txt");
    ASSERT_NE(buffer, nullptr);
    Edit(buffer, 30, 3);
    TextLines::SetLine(buffer, 30, "edited");
    TextLines::SetModified(buffer, true);
    const std::int32_t top = EditBuffers::Editor.topLine;
    {
        // No path is typed: the dialog is taken as it opens, on the buffer's own file. The second
        // answer agrees to losing the changed text.
        ModalAnswerer answerer({PressButton("Open"), PressButton("Yes")});
        ShellCommands::RevertCommand();
        ASSERT_EQ(answerer.Count(), 2);
        EXPECT_EQ(answerer.Caption(), "Revert To File:");
    }
    Buffer::Handle reverted = Named("long.txt");
    ASSERT_NE(reverted, nullptr);
    EXPECT_EQ(EditBuffers::EditedBuffer, reverted);
    EXPECT_EQ(EditBuffers::ReadLine(reverted, 30), "line 30");
    EXPECT_FALSE(TextLines::IsModified(reverted));
    EXPECT_EQ(EditBuffers::Editor.cursorLine, 30);
    EXPECT_EQ(EditBuffers::Editor.cursorColumn, 3);
    EXPECT_EQ(EditBuffers::Editor.topLine, top);
}

// A box's text without the line end the box gives it.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// --- Stores that would lose what is on disk ----------------------------------------------------

// Another program holds the file, sharing nothing, while it lives.
class HeldFile {
  public:
    // A share mode of 0 makes other opens of the file fail until the handle is closed, in this
    // process as well as in others.
    explicit HeldFile(const std::string& path)
        : handle(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr)) {
        EXPECT_NE(handle, INVALID_HANDLE_VALUE);
    }
    ~HeldFile() { Release(); }
    void Release() {
        // May be called early and again by the destructor: the handle is marked invalid after
        // closing, so it is closed once.
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
            handle = INVALID_HANDLE_VALUE;
        }
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

  private:
    HANDLE handle;
};

TEST_F(ShellCommandsTest, SaveAsksBeforeReplacingAFileChangedOnDiskOrReadWithoutSomeBytes) {
    struct Case {
        const char* what;
        std::string bytes;    // the file when opened
        std::string changed;  // the file when stored ("" deletes it)
        std::string question; // ends the question's text
        std::string opened;   // the message line after the open
    };
    // The length is given because a plain C string would end at the NUL. The five bytes are a,
    // NUL, b, CR and LF.
    const std::string nul("a\0b\r\n", 5);
    // In the NUL case the file is the same when stored as when opened, so the question comes from
    // the byte that the buffer lost and not from a change on disk. A deleted file counts as
    // changed, although a store would overwrite nothing.
    const Case cases[] = {
        {"rewritten", "one\r\n", "one\r\nother\r\n",
         "changed on disk since it was opened; replace it?", ""},
        {"deleted", "one\r\n", "", "changed on disk since it was opened; replace it?", ""},
        {"NUL bytes", nul, nul,
         "held 1 NUL bytes that Kestrin cannot keep; replace it without them?",
         "1 NUL bytes left out (Kestrin cannot keep them)"},
    };
    for (const Case& c : cases) {
        for (const bool replace : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (replace ? ", Yes" : ", No"));
            // Written anew in every round, since the round before may have replaced, changed or
            // deleted it.
            ASSERT_TRUE(folder.Write("disk.txt", c.bytes));
            OpenThroughDialog("disk.txt");
            Buffer::Handle buffer = Named("disk.txt");
            ASSERT_NE(buffer, nullptr);
            if (!c.opened.empty()) {
                EXPECT_EQ(Message(), "\"" + folder.File("disk.txt") + "\": " + c.opened);
            }
            TextLines::SetLine(buffer, 1, "typed");
            TextLines::SetModified(buffer, true);
            if (c.changed.empty()) {
                ASSERT_TRUE(DeleteFileA(folder.File("disk.txt").c_str()));
            } else if (c.changed != c.bytes) {
                ASSERT_TRUE(folder.Write("disk.txt", c.changed));
            }
            std::string asked;
            {
                ModalAnswerer answerer(replace ? "Yes" : "No");
                ShellCommands::SaveCommand();
                ASSERT_EQ(answerer.Count(), 1);
                asked = Trimmed(answerer.Text());
            }
            EXPECT_NE(asked.find(folder.File("disk.txt")), std::string::npos) << asked;
            // Compares the end of the text. The min keeps the start of substr at 0 when the text
            // is shorter than the question; a plain difference of unsigned sizes would wrap to a
            // huge value and throw.
            EXPECT_EQ(asked.substr(asked.size() - std::min(asked.size(), c.question.size())),
                      c.question);
            if (replace) {
                EXPECT_EQ(folder.Read("disk.txt").substr(0, 7), "typed\r\n");
                EXPECT_FALSE(TextLines::IsModified(buffer));
            } else {
                // After No the disk is as the test's change left it: rewritten, still without the
                // file, or untouched in the NUL case. The buffer stays modified, so the typed text
                // is not taken for stored.
                EXPECT_EQ(folder.Exists("disk.txt"), !c.changed.empty());
                if (!c.changed.empty()) {
                    EXPECT_EQ(folder.Read("disk.txt"), c.changed);
                }
                EXPECT_TRUE(TextLines::IsModified(buffer));
                EXPECT_EQ(Message(), "Save:   " + folder.File("disk.txt") + "   - not stored.");
            }
            // With the buffer still there, the next round's open would show it and not read the
            // file.
            Buffer::Delete(buffer);
        }
    }
}

TEST_F(ShellCommandsTest, SavingAgainAfterOwnStoreAsksNothing) {
    ASSERT_TRUE(folder.Write("own.txt", "one\r\n"));
    OpenThroughDialog("own.txt");
    Buffer::Handle buffer = Named("own.txt");
    ASSERT_NE(buffer, nullptr);
    // The store in the first round changes the file against what was opened. In the second round
    // that must not look like another program's change, so a store has to note the file's new
    // state. The two texts differ in length, so the file's size changes too.
    for (const char* text : {"two", "three, a longer line"}) {
        TextLines::SetLine(buffer, 1, FromCString(text));
        TextLines::SetModified(buffer, true);
        ModalAnswerer answerer("No");
        ShellCommands::SaveCommand();
        EXPECT_EQ(answerer.Count(), 0);
        EXPECT_EQ(folder.Read("own.txt"), std::string(text) + "\r\n");
    }
}

TEST_F(ShellCommandsTest, AFileHeldWhenReadIsNotReplacedUntilItIsRead) {
    ASSERT_TRUE(folder.Write("held.txt", "kept\r\n"));
    Buffer::Handle buffer = MakeFiled("held.txt", {});
    {
        HeldFile hold(folder.File("held.txt"));
        // The failed read leaves its mark on the buffer: the file is free again when Save runs,
        // and Save still refuses, because the text on disk was never seen.
        EXPECT_EQ(BufferLoad::LoadText(Text(folder.File("held.txt")), nullptr, buffer), -32);
    }
    TextLines::AppendLine(buffer, "a greeting");
    TextLines::SetModified(buffer, true);
    Edit(buffer, 1, 1);
    std::string alert;
    {
        // There is just an alert to confirm and no question: Save gives no way to replace the file
        // here.
        ModalAnswerer answerer("OK");
        ShellCommands::SaveCommand();
        ASSERT_EQ(answerer.Count(), 1);
        alert = answerer.Text();
    }
    EXPECT_NE(alert.find("is there but could not be read (file in use by another program)"),
              std::string::npos)
        << alert;
    EXPECT_EQ(folder.Read("held.txt"), "kept\r\n");
    EXPECT_TRUE(TextLines::IsModified(buffer));
    // Once read, its text is the buffer's and a store replaces it.
    {
        // Revert reads the file at last. The greeting added before is given up, and with a
        // successful read behind it the next Save asks nothing.
        ModalAnswerer answerer({PressButton("Open"), PressButton("Yes")});
        ShellCommands::RevertCommand();
    }
    EXPECT_EQ(Edited(), Lines{"kept"});
    TextLines::SetLine(EditBuffers::EditedBuffer, 1, "new");
    TextLines::SetModified(EditBuffers::EditedBuffer, true);
    {
        ModalAnswerer answerer("OK");
        ShellCommands::SaveCommand();
        EXPECT_EQ(answerer.Count(), 0);
    }
    EXPECT_EQ(folder.Read("held.txt"), "new\r\n");
}

TEST_F(ShellCommandsTest, RevertAsksForModifiedTextAndKeepsItWhenTheReadFails) {
    struct Case {
        const char* what;
        bool hold;
        std::vector<const char*> answers; // the file dialog's first
        std::string message;              // begins the message line after
    };
    // In the held case the user agrees to lose the changes, yet they must survive the failed read:
    // the old text may go only when the new one has been read. The third answer closes the alert
    // about the failure.
    const Case cases[] = {
        {"declined", false, {"Open", "No"}, ""},
        {"held", true, {"Open", "Yes", "OK"}, "Revert '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(folder.Write("rev.txt", "one\r\ntwo\r\n"));
        OpenThroughDialog("rev.txt");
        Buffer::Handle buffer = Named("rev.txt");
        ASSERT_NE(buffer, nullptr);
        TextLines::SetLine(buffer, 1, "changed");
        TextLines::SetModified(buffer, true);
        std::vector<BoxAnswer> answers;
        for (const char* button : c.answers) {
            answers.push_back(PressButton(button));
        }
        std::vector<std::string> texts;
        {
            HeldFile* hold = c.hold ? new HeldFile(folder.File("rev.txt")) : nullptr;
            ModalAnswerer answerer(answers);
            ShellCommands::RevertCommand();
            texts = answerer.Texts();
            delete hold;
        }
        ASSERT_GE(texts.size(), 2U);
        EXPECT_EQ(Trimmed(texts[1]),
                  "\"rev.txt\"" + std::string(Alerts::LineBreak) +
                      "is modified: revert it to the file and lose the changes?");
        EXPECT_EQ(Named("rev.txt"), buffer);
        EXPECT_EQ(ShellFixture::LinesOf(buffer), (Lines{"changed", "two"}));
        EXPECT_TRUE(TextLines::IsModified(buffer));
        if (c.hold) {
            EXPECT_NE(Message().find("file in use by another program"), std::string::npos)
                << Message();
        }
        Buffer::Delete(buffer);
    }
}

TEST_F(ShellCommandsTest, RevertEndsTheUndoOfTheTextItReplacedAndPutsTheCursorOnTheNewText) {
    ASSERT_TRUE(folder.Write("undo.txt", "one\r\ntwo\r\nthree\r\n"));
    OpenThroughDialog("undo.txt");
    Buffer::Handle buffer = Named("undo.txt");
    ASSERT_NE(buffer, nullptr);
    Edit(buffer, 3, 6);
    // Typed letter by letter: begin the undo, insert, then move the cursor to the place that the
    // insertion gives back. Column 6 is just behind "three", so the four letters take the cursor
    // from column 6 to column 10.
    for (char ch : std::string("MORE")) {
        EditUndo::BeginUndo(EditUndo::Typing);
        char piece[2] = {ch, '\0'};
        std::int32_t line = 0;
        std::int32_t column = 0;
        EditBuffers::InsertRepeated(1, piece, line, column);
        EditView::MoveAfterInsert(line, column);
    }
    ASSERT_EQ(Edited(), (Lines{"one", "two", "threeMORE"}));
    // Meanwhile the file became shorter.
    ASSERT_TRUE(folder.Write("undo.txt", "uno\r\ndos\r\n"));
    {
        ModalAnswerer answerer({PressButton("Open"), PressButton("Yes")});
        ShellCommands::RevertCommand();
    }
    EXPECT_EQ(Edited(), (Lines{"uno", "dos"}));
    EXPECT_LE(EditBuffers::Editor.cursorLine, 2);
    EXPECT_LE(EditBuffers::Editor.cursorColumn, 4);
    EditUndo::Undo();
    EXPECT_EQ(Edited(), (Lines{"uno", "dos"}));
}

TEST_F(ShellCommandsTest, AFailedSaveAsLeavesTheBufferAsItWas) {
    ASSERT_TRUE(folder.Write("locked.txt", "old\r\n"));
    // A read-only file lets the dialog and its replace question pass and makes the write itself
    // fail.
    ASSERT_TRUE(SetFileAttributesA(folder.File("locked.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    Buffer::Handle buffer = MakeFiled("draft.txt", {"text"});
    TextLines::SetModified(buffer, true);
    Edit(buffer, 1, 1);
    DeleteAfterTest(std::string(ShellFixture::UserDir) + "/locked.txt");
    {
        ModalAnswerer answerer(
            {Chosen(folder.File("locked.txt"), "Save"), PressButton("Yes"), PressButton("OK")});
        ShellCommands::SaveAsCommand();
    }
    // Windows does not delete a read-only file, so the attribute is taken off before the temporary
    // folder goes.
    SetFileAttributesA(folder.File("locked.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    // Nothing of the new name may stick when the write fails: name, path, edited buffer and
    // modified flag are those from before, and no buffer "locked.txt" is left.
    EXPECT_EQ(Named("locked.txt"), nullptr);
    EXPECT_EQ(Named("draft.txt"), buffer);
    EXPECT_EQ(EditBuffers::EditedBuffer, buffer);
    char path[Buffer::PathSize] = "";
    Buffer::GetPath(buffer, path);
    EXPECT_EQ(std::string(path), folder.Path());
    EXPECT_TRUE(TextLines::IsModified(buffer));
    EXPECT_EQ(folder.Read("locked.txt"), "old\r\n");
    EXPECT_NE(Message().find("Failure: access denied"), std::string::npos) << Message();
}

// The encrypted store stands for the application's, which asks for a key.
std::vector<std::string> encryptedStores;
// Writes nothing and notes the file it was given; 0 reports success. The tests then read off the
// list where each store would have gone.
std::int32_t RecordEncryptedStore(Buffer::Handle, ConstCharArray file) {
    encryptedStores.emplace_back(file.chars);
    return 0;
}

TEST_F(ShellCommandsTest, TextFromAnEncryptedFileIsStoredEncryptedUnlessTheUserChoosesOtherwise) {
    encryptedStores.clear();
    // A global hook: both tests that set it put nullptr back afterwards, so later tests run
    // without the recorder.
    ShellCommands::EncryptedStore = RecordEncryptedStore;
    Buffer::Handle buffer = MakeFiled("secret.txt", {"the secret"});
    // Marks the text as read from vault.bin, an encrypted file. The buffer is named secret.txt, so
    // a store by folder and name would write secret.txt in plain text; both stores must go to
    // vault.bin.
    FileOrigin::NoteRead(buffer, Text(folder.File("vault.bin")), 0, true);
    TextLines::SetModified(buffer, true);
    Edit(buffer, 1, 1);
    ShellCommands::SaveCommand();
    {
        ModalAnswerer answerer("Yes");
        TextTools::StoreModifiedBuffers();
    }
    EXPECT_EQ(encryptedStores,
              (std::vector<std::string>{folder.File("vault.bin"), folder.File("vault.bin")}));
    EXPECT_FALSE(folder.Exists("secret.txt"));
    // Save As is a plain store: asked first, No keeps it unwritten and the buffer as it was.
    std::string asked;
    {
        ModalAnswerer answerer({Chosen(folder.File("plain.txt"), "Save"), PressButton("No")});
        ShellCommands::SaveAsCommand();
        ASSERT_GE(answerer.Texts().size(), 2U);
        asked = answerer.Texts()[1];
    }
    ShellCommands::EncryptedStore = nullptr;
    EXPECT_NE(asked.find("It will be stored UNENCRYPTED in \"" + folder.File("plain.txt")),
              std::string::npos)
        << asked;
    EXPECT_FALSE(folder.Exists("plain.txt"));
    EXPECT_EQ(Named("secret.txt"), buffer);
}

// Text the user stored encrypted is, from then on, stored only encrypted into that file: Save
// and the quit's store go through the encrypted store to it, Save As asks first.
TEST_F(ShellCommandsTest, TextStoredEncryptedIsStoredEncryptedUnlessTheUserChoosesOtherwise) {
    encryptedStores.clear();
    ShellCommands::EncryptedStore = RecordEncryptedStore;
    Buffer::Handle buffer = MakeFiled("draft.txt", {"the secret"});
    void* cipher = nullptr;
    // The cipher belongs to the test: the store uses it, and it is disposed of before the store's
    // result is checked, so a failed check there leaves nothing behind.
    ASSERT_TRUE(CryptFiles::CreateCipher("k3y", 3, 2, cipher));
    const std::int32_t stored =
        ShellCommands::StoreEncryptedText(buffer, Text(folder.File("vault.bin")), cipher);
    CryptFiles::DisposeCipher(cipher);
    ASSERT_EQ(stored, 0);
    ASSERT_TRUE(folder.Exists("vault.bin"));
    EXPECT_EQ(folder.Read("vault.bin").find("the secret"), std::string::npos);
    EXPECT_FALSE(TextLines::IsModified(buffer));
    // The encrypted store has cleared the flag; it is set again to make the buffer one that
    // StoreModifiedBuffers takes.
    TextLines::SetModified(buffer, true);
    Edit(buffer, 1, 1);
    ShellCommands::SaveCommand();
    {
        ModalAnswerer answerer("Yes");
        TextTools::StoreModifiedBuffers();
    }
    EXPECT_EQ(encryptedStores,
              (std::vector<std::string>{folder.File("vault.bin"), folder.File("vault.bin")}));
    EXPECT_FALSE(folder.Exists("draft.txt"));
    std::vector<std::string> asked;
    {
        ModalAnswerer answerer({Chosen(folder.File("plain.txt"), "Save"), PressButton("No")});
        ShellCommands::SaveAsCommand();
        asked = answerer.Texts();
    }
    ShellCommands::EncryptedStore = nullptr;
    ASSERT_GE(asked.size(), 2U);
    EXPECT_NE(asked[1].find("It will be stored UNENCRYPTED in \"" + folder.File("plain.txt")),
              std::string::npos)
        << asked[1];
    EXPECT_FALSE(folder.Exists("plain.txt"));
}

// --- Load all ---------------------------------------------------------------------------------

TEST_F(ShellCommandsTest, LoadAllCountsFailuresAndReportsThem) {
    ASSERT_TRUE(folder.Write("a.txt", "a\r\n"));
    ASSERT_TRUE(folder.Write("b.txt", "b\r\n"));
    ASSERT_TRUE(folder.Write("locked.txt", "c\r\n"));
    ASSERT_TRUE(folder.Write("List", "shell\r\n"));
    ASSERT_EQ(0, CreateDirectoryA(folder.File("sub").c_str(), nullptr) ? 0 : 1);
    // Of the five entries in the folder, b.txt has a buffer already, List is a Shell buffer's name
    // and sub is a folder. That leaves a.txt and locked.txt as the two modules counted, of which
    // a.txt loads: 1 out of 2.
    Make("b.txt", {"kept"});
    for (const char* name : {"a.txt", "locked.txt"}) {
        DeleteAfterTest(std::string(ShellFixture::UserDir) + "/" + name);
    }
    // A file held open without sharing cannot be read.
    HANDLE lock = CreateFileA(folder.File("locked.txt").c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    Files::SetDirectory(Text(folder.Path()));
    // No folder is typed: the name field holds a text that names no file, and Save accepts the
    // folder shown, the current directory set above.
    BoxAnswer folderChoice = PressButton("Save");
    folderChoice.fields = {{FileNameField, "Select a path"}};
    std::vector<std::string> texts;
    {
        ModalAnswerer answerer({folderChoice, PressButton("OK")});
        ShellCommands::LoadAllCommand();
        texts = answerer.Texts();
        EXPECT_EQ(answerer.Caption(), "Directory from which to load:");
    }
    // Closed before the checks, so that a failing ASSERT does not leave the file held.
    CloseHandle(lock);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[1].find("ERROR(s) while loading: only 1 out of 2 modules loaded."),
              std::string::npos);
    EXPECT_EQ(ShellFixture::LinesOf(Named("a.txt")), (Lines{"a"}));
    EXPECT_EQ(ShellFixture::LinesOf(Named("b.txt")), (Lines{"kept"}));
    EXPECT_EQ(Named("locked.txt"), nullptr);
    EXPECT_EQ(Named("sub"), nullptr);
    const Lines list = ShellFixture::LinesOf(ShellGlobals::ListBuffer);
    // Finds the text anywhere in a line of the List buffer, so the order of the reports and what
    // follows them do not matter.
    auto listed = [&list](const std::string& text) {
        for (const std::string& line : list) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(listed("Load \"a.txt\" "));
    EXPECT_TRUE(listed("Load \"b.txt\" - Buffer already exists."));
    EXPECT_TRUE(listed("Load \"List\" - Cannot load a Shell buffer!"));
    EXPECT_TRUE(listed("Load \"locked.txt\" - Failed: "));
    EXPECT_TRUE(listed("ERROR(s) while loading: only 1 out of 2 modules loaded."));
    EXPECT_EQ(std::string(Files::CurrentDirectory), folder.Path());
}

// --- Saving sets of buffers -------------------------------------------------------------------

// Every set command on buffers of mixed extensions, each case in a folder of its own that is
// also the current one: b.mod, d.txt and h.mod_ are modified and already have a file there.
TEST_F(ShellCommandsTest, SaveSetsStoreOnlyTheBuffersTheirModeTakes) {
    // DEF and de1 are taken as DE?, mod and MODX as MO?, so case does not matter. BA1 belongs to
    // neither set. The name h.mod_ is passed over in all six modes, although it begins with mo and
    // is modified.
    const Lines names = {"a.DEF", "b.mod", "c.MODX", "d.txt", "g.de1", "h.mod_", "i.BA1", "noext"};
    const Lines modified = {"b.mod", "d.txt", "h.mod_"};
    struct Case {
        std::int32_t mode;
        Lines stored;
        const char* message; // "": none after the last store's
    };
    // Modes 0 to 2 choose by extension and store unmodified buffers too. Modes 3 to 5 store
    // modified ones whether module or not, so d.txt joins b.mod. The last name of a case is the
    // buffer stored last, and its store gives the message that stays in mode 4.
    const Case cases[] = {
        {0, {"a.DEF", "b.mod", "c.MODX", "g.de1"}, "All 4 DE?- and MO?-modules saved."},
        {1, {"a.DEF", "g.de1"}, "All 2 DE?-modules saved."},
        {2, {"b.mod", "c.MODX"}, "All 2 MO?-modules saved."},
        {3, {"b.mod", "d.txt"}, "All 2 modules saved."},
        {4, {"b.mod", "d.txt"}, ""},
        {5, {"b.mod", "d.txt"}, "All 2 modules saved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        TestSupport::TempFolder here;
        std::vector<Buffer::Handle> buffers;
        for (const std::string& name : names) {
            Buffer::Handle buffer = Make(name, {"new " + name});
            Buffer::SetPath(buffer, Text(here.Path()));
            const bool changed =
                std::find(modified.begin(), modified.end(), name) != modified.end();
            TextLines::SetModified(buffer, changed);
            if (changed) {
                ASSERT_TRUE(here.Write(name, "old\r\n"));
            }
            buffers.push_back(buffer);
        }
        Files::SetDirectory(Text(here.Path()));
        std::vector<std::string> texts;
        {
            ModalAnswerer answerer("Yes");
            ShellCommands::SaveModules(c.mode);
            texts = answerer.Texts();
        }
        if (c.mode == 4) {
            EXPECT_EQ(texts, (std::vector<std::string>{"Save modified file :\r\"b.mod\" ?",
                                                       "Save modified file :\r\"d.txt\" ?"}));
        } else {
            EXPECT_EQ(texts.size(), 1u);
        }
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            const bool stored = std::find(c.stored.begin(), c.stored.end(), name) != c.stored.end();
            const bool old = std::find(modified.begin(), modified.end(), name) != modified.end();
            // Three outcomes: the new text where the mode takes the buffer, the old bytes where a
            // modified one is left out, and no file where an unmodified one is.
            EXPECT_EQ(here.Read(name), stored ? "new " + name + "\r\n" : old ? "old\r\n" : "");
        }
        const std::string message =
            c.message[0] != '\0' ? std::string(c.message) : "store " + here.File(c.stored.back());
        EXPECT_EQ(Message(), message);
        for (Buffer::Handle buffer : buffers) {
            Buffer::Delete(buffer);
        }
        // The folder of this round is destroyed at the end of the loop body, so the current
        // directory leaves it first.
        Files::SetDirectory(Text(folder.Path()));
    }
}

TEST_F(ShellCommandsTest, ASetWithoutMatchingBuffersStoresNothingAndSaysSo) {
    Buffer::Handle only = MakeFiled("only.txt", {"text"});
    TextLines::SetModified(only, false);
    Files::SetDirectory(Text(folder.Path()));
    for (std::int32_t mode = 0; mode <= 5; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        {
            ModalAnswerer answerer("Yes");
            ShellCommands::SaveModules(mode);
            // Mode 4 asks for each buffer and has none to ask about; the other modes bring one box
            // even for an empty set.
            EXPECT_EQ(answerer.Count(), mode == 4 ? 0 : 1);
        }
        EXPECT_FALSE(folder.Exists("only.txt"));
        EXPECT_EQ(Message(),
                  mode <= 3 ? "No matching modules found." : "No modified modules found.");
    }
}

// Storing modified buffers as a set, with and without the settings' checksum option: an
// unmodified module source whose stored sum is wrong is offered, and stored with a new header.
TEST_F(ShellCommandsTest, TheChecksumOptionOffersModuleSourcesWithAWrongSum) {
    struct Case {
        const char* what;
        const char* name;
        bool option;
        std::int32_t mode;
        const char* answer;
        const char* question; // "": none for the buffer
        bool stored;
        const char* message; // "": none after the store's
    };
    // The buffers are unmodified, so only the wrong sum can bring them into the set. That needs
    // the option and a module's extension: w.MOD, w.def and w.BA2 are taken, w.txt is not, and
    // without the option w.MOD is not either.
    const Case cases[] = {
        {"asked, Yes", "w.MOD", true, 4, "Yes", "Save file (wrong checksum):\r\"w.MOD\" ?", true,
         ""},
        {"asked, No", "w.MOD", true, 4, "No", "Save file (wrong checksum):\r\"w.MOD\" ?", false,
         ""},
        {"not asked", "w.MOD", true, 5, "Yes", "", true, "All 1 modules saved."},
        {"definition", "w.def", true, 5, "Yes", "", true, "All 1 modules saved."},
        {"third kind", "w.BA2", true, 5, "Yes", "", true, "All 1 modules saved."},
        {"option off", "w.MOD", false, 4, "Yes", "", false, "No modified modules found."},
        {"no module", "w.txt", true, 4, "Yes", "", false, "No modified modules found."},
    };
    const std::uint8_t savedOption = Settings::Prefs.moduleSources;
    Files::SetDirectory(Text(folder.Path()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buffer::Handle buffer = MakeFiled(c.name, {"(* Checksum:           1  -  x *)", "abcd"});
        TextLines::SetModified(buffer, false);
        // Guards the premise: with a sum that happened to be right the cases would test nothing.
        ASSERT_NE(TextTools::StoredChecksum(buffer), TextTools::CheckSum(buffer));
        Settings::Prefs.moduleSources = c.option ? 1 : 0;
        std::vector<std::string> texts;
        {
            ModalAnswerer answerer(c.answer);
            ShellCommands::SaveModules(c.mode);
            texts = answerer.Texts();
        }
        // Mode 5 asks once for the whole set first.
        if (c.mode == 5) {
            ASSERT_FALSE(texts.empty());
            texts.erase(texts.begin());
        }
        EXPECT_EQ(texts, c.question[0] != '\0' ? std::vector<std::string>{c.question}
                                               : std::vector<std::string>{});
        const Lines lines = ShellFixture::LinesOf(buffer);
        if (c.stored) {
            EXPECT_EQ(TextTools::StoredChecksum(buffer), TextTools::CheckSum(buffer));
            // The new header goes into the buffer and the file alike. The lines were read after
            // the store, so the first one is the header that the file must begin with.
            EXPECT_EQ(folder.Read(c.name), lines[0] + "\r\nabcd\r\n");
        } else {
            EXPECT_EQ(lines[0], "(* Checksum:           1  -  x *)");
            EXPECT_FALSE(folder.Exists(c.name));
        }
        const std::string message = c.message[0] != '\0' ? std::string(c.message)
                                    : c.stored           ? "store " + folder.File(c.name)
                                                         : "";
        EXPECT_EQ(Message(), message);
        Buffer::Delete(buffer);
        // The next case may use the same name and expect no file.
        DeleteFileA(folder.File(c.name).c_str());
    }
    Settings::Prefs.moduleSources = savedOption;
}

// --- Replace ----------------------------------------------------------------------------------

TEST_F(ShellCommandsTest, ReplaceAllWorksInBothDirectionsEvenWhenTheReplacementHoldsTheText) {
    struct Case {
        const char* what;
        bool direction;
        std::int32_t line, column;
        std::string search, replacement;
        const char* goOn; // the answer to "Go on from the top (end) ?"; nullptr: not asked
        Lines result;
        const char* message;
    };
    const Case cases[] = {
        {"advance", EditBuffers::Advance, 1, 1, "ab", "X", nullptr, {"X X", "cX"}, "3 replaced."},
        {"backup", EditBuffers::Backup, 2, 4, "ab", "X", nullptr, {"X X", "cX"}, "3 replaced."},
        {"advance, replacement begins with it",
         EditBuffers::Advance,
         1,
         1,
         "ab",
         "abab",
         nullptr,
         {"abab abab", "cabab"},
         "3 replaced."},
        {"backup, replacement begins with it",
         EditBuffers::Backup,
         2,
         4,
         "ab",
         "abab",
         nullptr,
         {"abab abab", "cabab"},
         "3 replaced."},
        {"backup from the middle, not on from the end",
         EditBuffers::Backup,
         1,
         3,
         "ab",
         "Y",
         "No",
         {"Y ab", "cab"},
         "1 replaced."},
        {"backup from the middle, on from the end",
         EditBuffers::Backup,
         1,
         3,
         "ab",
         "Y",
         "Yes",
         {"Y Y", "cY"},
         "3 replaced."},
        {"advance from the middle, not on from the top",
         EditBuffers::Advance,
         1,
         3,
         "ab",
         "Y",
         "No",
         {"ab Y", "cY"},
         "2 replaced."},
        {"advance from the middle, on from the top",
         EditBuffers::Advance,
         1,
         3,
         "ab",
         "Yzz",
         "Yes",
         {"Yzz Yzz", "cYzz"},
         "3 replaced."},
        {"nothing found",
         EditBuffers::Advance,
         1,
         1,
         "no",
         "Y",
         nullptr,
         {"ab ab", "cab"},
         "0 replaced."},
    };
    Buffer::Handle paste = Buffer::Find(KeypadCommands::PasteBufferName);
    if (paste == nullptr) {
        paste = Buffer::Create(KeypadCommands::PasteBufferName, Buffer::Text);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buffer::Handle buffer = Make("replace.txt", {"ab ab", "cab"});
        Edit(buffer, c.line, c.column);
        EditBuffers::Direction = c.direction;
        Strings::Assign(KeypadCommands::SearchString, Text(c.search));
        // ReplaceFound has no argument for the replacement, so the text goes into the paste buffer
        // and from there to the clipboard before the call.
        TextLines::DeleteLines(paste, 1, TextLines::LineCount(paste));
        TextLines::AppendLine(paste, Text(c.replacement));
        Clipboard::PasteBufferToClipboard();
        {
            ModalAnswerer answerer(c.goOn != nullptr ? c.goOn : "No");
            ShellCommands::ReplaceFound(true);
            EXPECT_EQ(answerer.Count(), c.goOn != nullptr ? 1 : 0);
        }
        EXPECT_EQ(ShellFixture::LinesOf(buffer), c.result);
        EXPECT_EQ(Message(), c.message);
        EditBuffers::EditedBuffer = nullptr;
        Buffer::Delete(buffer);
    }
}

// --- Stored editor macros ---------------------------------------------------------------------

TEST_F(ShellCommandsTest, AStoredMacroCountBeyondItsKeysIsClamped) {
    // The whole record is copied, since the test overwrites the keys and the count of a macro in
    // settings that other tests share.
    const Settings::MacroKeyFile saved = Settings::MacroKeys;
    Buffer::Handle buffer = Make("macro.txt", {""});
    Edit(buffer, 1, 1);
    struct Case {
        std::uint32_t count;
        std::int32_t length;
    };
    // 600 and 514 lie beyond the 513 that a macro can hold and are both cut to it; 4 is within and
    // stays. Without the limit a stored count would be followed past the keys.
    for (const Case& c : {Case{600, 513}, Case{514, 513}, Case{4, 4}}) {
        SCOPED_TRACE(c.count);
        // Index 2 is macro number 3 in the call below, as the numbers start at 1.
        Settings::StoredMacro& stored = Settings::MacroKeys.macros[2];
        for (KeypadEditor::MacroKey& key : stored.keys) {
            key = {0, 0, '\0'};
        }
        stored.count = c.count;
        KeypadEditor::ShowUpdates = false;
        ShellCommands::RunStoredMacroNumber(3);
        EXPECT_EQ(KeypadEditor::EditorMacro.length, c.length);
        EXPECT_EQ(KeypadEditor::EditorMacro.state, KeypadEditor::MacroIdle);
        KeypadEditor::ShowUpdates = true;
    }
    Settings::MacroKeys = saved;
}

TEST_F(ShellCommandsTest, StoringAnEmptyMacroClearsTheStoredOne) {
    const Settings::MacroKeyFile saved = Settings::MacroKeys;
    Settings::MacroKeys.macros[4].count = 7;
    Strings::Assign(Settings::MacroKeys.macros[4].name, "old");
    KeypadEditor::EditorMacro.state = KeypadEditor::MacroIdle;
    // An empty macro has length 1 and not 0, and a cleared one is stored with count 1.
    KeypadEditor::EditorMacro.length = 1;
    KeypadEditor::EditorMacro.position = 1;
    std::vector<std::string> texts;
    {
        // 0 lies outside 1 to 9 and brings the question again, so two boxes come; 5 then clears
        // macros[4].
        ModalAnswerer answerer({Typed("0"), Typed("5")});
        ShellCommands::StoreEditorMacro();
        texts = answerer.Texts();
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("Macro to clear [1..9]:"), std::string::npos);
    EXPECT_EQ(Settings::MacroKeys.macros[4].count, 1u);
    EXPECT_EQ(Settings::MacroKeys.macros[4].name[0], '\0');
    EXPECT_EQ(Message(), "Macro[5] cleared.");
    EXPECT_EQ(Settings::CurrentMacro, 5);
    Settings::MacroKeys = saved;
}

// --- Menus ------------------------------------------------------------------------------------

void OwnCommand() {}

TEST_F(ShellCommandsTest, SettingUpTheMenusAgainKeepsOtherMenusAndUntabledItems) {
    std::int32_t own = 0;
    Menus::DefineMenu(own, "Own");
    Menus::AddMenuEntry(own, "Mine");
    Menus::SetMenuEntryProc(own, 1, OwnCommand);
    // A reference to the Shell's own variable: setting it to 0 and defining the menu gives the
    // Shell the test's menu to work on, and the real number is put back at the end.
    std::int32_t& tools = ShellCommands::ToolsMenu;
    const std::int32_t savedTools = tools;
    tools = 0;
    Menus::DefineMenu(tools, "Tools");
    // Item 9 is a separator, and item 17 comes after the last one that the Shell has a procedure
    // for, so it stands for an item added from elsewhere.
    for (int item = 1; item <= 17; ++item) {
        Menus::AddMenuEntry(tools, FromCString(item == 9 ? "-" : "Item"));
    }
    Menus::SetMenuEntryProc(tools, 17, OwnCommand);
    ShellCommands::SetUpShellMenus();
    // The second call works on menus already set up and must leave the same state as the first.
    ShellCommands::SetUpShellMenus();
    EXPECT_EQ(Menus::MenuTable[own].procedures[1], OwnCommand);
    EXPECT_EQ(Menus::MenuTable[tools].procedures[17], OwnCommand);
    EXPECT_NE(Menus::MenuTable[tools].procedures[16], nullptr);
    EXPECT_EQ(Menus::MenuTable[tools].procedures[9], nullptr) << "a separator stays one";
    EXPECT_FALSE(Menus::MenuTable[tools].enabled[9]);
    // Both are discarded while tools still holds the test's number; after the last line it names
    // the Shell's menu again.
    Menus::DiscardMenu(own);
    Menus::DiscardMenu(tools);
    tools = savedTools;
}

} // namespace
