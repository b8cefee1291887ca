// The standard open and save dialogs, answered through the real dialog: names typed into its
// name field, filters picked from its list, its buttons pressed.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/HostFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestSupport.h"

namespace {

using TestSupport::BoxAnswer;
using TestSupport::BoxSnapshot;
using TestSupport::ModalAnswerer;
using TestSupport::PressButton;
using TestSupport::TempFolder;

// The dialogs' name field and filter list.
constexpr int NameField = 0x47c;
constexpr int FilterList = 0x470;

// Starts from the plain button press and adds a text for the name field, so one answer both names
// a file and ends the dialog.
BoxAnswer Type(const char* name, const char* button) {
    BoxAnswer answer = PressButton(button);
    answer.fields = {{NameField, name}};
    return answer;
}

// The index counts from 0 in list order: with the pattern "*.txt", 0 is "*.txt" and 1 is "All
// Files (*.*)".
BoxAnswer PickFilter(int index, const char* button) {
    BoxAnswer answer = PressButton(button);
    answer.picks = {{FilterList, index}};
    return answer;
}

// Messages about the name typed come in message boxes of their own.
bool IsMessageBox(const BoxSnapshot& shot) {
    // Only the file dialog has the filter list, so a snapshot without that combo box is taken for
    // a message box.
    return shot.Combo(FilterList) == nullptr;
}

// Without the list the result is empty, so a comparison with expected filters fails instead of
// reading through a null pointer.
std::vector<std::string> FiltersOf(const BoxSnapshot& shot) {
    const BoxSnapshot::ComboBox* list = shot.Combo(FilterList);
    return list != nullptr ? list->items : std::vector<std::string>{};
}

// -2 stands for a missing list. It differs from the -1 that Windows uses for a combo box with no
// selection.
int ChosenFilterOf(const BoxSnapshot& shot) {
    const BoxSnapshot::ComboBox* list = shot.Combo(FilterList);
    return list != nullptr ? list->selected : -2;
}

// Each test starts with notes.txt and an empty folder sub in a new temporary folder, and with the
// first filter remembered.
class FileDialogs : public testing::Test {
  protected:
    void SetUp() override {
        // A directory that exactly fills the size given is copied without a NUL. Passing one byte
        // less than the zeroed array keeps the last byte as terminator.
        ASSERT_EQ(0, Host::GetDefaultDirectory(defaultDirectory, sizeof defaultDirectory - 1));
        // The remembered filter belongs to the whole process, so a choice accepted in one test
        // would show up in the next. The directory must have been read before this, or the reset
        // would replace it with an empty one.
        ResetFilter();
        ASSERT_TRUE(folder.Write("notes.txt", "n"));
        ASSERT_EQ(0, Host::CreateDir(folder.File("sub").c_str()));
    }

    // Setting the default directory (to what it was) resets the remembered filter.
    void ResetFilter() { Host::SetDefaultDirectory(FromCString(defaultDirectory)); }

    // The dialog on a buffer of 260 characters holding `name`; name := the buffer afterwards.
    bool Run(std::string& name, std::int32_t flags, const char* pattern = "*.txt",
             const std::string& start = "") {
        // string::copy adds no terminator. The zeroed buffer and the limit of 259 characters leave
        // a NUL after the name.
        char buffer[260] = {};
        name.copy(buffer, sizeof buffer - 1);
        const std::string& from = start.empty() ? folder.Path() : start;
        bool chosen =
            Host::StandardFileDialog(buffer, sizeof buffer, from.c_str(), pattern, flags, "Choose");
        // Copied back after a cancel too, so the tests can see that the buffer was left alone.
        name = buffer;
        return chosen;
    }

