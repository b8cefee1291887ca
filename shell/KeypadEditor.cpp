// The keypad editor's key dispatch: GOLD and repeat counts, the two key tables, mouse and
// window codes, the editor macro, the reset and the entry from the command buffer.
#include "shell/KeypadEditor.h"

#include <algorithm>
#include <limits>

#include "host/HostEvents.h"
#include "host/HostPorts.h"
#include "host/HostSystem.h"
#include "runtime/Files.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/Clipboard.h"
#include "shell/EditBuffers.h"
#include "shell/EditScroll.h"
#include "shell/EditUndo.h"
#include "shell/EditView.h"
#include "shell/FunctionKeys.h"
#include "shell/KeypadCommands.h"
#include "shell/ShellCommands.h"
#include "shell/ShellGlobals.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/Cursor.h"
#include "toolkit/GraphicsSetup.h"
#include "toolkit/LineEdit.h"
#include "toolkit/Settings.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace KeypadEditor {

namespace {

namespace In = TerminalInput;
using EditBuffers::Editor;

// Set by the first Init, whose later calls return without touching the macro or a pending GOLD.
bool initialised = false;

constexpr std::int32_t CountLimit = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t IBeamCursor = 3;
constexpr std::int32_t ArrowCursor = 0;
constexpr char Escape = 27;

// The macro position after the last key was dispatched: where the next key read is recorded.
std::int32_t positionAfterKey = 1;
// Where the pending GOLD sequence (GOLD, count digits, key) began to be recorded.
std::int32_t goldStart = 1;
// While a GOLD X is carried out, where a refusal puts the recording back; 0 otherwise.
std::int32_t rollbackPosition = 0;
// While a macro executes, the host is asked at most this often (milliseconds) for an ESC or
// control-B typed meanwhile, and when next.
constexpr std::uint32_t BreakInterval = 100;
std::uint32_t nextBreakCheck = 0;
// Windows messages taken at a check: the keys typed since the last one, with room to spare.
constexpr int BreakPumpLimit = 64;

bool Held(std::uint8_t modifiers, std::uint8_t modifier) {
    return (modifiers & modifier) != 0;
}

// A range starts at the cursor unless one is active.
void StartRangeIfNone() {
    // The anchor is the cursor as it stands now, so callers must call this before they move the
    // cursor. With a range active nothing changes and the old anchor holds, which is how repeated
    // shifted moves extend one range.
    if (!Editor.selectActive) {
        Editor.anchorLine = Editor.cursorLine;
        Editor.anchorColumn = Editor.cursorColumn;
        Editor.selectActive = true;
    }
}

// A command run with the search direction set for it alone.
template <typename Command>
void WithDirection(bool direction, Command command) {
    // The user's own direction is put back afterwards, so an arrow or page key does not change
    // what SetAdvance or SetBackup chose. A change the command itself made to the direction is
    // lost here.
    const bool former = EditBuffers::Direction;
    EditBuffers::Direction = direction;
    command();
    EditBuffers::Direction = former;
}

// Left (backwards) and Right: control line or eol, option word, shift extends the range by
// characters; without them an active range ends at its start or end, which takes one step.
void SidewaysArrow(bool forward, std::uint8_t modifiers, std::int32_t n) {
    using namespace KeypadCommands;
    // The character moves have a fixed direction of their own, unlike MoveWords, MoveLines and
    // MoveEndOfLine below, which follow the direction ArrowKey has set around this call.
    auto chars = [forward](std::int32_t count) {
        forward ? MoveCharsForward(count) : MoveCharsBack(count);
    };
    // Control is tested before option and option before shift, so with several held the first one
    // decides. Control and option moves neither start nor end a range.
    if (Held(modifiers, In::control)) {
        forward ? MoveEndOfLine(n) : MoveLines(n);
    } else if (Held(modifiers, In::option)) {
        MoveWords(n);
    } else if (Held(modifiers, In::shift)) {
        StartRangeIfNone();
        chars(n);
    } else if (Editor.selectActive) {
        // The ends of the range are read before EndSelection ends it. The undo is reset here
        // because the cursor is placed directly and not by one of the move commands, which reset
        // it themselves.
        std::int32_t line1 = 0, col1 = 0, line2 = 0, col2 = 0;
        EditBuffers::GetSelection(line1, col1, line2, col2);
        EndSelection();
        EditUndo::ResetUndo();
        forward ? EditView::GotoLineCol(line2, col2) : EditView::GotoLineCol(line1, col1);
        // The jump to the end of the range counts as the first step: with n = 3 the cursor goes to
        // that end and then 2 characters further, with n = 1 it stays there.
        if (n > 1) {
            chars(n - 1);
        }
    } else {
        chars(n);
    }
}

// The arrow keys, the same with and without GOLD.
void ArrowKey(std::uint8_t code, std::uint8_t modifiers, std::int32_t n) {
    using namespace KeypadCommands;
    const bool shift = Held(modifiers, In::shift);
    switch (code) {
    case In::KeyUp:
        // This runs before the move, so a new range is anchored at the line the cursor is leaving.
        shift ? StartRangeIfNone() : KeypadCommands::EndSelection();
        MoveLinesUp(n);
        break;
    case In::KeyDown:
        // With option the range is left as it is, whether or not shift is held as well.
        if (Held(modifiers, In::option)) {
            MoveLines(n);
            break;
        }
        shift ? StartRangeIfNone() : KeypadCommands::EndSelection();
        MoveLinesDown(n);
        break;
    case In::KeyLeft:
        WithDirection(EditBuffers::Backup, [&] { SidewaysArrow(false, modifiers, n); });
        break;
    case In::KeyRight:
        WithDirection(EditBuffers::Advance, [&] { SidewaysArrow(true, modifiers, n); });
        break;
    default:
        break;
    }
}

// keypad 7: the view placed on the cursor again, a move like the others.
void PlaceView() {
    EditUndo::ResetUndo();
    EditView::UpdateView();
}

// Backspace and Delete (forward): an active range goes with undo; else option a word, control
// undeletes a word, and without them a character.
void DeleteKey(bool forward, std::uint8_t modifiers, std::int32_t n) {
    using namespace KeypadCommands;
    // An active range takes precedence over the modifiers and the count: the range is deleted
    // once, and neither a word nor a character goes in addition.
    if (Editor.selectActive) {
        EditUndo::DeleteSelection();
    } else if (Held(modifiers, In::option)) {
        forward ? DeleteWord(n) : DeletePreviousWord(n);
    } else if (Held(modifiers, In::control)) {
        UndeleteWord(n);
    } else {
        forward ? DeleteChar(n) : DeletePreviousChar(n);
    }
}

void PlainCharacter(char ch, std::uint8_t modifiers, std::int32_t n) {
    using namespace KeypadCommands;
    // Plain char may be signed, and a character of 128 or above would then be negative and fail
    // the test below 32. As unsigned char, -28 becomes 228 and is inserted as text.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
    case 8:
        MoveLineStart();
        return;
    case 9:
        InsertTab(Held(modifiers, In::option), n);
        return;
    case 10:
        DeletePreviousWord(n);
        return;
    case 13:
        InsertLineBreaks(n);
        return;
    case 21:
        DeleteToLineStart(n);
        return;
    case 23:
        RewriteScreen();
        return;
    // This is reached only with no GOLD pending, or after a second GOLD has been resolved into a
    // plain key; DispatchKey takes an ESC typed after GOLD as a cancellation.
    case Escape:
        Held(modifiers, In::option) ? DeleteEndOfLine(n) : DeleteToLineStart(n);
        return;
    case 28:
        LineMode = false;
        return;
    case 29:
        LineMode = true;
        return;
    default:
        break;
    }
    // The control codes without a case above are reported and not inserted, since InsertChar takes
    // characters of 32 or above only.
    if (c < 32) {
        InvalidKey(In::KeyCharacter, ch, modifiers);
    } else {
        InsertChar(ch, n);
    }
}

