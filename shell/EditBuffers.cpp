// Edit buffers and their windows.
#include "shell/EditBuffers.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostWindows.h"
#include "runtime/Clock.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/EditScroll.h"
#include "shell/EditView.h"
#include "shell/ShellCommands.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellStart.h"
#include "toolkit/Cursor.h"
#include "toolkit/GraphicsSetup.h"
#include "toolkit/Menus.h"
#include "toolkit/Settings.h"

namespace EditBuffers {

namespace {

// Keeps the editing position and the window of text buffers, and ties each terminal to the buffer
// it draws. The buffer being edited has its position in Editor; other buffers' positions rest in
// an EditState stored with the buffer. A switch runs SaveEditState, then RestoreEditState, which
// also picks the terminal and window to draw in: the Shell's when the buffer has no live window.
// Around that core stand opening, closing and renaming, a sorted menu of recent buffers, and text
// operations that start from the cursor in Editor.
bool initialised = false;

// The mark that tells an edit state from other bytes in a buffer's info. GetEditState compares all
// eight bytes, the zeros included, and takes anything else as no state.
constexpr char EditTag[8] = {'E', 'D', 'I', 'T', 0, 0, 0, 0};
// LineSize as an unsigned size, so that it compares with string lengths without a sign conversion.
constexpr std::size_t LineLimit = static_cast<std::size_t>(LineSize);

using ShellGlobals::CommandBuffer;
using ShellGlobals::ListBuffer;

bool IsLive(const EditState& state) {
    // A stored state can outlive the window it names, so its pointers prove nothing by themselves.
    // The null tests come first, then terminal and window are looked up as still existing, and
    // last the window must still belong to the host window recorded with it.
    return state.hostWindow != nullptr && state.terminal != nullptr &&
           ANSITerm::IsTerminal(state.terminal) && Wind::IsOpenWind(state.window) &&
           Wind::WindHost(state.window) == state.hostWindow && Host::WindowExists(state.hostWindow);
}

bool IsText(Buffer::Handle buffer) {
    return buffer != nullptr && Buffer::GetKind(buffer) == Buffer::Text;
}

// A Text buffer other than "/Shell/Command" and the Shell window's, whose state is live.
bool OwnsLiveWindow(Buffer::Handle buffer, const EditState& state) {
    return IsText(buffer) && buffer != CommandBuffer && buffer != ShellBuffer && IsLive(state);
}

} // namespace

// --- Lines as strings ---------------------------------------------------------------------------

std::string ReadLine(Buffer::Handle buffer, std::int32_t n) {
    // Goes through a LineText, so the result is limited to what that fixed array takes;
    // ReadWholeLine is for lines that may be longer.
    LineText text;
    TextLines::GetLine(buffer, n, text);
    return std::string(text, static_cast<std::size_t>(Strings::Length(text)));
}

std::string ReadWholeLine(Buffer::Handle buffer, std::int32_t n) {
    // LineText may answer null, which becomes an empty string here, so callers can measure and cut
    // the result without a test.
    const char* text = TextLines::LineText(buffer, n);
    return text == nullptr ? std::string() : std::string(text);
}

void WriteLine(Buffer::Handle buffer, std::int32_t n, const std::string& text) {
    TextLines::SetLine(buffer, n,
                       ConstCharArray(text.c_str(), static_cast<std::int32_t>(text.size())));
}

namespace {

// The part of a line before a column and the part from it. With `pad`, a column right of the
// line's end gets blanks up to it, so that text inserted there stands at that column.
void SplitAt(const std::string& line, std::int32_t column, bool pad, std::string& head,
             std::string& tail) {
    // Columns count from 1 and string places from 0; a column below 1 is taken as 1. With "abc",
    // column 6 and pad, at is 5: head becomes "abc" and two blanks, tail is empty. Without pad,
    // head stays "abc".
    std::size_t at = static_cast<std::size_t>(std::max(column, 1) - 1);
    head = line.substr(0, std::min(at, line.size()));
    if (pad) {
        head.resize(at, ' ');
    }
    tail = at < line.size() ? line.substr(at) : std::string();
}

// The line a 0-based place in a joined text lands on, and its column, as the text is kept by
// PutJoinedLine from line n (`whole`: on line n itself).
void PlaceInJoined(std::int32_t n, std::size_t place, bool whole, std::int32_t& line,
                   std::int32_t& column) {
    if (whole) {
        line = n;
        column = static_cast<std::int32_t>(place) + 1;
        return;
    }
    // Were LineSize 100, place 250 would land on line n + 2, column 51.
    line = n + static_cast<std::int32_t>(place / LineLimit);
    column = static_cast<std::int32_t>(place % LineLimit) + 1;
    // A place just behind a full piece stays at the end of that piece, since no further line need
    // exist. Were LineSize 100, place 200 would be column 101 of line n + 1, not column 1 of line
    // n + 2.
    if (place > 0 && place % LineLimit == 0) {
        line -= 1;
        column = LineSize + 1;
    }
}

// Inserts n empty lines before line `before`; `line` follows when the line limit dropped the
// oldest lines. FALSE when nothing was inserted.
bool InsertKeeping(Buffer::Handle buffer, std::int32_t before, std::int32_t n, std::int32_t& line) {
    std::int32_t countBefore = TextLines::LineCount(buffer);
    if (!TextLines::InsertLines(buffer, before, n)) {
        return false;
    }
    // The lines dropped are those expected less those there. With 1000 lines before, 3 inserted
    // and still 1000 after, three old lines went from the top, so the caller's line number falls
    // by 3.
    line -= countBefore + n - TextLines::LineCount(buffer);
    return true;
}

} // namespace

bool LongerThanALine(const std::string& text) {
    return text.size() > LineLimit;
}

std::int32_t PutJoinedLine(Buffer::Handle buffer, std::int32_t& n, const std::string& text,
                           bool whole) {
    // A short text, or one the caller wants kept whole, stays on line n and adds no lines.
    if (whole || !LongerThanALine(text)) {
        WriteLine(buffer, n, text);
        return 0;
    }
    // Longer text is cut into pieces of LineSize characters on lines of their own. Were LineSize
    // 100, 250 characters would give pieces of 100, 100 and 50, and the result 2.
    WriteLine(buffer, n, text.substr(0, LineLimit));
    std::int32_t added = 0;
    for (std::size_t from = LineLimit; from < text.size(); from += LineLimit) {
        // n is passed as the line to follow: when the insertion drops old lines, n moves up with
        // the text, and n + added still names the newest piece.
        if (!InsertKeeping(buffer, n + added + 1, 1, n)) {
            break;
        }
        ++added;
        WriteLine(buffer, n + added, text.substr(from, LineLimit));
    }
    return added;
}

namespace {

// The buffer menu's item count; 0 while there is no menu.
std::int32_t MenuCount() {
    return Menus::MenuEntryCount(ShellCommands::BufferMenu);
}

void MenuText(std::int32_t item, CharArray text) {
    Menus::GetMenuEntryText(ShellCommands::BufferMenu, item, text);
}

// The buffer's item text: its name when it is an entry of the current directory, else its
// full name ("/Shell/Macros.mac"), so that choosing the item finds that buffer again.
void RecentName(Buffer::Handle buffer, CharArray name) {
    char own[Buffer::NameLength + 1];
    Buffer::GetName(buffer, own);
    // Find resolves the short name as a menu choice would; only if it leads back to this very
    // buffer is it enough to identify it.
    if (Buffer::Find(own) == buffer) {
        Strings::Assign(name, own);
    } else {
        Buffer::GetFullName(buffer, name);
    }
}

// The key of each item from 4 on: its buffer's full name, the same whichever directory is
// current, so that the item a buffer added is the one it removes.
std::string RecentKeys[32];

std::string RecentKey(Buffer::Handle buffer) {
    char full[261] = "";
    Buffer::GetFullName(buffer, full);
    return full;
}

// Removes an item from 4 on with its time and key; the later ones move down.
void RemoveRecentItem(std::int32_t item) {
    Menus::RemoveMenuEntry(ShellCommands::BufferMenu, item);
    // Times and keys are indexed by menu item number, so they must shift exactly as the menu's
    // items do. Removing item 5 brings the time and key of item 6 to index 5, and the last index
    // is cleared.
    for (std::int32_t i = item; i < 31; ++i) {
        RecentTimes[i] = RecentTimes[i + 1];
        RecentKeys[i] = RecentKeys[i + 1];
    }
    RecentTimes[31] = 0.0;
    RecentKeys[31].clear();
}

// The item of the key, 0 when none.
std::int32_t RecentItemOf(const std::string& key) {
    // The menu can hold more items than the arrays have indexes, so the search stops at 31.
    const std::int32_t count = std::min(MenuCount(), 31);
    for (std::int32_t item = FirstRecentItem; item <= count; ++item) {
        if (RecentKeys[item] == key) {
            return item;
        }
    }
    return 0;
}

// The status line of the window the editor leaves: its message goes, its position stays.
void QuietStatusLine() {
    EditView::MessageShown = false;
    EditView::RestoreStatusLine();
}

// The Shell window shows "/Shell/Command" again.
void ShellBackToCommand() {
    // ShowBuffer puts the old ShellBuffer back when it is done, so the new value is assigned after
    // it.
    ShowBuffer(CommandBuffer, false);
    ShellBuffer = CommandBuffer;
    SetBufferTitle(CommandBuffer, ShellGlobals::ShellWindow);
}

} // namespace

// The buffer whose position is in Editor. It is null until the editor runs, and the update, resize
// and activation procedures test it for that.
Buffer::Handle EditedBuffer = nullptr;
// The buffer the Shell window shows now. It changes as buffers without a window of their own are
// brought into the editor.
Buffer::Handle ShellBuffer = nullptr;
// The buffer last brought into the editor, "/Shell/Command" and the List left out; null again when
// that buffer is deleted.
Buffer::Handle LastBuffer = nullptr;
// The working position of EditedBuffer. The copy stored with the buffer is out of date until
// SaveEditState runs, so code that reads a stored state must save first.
EditPosition Editor = {};
bool Direction = Advance;
// Raised by OpenWindow and lowered by CloseBufferWindow; CascadeStep turns it into the offset of
// the next window.
std::int32_t CascadeCount = 1;
// When each recent item was last used, indexed by menu item number like RecentKeys; the smallest
// time marks the item that goes when the menu is full.
double RecentTimes[32] = {};
// Called through a pointer, so that another source of time can be put in its place; Init sets
// Clock::Now again.
ClockProc RecentClock = Clock::Now;

// --- Edit states and the edited buffer ----------------------------------------------------------

void GetEditState(Buffer::Handle buffer, EditState& state) {
    std::memset(&state, 0, sizeof state);
    if (buffer != nullptr) {
        Buffer::GetInfo(buffer, &state, sizeof state);
    }
    // Without the mark the bytes are not an edit state, so the caller gets zeros and the mark. A
    // zero topLine then tells RestoreEditState that there is no position yet, and a zero
    // bounds.top tells OpenWindow that there is no place yet.
    if (std::memcmp(state.tag, EditTag, sizeof EditTag) != 0) {
        std::memset(&state, 0, sizeof state);
        std::memcpy(state.tag, EditTag, sizeof EditTag);
    }
}

void PutEditState(Buffer::Handle buffer, const EditState& state) {
    if (buffer == nullptr) {
        return;
    }
    // The mark is written into a copy, so a state the caller built without it is still recognised
    // on the next read.
    EditState tagged = state;
    std::memcpy(tagged.tag, EditTag, sizeof EditTag);
    Buffer::SetInfo(buffer, &tagged, sizeof tagged);
}

void SaveEditStateOf(Buffer::Handle buffer) {
    if (buffer == nullptr) {
        return;
    }
    // The stored state is read first, so that the window, terminal and bounds in it survive; only
    // the position is replaced. The position comes from Editor, so Editor must belong to this
    // buffer at the time of the call.
    EditState state;
    GetEditState(buffer, state);
    state.position = Editor;
    PutEditState(buffer, state);
}

void SaveEditState() {
    SaveEditStateOf(EditedBuffer);
}

void ResetPosition() {
    // Screen size and line margin stay as they are: RestoreEditState has set the margin just
    // before, and LayOutEditorTerminal measures the size.
    Editor.cursorLine = 1;
    Editor.cursorColumn = 1;
    Editor.desiredColumn = 1;
    Editor.anchorLine = 1;
    Editor.anchorColumn = 1;
    Editor.topLine = 1;
    Editor.leftColumn = 0;
    Editor.selectActive = false;
    Direction = Advance;
}

void RestoreEditState(Buffer::Handle buffer) {
    EditState state;
    GetEditState(buffer, state);
    EditPosition& p = state.position;
    p.cursorLine = std::min(p.cursorLine, std::max(TextLines::LineCount(buffer), 1));
    p.leftColumn = std::max(p.leftColumn, 0);
    if (p.lineMargin < 1) {
        p.lineMargin = Settings::Prefs.editorLineMargin;
    }
    Editor = p;
    Direction = Advance;
    EditedBuffer = buffer;
    // The view draws through EditorTerminal and EditorWindow. A buffer without a live window
    // borrows the Shell's, which is how one Shell window can show different buffers in turn.
    if (IsLive(state)) {
        ShellGlobals::EditorTerminal = state.terminal;
        ShellGlobals::EditorWindow = state.window;
    } else {
        ShellGlobals::EditorTerminal = ShellGlobals::ShellTerminal;
        ShellGlobals::EditorWindow = ShellGlobals::ShellWindow;
    }
    // Comes last, so that the terminal, the window and the margin are set even when the position
    // starts afresh.
    if (buffer == nullptr || Editor.topLine <= 0) {
        ResetPosition();
    }
}

void LayOutEditorTerminal() {
    ANSITerm::TermRec* term = ShellGlobals::EditorTerminal;
    if (term == nullptr) {
        return;
    }
    // The layout comes before the measuring, so that rows and width are those of the terminal as
    // it now stands.
    ANSITerm::LayoutTerminal(term);
    ANSITerm::GetSize(term, Editor.screenRows, Editor.screenWidth);
    // Without a band of its own (large text) the status line is the terminal's last row: the
    // text keeps to the rows above it, so that the status line never covers a line.
    if (!ANSITerm::HasStatusBand(term) && Editor.screenRows > 1) {
        --Editor.screenRows;
    }
}

void EditBuffer(Buffer::Handle buffer, bool redraw, bool atEnd, bool select) {
    if (buffer == nullptr) {
        return;
    }
    // Both steps belong to the buffer being left and must run before ShowInEditor replaces Editor
    // and EditorTerminal; otherwise its position would be lost and the message would stay in its
    // window.
    if (EditedBuffer != nullptr) {
        SaveEditState();
        QuietStatusLine();
    }
    ShowInEditor(buffer, redraw, atEnd, select);
}

void ShowInEditor(Buffer::Handle buffer, bool redraw, bool atEnd, bool select) {
    // Unlike EditBuffer, this saves nothing of the buffer being left. A caller that still wants
    // that position calls SaveEditState first, as CloseBufferWindow does; DeleteEditBuffer need
    // not for a buffer about to go.
    if (buffer == nullptr) {
        buffer = CommandBuffer;
    }
    EditView::MessageShown = false;
    RestoreEditState(buffer);
    if (buffer != CommandBuffer && buffer != ListBuffer) {
        LastBuffer = buffer;
        AddRecentBuffer(buffer);
        Menus::UpdateMenus(true);
    }
    // RestoreEditState has just chosen the window. If it fell back to the Shell's, this buffer is
    // now what that window shows.
    if (ShellGlobals::EditorWindow == ShellGlobals::ShellWindow) {
        ShellBuffer = buffer;
    }
    if (select) {
        Wind::SelectWind(ShellGlobals::EditorWindow);
    }
    SetBufferTitle(buffer, ShellGlobals::EditorWindow);
    LayOutEditorTerminal();
    if (atEnd) {
        // The end is drawn, whatever the window showed before: lines written into the
        // terminal since its last redraw (the List's) need not stand where the view now puts
        // them. The List, a log, shows its end from column 1, so that a listing's long last
        // line leaves the view unscrolled.
        std::int32_t count = TextLines::LineCount(buffer);
        Editor.cursorLine = std::max(count, 1);
        Editor.cursorColumn =
            buffer == ListBuffer ? 1 : std::max(TextLines::LineLength(buffer, count), 1);
        Editor.desiredColumn = Editor.cursorColumn;
        // The last line goes on the bottom row. With 100 lines and 24 rows the top line is 77;
        // with 10 lines the sum gives -13 and is raised to 1.
        Editor.topLine = std::max(count - Editor.screenRows + 1, 1);
        if (buffer == ListBuffer) {
            Editor.leftColumn = 0;
        }
        EditView::RedrawAll();
        EditView::GotoLineCol(Editor.cursorLine, Editor.cursorColumn);
    } else if (redraw) {
        EditView::RedrawAll();
    }
    EditScroll::ShowScrollBars(ShellGlobals::EditorTerminal, select);
}

void WithBufferInView(Buffer::Handle buffer, const std::function<void()>& work) {
    if (buffer == nullptr) {
        return;
    }
    // Makes another buffer the edited one for the length of work, then puts everything back. The
    // save is needed because RestoreEditState overwrites Editor. It also serves when buffer is the
    // edited buffer itself: what work changes is saved and loaded again below.
    SaveEditState();
    Buffer::Handle edited = EditedBuffer;
    Buffer::Handle last = LastBuffer;
    Buffer::Handle shell = ShellBuffer;
    bool direction = Direction;
    bool messageShown = EditView::MessageShown;
    EditView::MessageShown = false;
    Host::PortRecord* port = nullptr;
    // Drawing may change the current port, so it is noted here and set again at the end.
    Host::GetPort(port);

    RestoreEditState(buffer);
    LayOutEditorTerminal();
    work();
    // Keeps the position that work left, such as a new topLine, with the shown buffer before
    // Editor is loaded with the edited buffer's again.
    SaveEditState();

    RestoreEditState(edited);
    // These are restored after RestoreEditState, which sets Direction to Advance itself;
    // LastBuffer and ShellBuffer may have been changed by work.
    LastBuffer = last;
    ShellBuffer = shell;
    Direction = direction;
    EditView::MessageShown = messageShown;
    if (port != nullptr) {
        Host::SetPort(port);
    }
}

void ShowBuffer(Buffer::Handle buffer, bool atEnd) {
    const Buffer::Handle edited = EditedBuffer;
    // Taken before WithBufferInView, which clears MessageShown while work runs. The redraw covers
    // the message, so it is shown again, but only if the buffer drawn is the one being edited.
    const bool messageShown = EditView::MessageShown;
    WithBufferInView(buffer, [&] {
        if (atEnd) {
            Editor.topLine = std::max(TextLines::LineCount(buffer) - Editor.screenRows + 1, 1);
        }
        EditView::RedrawAll();
        if (messageShown && buffer == edited) {
            EditView::ShowMessage(EditView::MessageText);
        }
    });
}

void FilePathOf(Buffer::Handle buffer, CharArray path) {
    Strings::Clear(path);
    if (buffer == nullptr) {
        return;
    }
    char text[Buffer::PathSize + 1] = {};
    // The path and the name are joined in a buffer with room for both and only then copied, cut to
    // what the caller's array and PathSize allow.
    Buffer::GetPath(buffer, CharArray(text, Buffer::PathSize - 1));
    char name[Buffer::NameLength + 1];
    Buffer::GetName(buffer, name);
    char whole[Buffer::PathSize + Buffer::NameLength + 1] = {};
    Strings::Assign(whole, text);
    Strings::Append(whole, name);
    Strings::Assign(CharArray(path.chars, std::min(path.high, Buffer::PathSize)), whole);
}

void WindowTitle(Buffer::Handle buffer, CharArray title) {
    Strings::Clear(title);
    if (buffer == nullptr) {
        return;
    }
    if (buffer == CommandBuffer) {
        Strings::Assign(title, "Command");
    } else if (buffer == ListBuffer) {
        Strings::Assign(title, ShellGlobals::ListName);
    } else {
        FilePathOf(buffer, title);
    }
}

void SetBufferTitle(Buffer::Handle buffer, Graf::GrafPort* window) {
    if (window == nullptr) {
        return;
    }
    char title[Buffer::PathSize + 1];
    WindowTitle(buffer, title);
    Wind::SetWindTitle(window, title);
}

std::int32_t ClassifyShellName(ConstCharArray name) {
    // A name with a leading slash is compared with the full names, another with the short ones, so
    // "Command" and "/Shell/Command" both give 1 while "/Command" gives 0.
    bool full = Strings::Length(name) > 0 && name[0] == '/';
    if (Strings::Equal(name, full ? ConstCharArray("/Shell/Command") : ConstCharArray("Command"))) {
        return 1;
    }
    if (Strings::Equal(name, full ? ConstCharArray("/Shell/List") : ConstCharArray("List"))) {
        return 2;
    }
    return 0;
}

// --- Buffer windows -----------------------------------------------------------------------------

bool CreateBufferWindow(Buffer::Handle buffer, std::int32_t first, std::int32_t kind, bool visible,
                        bool inFront, bool closeBox, EditState& state) {
    // The new pointers go into the caller's state and are not yet stored with the buffer. The
    // caller must follow with PutEditState, or the window is not found again as this buffer's.
    char title[Buffer::PathSize + 1];
    WindowTitle(buffer, title);
    Graf::GrafPort* port =
        Wind::OpenWind(first, state.bounds, kind, title, inFront, closeBox, visible);
    if (port == nullptr) {
        return false;
    }
    ANSITerm::TermRec* term = ANSITerm::NewTerminal(true, port);
    // A window without a terminal could show nothing, so it is closed again and state keeps the
    // pointers it came with.
    if (term == nullptr) {
        Wind::CloseWind(port);
        return false;
    }
    state.hostWindow = Wind::WindHost(port);
    state.window = port;
    std::memcpy(state.tag, EditTag, sizeof EditTag);
    state.terminal = term;
    EditScroll::CreateScrollBars(term);
    AttachTerminal(buffer, term);
    if (visible) {
        EditScroll::ShowScrollBars(term, true);
    }
    return true;
}

bool OpenBufferWindow(Buffer::Handle buffer, std::int32_t first, Wind::WindowBounds& bounds,
                      std::int32_t kind, bool visible, bool inFront, bool closeBox,
                      Graf::GrafPort*& window, ANSITerm::TermRec*& terminal) {
    window = nullptr;
    terminal = nullptr;
    EditState state;
    GetEditState(buffer, state);
    state.bounds = bounds;
    if (!CreateBufferWindow(buffer, first, kind, visible, inFront, closeBox, state)) {
        return false;
    }
    // Stored only after success, so a failed opening leaves the buffer's earlier state as it was.
    PutEditState(buffer, state);
    bounds = state.bounds;
    window = state.window;
    terminal = state.terminal;
    return true;
}

namespace {

// The cascade's place of the next window: 1, 2, ... and back to 1 where a window moved that far
// would no longer fit above the frame's bottom edge.
std::int32_t CascadeStep(const Settings::PrefRecord& prefs) {
    const Host::Rect& frame = Host::ScreenRect;
    // An empty screen rectangle gives no room to measure, so the count is used as it stands.
    if (frame.bottom <= frame.top) {
        return CascadeCount;
    }
    // Each place is 16 further down and right. With a frame bottom of 600 and mainBottom 500, room
    // is 99 and there are 6 places: count 6 gives 6, a window bottom of 596, and count 7 starts
    // again at 1.
    const std::int32_t room = frame.bottom - 1 - prefs.mainBottom;
    const std::int32_t places = std::max(room / 16, 1);
    return (CascadeCount - 1) % places + 1;
}

} // namespace

bool OpenWindow(Buffer::Handle buffer, Wind::WindowBounds& bounds, std::int32_t kind, bool cascade,
                bool show, bool closeBox) {
    if (buffer == nullptr) {
        return false;
    }
    EditView::ClearMessage();
    ANSITerm::HideCaret(ShellGlobals::EditorTerminal);
    // The result tells whether a new window was made. FALSE also comes back for the command buffer
    // and for a buffer whose window is already live; in both cases the editor's window and
    // terminal are set to the ones that exist.
    SaveEditState();
    if (buffer == CommandBuffer) {
        ShellGlobals::EditorWindow = ShellGlobals::ShellWindow;
        ShellGlobals::EditorTerminal = ShellGlobals::ShellTerminal;
        return false;
    }
    // The Shell window has been showing this buffer. It gets the command buffer back, since the
    // buffer is now to be seen in a window of its own.
    if (buffer == ShellBuffer) {
        ShellBackToCommand();
    }
    EditState state;
    GetEditState(buffer, state);
    if (IsLive(state)) {
        ShellGlobals::EditorTerminal = state.terminal;
        ShellGlobals::EditorWindow = state.window;
        return false;
    }
    if (cascade) {
        // CascadeStep takes a remainder of the count less one and needs it to be at least 1.
        CascadeCount = std::max(CascadeCount, 1);
        // A top of 0 means no place was stored, so one is worked out from the settings; otherwise
        // the window comes back where it was. Either way the place is then fitted by ClampBounds.
        if (state.bounds.top == 0) {
            const Settings::PrefRecord& prefs = Settings::Prefs;
            std::int32_t offset = 16 * CascadeStep(prefs);
            state.bounds = {prefs.mainLeft + offset,
                            prefs.mainTop + offset,
                            prefs.mainRight + offset,
                            prefs.mainBottom + offset,
                            static_cast<std::int16_t>(prefs.textFont),
                            static_cast<std::int16_t>(prefs.textSize)};
        }
        Wind::ClampBounds(state.bounds);
    } else {
        state.bounds = bounds;
    }
    // The bounds are stored before the opening, so the place is kept even if the window cannot be
    // made. The second store below adds the window and terminal.
    PutEditState(buffer, state);
    // A window without a close box is created hidden whatever show says.
    if (!CreateBufferWindow(buffer, 0, kind, show && closeBox, true, closeBox, state)) {
        return false;
    }
    PutEditState(buffer, state);
    if (buffer == ListBuffer) {
        ShellGlobals::ListTerminal = state.terminal;
    }
    // Raised for every window, the List window's too: closing lowers it for each.
    CascadeCount += 1;
    return true;
}

bool ShowBufferWindow(Buffer::Handle buffer, bool show) {
    EditState state;
    GetEditState(buffer, state);
    return OpenWindow(buffer, state.bounds, 8, true, show, true);
}

bool GetLiveEditState(Buffer::Handle buffer, EditState& state) {
    // The state is filled in even when the answer is FALSE. When it is TRUE, its bounds are read
    // from the window itself, since the user may have moved it after they were stored; nothing is
    // written back here.
    GetEditState(buffer, state);
    if (!OwnsLiveWindow(buffer, state)) {
        return false;
    }
    if (state.window != ShellGlobals::ShellWindow) {
        Wind::GetWindBounds(state.window, state.bounds);
    }
    return true;
}

bool HasOwnWindow(Buffer::Handle buffer) {
    EditState state;
    GetEditState(buffer, state);
    return OwnsLiveWindow(buffer, state);
}

bool StoreWindowBounds(Buffer::Handle buffer) {
    EditState state;
    // A buffer without a live window of its own keeps the bounds stored earlier.
    if (!GetLiveEditState(buffer, state)) {
        return false;
    }
    PutEditState(buffer, state);
    return true;
}

void SetBufferBounds(Buffer::Handle buffer, const Wind::WindowBounds& bounds) {
    if (buffer == nullptr) {
        return;
    }
    EditState state;
    // The rest of the state is read and written back unchanged, so an open window and its terminal
    // stay attached; the window itself is not moved.
    GetEditState(buffer, state);
    state.bounds = bounds;
    PutEditState(buffer, state);
}

bool CloseBufferWindow(Buffer::Handle buffer) {
    if (buffer == nullptr) {
        return false;
    }
    EditState state;
    GetEditState(buffer, state);
    // The Shell window is never closed here, nor counted.
    if (!IsLive(state) || state.window == ShellGlobals::ShellWindow) {
        return false;
    }
    // The editor must leave this window before its terminal goes, or EditorTerminal and
    // EditorWindow would point to freed things. The position is saved first, and the state is read
    // again so that the store below does not overwrite it with the older one.
    if (state.terminal == ShellGlobals::EditorTerminal ||
        state.window == ShellGlobals::EditorWindow) {
        SaveEditState();
        ShowInEditor(ShellBuffer, false, false, false);
        GetEditState(buffer, state);
    }
    if (state.terminal != ShellGlobals::ShellTerminal) {
        ANSITerm::DisposeTerminal(state.terminal);
    }
    if (state.window != ShellGlobals::ShellWindow) {
        Wind::CloseWind(state.window);
    }
    if (buffer == ListBuffer) {
        ShellGlobals::ListTerminal = nullptr;
    }
    // The pointers are cleared but position and bounds are kept, so the buffer can later open at
    // the same line and place.
    state.hostWindow = nullptr;
    state.window = nullptr;
    state.terminal = nullptr;
    CascadeCount -= 1;
    PutEditState(buffer, state);
    return true;
}

void AttachTerminal(Buffer::Handle buffer, ANSITerm::TermRec* terminal) {
    if (terminal == nullptr) {
        return;
    }
    // Makes the two links that window events follow: from host window to terminal by the owner
    // value, and from terminal to buffer by the user value. The second holds a bare handle, so a
    // buffer that gets a new handle must be attached again.
    Host::SetWindowOwnerValue(terminal->hostWindow, reinterpret_cast<std::uintptr_t>(terminal));
    ANSITerm::SetTermProcs(terminal, TerminalUpdateProc, TerminalResizeProc,
                           reinterpret_cast<std::uintptr_t>(buffer));
}

Buffer::Handle BufferOfTerminal(ANSITerm::TermRec* terminal) {
    if (!ANSITerm::IsTerminal(terminal)) {
        return nullptr;
    }
    // The Shell window changes its buffer without being attached again, so its terminal's user
    // value is not consulted; ShellBuffer is what it shows.
    if (terminal == ShellGlobals::ShellTerminal) {
        return ShellBuffer;
    }
    return reinterpret_cast<Buffer::Handle>(terminal->userValue);
}

// Both wait for the editor to run, like the window events below.
void TerminalUpdateProc(ANSITerm::TermRec* terminal) {
    if (EditedBuffer != nullptr) {
        ShowBuffer(BufferOfTerminal(terminal), false);
    }
}

void TerminalResizeProc(ANSITerm::TermRec* terminal) {
    Buffer::Handle buffer = BufferOfTerminal(terminal);
    if (EditedBuffer == nullptr || buffer == nullptr) {
        return;
    }
    // The resized window's buffer becomes the edited one, is selected and is laid out for the new
    // number of rows and columns.
    EditBuffer(buffer, true, false, true);
    EditView::NudgeCursor();
}

bool BufferOfHostWindow(Host::WindowRecord* window, Buffer::Handle& buffer,
                        ANSITerm::TermRec*& terminal) {
    buffer = nullptr;
    terminal = nullptr;
    if (window == nullptr) {
        return false;
    }
    if (window == ShellGlobals::ShellHostWindow) {
        buffer = ShellBuffer;
        terminal = ShellGlobals::ShellTerminal;
        return buffer != nullptr && terminal != nullptr;
    }
    auto* owner = reinterpret_cast<ANSITerm::TermRec*>(Host::GetWindowOwnerValue(window));
    // Only terminals attached here carry a buffer as their user value.
    if (!ANSITerm::IsTerminal(owner) || owner->updateProc != TerminalUpdateProc) {
        return false;
    }
    auto* candidate = reinterpret_cast<Buffer::Handle>(owner->userValue);
    EditState state;
    GetEditState(candidate, state);
    // The links are followed both ways: the buffer found must itself name this terminal in a live
    // state. A window whose buffer has since been given another terminal is thus turned away.
    if (!IsText(candidate) || !IsLive(state) || state.terminal != owner) {
        return false;
    }
    buffer = candidate;
    terminal = owner;
    return true;
}

void ActivateBufferWindow(Host::WindowRecord* window, bool active) {
    Buffer::Handle buffer = nullptr;
    ANSITerm::TermRec* terminal = nullptr;
    if (EditedBuffer == nullptr || !BufferOfHostWindow(window, buffer, terminal)) {
        return;
    }
    ANSITerm::HideCaret(terminal);
    if (active) {
        // The message is written again only in the edited buffer's window, since there is one
        // message and it belongs to that buffer.
        if (EditView::MessageShown && buffer == EditedBuffer) {
            EditView::ShowMessage(EditView::MessageText);
        }
        EditScroll::UpdateIfShown(terminal);
    } else {
        Cursor::Arrow();
    }
    EditScroll::ShowScrollBars(terminal, active);
}

bool EditWindowBuffer(Host::WindowRecord* window) {
    Buffer::Handle buffer = nullptr;
    ANSITerm::TermRec* terminal = nullptr;
    if (EditedBuffer == nullptr) {
        return false;
    }
    // Comes before the window is looked up, so the caret is hidden in the old window even when the
    // new front window shows no buffer.
    ANSITerm::HideCaret(ShellGlobals::EditorTerminal);
    if (!BufferOfHostWindow(window, buffer, terminal)) {
        return false;
    }
    // Drawn again only as far as the status line and scroll bars need: the window keeps its text
    // and only becomes the edited one.
    EditBuffer(buffer, false, false, true);
    return true;
}

bool UpdateBufferWindow(Host::WindowRecord* window) {
    Buffer::Handle buffer = nullptr;
    ANSITerm::TermRec* terminal = nullptr;
    // Until the editor runs, a terminal draws itself through its own update procedure.
    if (EditedBuffer == nullptr || !BufferOfHostWindow(window, buffer, terminal)) {
        return false;
    }
    ShowBuffer(buffer, false);
    return true;
}

Buffer::Handle CloseFrontBufferWindow() {
    Buffer::Handle buffer = nullptr;
    ANSITerm::TermRec* terminal = nullptr;
    if (!BufferOfHostWindow(Host::GetFrontWindow(), buffer, terminal)) {
        return nullptr;
    }
    // Message and position are dealt with while the edited buffer is still in its window;
    // afterwards its terminal may be gone.
    EditView::ClearMessage();
    SaveEditState();
    if (!CloseBufferWindow(buffer)) {
        return nullptr;
    }
    Buffer::Handle front = nullptr;
    ANSITerm::TermRec* frontTerminal = nullptr;
    // Asked anew, because closing has changed which window is in front. If that is not another
    // buffer's window, the editor returns to the Shell window, redrawn and selected.
    Host::WindowRecord* next = Host::GetFrontWindow();
    if (next == nullptr || next == ShellGlobals::ShellHostWindow ||
        !BufferOfHostWindow(next, front, frontTerminal)) {
        EditBuffer(ShellBuffer, true, false, true);
    }
    return buffer;
}

void ZoomEditWindow(Buffer::Handle buffer, bool maximise) {
    ANSITerm::TermRec* terminal = ShellGlobals::EditorTerminal;
    Graf::GrafPort* window = ShellGlobals::EditorWindow;
    EditState state;
    GetEditState(buffer, state);
    // Starts from the editor's own window and turns to the buffer's window when it has a live one
    // that is not the Shell's showing.
    if (buffer != nullptr && buffer != ShellBuffer && IsLive(state)) {
        terminal = state.terminal;
        window = state.window;
    }
    // The editor's position belongs to the edited buffer; another buffer's is its stored one.
    if (buffer == EditedBuffer) {
        Editor.leftColumn = 0;
    } else if (buffer != nullptr) {
        state.position.leftColumn = 0;
        PutEditState(buffer, state);
    }
    // The view goes back to the left edge, so the scroll bar must say so too.
    if (terminal != nullptr && terminal->hScrollBar != nullptr) {
        Host::SetScrollValue(terminal->hScrollBar, 0);
    }
    if (maximise) {
        Wind::MaximizeWind(window);
    } else {
        Wind::RestoreWindSize(window);
    }
    // Sizing the window can lay the text out anew and change Editor, so the position is stored
    // after it.
    if (buffer == EditedBuffer) {
        SaveEditStateOf(buffer);
    }
}

// --- Renaming and deleting ----------------------------------------------------------------------

Buffer::Handle RenameEditBuffer(Buffer::Handle buffer, ConstCharArray newName) {
    // The command buffer and the List are found by fixed names, so they keep them.
    if (buffer == nullptr || buffer == CommandBuffer || buffer == ListBuffer) {
        return buffer;
    }
    char oldName[Buffer::NameLength + 1];
    Buffer::GetName(buffer, oldName);
    if (Strings::Equal(oldName, newName)) {
        return buffer;
    }
    // Must come before the renaming: the item is found by a key made from the full name, and under
    // the new name the old item would not be found.
    RemoveRecentBuffer(buffer);
    Buffer::Handle renamed = Buffer::Rename(buffer, newName);
    // Rename may answer with another handle. From here on each place that held the old one is
    // changed over; the edit state is read from the new buffer.
    if (renamed == nullptr || renamed == buffer) {
        return renamed;
    }
    if (EditedBuffer == buffer) {
        EditedBuffer = renamed;
    }
    if (LastBuffer == buffer) {
        LastBuffer = renamed;
    }
    if (ShellBuffer == buffer) {
        ShellBuffer = renamed;
        SetBufferTitle(renamed, ShellGlobals::ShellWindow);
    }
    EditState state;
    GetEditState(renamed, state);
    if (IsLive(state) && state.window != ShellGlobals::ShellWindow) {
        // The terminal still carries the old handle as its user value, and its updates would go to
        // a buffer that is no longer this one.
        AttachTerminal(renamed, state.terminal);
        SetBufferTitle(renamed, state.window);
    }
    // Enters the new name at its own sorted place, with the present time.
    AddRecentBuffer(renamed);
    TextLines::SetModified(renamed, true);
    Menus::UpdateMenus(true);
    return renamed;
}

void EmptyBuffer(Buffer::Handle buffer) {
    if (!IsText(buffer)) {
        return;
    }
    TextLines::DeleteLines(buffer, 1, TextLines::LineCount(buffer));
    // The command buffer is never left bare: its opening lines are written again at once.
    if (buffer == CommandBuffer) {
        ShellStart::CommandTemplate();
    }
}

void DeleteEditBuffer(Buffer::Handle buffer) {
    if (buffer == nullptr) {
        return;
    }
    EditView::ClearMessage();
    ANSITerm::HideCaret(ShellGlobals::EditorTerminal);
    // The command buffer and the List are emptied rather than deleted, as the Shell's windows and
    // variables go on using them. The List is left with one empty line.
    if (buffer == CommandBuffer) {
        EmptyBuffer(buffer);
        if (ShellBuffer == buffer) {
            ShowBuffer(buffer, false);
        }
        return;
    }
    if (buffer == ListBuffer) {
        EmptyBuffer(buffer);
        TextLines::AppendLine(buffer, "");
        // Redrawn only if it is on show somewhere; otherwise ShowBuffer would draw it into the
        // Shell window over another buffer.
        if (ShellBuffer == buffer || HasOwnWindow(buffer)) {
            ShowBuffer(buffer, false);
        }
        return;
    }
    if (LastBuffer == buffer) {
        LastBuffer = nullptr;
    }
    // No window was closed, yet the buffer is in the Shell window. If it is also being edited, the
    // editor moves to the command buffer; if not, only the Shell window changes and the editor
    // stays where it is.
    if (!CloseBufferWindow(buffer) && ShellBuffer == buffer) {
        if (EditedBuffer == buffer) {
            ShowInEditor(CommandBuffer, true, false, false);
        } else {
            ShellBackToCommand();
        }
    }
    if (EditedBuffer == buffer) {
        ShowInEditor(CommandBuffer, true, false, false);
    }
    // The key is made from the buffer's name, so the item goes while the buffer still exists. The
    // deletion comes last, when editor, Shell window and menu no longer refer to it.
    RemoveRecentBuffer(buffer);
    Menus::UpdateMenus(true);
    Buffer::Delete(buffer);
}

// --- The buffer menu ----------------------------------------------------------------------------

void AddRecentBuffer(Buffer::Handle buffer) {
    if (buffer == nullptr || buffer == CommandBuffer || buffer == ListBuffer) {
        return;
    }
    std::int32_t count = MenuCount();
    // Recent items follow the menu's fixed ones. With no menu, or one not yet filled, there is
    // nothing to append to.
    if (count < FirstRecentItem - 1) {
        return;
    }
    char name[33];
    RecentName(buffer, name);
    const std::string key = RecentKey(buffer);
    double now = RecentClock();
    // A buffer already listed only gets a new time; the order is by name, so its item does not
    // move.
    if (const std::int32_t item = RecentItemOf(key); item > 0) {
        RecentTimes[item] = now;
        return;
    }
    // Behind the last item unless an item with a greater name is found, whose place the new one
    // then takes.
    std::int32_t position = count + 1;
    for (std::int32_t item = FirstRecentItem; item <= count; ++item) {
        char text[256];
        MenuText(item, text);
        // Whole names: "Test" and "Test.MOD" are two buffers.
        std::int32_t order =
            Strings::CompareN(name, text, Strings::Length(name), Strings::Length(text), true);
        if (order < 0) {
            position = item;
            break;
        }
    }
    if (count >= RecentLimit) {
        std::int32_t dropped = DropOldestRecent(count);
        count -= 1;
        // Removing an item above the chosen place moves that place up by one: with place 9 and
        // item 5 dropped, the new name goes to 8.
        if (dropped < position) {
            position -= 1;
        }
    }
    std::int32_t& menu = ShellCommands::BufferMenu;
    Menus::AddMenuEntry(menu, name);
    Menus::SetMenuEntryProc(menu, count + 1, ShellCommands::SelectBufferItem);
    // The menu can only append, so the new item is added at the end and the texts are then moved
    // down, last first, with their times and keys. With 5 items and place 4, item 6 takes the text
    // of 5 and 5 that of 4, leaving 4 for the new name.
    for (std::int32_t item = count + 1; item > position; --item) {
        char text[256];
        MenuText(item - 1, text);
        Menus::SetMenuEntryText(menu, item, text);
        RecentTimes[item] = RecentTimes[item - 1];
        RecentKeys[item] = RecentKeys[item - 1];
    }
    Menus::SetMenuEntryText(menu, position, name);
    RecentTimes[position] = now;
    RecentKeys[position] = key;
}

std::int32_t DropOldestRecent(std::int32_t count) {
    if (count < RecentLimit) {
        // No item was dropped; a number greater than any item keeps the caller's place from being
        // moved.
        return INT32_MAX;
    }
    std::int32_t oldest = count;
    double least = DBL_MAX;
    for (std::int32_t item = FirstRecentItem; item <= count && item <= 31; ++item) {
        // The strict comparison leaves the first of several equal times as the oldest.
        if (RecentTimes[item] < least) {
            least = RecentTimes[item];
            oldest = item;
        }
    }
    RemoveRecentItem(oldest);
    return oldest;
}

void RemoveRecentName(ConstCharArray name) {
    std::int32_t count = MenuCount();
    for (std::int32_t item = FirstRecentItem; item <= count; ++item) {
        char text[256];
        MenuText(item, text);
        // Compares the text shown, not the key, and removes the first item that has it. It returns
        // at once, because the items after it have new numbers now.
        if (Strings::Equal(text, name)) {
            RemoveRecentItem(item);
            return;
        }
    }
}

void RemoveRecentBuffer(Buffer::Handle buffer) {
    if (const std::int32_t item = RecentItemOf(RecentKey(buffer)); item > 0) {
        RemoveRecentItem(item);
    }
}

void ClearRecentMenu() {
    // From the last item up, so that a removal does not renumber the items still to go.
    for (std::int32_t item = MenuCount(); item >= FirstRecentItem; --item) {
        Menus::RemoveMenuEntry(ShellCommands::BufferMenu, item);
    }
    for (std::int32_t item = FirstRecentItem; item < 32; ++item) {
        RecentTimes[item] = 0.0;
        RecentKeys[item].clear();
    }
}

void ResetBufferWindows() {
    CascadeCount = 1;
    ClearRecentMenu();
}

// --- Text procedures on the edited buffer -------------------------------------------------------

void GetSelection(std::int32_t& startLine, std::int32_t& startCol, std::int32_t& endLine,
                  std::int32_t& endCol) {
    // The anchor is where the selection began and may lie on either side of the cursor. The two
    // are put in text order; on one line the columns decide, and equal ones give an empty
    // selection.
    bool anchorFirst =
        Editor.anchorLine < Editor.cursorLine ||
        (Editor.anchorLine == Editor.cursorLine && Editor.cursorColumn >= Editor.anchorColumn);
    if (anchorFirst) {
        startLine = Editor.anchorLine;
        startCol = Editor.anchorColumn;
        endLine = Editor.cursorLine;
        endCol = Editor.cursorColumn;
    } else {
        startLine = Editor.cursorLine;
        startCol = Editor.cursorColumn;
        endLine = Editor.anchorLine;
        endCol = Editor.anchorColumn;
    }
}

void CopyRange(Buffer::Handle target, std::int32_t line1, std::int32_t col1, std::int32_t line2,
               std::int32_t col2) {
    if (target == nullptr || EditedBuffer == nullptr) {
        return;
    }
    for (std::int32_t n = line1; n <= line2; ++n) {
        std::string text = ReadWholeLine(EditedBuffer, n);
        if (n == line2) {
            // The end is cut before the start, because col2 counts from the start of the uncut
            // line. For columns 3 to 6 of "abcdefg" on one line, the first cut leaves "abcde" and
            // the second "cde": col2 itself is not included.
            text.resize(std::min(text.size(), static_cast<std::size_t>(std::max(col2 - 1, 0))));
        }
        if (n == line1) {
            text.erase(0, std::min(text.size(), static_cast<std::size_t>(std::max(col1 - 1, 0))));
        }
        TextLines::AppendLine(target,
                              ConstCharArray(text.c_str(), static_cast<std::int32_t>(text.size())));
    }
}

Overflow InsertBufferText(Buffer::Handle source) {
    Buffer::Handle buffer = EditedBuffer;
    if (source == nullptr || buffer == nullptr) {
        return Overflow::None;
    }
    // A copy first: the source may be the edited buffer itself.
    std::vector<std::string> lines;
    std::int32_t n = TextLines::LineCount(source);
    for (std::int32_t i = 1; i <= n; ++i) {
        lines.push_back(ReadWholeLine(source, i));
    }
    if (n == 0) {
        return Overflow::None;
    }
    std::int32_t line = Editor.cursorLine;
    std::int32_t count = TextLines::LineCount(buffer);
    // All the lines needed are made before any text is written, so a refused insertion leaves the
    // text as it was. Within the buffer the cursor's line takes the first piece and n - 1 lines
    // are added below it; past the end all n are added.
    if (line > count) {
        if (!InsertKeeping(buffer, count + 1, n == 1 ? 1 : n, line)) {
            return Overflow::None;
        }
    } else if (n >= 2 && !InsertKeeping(buffer, line + 1, n - 1, line)) {
        return Overflow::None;
    }
    const std::string old = ReadWholeLine(buffer, line);
    std::string head;
    std::string tail;
    // The head is padded to the cursor only if there is text to set there, so inserting an empty
    // first line leaves no blanks behind.
    SplitAt(old, Editor.cursorColumn, !lines[0].empty(), head, tail);
    // A line that was already longer than a line's room takes the text whole.
    const bool oldLong = LongerThanALine(old);
    std::int32_t newLine = line;
    std::int32_t newColumn = 0;
    std::int32_t added = 0;
    if (n == 1) {
        const bool whole = oldLong || LongerThanALine(lines[0]);
        added = PutJoinedLine(buffer, line, head + lines[0] + tail, whole);
        // The cursor goes behind the inserted text: a head of 4 characters and a text of 3 give
        // place 7, which is column 8 on an unsplit line.
        PlaceInJoined(line, head.size() + lines[0].size(), whole, newLine, newColumn);
    } else {
        // Bottom up, so that lines added for excess text move nothing still to be written.
        std::int32_t last = line + n - 1;
        const bool lastWhole = oldLong || LongerThanALine(lines[n - 1]);
        // The last inserted line is joined with the text that stood right of the cursor. Lines
        // dropped during this move last, so line is worked out from it again.
        added += PutJoinedLine(buffer, last, lines[n - 1] + tail, lastWhole);
        line = last - (n - 1);
        for (std::int32_t i = n - 2; i >= 1; --i) {
            WriteLine(buffer, line + i, lines[i]);
        }
        std::int32_t first =
            PutJoinedLine(buffer, line, head + lines[0], oldLong || LongerThanALine(lines[0]));
        added += first;
        last = line + n - 1;
        // The first line's extra pieces push the last one down by first. The cursor column is the
        // length of the last inserted line, since nothing stands before it there.
        PlaceInJoined(last + first, lines[n - 1].size(), lastWhole, newLine, newColumn);
    }
    // Dropped lines may have moved the cursor's line up, so Editor is set to its new number before
    // the view moves on from it.
    Editor.cursorLine = line;
    EditView::MoveAfterInsert(newLine, newColumn);
    // Lines added by splitting shift all that follows in a way the move alone does not show, so
    // the whole view is drawn.
    if (added > 0) {
        EditView::RedrawAll();
    }
    return added > 0 ? Overflow::Split : Overflow::None;
}

Overflow InsertRepeated(std::int32_t count, ConstCharArray text, std::int32_t& line,
                        std::int32_t& col) {
    line = Editor.cursorLine;
    col = Editor.cursorColumn;
    Buffer::Handle buffer = EditedBuffer;
    std::int32_t length = Strings::Length(text);
    if (buffer == nullptr || count < 1 || length < 1) {
        return Overflow::None;
    }
    // The line split at the column as SplitAt splits it, the head padded to the column; built
    // in place, since this runs at every typed key.
    LineText old;
    TextLines::GetLine(buffer, line, old);
    const std::int32_t oldLength = Strings::Length(old);
    const std::int32_t at = std::max(col, 1) - 1;
    const std::int32_t tailLength = std::max(oldLength - at, 0);
    // What is left on the line after the padded head and the tail. Were LineSize 100, a cursor at
    // column 91 of a 95-character line would leave 100 - (90 + 5) = 5, so of three copies of a
    // 2-character text two fit and Refused is returned.
    std::int32_t room = LineSize - (at + tailLength);
    std::int32_t copies = std::min(count, std::max(room, 0) / length);
    // Not even one copy fits; line and col still hold the cursor's place and the text is
    // untouched.
    if (copies < 1) {
        return Overflow::Refused;
    }
    char joined[LineSize + 1];
    // The part of the head that exists; the rest up to the column is filled with blanks. When the
    // column lies past the end, tailLength is 0 and nothing is copied from behind the old text.
    const std::int32_t kept = std::min(at, oldLength);
    std::memcpy(joined, old, static_cast<std::size_t>(kept));
    std::memset(joined + kept, ' ', static_cast<std::size_t>(at - kept));
    char* end = joined + at;
    for (std::int32_t i = 0; i < copies; ++i, end += length) {
        std::memcpy(end, text.chars, static_cast<std::size_t>(length));
    }
    std::memcpy(end, old + kept, static_cast<std::size_t>(tailLength));
    end += tailLength;
    *end = '\0';
    const ConstCharArray joinedText(joined, static_cast<std::int32_t>(end - joined));
    // Below the last line there is nothing to replace, so the line is appended and its real number
    // is asked for, which also allows for lines dropped at the top.
    if (line > TextLines::LineCount(buffer)) {
        TextLines::AppendLine(buffer, joinedText);
        line = TextLines::LineCount(buffer);
    } else {
        TextLines::SetLine(buffer, line, joinedText);
    }
    col += copies * length;
    return copies < count ? Overflow::Refused : Overflow::None;
}

Overflow InsertLinesAtCursor(std::int32_t count, ConstCharArray text, std::int32_t& line,
                             std::int32_t& col) {
    Buffer::Handle buffer = EditedBuffer;
    line = Editor.cursorLine;
    col = Editor.cursorColumn;
    if (buffer == nullptr || count < 1) {
        return Overflow::None;
    }
    std::string piece(text.chars, static_cast<std::size_t>(Strings::Length(text)));
    std::int32_t at = line;
    std::int32_t added = 0;
    // Inside a line the line is broken: its head and the first text stay, the further texts
    // follow, and the tail gets the last new line. With count 3 the tail goes to at + 3.
    if (col >= 2) {
        if (at > TextLines::LineCount(buffer) && !InsertKeeping(buffer, at, 1, at)) {
            return Overflow::None;
        }
        std::string head;
        std::string tail;
        const std::string old = ReadWholeLine(buffer, at);
        SplitAt(old, col, !piece.empty(), head, tail);
        if (!InsertKeeping(buffer, at + 1, count, at)) {
            return Overflow::None;
        }
        WriteLine(buffer, at + count, tail);
        for (std::int32_t i = 1; i < count; ++i) {
            WriteLine(buffer, at + i, piece);
        }
        // Written last, so that extra lines from an overlong join push down lines that are already
        // filled; the cursor's line allows for them by added.
        added = PutJoinedLine(buffer, at, head + piece, LongerThanALine(old));
        line = at + count + added;
    } else {
        // At column 1 nothing is broken: the new lines go above the cursor's line, which ends up
        // at + count.
        if (!InsertKeeping(buffer, at, count, at)) {
            return Overflow::None;
        }
        for (std::int32_t i = 0; i < count; ++i) {
            WriteLine(buffer, at + i, piece);
        }
        line = at + count;
    }
    col = 1;
    return added > 0 ? Overflow::Split : Overflow::None;
}

Overflow ReplaceInRange(Buffer::Handle buffer, const std::string& search,
                        const std::string& replacement, std::int32_t fromLine, std::int32_t fromCol,
                        std::int32_t& toLine, std::int32_t& toCol, std::int32_t& count) {
    // An empty search text would match at every place without moving on, so it is refused at the
    // start.
    if (search.empty()) {
        return Overflow::None;
    }
    bool split = false;
    // Both limits are read again on each pass, since splitting a line changes the line count and
    // toLine.
    for (std::int32_t n = std::max(fromLine, 1); n <= toLine && n <= TextLines::LineCount(buffer);
         ++n) {
        const char* text = TextLines::LineText(buffer, n);
        const std::size_t first =
            n == fromLine ? static_cast<std::size_t>(std::max(fromCol, 1) - 1) : 0;
        // The length test comes before strstr, which must not start behind the end of the text.
        // Lines without a hit are passed over before a string is made of them.
        if (text == nullptr || std::strlen(text) < first ||
            std::strstr(text + first, search.c_str()) == nullptr) {
            continue;
        }
        std::string line(text);
        // Hits begin before this place: the end of the range on its last line.
        std::size_t end =
            n == toLine ? static_cast<std::size_t>(std::max(toCol, 1) - 1) : std::string::npos;
        const bool whole = LongerThanALine(line);
        bool changed = false;
        // The search goes on behind the replacement, so replaced text is not searched again: "a"
        // by "aa" turns "aba" into "aabaa" with two hits.
        for (std::size_t at = line.find(search, first); at != std::string::npos && at < end;
             at = line.find(search, at + replacement.size())) {
            line.replace(at, search.size(), replacement);
            // The range's end moves with the text before it. Replacing 3 characters by 5 moves it
            // from 20 to 22, so the same original text stays inside the range.
            if (end != std::string::npos) {
                end = end + replacement.size() - search.size();
            }
            ++count;
            changed = true;
        }
        if (!changed) {
            continue;
        }
        std::int32_t at = n;
        const std::int32_t added = PutJoinedLine(buffer, at, line, whole);
        // On the last line the end may now lie in one of the split pieces, so both its line and
        // column are worked out; on an earlier line only the number of toLine changes.
        if (n == toLine) {
            std::int32_t line = 0;
            std::int32_t column = 0;
            PlaceInJoined(at, end == std::string::npos ? 0 : end, added == 0, line, column);
            toLine = line;
            toCol = column;
        } else {
            // Added lines push the end down and dropped ones pull it up; at - n is zero or the
            // negative count of dropped lines.
            toLine += added + (at - n);
        }
        split = split || added > 0;
        // Goes on behind the last piece, so the pieces just written are not searched as new lines.
        n = at + added;
    }
    return split ? Overflow::Split : Overflow::None;
}

bool MatchesAtCursor(ConstCharArray text) {
    if (EditedBuffer == nullptr || Strings::Length(text) == 0) {
        return false;
    }
    LineText line;
    TextLines::GetLine(EditedBuffer, Editor.cursorLine, line);
    std::int32_t at = Editor.cursorColumn - 1;
    // Pos finds the first hit at or after the cursor's place, so equality means that the text
    // stands exactly there.
    return at >= 0 && Strings::Pos(line, text, at) == at;
}

bool FindString(ConstCharArray text) {
    Buffer::Handle buffer = EditedBuffer;
    if (buffer == nullptr || Strings::Length(text) == 0) {
        return false;
    }
    std::int32_t count = TextLines::LineCount(buffer);
    std::int32_t foundLine = 0;
    std::int32_t foundAt = -1;
    LineText line;
    if (Direction == Advance) {
        TextLines::GetLine(buffer, Editor.cursorLine, line);
        // The cursor's column, used as a 0-based place, is the character after the cursor. With
        // the cursor at column 5 the search starts at column 6, so a repeated search leaves the
        // hit it stands on.
        foundAt = Strings::Pos(line, text, std::max(Editor.cursorColumn, 0));
        foundLine = Editor.cursorLine;
        for (std::int32_t n = Editor.cursorLine + 1; foundAt < 0 && n <= count; ++n) {
            TextLines::GetLine(buffer, n, line);
            foundAt = Strings::Pos(line, text, 0);
            foundLine = n;
        }
    } else {
        // In the cursor's line only the text before the cursor, cut there; then whole lines.
        for (std::int32_t n = Editor.cursorLine; foundAt < 0 && n >= 1; --n) {
            TextLines::GetLine(buffer, n, line);
            if (n == Editor.cursorLine) {
                // With the cursor at column 5 the first 4 characters are kept: a hit must end
                // before the cursor. At column 1 nothing is left of this line and the search goes
                // to the one above.
                std::int32_t before = std::min(Editor.cursorColumn - 1, Strings::Length(line));
                if (before < 1) {
                    continue;
                }
                if (before < LineSize) {
                    line[before] = '\0';
                }
            }
            // Steps one place at a time and keeps the last hit, which is the nearest one going
            // backwards.
            for (std::int32_t at = Strings::Pos(line, text, 0); at >= 0;
                 at = Strings::Pos(line, text, at + 1)) {
                foundAt = at;
            }
            foundLine = n;
        }
    }
    if (foundAt < 0) {
        return false;
    }
    EditView::GotoLineCol(foundLine, foundAt + 1);
    return true;
}

void CharsForward(std::int32_t n, std::int32_t& line, std::int32_t& col) {
    line = Editor.cursorLine;
    col = Editor.cursorColumn;
    std::int32_t count = TextLines::LineCount(EditedBuffer);
    // Passing from a line's end to the next line counts as one character. From column 3 of "abc",
    // 3 steps go to column 4, to column 1 of the next line, and to its column 2 if it has one.
    while (n > 0 && line <= count) {
        std::int32_t end = TextLines::LineLength(EditedBuffer, line) + 1;
        if (col < end) {
            std::int32_t step = std::min(n, end - col);
            col += step;
            n -= step;
        } else if (line < count) {
            line += 1;
            col = 1;
            n -= 1;
        } else {
            // On the last line the move stops just behind the text, even if the cursor stood
            // further right.
            col = end;
            break;
        }
    }
}

void CharsBack(std::int32_t n, std::int32_t& line, std::int32_t& col) {
    line = Editor.cursorLine;
    col = Editor.cursorColumn;
    while (n > 0) {
        if (col > 1) {
            std::int32_t step = std::min(n, col - 1);
            col -= step;
            n -= step;
        } else if (line > 1) {
            line -= 1;
            col = TextLines::LineLength(EditedBuffer, line) + 1;
            n -= 1;
        } else {
            break;
        }
    }
}

void WordsForward(std::int32_t n, std::int32_t& line, std::int32_t& col, std::int32_t& wordStart) {
    line = Editor.cursorLine;
    col = Editor.cursorColumn;
    wordStart = col;
    std::int32_t count = TextLines::LineCount(EditedBuffer);
    for (; n > 0; --n) {
        LineText text;
        TextLines::GetLine(EditedBuffer, line, text);
        std::int32_t length = Strings::Length(text);
        // Set anew on each round, so on return it holds the column from which the last step began,
        // which may be on the line above.
        wordStart = col;
        if (col > length) {
            if (line < count) {
                line += 1;
                col = 1;
                continue;
            }
            col = length + 1;
            break;
        }
        std::int32_t i = col - 1;
        // Passes the rest of the word, then the blanks behind it. From column 1 of "ab  cd", i
        // goes to 2 and then to 4, which gives column 5. Blanks alone separate words.
        while (i < length && text[i] != ' ') {
            ++i;
        }
        while (i < length && text[i] == ' ') {
            ++i;
        }
        col = i + 1;
    }
}

void WordsBack(std::int32_t n, std::int32_t& line, std::int32_t& col, std::int32_t& wordStart) {
    line = Editor.cursorLine;
    col = Editor.cursorColumn;
    wordStart = col + 1;
    for (; n > 0; --n) {
        wordStart = col + 1;
        if (col <= 1) {
            if (line > 1) {
                line -= 1;
                col = TextLines::LineLength(EditedBuffer, line) + 1;
                continue;
            }
            col = 1;
            break;
        }
        LineText text;
        TextLines::GetLine(EditedBuffer, line, text);
        // Starts at the character before the cursor, or at the last one if the cursor is right of
        // the text. In "ab  cd" from column 7, i goes from 5 back to the blank at 3, and i + 2
        // gives column 5, where "cd" begins.
        std::int32_t i = std::min(col - 1, Strings::Length(text)) - 1;
        while (i >= 0 && text[i] == ' ') {
            --i;
        }
        while (i >= 0 && text[i] != ' ') {
            --i;
        }
        col = i + 2;
    }
}

void UpdateCommandPath() {
    Buffer::Handle buffer = CommandBuffer;
    LineText line;
    TextLines::GetLine(buffer, 2, line);
    if (Strings::Pos(line, "(* Path:", 0) <= 0) {
        return;
    }
    LineText path;
    Strings::Assign(path, "                (* Path: ");
    Strings::Append(path, Files::CurrentDirectory);
    Strings::Append(path, " *)");
    // Written only when the path differs, so the buffer is not touched needlessly.
    if (!Strings::Equal(line, path)) {
        TextLines::SetLine(buffer, 2, path);
    }
}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the other modules are started, so a call that comes back here from one of them
    // returns at once instead of going round.
    initialised = true;
    GraphicsSetup::Init();
    Strings::Init();
    Buffer::Init();
    TextLines::Init();
    Clock::Init();
    Files::Init();
    Menus::Init();
    Settings::Init();
    Cursor::Init();
    ANSITerm::Init();
    Wind::Init();
    ShellGlobals::Init();
    ShellCommands::Init();
    EditScroll::Init();
    EditView::Init();
    // The variables are set after the modules they depend on, RecentClock among them, and start
    // with no edited buffer, so window events wait until the editor is given one.
    EditedBuffer = nullptr;
    ShellBuffer = nullptr;
    LastBuffer = nullptr;
    Editor = {};
    Direction = Advance;
    CascadeCount = 1;
    for (double& time : RecentTimes) {
        time = 0.0;
    }
    for (std::string& key : RecentKeys) {
        key.clear();
    }
    RecentClock = Clock::Now;
}

} // namespace EditBuffers
