// The colour picker: the grid dialog, the host's chooser and the colour-index translation.
#include "dialogs/ColorPicker.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "dialogs/DialShared.h"
#include "host/HostDialogs.h"
#include "host/HostPorts.h"
#include "runtime/FileText.h"
#include "shell/ShellGlobals.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Alerts.h"
#include "toolkit/Application.h"
#include "toolkit/Cursor.h"
#include "toolkit/Graf.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace ColorPicker {

// When set, the 16-entry table is used whatever the system or screen depth. CheckColorSwitch sets
// it anew on each call.
bool FixedColorSwitch = false;

namespace {

using DialDef::DialogItem;
using DialDef::DialogRecord;
using Host::RGBColor;
using namespace TerminalInput;

// These numbers index items, whose slot 0 is not one of the five. ItemCount equals the last item's
// number and sizes the array, so a new item must raise it too.
enum : std::int16_t { DoneItem = 1, CancelItem, PickerItem, GridItem, DrawItem, ItemCount = 5 };

// Screens of this many bits per pixel or more use the host's chooser.
constexpr std::int32_t HostDepth = 9;
// Window codes from this one on that the dialog does not take end the choice.
constexpr std::uint8_t FirstCancellingCode = KeyActivate;
// Used for x or y separately when the caller passes a value below 1.
constexpr std::int32_t DefaultPlace = 80;
constexpr char Escape = 27;

// The order is tied to ColorToIndex, which returns these positions as plain numbers: each entry
// maps back to its own index. Moving an entry means changing the tests there.
constexpr RGBColor FixedTable[16] = {
    {0, 0, 0},
    {32768, 0, 0},
    {0, 32768, 0},
    {32768, 32768, 0},
    {0, 0, 32768},
    {32768, 0, 32768},
    {0, 32768, 32768},
    {32768, 32768, 32768},
    {49152, 49152, 49152},
    {65535, 0, 0},
    {0, 65535, 0},
    {65535, 65535, 0},
    {0, 0, 65535},
    {65535, 0, 65535},
    {0, 65535, 65535},
    {65535, 65535, 65535},
};

bool initialised = false;

// The choice that runs.
struct Choice {
    // May be null, and may be closed while the choice runs, so it is tested with Dial::IsOpen
    // before it is made current.
    DialogRecord* caller = nullptr;
    // The caller's own variable, written at every selection and not just at the end. It must stay
    // alive until the choice is over.
    RGBColor* colour = nullptr;
    // The colour at the start, which CancelCmd puts back and HostPicker compares with.
    RGBColor old = {};
    RedrawProc redraw = nullptr;
    std::int32_t n = 2;
    std::int32_t columns = 2;
    std::int32_t rows = 1;
    std::int32_t cellWidth = 1; // pixels
    std::int32_t cellHeight = 1;
    // Cells count from the bottom left, along the row and then upwards.
    std::int32_t current = 0;
    // Valid only once the dialog is open and its world is set; the cell sizes are derived from
    // these two.
    double px = 1; // the world size of a pixel
    double py = 1;
    bool cancelled = false;
};
// The command procedures take no arguments, so they find their state here. There is room for one
// choice at a time: Start overwrites whatever was in it.
Choice choice;

DialogRecord picker;
DialogItem* items[ItemCount + 1];

Graf::GrafPort* Port() {
    return picker.port;
}

// Stands in for a null redraw procedure, so that choice.redraw can be called without a test.
void NoRedraw() {}

// The redraw procedure with the caller's dialog current.
void CallRedraw() {
    Dial::Engine.dialog = Dial::IsOpen(choice.caller) ? choice.caller : &Dial::EmptyDialog;
    choice.redraw();
    // The redraw procedure is the caller's code and may have closed the picker, so the picker
    // becomes current again only if it is still open.
    if (Dial::IsOpen(&picker)) {
        Dial::Engine.dialog = &picker;
    }
}

// Pixels from the grid's origin (its bottom left) in world units.
double WorldX(std::int32_t pixels) {
    return pixels * choice.px;
}
double WorldY(std::int32_t pixels) {
    return pixels * choice.py;
}

// The frame one pixel outside the painted cell i.
void FrameCell(std::int32_t i, const RGBColor& colour) {
    const std::int32_t column = i % choice.columns;
    const std::int32_t row = i / choice.columns;
    Graf::SetForeRGB(Port(), colour);
    Graf::FrameRectWorld(
        Port(), WorldX(column * choice.cellWidth - 1), WorldY(row * choice.cellHeight - 1),
        WorldX((column + 1) * choice.cellWidth), WorldY((row + 1) * choice.cellHeight));
    // Drawing code here leaves the foreground black behind it.
    Graf::SetForeRGB(Port(), Graf::Black);
}

void SelectIndex(std::int32_t i) {
    // The double remainder wraps negative numbers too: with 16 cells, -1 becomes 15 and 16 becomes
    // 0. This is what lets the left and right keys pass a bare current - 1 or + 1.
    i = ((i % choice.n) + choice.n) % choice.n;
    const std::int32_t column = i % choice.columns;
    const std::int32_t row = std::min(i / choice.columns, choice.rows - 1);
    i = column + choice.columns * row;
    // White must come before black. When i is already the current cell, as when the grid is
    // redrawn, the other order would erase the frame.
    FrameCell(choice.current, Graf::White);
    FrameCell(i, Graf::Black);
    choice.current = i;
    // The caller's colour is written before its redraw runs, so the redraw already shows the new
    // choice.
    IndexToColor(i, *choice.colour);
    CallRedraw();
}

// Up (+1) or down (-1) a row in the same column, wrapping to the column's other end: the last
// row holds fewer cells when n is not a multiple of the columns.
void MoveRow(std::int32_t rows) {
    // With 10 cells in 3 columns, up from 8 gives 11, past the end, and so goes to 2. Down from 2
    // gives -1 and goes to 2 + 3 * ((10 - 1 - 2) / 3) = 8, the highest cell of that column.
    const std::int32_t column = choice.current % choice.columns;
    std::int32_t i = choice.current + rows * choice.columns;
    if (i >= choice.n) {
        i = column;
    } else if (i < 0) {
        i = column + choice.columns * ((choice.n - 1 - column) / choice.columns);
    }
    SelectIndex(i);
}

void DrawGrid() {
    for (std::int32_t v = 0; v < choice.n; ++v) {
        const std::int32_t x = (v % choice.columns) * choice.cellWidth;
        const std::int32_t y = (v / choice.columns) * choice.cellHeight;
        RGBColor colour;
        IndexToColor(v, colour);
        Graf::SetForeRGB(Port(), colour);
        Graf::PaintRectWorld(Port(), WorldX(x), WorldY(y), WorldX(x + choice.cellWidth - 1),
                             WorldY(y + choice.cellHeight - 1));
        Graf::SetForeRGB(Port(), Graf::Black);
        Graf::FrameRectWorld(Port(), WorldX(x), WorldY(y), WorldX(x + choice.cellWidth - 1),
                             WorldY(y + choice.cellHeight - 1));
    }
}

// Drawing the grid wipes the selection frame, so the current cell is selected again. That also
// writes its colour to the caller and runs the caller's redraw, even before a key is pressed.
void DrawPicker(std::int16_t) {
    DrawGrid();
    SelectIndex(choice.current);
}

// A click picks the cell drawn under it; clicks beside the cells (the empty end of the last
// row, the strip the rounded cells leave at the right and top) pick nothing.
void ClickGrid() {
    double x = 0;
    double y = 0;
    std::int32_t modifiers = 0;
    if (!Cursor::GetEventMouseWorld(Port(), x, y, modifiers)) {
        return;
    }
    // The cells lie within 0 to 1 in both directions; the margins and the buttons have world
    // coordinates outside it.
    if (!(x >= 0 && x <= 1 && y >= 0 && y <= 1)) {
        return;
    }
    const auto column = static_cast<std::int32_t>(std::floor(x / WorldX(choice.cellWidth)));
    const auto row = static_cast<std::int32_t>(std::floor(y / WorldY(choice.cellHeight)));
    const std::int32_t i = column + row * choice.columns;
    // The column needs its own test: with 4 columns, a click in the strip right of row 0 gives
    // column 4 and i = 4, which is the first cell of the next row.
    if (column < choice.columns && row < choice.rows && i < choice.n) {
        SelectIndex(i);
    }
}

void ClosePicker() {
    // After the host's chooser on a deep screen the dialog was never opened.
    if (Dial::IsOpen(&picker)) {
        Dial::CloseDialog(&picker);
    }
    // The caller's dialog has to be current before its redraw procedure runs below.
    Dial::Engine.dialog = Dial::IsOpen(choice.caller) ? choice.caller : &Dial::EmptyDialog;
    // Only a cancel needs a redraw, to show the old colour again; after Done the last selection
    // has already been drawn.
    if (choice.cancelled) {
        choice.redraw();
    }
}

void DoneCmd() {
    // Ends the loop in RunGrid, which tests this flag after each key.
    picker.closed = true;
    choice.cancelled = false;
    ClosePicker();
}

// Restores the old colour before ClosePicker, whose redraw then shows it.
void CancelCmd() {
    *choice.colour = choice.old;
    picker.closed = true;
    choice.cancelled = true;
    ClosePicker();
}

// Serves both as the Picker button's command and, on deep screens, as the whole choice with no
// grid open. Leaving the host's chooser without a colour cancels the entire choice, grid included.
void HostPicker() {
    RGBColor chosen = choice.old;
    if (!Host::ChooseColorDialog(0, 0, choice.old, chosen)) {
        CancelCmd();
        return;
    }
    *choice.colour = chosen;
    const bool changed = chosen.red != choice.old.red || chosen.green != choice.old.green ||
                         chosen.blue != choice.old.blue;
    // DoneCmd closes the grid and makes the caller's dialog current but does not redraw, so the
    // redraw follows it, and only for a colour that differs from the starting one.
    DoneCmd();
    if (changed) {
        choice.redraw();
    }
}

void DefineItems() {
    using namespace DialDef;
    DefineItem(picker, DoneItem, ButtonItem, "done", false, "Done", 205, 194, 80, 17);
    DefineItem(picker, CancelItem, ButtonItem, "cancel", false, "Cancel", 109, 194, 80, 17);
    DefineItem(picker, PickerItem, ButtonItem, "picker", false, "Picker", 17, 194, 80, 17);
    DefineItem(picker, GridItem, UserItem, "grid", false, "", 0, 177, 306, 177);
    // This item only carries the drawing procedure; clicks on the cells go to GridItem, which has
    // no drawing procedure set here.
    DefineItem(picker, DrawItem, UserItem, "draw", false, "", 0, 1, 1, 1);
    for (const std::int16_t k : {DoneItem, CancelItem, PickerItem}) {
        items[k]->hInset = 3;
        items[k]->vInset = 13;
    }
}

void NoSetUp() {}

// Opens the grid dialog at (x, y); FALSE when it could not be made.
bool OpenPicker(std::int32_t x, std::int32_t y) {
    using namespace DialDef;
    if (!NewDialog(picker, items, false, false, "Color Picker", "ColorPicker", 0, 12, ItemCount, x,
                   y + 200, 306, 200, 0)) {
        return false;
    }
    // The defaults are shared with other windows. They are black on white only while this dialog
    // opens, and are put back before the result is tested, so a failure restores them too.
    const RGBColor fore = Graf::DefaultFore;
    const RGBColor back = Graf::DefaultBack;
    Graf::DefaultFore = Graf::Black;
    Graf::DefaultBack = Graf::White;
    items[0]->color = Graf::White;
    const bool opened =
        Dial::OpenDialog(picker, 16, DefineItems, NoSetUp, false, false, true, true, true);
    Graf::DefaultFore = fore;
    Graf::DefaultBack = back;
    if (!opened) {
        Dial::CloseDialog(&picker);
        InitDialogRecord(picker);
        return false;
    }
    // Keys and procedures are attached after OpenDialog, which is given DefineItems to set up the
    // items. Return means Done and Escape means Cancel.
    SetItemKey(picker, DoneItem, KeyCharacter, '\r', 0, false, true);
    CheckDefaultButton(picker, DoneItem);
    SetItemKey(picker, CancelItem, KeyCharacter, Escape, 0, false, true);
    SetItemProcs(picker, DoneItem, nullptr, DoneCmd, nullptr);
    SetItemProcs(picker, CancelItem, nullptr, CancelCmd, nullptr);
    SetItemProcs(picker, PickerItem, nullptr, HostPicker, nullptr);
    SetItemProcs(picker, GridItem, nullptr, ClickGrid, nullptr);
    items[DrawItem]->Draw = DrawPicker;
    return true;
}

void Start(DialogRecord* dialog, RGBColor& colour, RedrawProc redraw) {
    // Clears what the previous choice left. The old colour is copied here, before any selection
    // can write through the pointer.
    choice = {};
    choice.caller = dialog;
    choice.colour = &colour;
    choice.old = colour;
    choice.redraw = redraw != nullptr ? redraw : NoRedraw;
    DialDef::InitDialogRecord(picker);
}

void RunGrid(std::int32_t x, std::int32_t y, Dial::RedrawProc update, std::int32_t colours) {
    // Any count of 2 or less, zero and negative ones included, gives one row of two cells.
    if (colours <= 2) {
        choice.n = 2;
        choice.columns = 2;
    } else {
        choice.n = colours;
        // Makes the grid nearly square: 16 colours give 4 columns and 4 rows; 10 give 3 columns
        // and, rounded up, 4 rows with a single cell in the last.
        choice.columns = Application::RoundHalfAway(std::sqrt(static_cast<double>(colours)));
    }
    choice.rows = (choice.n + choice.columns - 1) / choice.columns;
    choice.current = ColorToIndex(*choice.colour);
    // When the dialog cannot be opened, the function returns without writing the caller's colour.
    if (!OpenPicker(x < 1 ? DefaultPlace : x, y < 1 ? DefaultPlace : y)) {
        Dial::Engine.dialog = Dial::IsOpen(choice.caller) ? choice.caller : &Dial::EmptyDialog;
        return;
    }
    // The grid fills 0 to 1, with margins at the sides and room below for the buttons. The order
    // matters: the world fixes the pixel size, that fixes the cell sizes, and drawing needs all
    // three.
    Graf::SetWorld(Port(), -0.06, -0.176, 1.06, 1.0);
    Graf::PixelSize(Port(), choice.px, choice.py);
    // Whole pixels keep all cells the same size. If the grid is 273 pixels wide, 4 columns get 68
    // each and 1 pixel stays empty at the right.
    choice.cellWidth = Application::RoundHalfAway(1 / (choice.columns * choice.px));
    choice.cellHeight = Application::RoundHalfAway(1 / (choice.rows * choice.py));
    Dial::Engine.dialog = &picker;
    Dial::DrawDialog(&picker);
    // Both tests are needed: the commands set closed, while other code can close the dialog
    // without setting it through them.
    while (!picker.closed && Dial::IsOpen(&picker)) {
        std::uint8_t code = 0;
        char ch = '\0';
        std::uint8_t modifiers = 0;
        ANSITerm::ReadKey(picker.terminal, code, ch, modifiers);
        switch (code) {
        case KeyUp:
            // Up adds a row because rows are counted from the bottom.
            MoveRow(1);
            break;
        case KeyDown:
            MoveRow(-1);
            break;
        case KeyLeft:
            SelectIndex(choice.current - 1);
            break;
        case KeyRight:
            SelectIndex(choice.current + 1);
            break;
        default:
            break;
        }
        DialogRecord* d = &picker;
        if (code > KeyConsumed && !Dial::DialogEvent(d, code, ch, modifiers, update)) {
            // Tested first, so that KeyWindow only beeps and never reaches the cancelling range
            // below.
            if (code == KeyWindow) {
                Alerts::Beep();
            } else if (code >= FirstCancellingCode) {
                CancelCmd();
            }
        }
        // A command run by the event may have closed the dialog, and the filter is called only for
        // an open one.
        if (!picker.closed && Dial::IsOpen(&picker)) {
            DialDef::KeyCode filtered = code;
            DialDef::ModifierSet mods = modifiers;
            Dial::CallEventFilter(picker.terminal, &picker, filtered, ch, mods, true);
        }
    }
    // The dialog closed behind the picker's back (the event filter): nothing more to close.
    Dial::Engine.dialog = Dial::IsOpen(choice.caller) ? choice.caller : &Dial::EmptyDialog;
}

} // namespace

