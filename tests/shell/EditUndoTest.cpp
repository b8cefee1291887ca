// Editor undo: the pending kind on the Edit menu, the kept text of typing, pasting, deleting
// and case changes put back selected and swapped out again, the paste buffer given back after
// cut, copy and clear, and the owner rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/Buffer.h"
#include "runtime/TextLines.h"
#include "shell/EditBuffers.h"
#include "shell/EditUndo.h"
#include "shell/EditView.h"
#include "shell/KeypadCommands.h"
#include "tests/shell/ShellFixture.h"
#include "toolkit/Menus.h"

namespace {

using EditBuffers::Editor;
using ShellFixture::Lines;
using ShellFixture::LinesOf;
using ShellFixture::Text;

// Lines and columns count from 1, and a column one past the last character stands behind the text:
// in "abc", {1, 4} is the end of the line. A range runs up to but not including its later
// position.
struct Position {
    std::int32_t line;
    std::int32_t column;
    bool operator==(const Position&) const = default;
};

// GoogleTest finds this through the argument's namespace. Without it a failed comparison would
// show the raw bytes of the struct.
void PrintTo(const Position& p, std::ostream* os) {
    *os << "(" << p.line << ", " << p.column << ")";
}

// Strict text order, with the line deciding before the column. Two equal positions give false, so
// the deletion helpers treat an empty range as a forward one.
bool Before(Position a, Position b) {
    return a.line < b.line || (a.line == b.line && a.column < b.column);
}

Position CursorAt() {
    return {Editor.cursorLine, Editor.cursorColumn};
}

Position AnchorAt() {
    return {Editor.anchorLine, Editor.anchorColumn};
}

// Looked up by name on each call, because an undo exchanges the texts and a test must see what
// stands under the name afterwards.
Buffer::Handle UndoText() {
    return Buffer::Find(EditUndo::UndoTextName);
}

Buffer::Handle PasteBuffer() {
    return Buffer::Find(KeypadCommands::PasteBufferName);
}

// The buffer's lines; nullopt for no buffer.
std::optional<Lines> LinesIfAny(Buffer::Handle buffer) {
    // Keeps "no buffer" apart from a buffer with one empty line. A nullopt compares unequal to any
    // Lines, so an expectation on the text also proves that the buffer exists.
    if (buffer == nullptr) {
        return std::nullopt;
    }
    return LinesOf(buffer);
}

// Entry 1 of the Edit menu is the undo item. Its text is how the tests see which undo is pending.
std::string UndoItem() {
    char text[256];
    Menus::GetMenuEntryText(Menus::EditMenu, 1, text);
    return text;
}

// The helpers stand in for the editor's commands. Those that change the edited text tell EditUndo
// first and make the change second, because the old text can only be recorded while it is still
// there.
class EditUndoTest : public ShellFixture::ShellEditorTest {
  protected:
    // This hides the base class's static method, so the base setup has to be called by name, and
    // before Init. The parameterized suites below inherit it, so Init runs again for each of those
    // suites in the same process.
    static void SetUpTestSuite() {
        ShellEditorTest::SetUpTestSuite();
        EditUndo::Init();
    }

    void SetUp() override {
        ShellEditorTest::SetUp();
        // A menu that already has entries is used as it is, so the entries are not defined a
        // second time for a later test.
        if (Menus::MenuEntryCount(Menus::EditMenu) == 0) {
            Menus::DefineEditMenu();
        }
        ASSERT_GT(Menus::MenuEntryCount(Menus::EditMenu), 0);
        // These names are shared by all tests of the program, and several cases expect one of them
        // not to exist. Leftovers are therefore removed before the test, and whatever the test
        // makes is removed after it.
        for (const char* path :
             {EditUndo::UndoTextName, EditUndo::SwapTextName, KeypadCommands::PasteBufferName}) {
            Buffer::Handle left = Buffer::Find(FromCString(path));
            Buffer::Delete(left);
            DeleteAfterTest(path);
        }
        // ClearUndo resets the kind and the start but does not touch the menu. The item is set by
        // hand, or it would still show the text of the test before.
        EditUndo::ClearUndo();
        Menus::SetMenuEntryText(Menus::EditMenu, 1, "Can't Undo");
    }

    // Edits a new buffer of these lines with the cursor there.
    void EditLines(const Lines& lines, Position cursor) {
        Edit(Make("Undo", lines), cursor.line, cursor.column);
    }