    char defaultDirectory[263] = {};
    TempFolder folder;
};

std::string CurrentDirectory() {
    // Host::GetCurrentDir adds a backslash to the path, hence the room beyond MAX_PATH.
    char directory[MAX_PATH + 2] = {};
    EXPECT_EQ(0, Host::GetCurrentDir(directory, sizeof directory));
    return directory;
}

TEST_F(FileDialogs, OpenGivesTheFullPathOfAnExistingFile) {
    const std::string current = CurrentDirectory();
    // The answerer has to stand ready first, because Run does not return until the dialog is
    // closed.
    ModalAnswerer answerer({Type("notes.txt", "Open")});
    std::string name;
    ASSERT_TRUE(Run(name, Host::DialogOpen));
    EXPECT_EQ(folder.File("notes.txt"), name);
    ASSERT_EQ(1, answerer.Count());
    EXPECT_EQ("Choose", answerer.Caption());
    // The choice leaves the process's current directory where it was.
    EXPECT_EQ(current, CurrentDirectory());
}

// A timer callback gets no pointer of the caller's, so the owner it finds is passed out through
// this variable.
HWND dialogOwner = nullptr;

// Runs from the dialog's own message loop. "#32770" is the Windows class of dialog boxes and
// "Choose" the caption given by Run. Until such a window exists, the timer stays alive and the
// next tick looks again.
void CALLBACK NoteOwner(HWND, UINT, UINT_PTR timer, DWORD) {
    if (HWND box = FindWindowA("#32770", "Choose"); box != nullptr) {
        dialogOwner = GetWindow(box, GW_OWNER);
        KillTimer(nullptr, timer);
    }
}

TEST_F(FileDialogs, IsOwnedByTheFrame) {
    dialogOwner = nullptr;
    // Without a window, SetTimer ignores the id passed and returns a new one, which KillTimer
    // needs.
    UINT_PTR timer = SetTimer(nullptr, 0, 10, NoteOwner);
    ModalAnswerer answerer("Cancel");
    std::string name;
    EXPECT_FALSE(Run(name, Host::DialogSave));
    // Stops the timer in case the callback never found the dialog; otherwise it is already gone
    // and the call has no effect.
    KillTimer(nullptr, timer);
    EXPECT_EQ(TestSupport::Frame(), dialogOwner);
}

TEST_F(FileDialogs, OpenRefusesAMissingFile) {
    // The missing name brings up a message box, OK returns to the dialog, which is still open, and
    // Cancel ends it: three answers.
    ModalAnswerer answerer({Type("missing.txt", "Open"), PressButton("OK"), PressButton("Cancel")});
    std::string name = "keep.txt";
    EXPECT_FALSE(Run(name, Host::DialogOpen));
    EXPECT_EQ("keep.txt", name);
    ASSERT_EQ(3, answerer.Count());
    EXPECT_TRUE(IsMessageBox(answerer.Snapshots()[1]));
}

TEST_F(FileDialogs, CancelLeavesTheNameAlone) {
    for (std::int32_t flags : {Host::DialogOpen, Host::DialogSave, Host::DialogDirectory}) {
        SCOPED_TRACE(flags);
        // A name is typed before Cancel, so a dialog that copied its field regardless would change
        // "keep.txt".
        ModalAnswerer answerer({Type("notes.txt", "Cancel")});
        std::string name = "keep.txt";
        EXPECT_FALSE(Run(name, flags));
        EXPECT_EQ("keep.txt", name);
        EXPECT_EQ(1, answerer.Count());
    }
}

TEST_F(FileDialogs, SaveProposesTheNameInTheStartingFolder) {
    ModalAnswerer answerer("Save");
    std::string name = "report.txt";
    ASSERT_TRUE(Run(name, Host::DialogSave, "*.txt", folder.File("sub\\")));
    EXPECT_EQ(folder.File("sub\\report.txt"), name);
    EXPECT_EQ(1, answerer.Count());
    // The dialog only picks a name; creating the file is left to the caller.
    EXPECT_FALSE(folder.Exists("sub\\report.txt"));
}

TEST_F(FileDialogs, SaveAsksBeforeReplacingAFile) {
    struct Case {
        const char* reply;
        bool chosen;
        std::string name;
    };
    // After No the dialog stays open and is cancelled.
    const Case cases[] = {{"Yes", true, folder.File("notes.txt")}, {"No", false, "keep.txt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        ModalAnswerer answerer(
            {Type("notes.txt", "Save"), PressButton(c.reply), PressButton("Cancel")});
        std::string name = "keep.txt";
        EXPECT_EQ(c.chosen, Run(name, Host::DialogSave));
        EXPECT_EQ(c.name, name);
        // Yes ends the dialog at once, so the third answer stays unused and the count is 2. No
        // needs the Cancel as well, which makes 3.
        ASSERT_EQ(c.chosen ? 2 : 3, answerer.Count());
        EXPECT_TRUE(IsMessageBox(answerer.Snapshots()[1]));
    }
}

TEST_F(FileDialogs, ListsThePatternThenAllFiles) {
    struct Case {
        const char* pattern;
        std::vector<std::string> filters;
    };
    // "*.*", "*" and an empty pattern already take in all files, so they give this single entry
    // instead of two that mean the same.
    const std::vector<std::string> all = {"All Files (*.*)"};
    const Case cases[] = {
        {"*.txt", {"*.txt", "All Files (*.*)"}},
        {"data?.b*", {"data?.b*", "All Files (*.*)"}},
        {"*.*", all},
        {"*", all},
        {"", all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        ModalAnswerer answerer("Cancel");
        std::string name;
        EXPECT_FALSE(Run(name, Host::DialogOpen, c.pattern));
        ASSERT_EQ(1, answerer.Count());
        EXPECT_EQ(c.filters, FiltersOf(answerer.Snapshots()[0]));
        EXPECT_EQ(0, ChosenFilterOf(answerer.Snapshots()[0]));
    }
}

TEST_F(FileDialogs, RemembersTheFilterAcceptedLast) {
    // Shows the dialog, answered so; the filter it started with.
    auto startingFilter = [&](BoxAnswer answer, bool accepted) {
        ModalAnswerer answerer({std::move(answer)});
        std::string name;
        EXPECT_EQ(accepted, Run(name, Host::DialogOpen));
        // -3 marks a wrong number of boxes, apart from the -2 of ChosenFilterOf for a missing
        // list.
        return answerer.Count() == 1 ? ChosenFilterOf(answerer.Snapshots()[0]) : -3;
    };
    // One answer picks "All Files" and types an existing name, since the choice is remembered only
    // if the dialog is accepted.
    BoxAnswer all = PickFilter(1, "Open");
    all.fields = {{NameField, "notes.txt"}};
    EXPECT_EQ(0, startingFilter(all, true));
    // Starts with filter 1 from the accepted run, then picks 0 and cancels; the next run must
    // still start with 1.
    EXPECT_EQ(1, startingFilter(PickFilter(0, "Cancel"), false));
    // A cancelled choice is not remembered.
    EXPECT_EQ(1, startingFilter(PressButton("Cancel"), false));
    ResetFilter();
    EXPECT_EQ(0, startingFilter(PressButton("Cancel"), false));
}

TEST_F(FileDialogs, ChoosesAFolder) {
    ModalAnswerer answerer("Save");
    std::string name = "report.txt";
    ASSERT_TRUE(Run(name, Host::DialogDirectory, "*.txt", folder.File("sub\\")));
    // In folder mode the result is the folder followed by the fixed name "Select a path"; the
    // "report.txt" passed in is not used.
    EXPECT_EQ(folder.File("sub\\Select a path"), name);
    EXPECT_EQ(1, answerer.Count());
}

TEST_F(FileDialogs, ChoosesOnlyAnExistingFolder) {
    // The folder part of the typed path does not exist, so a message box refuses it and the dialog
    // stays open until the Cancel.
    ModalAnswerer answerer(
        {Type("missing\\Select a path", "Save"), PressButton("OK"), PressButton("Cancel")});
    std::string name = "keep.txt";
    EXPECT_FALSE(Run(name, Host::DialogDirectory));
    EXPECT_EQ("keep.txt", name);
    EXPECT_EQ(3, answerer.Count());
    EXPECT_TRUE(IsMessageBox(answerer.Snapshots()[1]));
}

} // namespace