void PickColor(DialogRecord* dialog, RGBColor& colour, std::int32_t, std::int32_t x, std::int32_t y,
               RedrawProc redraw, Dial::RedrawProc update) {
    Start(dialog, colour, redraw);
    Graf::GrafPort* port = dialog != nullptr ? dialog->port : nullptr;
    // Without a dialog or port the depth of the screen decides. From 9 bits on the host's chooser
    // is used; 8 bits or fewer open the grid with the screen's number of colours.
    const std::int32_t depth =
        port != nullptr ? Wind::WindDepth(port) : Host::ScreenBitsPerPixel(0);
    if (depth >= HostDepth) {
        HostPicker();
        return;
    }
    RunGrid(x, y, update, Host::ScreenColorCount());
}

// Shows the grid at any screen depth, with the number of cells the caller asks for.
void PickFromGrid(DialogRecord* dialog, RGBColor& colour, std::int32_t x, std::int32_t y,
                  RedrawProc redraw, Dial::RedrawProc update, std::int32_t colours) {
    Start(dialog, colour, redraw);
    RunGrid(x, y, update, colours);
}

void CheckColorSwitch() {
    // Only the presence of the file counts, not what it holds.
    FixedColorSwitch = FileText::Exists("Win32Col.On");
}

bool UseFixedColors() {
    constexpr std::uint32_t Win32s = 4;
    // The switch is tested first, so when it is set neither the system nor the shell window's
    // depth is asked for.
    return FixedColorSwitch || (Application::OSKind() == Win32s &&
                                Wind::WindDepth(ShellGlobals::ShellWindow) < HostDepth);
}