    // Keys as the commands give them: each character begins a Typing undo and is inserted.
    void Type(const std::string& text) {
        for (char ch : text) {
            // A Typing undo that is already pending is continued, so "cd" keeps the start column
            // of its "c" and one undo takes out both characters.
            EditUndo::BeginUndo(EditUndo::Typing);
            char piece[2] = {ch, '\0'};
            std::int32_t line = 0;
            std::int32_t col = 0;
            // The insertion reports its end through line and col, and the cursor is then moved
            // there. The next character needs this, and so does the undo, which takes out the text
            // between the start and the cursor.
            EditBuffers::InsertRepeated(1, piece, line, col);
            EditView::MoveAfterInsert(line, col);
        }
    }

    // A plain move resets the undo.
    void MoveTo(Position to) {
        EditUndo::ResetUndo();
        EditView::GotoLineCol(to.line, to.column);
    }

    void Select(Position anchor, Position cursor) {
        // Going through MoveTo ends any pending undo before the range is set. A test that needs
        // the pending undo to survive has to set the anchor itself.
        MoveTo(cursor);
        Editor.anchorLine = anchor.line;
        Editor.anchorColumn = anchor.column;
        Editor.selectActive = true;
    }

    // Deletes from the cursor to the target, recorded as one piece the way a delete command
    // with a count of 1 records it: text within a line, a line end, or a line's text with its
    // line end (whole).
    void DeletePiece(Position target) {
        // A target before the cursor means the deletion runs backwards. Start and end are then put
        // in text order, so the code below needs one way of reading the text for both directions.
        const bool back = Before(target, CursorAt());
        const Position start = back ? target : CursorAt();
        const Position end = back ? CursorAt() : target;
        const std::string line = Edited()[static_cast<std::size_t>(start.line - 1)];
        // The cursor may stand beyond the end of the line, where substr would throw. In "ab" with
        // column 5, min(4, 2) gives 2 and the text is empty.
        const std::size_t from = std::min(static_cast<std::size_t>(start.column - 1), line.size());
        std::string text;
        bool lineBreak = false;
        if (end.line == start.line) {
            text = line.substr(from, static_cast<std::size_t>(end.column - start.column));
        } else {
            // Within this step a line break may be crossed only to column 1 of the next line. In
            // "abcdef" from {1, 4} to {2, 1}, the text is "def" and the line end goes with it. The
            // assertion leaves this helper only, and the test itself goes on.
            ASSERT_EQ(end, (Position{start.line + 1, 1})) << "one line end at most";
            text = line.substr(from);
            lineBreak = true;
        }
        // The last argument is true when text and line end go as one piece. For a line end alone
        // the text is empty and it is false. The call must come before DeleteTo, which removes the
        // text and moves the cursor.
        EditUndo::RecordDeleted(back ? EditUndo::DeleteBack : EditUndo::DeleteForward, Text(text),
                                lineBreak, lineBreak && !text.empty());
        EditView::DeleteTo(target.line, target.column);
    }

    // Deletes from the cursor to the target, recorded as a range (the cursor first).
    void DeleteRange(Position target) {
        const Position from = CursorAt();
        // The two positions are passed as cursor and target, not sorted. The kind tells which of
        // them comes first in the text.
        EditUndo::RecordDeletion(Before(target, from) ? EditUndo::DeleteBack
                                                      : EditUndo::DeleteForward,
                                 from.line, from.column, target.line, target.column);
        EditView::DeleteTo(target.line, target.column);
    }

    void MakePaste(const Lines& lines) {
        Buffer::Handle paste = Buffer::Create(KeypadCommands::PasteBufferName, Buffer::Text);
        ASSERT_NE(paste, nullptr);
        for (const std::string& line : lines) {
            TextLines::AppendLine(paste, Text(line));
        }
    }

    // Cut and Copy as the commands do them: the undo first, then a new paste buffer with the
    // range; Cut deletes the range and ends it.
    void CutOrCopy(std::uint8_t kind) {
        // BeginUndo moves the present paste buffer into the undo text. If the new buffer were made
        // first, it would be kept in place of the former one.
        EditUndo::BeginUndo(kind);
        Buffer::Handle paste = Buffer::Create(KeypadCommands::PasteBufferName, Buffer::Text);
        ASSERT_NE(paste, nullptr);
        std::int32_t line1 = 0;
        std::int32_t col1 = 0;
        std::int32_t line2 = 0;
        std::int32_t col2 = 0;
        EditBuffers::GetSelection(line1, col1, line2, col2);
        EditBuffers::CopyRange(paste, line1, col1, line2, col2);
        // Copy leaves the text and the selection as they are, and its test expects the range to be
        // still selected after the undo.
        if (kind == EditUndo::Cut) {
            EditView::DeleteTo(Editor.anchorLine, Editor.anchorColumn);
            Editor.selectActive = false;
        }
    }