// The table for keys without GOLD, and also for a key that directly follows GOLD and count digits.
// The code has been through Remapped where the settings ask for it. Keys with no case go to the
// function keys or are reported as invalid.
void PlainKey(std::uint8_t code, char ch, std::uint8_t modifiers, std::int32_t n) {
    using namespace KeypadCommands;
    switch (code) {
    case In::KeyCharacter:
        PlainCharacter(ch, modifiers, n);
        break;
    case In::KeyUp:
    case In::KeyDown:
    case In::KeyLeft:
    case In::KeyRight:
        ArrowKey(code, modifiers, n);
        break;
    case In::KeyPad0:
        MoveLines(n);
        break;
    case In::KeyPad0 + 1:
        MoveWords(n);
        break;
    case In::KeyPad0 + 2:
        MoveEndOfLine(n);
        break;
    case In::KeyPad0 + 3:
        MoveChars(n);
        break;
    case In::KeyPad0 + 4:
        SetAdvance();
        break;
    case In::KeyPad0 + 5:
        SetBackup();
        break;
    case In::KeyPad0 + 6:
        CutRange();
        break;
    case In::KeyPad0 + 7:
        PlaceView();
        break;
    case In::KeyPad0 + 8:
        MoveSection(n);
        break;
    case In::KeyPad0 + 9:
        AppendRange();
        break;
    case In::KeyPadEnter:
        Held(modifiers, In::option) ? ResetSelect() : StartSelect();
        EditView::UpdateView();
        break;
    case In::KeyPadMinus:
        DeleteLine(n);
        break;
    case In::KeyPadPlus:
        DeleteWord(n);
        break;
    case In::KeyPadPoint:
        StartSelect();
        EditView::UpdateView();
        break;
    case In::KeyPadDivide:
    case In::KeyHelp:
        ShowKeyHelp();
        break;
    case In::KeyPadMultiply:
        FindNext(n);
        break;
    case In::KeyHome:
        // Shift keeps a range that is active but does not start one, in contrast to the shifted
        // arrows. The same holds for End and the two page keys.
        ResetSelectUnlessShift(modifiers);
        MoveTop();
        break;
    case In::KeyEnd:
        ResetSelectUnlessShift(modifiers);
        MoveBottom();
        break;
    case In::KeyPageUp:
        ResetSelectUnlessShift(modifiers);
        // MoveSection follows the current direction, so the page keys fix it for the one call:
        // Page Up goes back and Page Down forward, whatever direction the user has set.
        WithDirection(EditBuffers::Backup, [n] { MoveSection(n); });
        break;
    case In::KeyPageDown:
        ResetSelectUnlessShift(modifiers);
        WithDirection(EditBuffers::Advance, [n] { MoveSection(n); });
        break;
    case In::KeyBackspace:
        DeleteKey(false, modifiers, n);
        break;
    case In::KeyDelete:
        DeleteKey(true, modifiers, n);
        break;
    default:
        if (FunctionKeys::IsFunctionKey(code)) {
            FunctionKeys::FunctionKey(code, n);
        } else {
            InvalidKey(code, ch, modifiers);
        }
        break;
    }
}