void FixedColor(std::int32_t index, RGBColor& colour) {
    // An index outside 0 to 15 gives black.
    colour = index >= 0 && index < 16 ? FixedTable[index] : RGBColor{0, 0, 0};
}

// Makes the same choice between table and host as ColorToIndex, so an index from one is understood
// by the other as long as the switch, system and depth stay the same.
void IndexToColor(std::int32_t index, RGBColor& colour) {
    if (UseFixedColors()) {
        FixedColor(index, colour);
    } else {
        Host::IndexToRGB(static_cast<std::uint32_t>(index), colour);
    }
}

// The limits lie about halfway between the table's levels: 16384 between 0 and 32768, 40960
// between 32768 and 49152, 57344 between 49152 and 65535. Blue is tested first, then green, then
// red. For example, red 30000, green 60000, blue 10000 passes both blue tests and gives 10.
std::int32_t ColorToIndex(const RGBColor& colour) {
    if (!UseFixedColors()) {
        return static_cast<std::int32_t>(Host::RGBToIndex(colour));
    }
    const std::int32_t r = colour.red;
    const std::int32_t g = colour.green;
    const std::int32_t b = colour.blue;
    if (b > 40960) {
        // Entry 8 alone has a blue of 49152, so this band gives 8 whatever red and green are.
        if (b <= 57344) {
            return 8;
        }
        if (g <= 32768) {
            return r <= 32768 ? 12 : 13;
        }
        return r <= 32768 ? 14 : 15;
    }
    if (b > 16384) {
        if (g <= 16384) {
            return r <= 16384 ? 4 : 5;
        }
        return r <= 16384 ? 6 : 7;
    }
    // The bright level must be tested before the half level, since values above 57344 are above
    // 16384 too.
    if (g > 57344) {
        return r <= 32768 ? 10 : 11;
    }
    if (g > 16384) {
        return r <= 16384 ? 2 : 3;
    }
    if (r > 57344) {
        return 9;
    }
    return r > 16384 ? 1 : 0;
}

void Init() {
    // A second call must not reach InitDialogRecord, which would reset the picker's record even
    // while it is in use.
    if (initialised) {
        return;
    }
    initialised = true;
    Dial::Init();
    Wind::Init();
    DialDef::InitDialogRecord(picker);
}

} // namespace ColorPicker
