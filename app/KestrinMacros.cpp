// Kestrin's macros: the control dialog with a button per macro, the Record button, the wait and
// the Relative box; the macro editor; the "Macros" menu; and the player, the macro text's
// execution, the wait and the blinkers, which run from Kestrin's idle time.
#include "app/KestrinMacros.h"

#include <cstdint>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/DialDraw.h"
#include "dialogs/MacroEditor.h"
#include "dialogs/Macros.h"
#include "runtime/Buffer.h"
#include "runtime/FileUtil.h"
#include "shell/EditBuffers.h"
#include "toolkit/Graf.h"
#include "toolkit/InOut.h"
#include "toolkit/Menus.h"
#include "toolkit/Notebook.h"
#include "toolkit/Wind.h"

namespace KestrinMacros {

namespace {

using namespace DialDef;

constexpr std::int16_t MacroButtons = 4;

enum Item : std::int16_t {
    FirstButton = 1,
    LastButton = FirstButton + MacroButtons - 1,
    Record,
    Relative,
    WaitLabel,
    Wait,
    WaitShown,
    ItemCount = WaitShown
};

// The longest run of macro text lines in one idle step, in seconds: the blinkers and the
// caret get their turn between runs.
constexpr double LineSlice = 0.05;

// The version of the macro files Kestrin writes.
constexpr std::int32_t MacroFileVersion = 1;

DialogRecord dialog;
DialogItem* items[ItemCount + 1];

double waitSeconds = 1.0;
bool relative = false;
// The Record button's own colour, kept while it shows red.
Graf::RGBColor recordColour = {};
// The colour of an empty macro's button, on which its light text shows; the buttons' own
// colour, kept for the others.
constexpr Graf::RGBColor ButtonGrey = {0xB000, 0xB000, 0xB000};
Graf::RGBColor buttonColour = {};

struct Layout {
    std::int16_t k;
    std::uint8_t kind;
    const char* name;
    const char* text;
    std::int32_t x, y, w, h; // layout units, y the bottom edge
};

// The window's caption lies on the plot's, which the buttons cover while shown.
constexpr std::int32_t Top = 20;

constexpr std::int32_t Row(std::int32_t r) {
    return 22 + r * 16;
}
// Two columns: the macro buttons in two rows, then Record beside the Relative box, and the
// wait's number with its indicator, which is filled while a wait runs.
constexpr Layout layout[] = {
    {FirstButton, ButtonItem, "macro1", "empty", 5, Row(0), 92, 14},
    {FirstButton + 1, ButtonItem, "macro2", "empty", 104, Row(0), 92, 14},
    {FirstButton + 2, ButtonItem, "macro3", "empty", 5, Row(1), 92, 14},
    {LastButton, ButtonItem, "macro4", "empty", 104, Row(1), 92, 14},
    {Record, ButtonItem, "record", "Record", 5, Row(2), 92, 14},
    {Relative, CheckBoxItem, "relative", "Relative", 104, Row(2), 92, 14},
    {WaitLabel, TextItem, "waitlabel", "Wait", 5, Row(3), 34, 14},
    {Wait, DragItem, "wait", "", 41, Row(3), 44, 14},
    {WaitShown, FramedTextItem, "waiting", "", 89, Row(3), 8, 14},
};

void Define() {
    for (const Layout& l : layout) {
        DefineItem(dialog, l.k, l.kind, FromCString(l.name), true, FromCString(l.text), l.x, l.y,
                   l.w, l.h);
    }
}

void SetUp() {
    SetItemNumber(dialog, Wait, "s", FixedFormat, LongRealValue, 5, 1, 0.5, 0, 60, 1, false, 0);
}

// A macro's button in the buttons' own colour; an empty one grey, on which its light text
// ("empty") shows, so that it reads as unused.
void DrawMacroButton(std::int16_t k) {
    items[k]->color = items[k]->light ? ButtonGrey : buttonColour;
    DialDraw::DrawButton(k);
}

// Red while recording: the recorder's blink draws it with the flag off and on in turn.
void DrawRecord(std::int16_t k) {
    items[k]->light = Dial::Recording;
    items[k]->color = Dial::Recording ? Graf::Red : recordColour;
    DialDraw::DrawButton(k);
}

// The Record button ends a recording (asking where to store it), also while a wait its Wait
// step started runs; otherwise it stops what runs (a macro, macro text or a wait: it blinks
// "STOP" then), and else starts a recording.
void RecordClicked() {
    if (Dial::Recording) {
        Macros::StartRecordingCommand();
    } else if (Macros::Executing || Macros::Interpreting) {
        Macros::StopExecuting();
    } else if (Macros::Waiting()) {
        Macros::StopWait();
    } else {
        Macros::StartRecordingCommand();
    }
}

// The close box only hides the buttons; Windows > Macro Buttons shows them again.
bool HideOnClose(std::int16_t) {
    Dial::HideDialog(&dialog);
    return false;
}

// The macro editor opens hidden inside the Shell window, left of Kestrin's dialog; "Open Macros
// Editor" shows it. Opening makes its buffer the edited one: Kestrin's own is edited again
// afterwards.
void OpenEditor() {
    Wind::WindowBounds bounds = {40, 180, 516, 440, 22, 12};
    Buffer::Handle edited = EditBuffers::EditedBuffer;
    if (MacroEditor::OpenMacroEditor(bounds, false, Macros::ReadOnlyText,
                                     Macros::ProtocolToNotebook) &&
        edited != nullptr) {
        EditBuffers::EditBuffer(edited, false, false, false);
    }
}

} // namespace

bool Open() {
    if (!NewDialog(dialog, items, false, false, "Kestrin Macros", "Macros", 0, 9, ItemCount, 463,
                   Top + Row(3) + 8, 200, Row(3) + 8, 1)) {
        return false;
    }
    if (!Dial::OpenDialog(dialog, 8, Define, SetUp, false, true, false, false, false)) {
        return false;
    }
    for (std::int16_t k = FirstButton; k <= LastButton; ++k) {
        SetItemProcs(dialog, k, nullptr, Macros::ExecuteCurrentButton, nullptr);
        buttonColour = items[k]->color;
        items[k]->Draw = DrawMacroButton;
    }
    SetItemProcs(dialog, Record, nullptr, RecordClicked, nullptr);
    SetItemProcs(dialog, Relative, &relative, Macros::RelativeItemAction, nullptr);
    SetItemProcs(dialog, Wait, &waitSeconds, Macros::WaitItemAction, nullptr);
    // The wait is typed (while recording every number is); the indicator takes no clicks.
    items[Wait]->typeOnly = true;
    items[WaitShown]->enabled = false;
    recordColour = items[Record]->color;
    items[Record]->Draw = DrawRecord;
    Dial::SetDialogProcs(dialog, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, HideOnClose, nullptr, nullptr, 'M');
    if (!Macros::Setup(&dialog, MacroFileVersion, MacroButtons, Wait, WaitShown, 0, Relative,
                       Record, FirstButton, LastButton)) {
        Dial::CloseDialog(&dialog);
        return false;
    }
    // The menu takes the editor's procedures as they are when it is made.
    OpenEditor();
    Macros::MakeMenu(true, true, true);
    // The macro editor's Load, which replaces its text by a file, comes last, so that the
    // entries before it keep their numbers.
    std::int32_t menu = Macros::MenuNumber();
    Menus::AddMenuEntry(menu, "-");
    Menus::AddMenuEntry(menu, "Load Macros Text...");
    Menus::SetMenuEntryProc(menu, Menus::MenuEntryCount(menu), MacroEditor::LoadCommand);
    // The macros saved under the file name offered come back at the next start; a file that is
    // missing or not a macro file is passed over without a word.
    if (FileUtil::Exists(Macros::FileName)) {
        Macros::LoadMacros(false);
    }
    return true;
}

void Close() {
    Dial::CloseDialog(&dialog);
}

void ShowButtons() {
    Dial::ShowDialog(&dialog);
    Dial::SelectDialog(&dialog);
}

void Idle() {
    if (!Macros::Waiting()) {
        Macros::PlayNextStep();
    }
    // Macro text runs line after line while nothing else asks for the time, and not while a
    // macro it started plays or waits.
    MacroEditor::ExecuteWhileIdle(LineSlice);
    if (Dial::Recording) {
        Macros::RecordingBlink();
    } else {
        Macros::StopMenuFlash();
    }
    Macros::PlaybackBlink();
    Macros::ResetRelativeBox();
    // What the macros wrote (the recorder's lines, a listing, the interpreter's protocol)
    // shows in the Notebook once the program is idle; a line still being written waits.
    if (InOut::Written && InOut::LineBreakPending) {
        Notebook::FlushNotebook();
    }
}

} // namespace KestrinMacros