    // Anchor and cursor are checked separately, so the right range selected in the wrong direction
    // fails too.
    void ExpectSelected(Position anchor, Position cursor) {
        EXPECT_TRUE(Editor.selectActive);
        EXPECT_EQ(AnchorAt(), anchor);
        EXPECT_EQ(CursorAt(), cursor);
    }
};

// --- The Edit menu ------------------------------------------------------------------------------

TEST_F(EditUndoTest, EachKindNamesItsUndoOnTheEditMenu) {
    struct Case {
        std::uint8_t kind;
        const char* text;
    };
    // Setting the current kind again does not write the item, so neighbouring cases must differ in
    // kind. They may share a text, as the case changes and the deletions do. A kind without a text
    // of its own, such as 13, shows "Can't Undo".
    const Case cases[] = {
        {EditUndo::Typing, "Undo Typing"},
        {EditUndo::Paste, "Undo Paste"},
        {EditUndo::Copy, "Undo Copy"},
        {EditUndo::Cut, "Undo Cut"},
        {EditUndo::Clear, "Undo Clear"},
        {EditUndo::ChangeCase, "Undo Change Case"},
        {EditUndo::ChangeCaseTo, "Undo Change Case"},
        {EditUndo::ChangeCaseBack, "Undo Change Case"},
        {EditUndo::Delete, "Undo Delete"},
        {EditUndo::DeleteBack, "Undo Delete"},
        {EditUndo::DeleteForward, "Undo Delete"},
        {EditUndo::LastUndo, "Undo last Undo"},
        {13, "Can't Undo"},
        {EditUndo::None, "Can't Undo"},
    };
    for (const Case& c : cases) {
        EditUndo::SetUndoKind(c.kind);
        EXPECT_EQ(EditUndo::UndoKind, c.kind);
        // The kind is widened to int because a uint8_t would be printed as a character.
        EXPECT_EQ(UndoItem(), c.text) << int{c.kind};
    }
}

TEST_F(EditUndoTest, TheCurrentKindAgainTheEditorResetAndNoMenuLeaveTheItemAlone) {
    EditUndo::SetUndoKind(EditUndo::Typing);
    // A text that no kind sets shows whether a later call wrote to the item.
    Menus::SetMenuEntryText(Menus::EditMenu, 1, "as it was");
    EditUndo::SetUndoKind(EditUndo::Typing);
    EXPECT_EQ(UndoItem(), "as it was");
    EditUndo::StartLine = 7;
    EditUndo::StartColumn = 9;
    EditUndo::ClearUndo();
    EXPECT_EQ(EditUndo::UndoKind, EditUndo::None);
    EXPECT_EQ(EditUndo::StartLine, 1);
    EXPECT_EQ(EditUndo::StartColumn, 1);
    EXPECT_EQ(UndoItem(), "as it was");
    // ResetUndo, unlike ClearUndo, also puts the item back to "Can't Undo".
    EditUndo::SetUndoKind(EditUndo::Delete);
    EditUndo::ResetUndo();
    EXPECT_EQ(UndoItem(), "Can't Undo");

    // Without the menu only the kind is stored.
    const std::int32_t menu = Menus::EditMenu;
    // The menu is put back before the checks, both because UndoItem reads through it and so that
    // later tests find it again.
    Menus::EditMenu = 0;
    EditUndo::SetUndoKind(EditUndo::Cut);
    Menus::EditMenu = menu;
    EXPECT_EQ(EditUndo::UndoKind, EditUndo::Cut);
    EXPECT_EQ(UndoItem(), "Can't Undo");
}

// --- Typing and pasting -------------------------------------------------------------------------

TEST_F(EditUndoTest, TypingOverASelectedWordUndoesAndRedoes) {
    EditLines({"one two three"}, {1, 8});
    // Columns 5 to 7 hold "two". The first typed character replaces them and the undo start
    // becomes column 5.
    Select({1, 5}, {1, 8});
    Type("abc");
    ASSERT_EQ(Edited(), (Lines{"one abc three"}));
    EXPECT_EQ(UndoItem(), "Undo Typing");
    EXPECT_EQ(LinesIfAny(UndoText()), (Lines{"two"}));
    EXPECT_EQ(EditUndo::StartColumn, 5);

    // The undo is an exchange: the typed text from the start to the cursor becomes the kept text,
    // and the former kept text takes its place, selected. Each further undo therefore swaps the
    // two again. The swap buffer exists only while this happens.
    EditUndo::Undo();
    EXPECT_EQ(Edited(), (Lines{"one two three"}));
    ExpectSelected({1, 5}, {1, 8});
    EXPECT_EQ(UndoItem(), "Undo last Undo");
    EXPECT_EQ(LinesIfAny(UndoText()), (Lines{"abc"}));
    EXPECT_EQ(Buffer::Find(EditUndo::SwapTextName), nullptr);

    EditUndo::Undo();
    EXPECT_EQ(Edited(), (Lines{"one abc three"}));
    ExpectSelected({1, 5}, {1, 8});
    EXPECT_EQ(LinesIfAny(UndoText()), (Lines{"two"}));

    EditUndo::Undo();
    EXPECT_EQ(Edited(), (Lines{"one two three"}));
}

// Typing "cd" starts at column 3 and ends at column 5. The move ends that group, so "e" gets its
// own start at 5 and the first undo leaves "cd" in place. Nothing was replaced by "e", so there is
// no restored text to select.
TEST_F(EditUndoTest, TypingIsOneGroupUntilAMove) {
    EditLines({"ab"}, {1, 3});
    Type("cd");
    EXPECT_EQ(EditUndo::StartColumn, 3);
    MoveTo({1, 5});
    EXPECT_EQ(UndoItem(), "Can't Undo");
    Type("e");
    EXPECT_EQ(EditUndo::StartColumn, 5);
    EditUndo::Undo();
    EXPECT_EQ(Edited(), (Lines{"abcd"}));
    EXPECT_FALSE(Editor.selectActive);
    EXPECT_EQ(CursorAt(), (Position{1, 5}));
    EditUndo::Undo();
    EXPECT_EQ(Edited(), (Lines{"abcde"}));
    ExpectSelected({1, 5}, {1, 6});
}

TEST_F(EditUndoTest, PastedLinesAreTakenOutAndPutBack) {
    MakePaste({"P1", "P2"});
    EditLines({"ab"}, {1, 2});
    EditUndo::BeginUndo(EditUndo::Paste);
    EditBuffers::InsertBufferText(PasteBuffer());
    // "P1" joins the text before the cursor and "P2" the text after it. The pasted range is {1, 2}
    // to {2, 3}, which the second undo selects when it puts the lines back.
    ASSERT_EQ(Edited(), (Lines{"aP1", "P2b"}));
    EXPECT_EQ(UndoItem(), "Undo Paste");
    EditUndo::Undo();
    EXPECT_EQ(Edited(), (Lines{"ab"}));
    EXPECT_EQ(LinesIfAny(UndoText()), (Lines{"P1", "P2"}));
    EditUndo::Undo();
    EXPECT_EQ(Edited(), (Lines{"aP1", "P2b"}));
    ExpectSelected({1, 2}, {2, 3});
}

TEST_F(EditUndoTest, TypingWithARangeActiveIsNotUndone) {
    EditLines({"ab"}, {1, 3});
    Type("c");
    // The anchor is set directly because Select would reset the undo, and the test would then pass
    // without reaching the case. With a range active, Undo gives up the typing record and leaves
    // the text alone.
    Editor.anchorLine = 1;
    Editor.anchorColumn = 1;
    Editor.selectActive = true;
    EditUndo::Undo();
    EXPECT_EQ(Edited(), (Lines{"abc"}));
    EXPECT_EQ(UndoItem(), "Can't Undo");
}

// --- Deleting -----------------------------------------------------------------------------------

// A step: '<' one character back, '>' one forward, 'L' to column 1 of the next line, 'U' to
// column 1 of the line above (each recorded as one piece), 'R' to the target as a range.
struct Step {
    char key;
    // Read for 'R' only; the other keys work out their target from the cursor.
    Position target;
};

struct DeletionCase {
    const char* name;
    Lines lines;
    Position cursor;
    std::vector<Step> steps;
    // A last line that is empty means the kept text ends with a line end: {"def", ""} is "def" and
    // the break after it.
    Lines undoText;
    Lines deleted;       // the text after the steps
    Position restoredTo; // the cursor after the undo, behind the restored text
};

void PrintTo(const DeletionCase& c, std::ostream* os) {
    *os << c.name;
}

class DeletionTest : public EditUndoTest, public testing::WithParamInterface<DeletionCase> {};

TEST_P(DeletionTest, BuildsOneTextInTextOrderThatUndoRestoresSelected) {
    const DeletionCase& c = GetParam();
    EditLines(c.lines, c.cursor);
    for (const Step& step : c.steps) {
        std::int32_t line = 0;
        std::int32_t col = 0;
        switch (step.key) {
        case '<':
            // CharsBack gives the target without moving the cursor. From {2, 1} below "ab" it is
            // {1, 3}, the end of the line above, so the piece is a line end alone.
            EditBuffers::CharsBack(1, line, col);
            DeletePiece({line, col});
            break;
        case '>':
            EditBuffers::CharsForward(1, line, col);
            DeletePiece({line, col});
            break;
        case 'L':
            DeletePiece({Editor.cursorLine + 1, 1});
            break;
        case 'U':
            DeletePiece({Editor.cursorLine - 1, 1});
            break;
        default:
            DeleteRange(step.target);
            break;
        }
    }
    ASSERT_EQ(Edited(), c.deleted);
    EXPECT_EQ(LinesIfAny(UndoText()), c.undoText);
    EXPECT_EQ(UndoItem(), "Undo Delete");
    // The cursor after the deletions is where the text was taken out. The restored text begins
    // there, so this must be the anchor after the undo.
    const Position at = CursorAt();

    EditUndo::Undo();
    EXPECT_EQ(Edited(), c.lines);
    EXPECT_EQ(AnchorAt(), at);
    EXPECT_EQ(CursorAt(), c.restoredTo);
    // Empty kept text leaves anchor and cursor at the same place, and then nothing is selected.
    EXPECT_EQ(Editor.selectActive, !(at == c.restoredTo));
    EXPECT_EQ(UndoItem(), "Undo last Undo");

    EditUndo::Undo();
    EXPECT_EQ(Edited(), c.deleted);
}

// Targets count in the text as the earlier steps left it. In RangesForwards, {1, 2} to {2, 2}
// takes "bc", a line end and "d", leaving "aef" and "ghi"; {2, 1} then takes "ef" and its line
// end. Backward deletions are put before the kept text and forward ones after it: in
// BackAndForwardMeetAtTheCursor, "b" goes first, then "c", giving "bc".
const DeletionCase deletionCases[] = {
    {"ThreeBackspaces",
     {"abcd"},
     {1, 4},
     {{'<', {}}, {'<', {}}, {'<', {}}},
     {"abc"},
     {"d"},
     {1, 4}},
    {"BackspacesOverALineEnd",
     {"ab", "cd"},
     {2, 2},
     {{'<', {}}, {'<', {}}, {'<', {}}},
     {"b", "c"},
     {"ad"},
     {2, 2}},
    {"DeletesOverALineEnd",
     {"ab", "cd"},
     {1, 2},
     {{'>', {}}, {'>', {}}, {'>', {}}},
     {"b", "c"},
     {"ad"},
     {2, 2}},
    {"BackAndForwardMeetAtTheCursor",
     {"abcd"},
     {1, 3},
     {{'<', {}}, {'>', {}}},
     {"bc"},
     {"ad"},
     {1, 4}},
    {"TheRestOfALineWithItsLineEnd",
     {"abcdef", "XXX"},
     {1, 4},
     {{'L', {}}},
     {"def", ""},
     {"abcXXX"},
     {2, 1}},
    {"WholeLinesForwards",
     {"a", "b", "c"},
     {1, 1},
     {{'L', {}}, {'L', {}}},
     {"a", "b", ""},
     {"c"},
     {3, 1}},
    {"AWholeLineBackwards",
     {"abc", "def", "ghi"},
     {3, 1},
     {{'U', {}}},
     {"def", ""},
     {"abc", "ghi"},
     {3, 1}},
    {"RangesForwards",
     {"abc", "def", "ghi"},
     {1, 2},
     {{'R', {2, 2}}, {'R', {2, 1}}},
     {"bc", "def", ""},
     {"aghi"},
     {3, 1}},
    {"RangesBackwards",
     {"abc", "def", "ghi"},
     {3, 2},
     {{'R', {2, 3}}, {'R', {1, 3}}},
     {"c", "def", "g"},
     {"abhi"},
     {3, 2}},
    {"RangesAndPiecesContinueEachOther",
     {"abc", "def"},
     {2, 2},
     {{'<', {}}, {'R', {1, 2}}, {'>', {}}},
     {"bc", "de"},
     {"af"},
     {2, 3}},
    {"AnEmptyRangeAddsNothing", {"abc"}, {1, 2}, {{'R', {1, 2}}}, {""}, {"abc"}, {1, 2}},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(EditUndo, DeletionTest, testing::ValuesIn(deletionCases),
                         [](const testing::TestParamInfo<DeletionCase>& info) {
                             return std::string(info.param.name);
                         });

// The kept text of another kind of change is never continued by a deletion: undoing the
// deletion would put back text that was not deleted.
TEST_F(EditUndoTest, ADeletionAfterAnotherChangeKeepsOnlyItsOwnText) {
    EditLines({"one two"}, {1, 8});
    Select({1, 5}, {1, 8});
    Type("x");
    // The typing kept "two", but the deletion starts a text of its own with "x". Had it gone on
    // with the old one, the undo would bring back "two" as well.
    DeleteRange({1, 5});
    ASSERT_EQ(Edited(), (Lines{"one "}));
    EXPECT_EQ(LinesIfAny(UndoText()), (Lines{"x"}));
    EditUndo::Undo();
    EXPECT_EQ(Edited(), (Lines{"one x"}));

    MoveTo({1, 6});
    DeleteRange({1, 4});
    // The cursor is already at {1, 4}, but the move still ends the deletion group. Without it the
    // next range would join the " x" taken before, and the kept text would be "e x".
    MoveTo({1, 4});
    DeleteRange({1, 3});
    EXPECT_EQ(LinesIfAny(UndoText()), (Lines{"e"}));
}

TEST_F(EditUndoTest, DeletingTheSelectionKeepsItAndAnEmptyOneOnlyEnds) {
    EditLines({"one two", "three"}, {2, 3});
    Select({1, 5}, {2, 3});
    EditUndo::DeleteSelection();
    ASSERT_EQ(Edited(), (Lines{"one ree"}));
    EXPECT_FALSE(Editor.selectActive);
    EXPECT_EQ(UndoItem(), "Undo Delete");
    EXPECT_EQ(LinesIfAny(UndoText()), (Lines{"two", "th"}));
    EditUndo::Undo();
    EXPECT_EQ(Edited(), (Lines{"one two", "three"}));
    ExpectSelected({1, 5}, {2, 3});

    // Anchor and cursor are equal, so there is nothing to delete. Typing is set as pending so that
    // its loss can be seen: the selection ends and the undo is reset.
    Select({1, 2}, {1, 2});
    EditUndo::SetUndoKind(EditUndo::Typing);
    EditUndo::DeleteSelection();
    EXPECT_FALSE(Editor.selectActive);
    EXPECT_EQ(UndoItem(), "Can't Undo");

    // With no selection active, DeleteSelection does nothing at all, and the pending Typing stays.
    EditUndo::SetUndoKind(EditUndo::Typing);
    EditUndo::DeleteSelection();
    EXPECT_EQ(Edited(), (Lines{"one two", "three"}));
    EXPECT_EQ(UndoItem(), "Undo Typing");
}

// --- Case changes -------------------------------------------------------------------------------

struct CaseChange {
    const char* name;
    std::uint8_t kind;
    Position first; // the range in text order
    Position last;
    Position cursor; // where the command leaves the cursor
    // The start is the end of the range away from the cursor, since the undo later finds the
    // changed text between the two. With the cursor at {1, 7} before its anchor, the start is {1,
    // 12}.
    Position start;  // the undo start it records
};

void PrintTo(const CaseChange& c, std::ostream* os) {
    *os << c.name;
}

class CaseChangeTest : public EditUndoTest, public testing::WithParamInterface<CaseChange> {};

TEST_P(CaseChangeTest, TheOldTextComesBackSelected) {
    const CaseChange& c = GetParam();
    EditLines({"hello world"}, c.cursor);
    // Nothing is deleted here. The call only keeps the old text of the range, and the test then
    // changes the case itself.
    EditUndo::RecordDeletion(c.kind, c.first.line, c.first.column, c.last.line, c.last.column);
    EXPECT_EQ((Position{EditUndo::StartLine, EditUndo::StartColumn}), c.start);
    EXPECT_EQ(UndoItem(), "Undo Change Case");
    std::string changed = "hello world";
    // Columns count from 1 and the last one is excluded. {1, 3} to {1, 6} covers indexes 2 to 4
    // and gives "heLLO world". The subtraction holds for lowercase letters only, so a range must
    // not include the space.
    for (std::int32_t i = c.first.column - 1; i < c.last.column - 1; ++i) {
        changed[static_cast<std::size_t>(i)] -= 'a' - 'A';
    }
    TextLines::SetLine(EditBuffers::EditedBuffer, 1, Text(changed));
    EditView::GotoLineCol(c.cursor.line, c.cursor.column);

    EditUndo::Undo();
    EXPECT_EQ(Edited(), (Lines{"hello world"}));
    // The restored range is selected in text order in all cases, even where the cursor stood
    // before the anchor. The change keeps the length, so the second undo selects the same range.
    ExpectSelected(c.first, c.last);
    EXPECT_EQ(UndoItem(), "Undo last Undo");
    EditUndo::Undo();
    EXPECT_EQ(Edited(), (Lines{changed}));
    ExpectSelected(c.first, c.last);
}

// In the Backwards case the cursor ends at column 2, one before the first changed character at 3.
// The undo has to allow for that one column, or it would replace "e" too.
const CaseChange caseChanges[] = {
    // Forwards: the cursor moves to the end of the range.
    {"Forwards", EditUndo::ChangeCase, {1, 1}, {1, 6}, {1, 6}, {1, 1}},
    // A range with the cursor before its anchor: the cursor stays at the start.
    {"CursorBeforeTheAnchor", EditUndo::ChangeCaseTo, {1, 7}, {1, 12}, {1, 7}, {1, 12}},
    // Backwards: the characters ending at the cursor's, the cursor one before them.
    {"Backwards", EditUndo::ChangeCaseBack, {1, 3}, {1, 6}, {1, 2}, {1, 6}},
};

INSTANTIATE_TEST_SUITE_P(EditUndo, CaseChangeTest, testing::ValuesIn(caseChanges),
                         [](const testing::TestParamInfo<CaseChange>& info) {
                             return std::string(info.param.name);
                         });

// --- The paste buffer ---------------------------------------------------------------------------

TEST_F(EditUndoTest, UndoingACutPutsTheTextBackSelectedAndLeavesNoPasteBuffer) {
    MakePaste({"old"});
    EditLines({"one two three"}, {1, 9});
    Select({1, 5}, {1, 9});
    CutOrCopy(EditUndo::Cut);
    ASSERT_EQ(Edited(), (Lines{"one three"}));
    EXPECT_EQ(UndoItem(), "Undo Cut");
    EXPECT_EQ(LinesIfAny(UndoText()), (Lines{"old"}));
    EXPECT_EQ(LinesIfAny(PasteBuffer()), (Lines{"two "}));

    // The text comes back from the paste buffer, whose lines end up as the undo text. The former
    // "old" is not given back, and the cut cannot be redone by another undo.
    EditUndo::Undo();
    EXPECT_EQ(Edited(), (Lines{"one two three"}));
    ExpectSelected({1, 5}, {1, 9});
    EXPECT_EQ(PasteBuffer(), nullptr);
    EXPECT_EQ(LinesIfAny(UndoText()), (Lines{"two "}));
    EXPECT_EQ(UndoItem(), "Can't Undo");
}

struct PasteExchange {
    const char* name;
    std::uint8_t kind;
    // No value means there is no paste buffer, which differs from an empty one. The undo must
    // bring back that state as well.
    std::optional<Lines> former; // the paste buffer before the command
    std::optional<Lines> made;   // the one the command makes
};

void PrintTo(const PasteExchange& c, std::ostream* os) {
    *os << c.name;
}

class PasteExchangeTest : public EditUndoTest, public testing::WithParamInterface<PasteExchange> {};

TEST_P(PasteExchangeTest, UndoGivesTheFormerPasteBufferBack) {
    const PasteExchange& c = GetParam();
    if (c.former) {
        MakePaste(*c.former);
    }
    EditLines({"one two"}, {1, 8});
    Select({1, 5}, {1, 8});
    if (c.kind == EditUndo::Copy) {
        CutOrCopy(c.kind);
    } else {
        // For Clear, BeginUndo does all the work: it moves the paste buffer into the undo text and
        // makes no new one. The selected text stays in the edited buffer.
        EditUndo::BeginUndo(c.kind);
    }
    EXPECT_EQ(LinesIfAny(PasteBuffer()), c.made);
    EXPECT_EQ(LinesIfAny(UndoText()), c.former);
    EXPECT_EQ(UndoItem(), c.kind == EditUndo::Copy ? "Undo Copy" : "Undo Clear");

    // The two buffers change places. Where one of them did not exist, the other name is left
    // without a buffer. No further undo is offered afterwards.
    EditUndo::Undo();
    EXPECT_EQ(LinesIfAny(PasteBuffer()), c.former);
    EXPECT_EQ(LinesIfAny(UndoText()), c.made);
    EXPECT_EQ(Buffer::Find(EditUndo::SwapTextName), nullptr);
    EXPECT_EQ(UndoItem(), "Can't Undo");
    EXPECT_EQ(Edited(), (Lines{"one two"}));
    ExpectSelected({1, 5}, {1, 8});
}

const PasteExchange pasteExchanges[] = {
    {"CopyOverAPasteBuffer", EditUndo::Copy, Lines{"old", "text"}, Lines{"two"}},
    {"CopyWithoutOne", EditUndo::Copy, std::nullopt, Lines{"two"}},
    {"Clear", EditUndo::Clear, Lines{"old"}, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(EditUndo, PasteExchangeTest, testing::ValuesIn(pasteExchanges),
                         [](const testing::TestParamInfo<PasteExchange>& info) {
                             return std::string(info.param.name);
                         });

// --- The owner ----------------------------------------------------------------------------------

TEST_F(EditUndoTest, AnotherBufferNeitherUndoesNorContinuesTheOwnersChange) {
    Buffer::Handle a = Make("A", {"a"});
    Buffer::Handle b = Make("B", {"bbb"});
    Edit(a, 1, 2);
    Type("xy");
    EXPECT_TRUE(EditUndo::IsOwner(a));
    EXPECT_FALSE(EditUndo::IsOwner(b));
    EXPECT_FALSE(EditUndo::IsOwner(nullptr));

    // The pending kind is still Typing, but it belongs to the other buffer. Typing here must start
    // a new group at column 4, or the undo would work from a start recorded in "A".
    Edit(b, 1, 4);
    Type("z");
    EXPECT_TRUE(EditUndo::IsOwner(b));
    EditUndo::Undo();
    EXPECT_EQ(LinesOf(b), (Lines{"bbb"}));
    EXPECT_EQ(LinesOf(a), (Lines{"axy"}));

    // The first buffer lost its record when the second one took over the undo. Undo here changes
    // no text and only resets the item.
    Edit(a, 1, 4);
    EditUndo::Undo();
    EXPECT_EQ(LinesOf(a), (Lines{"axy"}));
    EXPECT_EQ(UndoItem(), "Can't Undo");
}

TEST_F(EditUndoTest, ARenamedOwnerNoLongerOwnsTheUndo) {
    Buffer::Handle a = Make("A", {"a"});
    Edit(a, 1, 2);
    Type("xy");
    // The new name is registered for removal before the rename, so the buffer is removed even if
    // an assertion below ends the test.
    DeleteAfterTest(std::string(ShellFixture::UserDir) + "/A2");
    Buffer::Handle renamed = EditBuffers::RenameEditBuffer(a, "A2");
    ASSERT_NE(renamed, nullptr);
    ASSERT_EQ(EditBuffers::EditedBuffer, renamed);
    // Ownership does not follow a rename, even though the renamed buffer is still the one being
    // edited.
    EXPECT_FALSE(EditUndo::IsOwner(renamed));
    EditUndo::Undo();
    EXPECT_EQ(Edited(), (Lines{"axy"}));
    EXPECT_EQ(UndoItem(), "Can't Undo");
}

// A buffer made after the owner was deleted may take the owner's record, never its ownership.
TEST_F(EditUndoTest, ABufferMadeAfterTheOwnerWasDeletedIsNotTheOwner) {
    Buffer::Handle a = Make("A", {"a"});
    Edit(a, 1, 2);
    Type("xy");
    // Another buffer is edited first, so that the owner is not the edited buffer when it is
    // deleted.
    Edit(Make("Other"), 1, 1);
    Buffer::Delete(a);
    // The new buffer holds the same text the owner had, so the contents cannot tell the two apart.
    Buffer::Handle made = Make("C", {"axy"});
    EXPECT_FALSE(EditUndo::IsOwner(made));
}

// --- Failures -----------------------------------------------------------------------------------

// A Directory holds the name, so the Text buffer cannot be made.
TEST_F(EditUndoTest, AnUndoBufferThatCannotBeMadeLeavesTheChangeWithoutUndo) {
    EditLines({"ab"}, {1, 3});
    Type("c");
    ASSERT_NE(Buffer::Create(EditUndo::SwapTextName, Buffer::Directory), nullptr);
    // The undo needs the swap buffer to hold the typed text. As it cannot be made, the undo gives
    // up before changing anything, and "c" stays.
    EditUndo::Undo();
    EXPECT_EQ(Edited(), (Lines{"abc"}));
    EXPECT_EQ(UndoItem(), "Can't Undo");

    Buffer::Handle undo = UndoText();
    // The name has to be free before a Directory can take it, and the typing above left a Text
    // buffer there.
    Buffer::Delete(undo);
    ASSERT_NE(Buffer::Create(EditUndo::UndoTextName, Buffer::Directory), nullptr);
    // A pending kind with a text of its own, so the item is seen to change when BeginUndo fails.
    // The typing itself must still go through.
    EditUndo::SetUndoKind(EditUndo::Delete);
    Type("d");
    EXPECT_EQ(Edited(), (Lines{"abcd"}));
    EXPECT_EQ(UndoItem(), "Can't Undo");
    EditUndo::Undo();
    EXPECT_EQ(Edited(), (Lines{"abcd"}));
}

} // namespace