void InvalidGold() {
    EditView::ShowMessage("Invalid key following GOLD");
}

void GoldCharacter(char ch, std::int32_t n) {
    using namespace KeypadCommands;
    switch (ch) {
    case '!':
        EditUndo::Undo();
        break;
    case '#':
        CopyCommand();
        break;
    case '$':
        PasteCommand(n);
        break;
    case '@':
        CutCommand();
        break;
    case 'C':
    case 'c':
        ClearPasteBuffer();
        break;
    case 'D':
    case 'd':
        DeleteBufferCommand();
        break;
    case 'E':
    case 'e':
        EditBufferCommand();
        break;
    case 'F':
    case 'f':
        Find(n);
        break;
    case 'L':
    case 'l':
        LearnMacro();
        break;
    case 'M':
    case 'm':
        // Any value other than 0 counts as on and becomes 0; 0 becomes 1.
        Settings::Prefs.multipleWindows = Settings::Prefs.multipleWindows != 0 ? 0 : 1;
        ShowToggle("Multiple windows", Settings::Prefs.multipleWindows != 0);
        break;
    case 'R':
    case 'r':
        ReadBufferCommand(n);
        break;
    case 'S':
    case 's':
        StopMacro();
        break;
    case 'T':
    case 't':
        TabFixed = !TabFixed;
        // The message tells of aligning, the opposite of TabFixed: when the flag has just become
        // TRUE it reads "Align TAB: OFF."
        ShowToggle("Align TAB", !TabFixed);
        break;
    case 'W':
    case 'w':
        WriteBufferCommand(n);
        break;
    case 'X':
    case 'x':
        // The position is set for this one call, so that an ExecuteMacro called from elsewhere
        // finds 0 and cuts nothing from a recording.
        rollbackPosition = goldStart;
        ExecuteMacro(n);
        rollbackPosition = 0;
        break;
    default:
        InvalidGold();
        break;
    }
}

// The table for the key after GOLD. Its count is 1 unless digits were given between two GOLDs, as
// in GOLD 5 GOLD key. Modifiers matter to the arrow keys alone here.
void GoldTableKey(std::uint8_t code, char ch, std::uint8_t modifiers, std::int32_t n) {
    using namespace KeypadCommands;
    switch (code) {
    case In::KeyCharacter:
        GoldCharacter(ch, n);
        break;
    case In::KeyUp:
    case In::KeyDown:
    case In::KeyLeft:
    case In::KeyRight:
        ArrowKey(code, modifiers, n);
        break;
    case In::KeyPad0:
        OpenLine(n);
        break;
    case In::KeyPad0 + 1:
        ChangeCase(n);
        break;
    case In::KeyPad0 + 2:
        DeleteEndOfLine(n);
        break;
    case In::KeyPad0 + 3:
        SpecialInsert(n);
        break;
    case In::KeyPad0 + 4:
        MoveBottom();
        break;
    case In::KeyPad0 + 5:
        MoveTop();
        break;
    case In::KeyPad0 + 6:
        Paste(n);
        break;
    case In::KeyPad0 + 7:
        break;
    case In::KeyPad0 + 9:
        Replace(n);
        break;
    case In::KeyPadEnter:
        Substitute(n);
        break;
    case In::KeyPadMinus:
        UndeleteLine(n);
        break;
    case In::KeyPadPlus:
        UndeleteWord(n);
        break;
    case In::KeyPadPoint:
        ResetSelect();
        EditView::UpdateView();
        break;
    case In::KeyPadDivide:
        FindSelection(n);
        break;
    case In::KeyPadMultiply:
        Find(n);
        break;
    default:
        if (FunctionKeys::IsFunctionKey(code)) {
            EditView::UpdateView();
            FunctionKeys::GoldFunctionKey(code, n);
        } else {
            InvalidGold();
        }
        break;
    }
}

