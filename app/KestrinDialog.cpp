// Kestrin's main dialog: one item of every kind, beside the main window.
#include "app/KestrinDialog.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/KestrinLog.h"
#include "dialogs/ColorPicker.h"
#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/DialDraw.h"
#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "toolkit/Alerts.h"
#include "toolkit/AskValues.h"
#include "toolkit/EventLoop.h"
#include "toolkit/Graf.h"
#include "toolkit/OffscreenWindows.h"

namespace KestrinDialog {

namespace {

using namespace DialDef;

// The items that the "Settings" pane shows come after the others, and the pane itself last:
// the dialog draws from the last item down, so the pane's frame lies under its items.
enum Item : std::int32_t {
    Apply = 1,
    Hold,
    Linear,
    Logarithmic,
    Channels,
    Gain,
    Level,
    Armed,
    OffsetLabel,
    Offset,
    ZeroLine,
    Status,
    CoupledLabel,
    Coupled,
    RangeLabel,
    Range,
    SourceLabel,
    Source,
    NameLabel,
    Name,
    Both,
    Samples,
    Preview,
    Scope,
    Colour,
    Settings,
    ItemCount = Settings
};
constexpr std::int16_t SettingsGroup = 1;

DialogRecord dialog;
DialogItem* items[ItemCount + 1];

// The application's variables that items edit.
bool hold = false;
bool linear = true;
bool logarithmic = false;
bool armed = false;
bool zeroLine = false;
bool settingsShown = false;
char status[40] = "Ready";
std::uint16_t channels = 0x5;
std::int32_t gain = 12;
double offset = 0.25;
char label[32] = "Trace 1";
std::uint8_t coupled = 0;
std::uint8_t range = 0;
std::uint8_t source = 0;
std::uint16_t sourceMarks = 0;
Host::RGBColor traceColour = {0, 0, 0};

// The source list: two inputs, a third that is not fitted, and two marks after a separator.
constexpr const char* SourceEntries[] = {"Input A", "Input B", "Input C", "-", "Filter", "Invert"};
constexpr std::int16_t AbsentSource = 3;
constexpr std::int16_t FirstSourceMark = 5;

constexpr std::int32_t MinGain = -20;
constexpr std::int32_t MaxGain = 40;

struct Layout {
    Item k;
    std::uint8_t kind;
    const char* name;
    const char* text;
    std::int32_t x, y, w, h; // layout units, y the bottom edge
};

// Two columns of rows 16 units apart; the right column is the "Settings" pane, whose labels
// stand left of their items. The status line runs across both columns, below the pane's frame;
// the box right of the scope shows the trace's colour.
constexpr std::int32_t Row(std::int32_t r) {
    return 22 + r * 16;
}
constexpr Layout layout[] = {
    {Apply, ButtonItem, "apply", "Apply", 5, Row(0), 92, 14},
    {Hold, SwitchItem, "hold", "Hold", 5, Row(1), 92, 14},
    {Linear, RadioButtonItem, "linear", "Linear", 5, Row(2), 92, 14},
    {Logarithmic, RadioButtonItem, "log", "Log", 5, Row(3), 92, 14},
    {Channels, MultiCheckItem, "channels", "Ch 1-4", 5, Row(4), 92, 14},
    {Gain, DragItem, "gain", "", 5, Row(5), 56, 14},
    {Level, UserItem, "level", "", 64, Row(5), 33, 14},
    {Armed, FramedBoolItem, "armed", "Armed", 5, Row(6), 92, 14},
    {OffsetLabel, TextItem, "offsetlabel", "Offset", 5, Row(7), 40, 14},
    {Offset, DragItem, "offset", "", 47, Row(7), 50, 14},
    {ZeroLine, CheckBoxItem, "zeroline", "Zero line", 5, Row(8), 92, 14},
    {Status, FramedTextItem, "status", "Ready", 5, 171, 187, 14},
    {CoupledLabel, TextItem, "coupledlabel", "Coupled", 104, Row(1), 42, 14},
    {Coupled, TrueFalseItem, "coupled", "Coupled", 148, Row(1), 44, 14},
    {RangeLabel, TextItem, "rangelabel", "Range", 104, Row(2), 42, 14},
    {Range, HighLowItem, "range", "Range", 148, Row(2), 44, 14},
    {SourceLabel, TextItem, "sourcelabel", "Source", 104, Row(3), 42, 14},
    {Source, ListItem, "source", "Source", 148, Row(3), 44, 14},
    {NameLabel, TextItem, "namelabel", "Name", 104, Row(4), 42, 14},
    {Name, EditTextItem, "name", "", 148, Row(4), 44, 14},
    {Both, Drag2Item, "both", "Drag gain, offset", 104, Row(5), 88, 14},
    {Samples, ArrayItem, "samples", "Samples: none", 104, Row(6), 88, 14},
    {Preview, OffscreenItem, "preview", "", 104, Row(7), 88, 14},
    {Scope, GraphicsWindowItem, "scope", "", 104, Row(8), 70, 14},
    {Colour, UserItem, "colour", "", 176, Row(8), 16, 14},
    {Settings, PaneItem, "settings", "Settings", 104, Row(0), 54, 14},
};
// The pane's frame below its head, round the right column.
constexpr std::int32_t PaneLeft = 100;
constexpr std::int32_t PaneWidth = 96;
constexpr std::int32_t PaneBottom = 153;

void Define() {
    for (const Layout& l : layout) {
        DefineItem(dialog, l.k, l.kind, FromCString(l.name), true, FromCString(l.text), l.x, l.y,
                   l.w, l.h);
    }
}

void SetUp() {
    SetItemNumber(dialog, Gain, " dB", IntegerFormat, LongIntValue, 6, 0, 1, MinGain, MaxGain, 1,
                  false, 0);
    SetItemNumber(dialog, Offset, "V", FixedFormat, LongRealValue, 5, 2, 0.05, -1, 1, 1, false, 0);
    NewItemList(dialog, Source, SourceLabel, "");
    for (const char* entry : SourceEntries) {
        AppendListEntry(dialog, Source, FromCString(entry));
    }
    EnableListEntry(dialog, Source, AbsentSource, false);
    // T and F choose TRUE and FALSE; S steps the source on, A back. List keys are set before
    // the dialog opens, which finds the highest item with a key.
    SetListKeys(dialog, Coupled, TerminalInput::KeyCharacter, 'T', TerminalInput::KeyCharacter, 'F',
                0, true, true);
    SetListKeys(dialog, Source, TerminalInput::KeyCharacter, 'S', TerminalInput::KeyCharacter, 'A',
                0, true, true);
    SetPaneInner(dialog, Settings, PaneLeft, PaneWidth, PaneBottom - Row(0));
}

Host::Rect PixelRect(const DialogItem& item) {
    return {item.rect.left, item.rect.top, item.rect.right, item.rect.bottom};
}

// The gain as a bar: filled from the left in proportion to MinGain..MaxGain.
void DrawLevel(std::int16_t k) {
    const Host::Rect r = PixelRect(*items[k]);
    Host::FrameRectangle(r);
    const Host::Rect inside = {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    const std::int32_t fill = (inside.right - inside.left) * (gain - MinGain) / (MaxGain - MinGain);
    Host::EraseRectangle(inside);
    Host::PaintRectangle({inside.left, inside.top, inside.left + fill, inside.bottom});
}

// The scale that Linear and Log choose, named and drawn as a curve.
void DrawPreview(std::int16_t k) {
    Graf::GrafPort* port = items[k]->tail.offscreenPort;
    Graf::ErasePort(port);
    Graf::DrawStringWorld(port, 0.04, 0.2, linear ? FromCString("Linear") : FromCString("Log"));
    constexpr int Steps = 20;
    for (int i = 0; i < Steps; ++i) {
        const double t0 = static_cast<double>(i) / Steps;
        const double t1 = static_cast<double>(i + 1) / Steps;
        const auto y = [](double t) { return linear ? t : std::log10(1 + 9 * t); };
        Graf::DrawLine(port, 0.5 + 0.47 * t0, 0.1 + 0.8 * y(t0), 0.5 + 0.47 * t1,
                       0.1 + 0.8 * y(t1));
    }
    OffscreenWindows::CopyToParent(port);
    DialDraw::DrawPortItem(k);
}

// The named trace, right of its name: a sine whose height follows the gain, shifted by the
// offset, and the line it swings about when asked for.
void DrawScope(std::int16_t k) {
    Graf::GrafPort* port = items[k]->tail.itemPort;
    Graf::ErasePort(port);
    Graf::DrawStringWorld(port, 0.03, 0.35, FromCString(label));
    Graf::SetForeRGB(port, traceColour);
    const double height = 0.45 * (gain - MinGain) / (MaxGain - MinGain);
    const double middle = 0.5 + 0.25 * offset;
    if (zeroLine) {
        Graf::DrawLine(port, 0.55, middle, 1, middle);
    }
    constexpr int Steps = 40;
    constexpr double Turn = 4 * std::numbers::pi;
    for (int i = 0; i < Steps; ++i) {
        const double x0 = static_cast<double>(i) / Steps;
        const double x1 = static_cast<double>(i + 1) / Steps;
        Graf::DrawLine(port, 0.55 + 0.45 * x0, middle + height * std::sin(Turn * x0),
                       0.55 + 0.45 * x1, middle + height * std::sin(Turn * x1));
    }
    Graf::SetForeRGB(port, Graf::Black);
    DialDraw::DrawPortItem(k);
}

// The status line, which the log repeats.
void Show(ConstCharArray what) {
    Strings::Assign(status, what);
    Dial::RedrawItem(&dialog, Status);
}

void Say(ConstCharArray what) {
    Show(what);
    KestrinLog::Line(status);
}

// A list's entry in the status line: shown while its menu previews it (not logged), said once
// chosen.
void ReportList(const char* name, Item k) {
    char text[40] = "";
    Strings::Append(text, FromCString(name));
    Strings::Append(text, " ");
    // The entry of the value: a key steps the value without setting the item's text.
    char entry[DialDef::TextSize] = "";
    GetListEntry(dialog, k, *static_cast<const std::uint8_t*>(items[k]->value) + 1, entry);
    Strings::Append(text, entry);
    if (k == Source && (sourceMarks & 1u) != 0) {
        Strings::Append(text, ", filtered");
    }
    if (k == Source && (sourceMarks & 2u) != 0) {
        Strings::Append(text, ", inverted");
    }
    if (Dial::EventState() == 1) {
        Show(text);
    } else {
        Say(text);
    }
}

void ReportCoupled() {
    ReportList("Coupled", Coupled);
}

void ReportRange() {
    ReportList("Range", Range);
}

void ReportSource() {
    ReportList("Source", Source);
}

void RedrawScope() {
    Dial::RedrawItem(&dialog, Scope);
    Dial::RedrawItem(&dialog, Colour);
}

// The trace's colour, framed; a click on it chooses another.
void DrawColourBox(std::int16_t k) {
    const Host::Rect r = PixelRect(*items[k]);
    Host::FrameRectangle(r);
    Host::SetForeColorRGB(traceColour);
    Host::PaintRectangle({r.left + 2, r.top + 2, r.right - 2, r.bottom - 2});
    Host::SetForeColorRGB(Graf::Black);
}

// The trace's colour, chosen with the colour picker; the scope follows every change.
void PickTraceColour() {
    const Host::RGBColor before = traceColour;
    ColorPicker::PickColor(&dialog, traceColour, 0, 0, 0, RedrawScope,
                           EventLoop::RedrawEventWindow);
    if (traceColour.red == before.red && traceColour.green == before.green &&
        traceColour.blue == before.blue) {
        Say("Colour unchanged");
        return;
    }
    char text[40] = "Colour ";
    NumberText::AppendInt(traceColour.red >> 8, text, 0);
    Strings::Append(text, ", ");
    NumberText::AppendInt(traceColour.green >> 8, text, 0);
    Strings::Append(text, ", ");
    NumberText::AppendInt(traceColour.blue >> 8, text, 0);
    Say(text);
    RedrawScope();
}

// The two scales form one radio group: choosing one clears the other.
void ChooseLinear() {
    logarithmic = false;
    Dial::RedrawItem(&dialog, Logarithmic);
    Dial::RedrawItem(&dialog, Preview);
    KestrinLog::Line("Scale linear");
}

void ChooseLogarithmic() {
    linear = false;
    Dial::RedrawItem(&dialog, Linear);
    Dial::RedrawItem(&dialog, Preview);
    KestrinLog::Line("Scale log");
}

void ToggleHold() {
    KestrinLog::Line(hold ? FromCString("Hold on") : FromCString("Hold off"));
}

// Shows the settings in the status line.
void ApplySettings() {
    char text[40] = "";
    if (hold) {
        Strings::Append(text, "Held, ");
    }
    Strings::Append(text, linear ? FromCString("linear, ") : FromCString("log, "));
    NumberText::AppendInt(gain, text, 0);
    Strings::Append(text, " dB");
    Say(text);
}

// A gain typed into its field, held within MinGain..MaxGain by the dialog.
void ReportGain() {
    char text[40] = "Gain ";
    NumberText::AppendInt(gain, text, 0);
    Strings::Append(text, " dB");
    Say(text);
    Dial::RedrawItem(&dialog, Level);
    Dial::RedrawItem(&dialog, Scope);
}

// An offset with two decimals and its unit. The field is wide enough for every offset (width
// 0 would show only stars), its leading blanks dropped.
void AppendVolts(double volts, CharArray text) {
    char number[16] = "";
    NumberText::AppendFixed(volts, number, 5, 2);
    Strings::StripLeading(number, ' ');
    Strings::Append(text, number);
    Strings::Append(text, " V");
}

// The offset is dragged with the mouse: the scope follows every step, and the status line
// reports the value where the drag ended.
void OffsetDragged() {
    Dial::RedrawItem(&dialog, Scope);
    if (Dial::EventState() == 1) {
        return; // still dragging
    }
    char text[40] = "Offset ";
    AppendVolts(offset, text);
    Say(text);
}

// A name typed into its field names the trace.
void ReportName() {
    char text[40] = "Name ";
    Strings::Append(text, label);
    Say(text);
    Dial::RedrawItem(&dialog, Scope);
}

void ToggleZeroLine() {
    Dial::RedrawItem(&dialog, Scope);
    KestrinLog::Line(zeroLine ? FromCString("Zero line shown") : FromCString("Zero line hidden"));
}

void ToggleArmed() {
    Say(armed ? FromCString("Trigger armed") : FromCString("Trigger off"));
}

// The pane shows its items while it is chosen; a second click hides them.
void ChooseSettings() {
    Dial::SelectPane(&dialog, settingsShown ? Settings : 0, settingsShown ? SettingsGroup : 0);
    Say(settingsShown ? FromCString("Settings shown") : FromCString("Settings hidden"));
}

// The close box hides the dialog (the close is granted); Windows > Dialog shows it again.
bool HideOnClose(std::int16_t) {
    Dial::HideDialog(&dialog);
    KestrinLog::Line("Dialog hidden");
    return true;
}

} // namespace

bool Open() {
    // Configurable and storable: its layout is edited with caps lock and kept in Kestrin.dia.
    if (!NewDialog(dialog, items, true, true, "Kestrin Dialog", "Kestrin", 0, 9, ItemCount, 463,
                   480, 200, 172, 2)) {
        return false;
    }
    if (!Dial::OpenDialog(dialog, 8, Define, SetUp, true, true, false, true, false)) {
        return false;
    }
    // Opening set every item up afresh: the variables, keys and procedures come now.
    SetItemProcs(dialog, Apply, nullptr, ApplySettings, nullptr);
    SetItemProcs(dialog, Hold, &hold, ToggleHold, nullptr);
    SetItemProcs(dialog, Linear, &linear, ChooseLinear, nullptr);
    SetItemProcs(dialog, Logarithmic, &logarithmic, ChooseLogarithmic, nullptr);
    SetItemProcs(dialog, Channels, &channels, nullptr, nullptr);
    SetItemProcs(dialog, Gain, &gain, ReportGain, nullptr);
    SetItemProcs(dialog, Armed, &armed, ToggleArmed, nullptr);
    SetItemProcs(dialog, Offset, &offset, OffsetDragged, nullptr);
    SetItemProcs(dialog, ZeroLine, &zeroLine, ToggleZeroLine, nullptr);
    SetItemProcs(dialog, Settings, &settingsShown, ChooseSettings, nullptr);
    SetItemProcs(dialog, Name, nullptr, ReportName, nullptr);
    SetItemProcs(dialog, Coupled, &coupled, ReportCoupled, nullptr);
    SetItemProcs(dialog, Range, &range, ReportRange, nullptr);
    SetItemProcs(dialog, Source, &source, ReportSource, nullptr);
    SetItemProcs(dialog, Colour, nullptr, PickTraceColour, nullptr);
    items[Source]->tail.list.markSetPointer = &sourceMarks;
    items[Source]->tail.list.firstMarkEntry = FirstSourceMark;
    SetItemTextVar(dialog, Name, label, sizeof label - 1);
    SetItemTextVar(dialog, Status, status, sizeof status - 1);
    SetItemKey(dialog, Apply, TerminalInput::KeyCharacter, '\r', 0, false, true);
    SetItemKey(dialog, Hold, TerminalInput::KeyCharacter, 'H', 0, true, true);
    SetItemKey(dialog, Linear, TerminalInput::KeyCharacter, 'L', 0, true, true);
    SetItemKey(dialog, Logarithmic, TerminalInput::KeyCharacter, 'G', 0, true, true);
    SetItemGroup(dialog, SettingsGroup, CoupledLabel, Colour);
    // Set-up gave the multicheck 16 boxes; four channels fit beside their label.
    SetItemNumber(dialog, Channels, "", IntegerFormat, Set16Value, 79, 4, 0, 0, 0, 0, false, 0);
    // Clicks that act today: the gain and the name are edited by typing (a click, or TAB to
    // them), the armed flag is shown framed but takes clicks, and the offset is dragged. The
    // array has no procedures: it shows what it holds and takes no clicks.
    items[Gain]->typeOnly = true;
    items[Armed]->enabled = true;
    items[Samples]->enabled = false;
    items[Level]->enabled = false;
    items[Both]->active = false;
    items[Level]->Draw = DrawLevel;
    items[Samples]->Draw = DialDraw::DrawFramedText;
    items[Preview]->Draw = DrawPreview;
    items[Scope]->Draw = DrawScope;
    items[Colour]->Draw = DrawColourBox;
    Dial::SetDialogProcs(dialog, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, HideOnClose, nullptr, nullptr, 'K');
    // Opening made the array item the keyboard's item, which would take RETURN; it has no
    // action here, so RETURN is left to the default button.
    dialog.current = 0;
    Dial::SelectPane(&dialog, Settings, SettingsGroup);
    return true;
}

void Close() {
    Dial::CloseDialog(&dialog);
}

DialDef::DialogRecord& Record() {
    return dialog;
}

void Show() {
    Dial::ShowDialog(&dialog);
    Dial::SelectDialog(&dialog);
    KestrinLog::Line("Dialog shown");
}

void AskName() {
    char name[sizeof label];
    Strings::Assign(name, label);
    if (!Alerts::AskString("Trace name:", name)) {
        return;
    }
    Strings::Assign(label, name);
    Dial::RedrawItem(&dialog, Name);
    Dial::RedrawItem(&dialog, Scope);
    char text[64] = "Trace named ";
    Strings::Append(text, label);
    KestrinLog::Line(text);
}

void AskGainOffset() {
    std::int32_t newGain = gain;
    double newOffset = offset;
    if (!AskValues::AskValues2("Trace", "Gain (dB)", &newGain, AskValues::Integer32, "Offset (V)",
                               &newOffset, AskValues::Real64)) {
        return;
    }
    gain = std::clamp(newGain, MinGain, MaxGain);
    offset = std::clamp(newOffset, -1.0, 1.0);
    char text[60] = "Gain ";
    NumberText::AppendInt(gain, text, 0);
    Strings::Append(text, " dB, offset ");
    AppendVolts(offset, text);
    Say(text);
    Dial::RedrawItem(&dialog, Gain);
    Dial::RedrawItem(&dialog, Level);
    Dial::RedrawItem(&dialog, Offset);
    Dial::RedrawItem(&dialog, Scope);
}

void ResetValues() {
    hold = false;
    linear = true;
    logarithmic = false;
    armed = false;
    zeroLine = false;
    channels = 0x5;
    gain = 12;
    offset = 0.25;
    coupled = 0;
    range = 0;
    source = 0;
    sourceMarks = 0;
    traceColour = Graf::Black;
    Dial::RedrawValues(&dialog);
    Dial::RedrawItem(&dialog, Level);
    Dial::RedrawItem(&dialog, Preview);
    RedrawScope();
    Say("Values reset");
}

} // namespace KestrinDialog
