// Kestrin's main dialog: one item of every kind, beside the main window.
#include "app/KestrinDialog.h"

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "host/HostShapes.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "toolkit/Graf.h"

namespace KestrinDialog {

namespace {

using namespace DialDef;

enum Item : std::int32_t {
    Apply = 1,
    Hold,
    Linear,
    Logarithmic,
    Channels,
    Caption,
    Status,
    Gain,
    Armed,
    Offset,
    Coupled,
    Range,
    Both,
    Label,
    Source,
    Samples,
    Preview,
    Scope,
    Swatch,
    Settings,
    ItemCount = Settings
};

DialogRecord dialog;
DialogItem* items[ItemCount + 1];

// The application's variables that items edit.
bool hold = false;
bool linear = true;
bool logarithmic = false;
char status[40] = "Ready";
std::uint16_t channels = 0x5;
std::int32_t gain = 12;
double offset = 0.25;
char label[32] = "Trace 1";

struct Layout {
    Item k;
    std::uint8_t kind;
    const char* name;
    const char* text;
};

// Two columns of ten rows in layout units, below the plot window.
constexpr Layout layout[] = {
    {Apply, ButtonItem, "apply", "Apply"},
    {Hold, SwitchItem, "hold", "Hold"},
    {Linear, RadioButtonItem, "linear", "Linear"},
    {Logarithmic, RadioButtonItem, "log", "Log"},
    {Channels, MultiCheckItem, "channels", "Ch"},
    {Caption, TextItem, "caption", "Kestrin settings"},
    {Status, FramedTextItem, "status", "Ready"},
    {Gain, FramedNumberItem, "gain", "Gain "},
    {Armed, FramedBoolItem, "armed", "Armed"},
    {Offset, DragItem, "offset", "Offset"},
    {Coupled, TrueFalseItem, "coupled", "Coupled"},
    {Range, HighLowItem, "range", "Range"},
    {Both, Drag2Item, "both", "+"},
    {Label, EditTextItem, "label", ""},
    {Source, ListItem, "source", "Source"},
    {Samples, ArrayItem, "samples", ""},
    {Preview, OffscreenItem, "preview", ""},
    {Scope, GraphicsWindowItem, "scope", ""},
    {Swatch, UserItem, "swatch", ""},
    {Settings, PaneItem, "settings", "Settings"},
};

void Define() {
    for (const Layout& l : layout) {
        const std::int32_t row = (l.k - 1) % 10;
        const std::int32_t column = (l.k - 1) / 10;
        DefineItem(dialog, l.k, l.kind, FromCString(l.name), true, FromCString(l.text),
                   5 + column * 97, 22 + row * 16, 92, 14);
    }
}

void SetUp() {
    SetItemNumber(dialog, Gain, "dB", IntegerFormat, LongIntValue, 6, 0, 1, -20, 40, 1, false, 0);
    SetItemNumber(dialog, Offset, "V", FixedFormat, LongRealValue, 8, 2, 0.05, -1, 1, 1, false, 0);
    NewItemList(dialog, Source, 0, "");
    AppendListEntry(dialog, Source, "Input A");
    AppendListEntry(dialog, Source, "Input B");
}

void DrawSwatch(std::int16_t k) {
    const DialogItem& item = *items[k];
    Host::PaintRectangle(
        {item.rect.left + 2, item.rect.top + 2, item.rect.right - 2, item.rect.bottom - 2});
}

// The two scales form one radio group: choosing one clears the other.
void ChooseLinear() {
    logarithmic = false;
    Dial::RedrawItem(&dialog, Logarithmic);
}

void ChooseLogarithmic() {
    linear = false;
    Dial::RedrawItem(&dialog, Linear);
}

// Shows the settings in the status line.
void ApplySettings() {
    status[0] = '\0';
    if (hold) {
        Strings::Append(status, "Held, ");
    }
    Strings::Append(status, linear ? FromCString("linear, ") : FromCString("log, "));
    NumberText::AppendInt(gain, status, 0);
    Strings::Append(status, " dB");
    Dial::RedrawItem(&dialog, Status);
}

} // namespace

bool Open() {
    if (!NewDialog(dialog, items, false, false, "Kestrin Dialog", "Kestrin", 0, 9, ItemCount, 463,
                   480, 200, 172, 1)) {
        return false;
    }
    if (!Dial::OpenDialog(dialog, 8, Define, SetUp, false, true, false, true, false)) {
        return false;
    }
    // Opening set every item up afresh: the variables, keys and procedures come now.
    SetItemProcs(dialog, Apply, nullptr, ApplySettings, nullptr);
    SetItemProcs(dialog, Hold, &hold, nullptr, nullptr);
    SetItemProcs(dialog, Linear, &linear, ChooseLinear, nullptr);
    SetItemProcs(dialog, Logarithmic, &logarithmic, ChooseLogarithmic, nullptr);
    SetItemProcs(dialog, Channels, &channels, nullptr, nullptr);
    SetItemProcs(dialog, Gain, &gain, nullptr, nullptr);
    SetItemProcs(dialog, Offset, &offset, nullptr, nullptr);
    SetItemTextVar(dialog, Label, label, sizeof label - 1);
    SetItemTextVar(dialog, Status, status, sizeof status - 1);
    SetItemKey(dialog, Apply, TerminalInput::KeyCharacter, '\r', 0, false, true);
    SetItemKey(dialog, Hold, TerminalInput::KeyCharacter, 'H', 0, true, true);
    SetItemKey(dialog, Linear, TerminalInput::KeyCharacter, 'L', 0, true, true);
    SetItemKey(dialog, Logarithmic, TerminalInput::KeyCharacter, 'G', 0, true, true);
    items[Swatch]->Draw = DrawSwatch;
    Dial::SetDialogProcs(dialog, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, 'K');
    // Opening made the array item the keyboard's item, which would take RETURN; it has no
    // action here, so RETURN is left to the default button.
    dialog.current = 0;
    return true;
}

void Close() {
    Dial::CloseDialog(&dialog);
}

} // namespace KestrinDialog