// The keypad's -, +, / and * keys where the settings lay the keypad out the other way.
std::uint8_t Remapped(std::uint8_t code) {
    // One pass only: each code is replaced once, so Plus becomes Minus and does not go on to
    // become Multiply.
    switch (code) {
    case In::KeyPadMinus:
        return In::KeyPadMultiply;
    case In::KeyPadPlus:
        return In::KeyPadMinus;
    case In::KeyPadDivide:
        return 22;
    case In::KeyPadMultiply:
        return In::KeyPadDivide;
    default:
        return code;
    }
}

void ShowEditorCaret() {
    if (!EditView::Quiet()) {
        ANSITerm::ShowCaret(ShellGlobals::EditorTerminal);
    }
}

// A digit typed after GOLD; the count stops at the largest one.
void CountDigit(char digit) {
    // The first digit after a GOLD starts the count afresh, replacing the 1 preset by DispatchKey
    // or the count typed before an earlier GOLD.
    if (!CountTyped) {
        RepeatCount = 0;
    }
    const std::int32_t value = digit - '0';
    // The test is made before multiplying, so the product cannot overflow. For the digit 7 the
    // bound is (2147483647 - 7) / 10 = 214748364, and 214748364 still gives 2147483647; for the
    // digit 8 the bound is 214748363, so the same count goes to the limit. Once there, further
    // digits leave it there.
    RepeatCount = RepeatCount > (CountLimit - value) / 10 ? CountLimit : RepeatCount * 10 + value;
    CountTyped = true;
    char text[40] = "Repeat count: ";
    NumberText::AppendInt(RepeatCount, text, 0);
    EditView::ShowMessage(text);
}

// Sorts one key or event: idle codes first, then mouse and window codes, then GOLD and its digits,
// and last the two key tables. The result is FALSE only when a window event asks to leave the
// editor loop; keyboard keys give TRUE. The parameters are references, so a remapped code is what
// the caller sees afterwards.
bool DispatchKey(std::uint8_t& code, char& ch, std::uint8_t& modifiers) {
    // A key leaves the mouse where it was: the shape is chosen again at the next null, mouse
    // or window event, not at every key (reading the mouse costs more than typing a character).
    if (code < In::KeyCharacter || code >= In::KeyMouse) {
        SetEditCursorShape();
    }
    // Undo information belongs to one buffer. When another buffer is being edited by now, it is
    // dropped before the key can act, so an Undo does not apply it to the wrong text.
    if (!EditUndo::IsOwner(EditBuffers::EditedBuffer)) {
        EditUndo::ResetUndo();
    }
    // Idle events return before ClearGold is reached, so a GOLD stays pending while the user
    // pauses before the next key. The mouse and window codes handled below do cancel it.
    if (code == In::KeyNone || code == In::KeyConsumed) {
        return true;
    }
    bool result = true;
    if (MouseAndWindowKey(code, ch, modifiers, result)) {
        ShowEditorCaret();
        ClearGold();
        return result;
    }
    // A key outside a GOLD sequence starts with a count of 1, which also replaces the 0 that
    // ClearGold leaves. While GOLD is pending the count must survive from key to key.
    if (!Gold) {
        RepeatCount = 1;
        CountTyped = false;
    }
    EditView::ClearMessage();
    // This comes before the GOLD test, so IsGoldKey and both tables work on the remapped code.
    if (Settings::Prefs.keypadLayout == 0) {
        code = Remapped(code);
    }
    if (IsGoldKey(code)) {
        // This GOLD has already been recorded, so the place where its sequence begins is the
        // position after the previous key. A second GOLD, as in GOLD 5 GOLD X, leaves the start at
        // the first one, and the whole sequence can be taken back.
        if (!Gold) {
            goldStart = positionAfterKey;
        }
        Gold = true;
        // The count itself is kept, only the mark is cleared: the next key then counts as
        // following GOLD, with the count typed before. Digits typed now begin a new count.
        CountTyped = false;
        return true;
    }
    if (Gold && code == In::KeyCharacter && ch >= '0' && ch <= '9') {
        CountDigit(ch);
        return true;
    }
    if (Gold && code == In::KeyCharacter && ch == Escape) {
        ClearGold();
        EditView::ShowMessage("Repeat count cancelled");
        return true;
    }
    // Digits use up the GOLD before them, so the key after them is a plain one: GOLD 1 2 x inserts
    // 12 times x. For a GOLD command with a count, GOLD is pressed again: GOLD 1 2 GOLD x reaches
    // ExecuteMacro with 12.
    if (Gold && CountTyped) {
        Gold = false;
    }
    // The count is copied and GOLD cleared before the command runs. Commands can end in ClearGold,
    // as StopMacro does through EndMacroExecution, and GoldPending answers FALSE while the command
    // is at work.
    const std::int32_t n = RepeatCount;
    if (Gold) {
        Gold = false;
        GoldTableKey(code, ch, modifiers, n);
    } else {
        PlainKey(code, ch, modifiers, n);
    }
    ShowEditorCaret();
    return true;
}

// Word characters of a double click.
bool IsLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

} // namespace

EditorMacroRec EditorMacro = {};
bool ShowUpdates = true;
bool Gold = false;
// The count for the next command. ClearGold leaves 0 here; DispatchKey makes it 1 at the first key
// that comes without a pending GOLD.
std::int32_t RepeatCount = 1;
// TRUE from the first digit after a GOLD up to the next GOLD or the next key that starts without
// one. It tells whether a digit extends the count and whether the coming key is a plain one.
bool CountTyped = false;
bool LineMode = false;

bool EditorKey(std::uint8_t& code, char& ch, std::uint8_t& modifiers) {
    // The keys of a line being edited (a prompt's answer) are that edit's alone: a key hook
    // that hands them on to the application's filter brings them here as well.
    if (LineEdit::Editing && code >= In::KeyCharacter && code < In::KeyMouse) {
        return true;
    }
    const bool result = DispatchKey(code, ch, modifiers);
    // Taken after the command has finished, so keys that a prompt read and recorded meanwhile lie
    // before this position and belong to the finished command.
    positionAfterKey = EditorMacro.position;
    return result;
}

bool GoldPending() {
    return Gold;
}

bool IsGoldKey(std::uint8_t code) {
    return code == GoldKey;
}

void InvalidKey(std::uint8_t code, char ch, std::uint8_t modifiers) {
    static const char* const names[] = {", command", ", shift", ", cap", ", option", ", control"};
    // The longest text fits: 13 characters, two numbers of up to 3 digits with ", " between them,
    // and 38 for all five names make 59 and the NUL.
    char text[81] = "Invalid key: ";
    NumberText::AppendInt(code, text, 0);
    Strings::Append(text, ", ");
    NumberText::AppendInt(static_cast<unsigned char>(ch), text, 0);
    // Bit 0 of the modifiers picks the first name and bit 4 the last, so the order of names must
    // stay that of the bits: modifiers 6 add ", shift, cap".
    for (int bit = 0; bit < 5; ++bit) {
        if (Held(modifiers, static_cast<std::uint8_t>(1 << bit))) {
            Strings::Append(text, FromCString(names[bit]));
        }
    }
    EditView::ShowMessage(text);
}

void ShowToggle(ConstCharArray text, bool on) {
    char message[256] = "";
    Strings::Assign(message, text);
    Strings::Append(message, FromCString(on ? ": ON." : ": OFF."));
    EditView::ShowMessage(message);
}

void ResetSelectUnlessShift(std::uint8_t modifiers) {
    if (!Held(modifiers, In::shift)) {
        KeypadCommands::EndSelection();
    }
}

// Returns whether the code was a mouse, window or idle one and is thereby finished; FALSE hands it
// on to the key tables. `result` is a separate answer, the one EditorKey gives: FALSE ends
// EditLoop, which happens when a window is activated or selected or the program comes to the
// foreground.
bool MouseAndWindowKey(std::uint8_t& code, char& ch, std::uint8_t& modifiers, bool& result) {
    result = true;
    Host::WindowRecord* window = ANSITerm::EventWindow();
    // Clicks work on the edited buffer; before anything is edited they are only taken.
    const bool editing = EditBuffers::EditedBuffer != nullptr;
    const bool inEditor =
        editing && window != nullptr && window == Wind::WindHost(ShellGlobals::EditorWindow);
    switch (code) {
    case In::KeyNone:
    case In::KeyConsumed:
    case In::KeyMoved:
    case In::KeyMenuCommand:
        return true;
    case In::KeyMouse:
        if (inEditor) {
            // The range is settled before the cursor moves. With shift it runs from the old cursor
            // to the click, or keeps its anchor if it was active; with command an active range is
            // kept and its cursor end follows; a click with neither ends it.
            if (Held(modifiers, In::shift)) {
                StartRangeIfNone();
            } else if (!Held(modifiers, In::command)) {
                KeypadCommands::EndSelection();
            }
            EditView::ClearMessage();
            std::int32_t row = 1, column = 1;
            ANSITerm::GetMouseCell(ShellGlobals::EditorTerminal, row, column);
            KeypadCommands::ScreenToCursor(row, column);
        }
        return true;
    case In::KeyDoubleMouse:
        if (inEditor) {
            // SelectWord goes by the editor's cursor and not by the mouse, so the cursor must
            // already be on the word.
            SelectWord();
            EditView::ClearMessage();
        }
        return true;
    case In::KeyTripleMouse:
        if (inEditor) {
            KeypadCommands::EndSelection();
            EditView::GotoLineCol(Editor.cursorLine, 1);
            StartRangeIfNone();
            const std::int32_t count = TextLines::LineCount(EditBuffers::EditedBuffer);
            if (Editor.cursorLine < count) {
                EditView::GotoLineCol(Editor.cursorLine + 1, 1);
            } else {
                // The last line has no next line: the range ends at its end.
                EditBuffers::LineText text;
                TextLines::GetLine(EditBuffers::EditedBuffer, Editor.cursorLine, text);
                EditView::GotoLineCol(Editor.cursorLine, Strings::Length(text) + 1);
            }
        }
        return true;
    case In::KeyMouseStillDown: {
        if (!editing) {
            return true;
        }
        std::int32_t row = 1, column = 1;
        ANSITerm::GetMouseCell(ShellGlobals::EditorTerminal, row, column);
        // With a range active its anchor stays and only the cursor follows the mouse. With command
        // held the cursor follows as well, but no range is started.
        if (Editor.selectActive || Held(modifiers, In::command)) {
            KeypadCommands::ScreenToCursor(row, column);
        } else {
            const std::int32_t count = TextLines::LineCount(EditBuffers::EditedBuffer);
            const bool moved = column + Editor.leftColumn != Editor.cursorColumn ||
                               (!(row == 1 && Editor.topLine == 1) && Editor.topLine + row < count);
            if (moved) {
                StartRangeIfNone();
                KeypadCommands::ScreenToCursor(row, column);
            }
        }
        return true;
    }
    case In::KeyDeactivate:
        EditBuffers::ActivateBufferWindow(window, false);
        return true;
    case In::KeyActivate:
        EditBuffers::ActivateBufferWindow(window, true);
        result = false;
        return true;
    case In::KeyUpdate:
        EditBuffers::UpdateBufferWindow(window);
        return true;
    case In::KeyWindow:
        In::WindowSelected = false;
        result = false;
        EditBuffers::EditWindowBuffer(window);
        EditBuffers::ActivateBufferWindow(window, true);
        return true;
    case In::KeyResized:
        if (inEditor) {
            EditBuffers::EditBuffer(EditBuffers::EditedBuffer, true, false, true);
            EditScroll::PlaceScrollBars(ShellGlobals::EditorTerminal);
            EditView::NudgeCursor();
        }
        return true;
    case In::KeyWindowClose:
        EditBuffers::CloseFrontBufferWindow();
        return true;
    case In::KeyOSEvent: {
        // The program went to the foreground (character above 0) or the background: the editor
        // window is activated or deactivated.
        const bool foreground = static_cast<signed char>(ch) > 0;
        EditBuffers::ActivateBufferWindow(Wind::WindHost(ShellGlobals::EditorWindow), foreground);
        result = !foreground;
        return true;
    }
    default:
        return false;
    }
}

// Selects the word or number around the cursor by scanning left and then right from it. In "x =
// 3.14;" with the cursor at column 7 the left scan stops at the blank in column 4 and gives start
// 5, the right scan stops at the semicolon and gives end 9: the range is "3.14", its end column
// lying one past the last character.
void SelectWord() {
    KeypadCommands::EndSelection();
    Buffer::Handle buffer = EditBuffers::EditedBuffer;
    const std::int32_t line = Editor.cursorLine;
    const std::int32_t clicked = Editor.cursorColumn;
    EditBuffers::LineText text;
    TextLines::GetLine(buffer, line, text);
    const std::int32_t length = Strings::Length(text);
    // Columns count from 1. Outside the line the answer is 0, which is no word character, so both
    // scans stop there without reading beyond the text.
    auto at = [&](std::int32_t column) {
        return column >= 1 && column <= length ? static_cast<unsigned char>(text[column - 1]) : 0;
    };
    // Leftwards from the clicked character; column 1 is never examined.
    bool number = false;
    std::int32_t start = clicked;
    for (;;) {
        if (start <= 1) {
            start = 1;
            break;
        }
        const unsigned char c = at(start);
        if (c >= 128) {
            number = false;
        } else if (IsDigit(c)) {
            // Once a digit has been passed, a point belongs to the number. The flag is kept for
            // the right scan, so a point to the right of the clicked digit is accepted too.
            number = true;
        } else if (!(IsLetter(c) || c == '_' || (c == '.' && number))) {
            // The stopping character is not part of the word, so the start goes back to the column
            // after it.
            ++start;
            break;
        }
        --start;
    }
    // Rightwards from the clicked column.
    const bool clickedQuote = at(clicked) == '\'';
    std::int32_t end = clicked;
    for (;; ++end) {
        const unsigned char c = at(end);
        if (c >= 128) {
            number = false;
        } else if (IsDigit(c)) {
            number = true;
        } else if (!(IsLetter(c) || c == '^' || c == '_' ||
                     (number && (c == '.' || (c == '\'' && !clickedQuote))))) {
            break;
        }
    }
    // On a character that is not part of a word the left scan gives clicked + 1 and the right one
    // clicked. The smaller value makes the range empty, so none becomes active and the cursor just
    // stays at that column.
    start = std::min(start, end);
    Editor.anchorLine = line;
    Editor.anchorColumn = start;
    Editor.selectActive = end > start;
    EditView::GotoLineCol(line, end);
    if (Editor.selectActive) {
        EditView::DrawRange(line, start, line, end);
    }
}

void LearnMacro() {
    EditUndo::ResetUndo();
    EditorMacro.state = MacroLearning;
    EditorMacro.position = 1;
    positionAfterKey = 1;
    EditView::ShowMessage("Learning a macro ...");
}

void StopMacro() {
    EditUndo::ResetUndo();
    switch (EditorMacro.state) {
    case MacroLearning:
        EditorMacro.state = MacroIdle;
        // The length is one past the last recorded position, so 1 means an empty macro, and
        // ExecuteMacro accepts only more than 1.
        EditorMacro.length = EditorMacro.position;
        EditView::ShowMessage("Stop learning a macro.");
        break;
    case MacroExecuting:
        // While a macro executes, each call ends one pass: with 3 repetitions the first two calls
        // set the position back to 1 and the third ends the execution.
        --EditorMacro.repetitions;
        if (EditorMacro.repetitions <= 0) {
            EndMacroExecution();
        } else {
            EditorMacro.position = 1;
        }
        break;
    default:
        EditView::ShowMessage("No macro definition in progress.");
        break;
    }
}

void ExecuteMacro(std::int32_t count) {
    EditUndo::ResetUndo();
    if (EditorMacro.state == MacroLearning) {
        EditView::ShowMessage("Macro execution not allowed in macro definition.  Ignored.");
        // The GOLD sequence that asked for it is dropped from the recording as a whole.
        if (rollbackPosition >= 1 && rollbackPosition < EditorMacro.position) {
            EditorMacro.position = rollbackPosition;
        }
        return;
    }
    if (EditorMacro.length > 1) {
        // This only sets up the playback and returns; the macro's keys are carried out afterwards
        // as they are read. The first look for a break key is one interval away.
        EditorMacro.state = MacroExecuting;
        EditorMacro.position = 1;
        EditorMacro.repetitions = count;
        nextBreakCheck = Host::TickCount() + BreakInterval;
    } else {
        EditView::ShowMessage("No macro defined.");
    }
}

bool MacroBreakTyped() {
    if (EditorMacro.state != MacroExecuting) {
        return false;
    }
    const std::uint32_t now = Host::TickCount();
    // Until the deadline has passed the answer is FALSE without touching the message queue, which
    // keeps the check cheap enough to be made often during a macro.
    if (Host::BeforeDeadline(now, nextBreakCheck, BreakInterval)) {
        return false;
    }
    nextBreakCheck = now + BreakInterval;
    // Messages are pumped first because keys typed during the macro must reach the host's queue
    // before they can be looked for. The number is bounded, so a steady flow of messages cannot
    // hold up the macro.
    for (int i = 0; i < BreakPumpLimit; ++i) {
        Host::PumpOneMessage();
    }
    return Host::TakeQueuedCharacter("\x1b\x02");
}

void EndMacroExecution() {
    EditorMacro.state = MacroIdle;
    // A macro stopped between its GOLD and the key after it leaves no GOLD (or count) behind for
    // the user's next key.
    ClearGold();
    // With updates switched off the screen may lag behind the text, so all of it is drawn once at
    // the end.
    if (!ShowUpdates) {
        EditView::RedrawAll();
    }
}

// The I-beam is shown only over the text area of the editor window while that window is in front;
// otherwise, or before the terminal and window exist, the arrow is.
void SetEditCursorShape() {
    ANSITerm::TermRec* term = ShellGlobals::EditorTerminal;
    Graf::GrafPort* window = ShellGlobals::EditorWindow;
    bool inside = false;
    if (term != nullptr && window != nullptr && Wind::IsFrontWind(window)) {
        Host::PortRecord* saved = nullptr;
        Host::GetPort(saved);
        // The mouse point is read with the editor's window as the current port, to be comparable
        // with textRect; the former port is put back at once for the code that was drawing in it.
        Host::SetPort(term->hostWindow);
        Host::Point mouse = {0, 0};
        Host::GetMousePoint(mouse);
        Host::SetPort(saved);
        const Host::Rect& r = term->textRect;
        inside = mouse.x >= r.left && mouse.x < r.right && mouse.y >= r.top && mouse.y < r.bottom;
    }
    Cursor::SetCursorKind(inside ? IBeamCursor : ArrowCursor);
}

// Puts the editor back to its starting state on the Shell's own terminal and window.
// CommandBuffer, ShellTerminal and ShellWindow must be set before. No buffer is being edited
// afterwards, so clicks have no effect until EditBuffer is called, and the recorded macro is
// forgotten because its length becomes 1.
void ResetEditor() {
    using namespace ShellGlobals;
    EditBuffers::ShellBuffer = CommandBuffer;
    ListTerminal = nullptr;
    EditorTerminal = ShellTerminal;
    EditorWindow = ShellWindow;
    Editor.lineMargin = 1;
    KeypadCommands::TabWidth = 3;
    KeypadCommands::TabFixed = false;
    EditView::ShowPositionFlag = false;
    EditView::MessageShown = false;
    LineMode = false;
    EditView::ViewScrolled = false;
    EditorMacro.state = MacroIdle;
    EditorMacro.length = 1;
    ShowUpdates = true;
    KeypadCommands::SearchString[0] = '\0';
    KeypadCommands::LineDeleteBuffer[0] = '\0';
    KeypadCommands::LineDeleteBreak = false;
    KeypadCommands::WordDeleteBuffer[0] = '\0';
    KeypadCommands::WordDeleteBreak = false;
    KeypadCommands::CharDeleteBuffer = '\0';
    KeypadCommands::CharDeleteBreak = false;
    EditBuffers::LastBuffer = nullptr;
    EditBuffers::EditedBuffer = nullptr;
    FunctionKeys::ClearFunctionKeyProcs();
    EditUndo::ClearUndo();
    EditBuffers::ResetBufferWindows();
    ClearGold();
}

void ClearGold() {
    Gold = false;
    RepeatCount = 0;
    CountTyped = false;
}

bool EditCommandBuffer() {
    ClearGold();
    ShellCommands::SetUserProcessRunning(false);
    Buffer::Handle command = ShellGlobals::CommandBuffer;
    EditBuffers::EditBuffer(command, true, false, false);
    // A command text of fewer than three lines still puts the cursor on the first row.
    KeypadCommands::ScreenToCursor(std::max(TextLines::LineCount(command) - 2, 1), 1);
    Clipboard::ClipboardToPasteBuffer();
    if (ShellGlobals::ShellMainProc != nullptr) {
        ShellGlobals::ShellMainProc();
    }
    return true;
}

void GetShellParameters(CharArray directory, bool& flag1, CharArray text, std::int32_t& number,
                        bool& flag2) {
    Clipboard::ClipboardToPasteBuffer();
    Strings::Assign(directory, Files::CurrentDirectory);
    flag1 = false;
    flag2 = false;
    Strings::Clear(text);
    number = 0;
}

// Reads and carries out keys until EditorKey answers FALSE. The parameters then hold the event
// that ended the loop, and the result is FALSE each time.
bool EditLoop(std::uint8_t& code, char& ch, std::uint8_t& modifiers) {
    do {
        EditView::ReadEditorKey(code, ch, modifiers);
    } while (EditorKey(code, ch, modifiers));
    return false;
}

void RunEditor() {
    ClearGold();
    Application::CloseAboutBox();
    // After ResetEditor no buffer is being edited, and the command buffer is taken instead.
    Buffer::Handle buffer = EditBuffers::EditedBuffer != nullptr ? EditBuffers::EditedBuffer
                                                                 : ShellGlobals::CommandBuffer;
    EditBuffers::EditBuffer(buffer, true, false, true);
    EditView::UpdateView();
    std::uint8_t code = 0;
    char ch = '\0';
    std::uint8_t modifiers = 0;
    EditLoop(code, ch, modifiers);
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    GraphicsSetup::Init();
    // The macro positions count from 1, so the zeros of the cleared record are replaced: position
    // 1 is the start, and length 1 means that no macro is defined.
    EditorMacro = {};
    EditorMacro.position = 1;
    EditorMacro.length = 1;
    ShowUpdates = true;
    Gold = false;
    RepeatCount = 1;
    CountTyped = false;
    LineMode = false;
    positionAfterKey = 1;
    goldStart = 1;
    rollbackPosition = 0;
    nextBreakCheck = 0;
}

} // namespace KeypadEditor
