// Recorded item steps replayed into a dialog by the macro player (`Macros::ExecuteMacro`, then
// `Macros::PlayNextStep` until the macro ends, as the application's idle time does), against
// the same values set, the same Actions called and the same items redrawn directly; 1,000 and
// 10,000 steps, the best of several rounds of each. Then macro text: lines selected in the
// macro editor and run by ENTER, one `MacroEditor::ExecuteWhileIdle` per null event of the
// event loop (as Kestrin's idle time runs them), against the same lines given to
// `Macros::InterpretLine` directly; 200 and 2,000 lines. The worst ratio is printed last.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "bench/BenchTimer.h"
#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/MacroEditor.h"
#include "dialogs/Macros.h"
#include "host/HostEntry.h"
#include "runtime/Buffer.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/EditBuffers.h"
#include "shell/EditView.h"
#include "shell/KeypadCommands.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellStart.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/EventLoop.h"
#include "toolkit/TerminalInput.h"

namespace {

using DialDef::DialogItem;
using DialDef::DialogRecord;
using DialDef::MacroEntry;

// The dialog the steps are played into: check boxes, framed numbers and drag numbers.
constexpr int Items = 12;
constexpr int Columns = 3;
// The player's macros: each holds StepsPerMacro steps and its end mark.
constexpr int MacroSlots = 20;
constexpr int StepsPerMacro = 50;
constexpr int StepsPerRound = MacroSlots * StepsPerMacro;
constexpr int Rounds = 7;

DialogRecord target;
DialogItem* targetItems[Items + 1];
bool boxes[Items + 1];
std::int32_t counts[Items + 1];
double levels[Items + 1];

// The control dialog: a button per macro and the Record button; never shown.
DialogRecord control;
DialogItem* controlItems[MacroSlots + 2];

std::int64_t actionsRun = 0;
void Action() {
    ++actionsRun;
}

std::uint8_t KindOf(int k) {
    static const std::uint8_t kinds[Columns] = {DialDef::CheckBoxItem, DialDef::FramedNumberItem,
                                                DialDef::DragItem};
    return kinds[(k - 1) % Columns];
}

void DefineTarget() {
    for (int k = 1; k <= Items; ++k) {
        const std::string text = "Item " + std::to_string(k);
        DialDef::DefineItem(target, k, KindOf(k), "item", true,
                            {text.c_str(), static_cast<std::int32_t>(text.size())},
                            8 + (k - 1) % Columns * 130, 24 + (k - 1) / Columns * 20, 120, 16);
    }
}

void SetUpTarget() {
    for (int k = 1; k <= Items; ++k) {
        if (KindOf(k) == DialDef::FramedNumberItem) {
            DialDef::SetItemNumber(target, k, " mV", DialDef::IntegerFormat, DialDef::LongIntValue,
                                   8, 5, 0, 0, 100000, 1, false, 0);
        } else if (KindOf(k) == DialDef::DragItem) {
            DialDef::SetItemNumber(target, k, "V", DialDef::FixedFormat, DialDef::LongRealValue, 8,
                                   2, 0.01, 0, 1000, 1, false, 0);
        }
    }
}

void DefineControl() {
    for (int k = 1; k <= MacroSlots + 1; ++k) {
        DialDef::DefineItem(control, k, DialDef::ButtonItem, "button", true,
                            k <= MacroSlots ? FromCString("empty") : FromCString("Record"), 8,
                            24 + (k - 1) * 20, 80, 16);
    }
}

void NoSetUp() {}

// Step i changes item 1 + i MOD Items to a value of its own.
struct Change {
    std::int16_t item;
    bool box;
    std::int32_t count;
    double level;
};

Change ChangeOf(int i) {
    const auto k = static_cast<std::int16_t>(1 + i % Items);
    return {k, (i / Items) % 2 == 0, 1000 + i, 0.5 * (i % 2000)};
}

// Sets the change into the application's variable of its item.
void Apply(const Change& c) {
    switch (KindOf(c.item)) {
    case DialDef::CheckBoxItem:
        boxes[c.item] = c.box;
        break;
    case DialDef::FramedNumberItem:
        counts[c.item] = c.count;
        break;
    default:
        levels[c.item] = c.level;
        break;
    }
}

// The round's steps, made by the recorder's step maker from the values set.
std::vector<MacroEntry> RecordRound() {
    std::vector<MacroEntry> steps(StepsPerRound);
    for (int i = 0; i < StepsPerRound; ++i) {
        const Change c = ChangeOf(i);
        Apply(c);
        Dial::MakeItemEvent(&target, c.item, steps[i], true);
    }
    return steps;
}

void FillMacros(const std::vector<MacroEntry>& steps) {
    for (int m = 1; m <= MacroSlots; ++m) {
        Macros::MacroSlot* slot = Macros::Slot(m);
        std::memset(slot, 0, sizeof *slot);
        std::strcpy(slot->name, "bench");
        std::memcpy(slot->steps, &steps[(m - 1) * StepsPerMacro],
                    StepsPerMacro * sizeof(MacroEntry));
        slot->steps[StepsPerMacro].item = 0;
    }
}

void PlayRounds(int rounds) {
    for (int r = 0; r < rounds; ++r) {
        for (int m = 1; m <= MacroSlots; ++m) {
            Macros::ExecuteMacro(m);
            while (Macros::Executing) {
                Macros::PlayNextStep();
            }
        }
    }
}

void DirectRounds(int rounds) {
    for (int r = 0; r < rounds; ++r) {
        for (int i = 0; i < StepsPerRound; ++i) {
            const Change c = ChangeOf(i);
            Apply(c);
            targetItems[c.item]->Action();
            Dial::RedrawItem(&target, c.item);
        }
    }
}

void ClearValues() {
    std::memset(boxes, 0, sizeof boxes);
    std::memset(counts, 0, sizeof counts);
    std::memset(levels, 0, sizeof levels);
    actionsRun = 0;
}

bool SameChanges() {
    ClearValues();
    PlayRounds(1);
    const std::int64_t played = actionsRun;
    bool playedBoxes[Items + 1];
    std::int32_t playedCounts[Items + 1];
    double playedLevels[Items + 1];
    std::memcpy(playedBoxes, boxes, sizeof boxes);
    std::memcpy(playedCounts, counts, sizeof counts);
    std::memcpy(playedLevels, levels, sizeof levels);
    ClearValues();
    DirectRounds(1);
    const bool same = std::memcmp(playedBoxes, boxes, sizeof boxes) == 0 &&
                      std::memcmp(playedCounts, counts, sizeof counts) == 0 &&
                      std::memcmp(playedLevels, levels, sizeof levels) == 0;
    if (played != StepsPerRound || actionsRun != StepsPerRound || !same) {
        std::printf("the player ran %lld Actions, the direct calls %lld, of %d steps; values %s\n",
                    static_cast<long long>(played), static_cast<long long>(actionsRun),
                    StepsPerRound, same ? "the same" : "differ");
        return false;
    }
    return true;
}

template <typename Body>
double Time(Body body) {
    return Timed([&] {
        body();
        GdiFlush();
    });
}

bool OpenDialogs() {
    DialDef::InitDialogRecord(target);
    DialDef::InitDialogRecord(control);
    if (!DialDef::NewDialog(target, targetItems, false, false, "Bench", "Bench", 0, 12, Items, 20,
                            200, 420, 180, 1) ||
        !Dial::OpenDialog(target, 8, DefineTarget, SetUpTarget, false, true, true, true, false) ||
        !DialDef::NewDialog(control, controlItems, false, false, "Control", "Control", 0, 12,
                            MacroSlots + 1, 460, 500, 100, 480, 1) ||
        !Dial::OpenDialog(control, 8, DefineControl, NoSetUp, false, true, false, false, false)) {
        return false;
    }
    for (int k = 1; k <= Items; ++k) {
        void* value = KindOf(k) == DialDef::CheckBoxItem       ? static_cast<void*>(&boxes[k])
                      : KindOf(k) == DialDef::FramedNumberItem ? static_cast<void*>(&counts[k])
                                                               : static_cast<void*>(&levels[k]);
        DialDef::SetItemProcs(target, k, value, Action, nullptr);
        // Definition disables framed numbers; these take changes like the others.
        targetItems[k]->enabled = true;
    }
    Dial::SetDialogProcs(target, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, 'B');
    Dial::SetDialogProcs(control, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, 'C');
    return Macros::Setup(&control, 1, MacroSlots, 0, 0, 0, 0, MacroSlots + 1, 1, MacroSlots);
}

// --- Macro text --------------------------------------------------------------------------------

// Line i sets item 1 + i MOD Items of the dialog 'B' to a value of its own.
std::string TextLine(int i) {
    const Change c = ChangeOf(i);
    std::string line = "B " + std::to_string(c.item) + " ";
    switch (KindOf(c.item)) {
    case DialDef::CheckBoxItem:
        return line + (c.box ? "TRUE" : "FALSE");
    case DialDef::FramedNumberItem:
        return line + std::to_string(c.count);
    default:
        return line + std::to_string(c.level);
    }
}

// Kestrin's idle time: the lines of a running execution at every null event.
void IdleFilter(ANSITerm::TermRec*, DialDef::DialogRecord*, TerminalInput::KeyCode& code, char&,
                TerminalInput::ModifierSet&, bool) {
    if (code == TerminalInput::KeyNone) {
        MacroEditor::ExecuteWhileIdle(0.05);
    }
}

// The lines in the macro editor, all of them selected.
void FillEditor(int lines) {
    Buffer::Handle buffer = MacroEditor::Buffer;
    TextLines::DeleteLines(buffer, 1, TextLines::LineCount(buffer));
    for (int i = 0; i < lines; ++i) {
        const std::string text = TextLine(i);
        TextLines::AppendLine(buffer, {text.c_str(), static_cast<std::int32_t>(text.size())});
    }
    TextLines::AppendLine(buffer, "");
    EditBuffers::EditBuffer(buffer, false, false, false);
    KeypadCommands::ResetSelect();
    EditView::GotoLineCol(1, 1);
    KeypadCommands::StartSelect();
    EditView::GotoLineCol(lines + 1, 1);
}

// The selected lines run with ENTER through the event loop; FALSE when the execution did not
// run every line.
bool RunInEditor(int lines) {
    std::uint8_t code = TerminalInput::KeyPadEnter;
    char ch = '\0';
    std::uint8_t modifiers = 0;
    MacroEditor::HandleEvent(code, ch, modifiers);
    while (Macros::Interpreting) {
        EventLoop::CurrentWindow = ShellGlobals::ShellTerminal;
        EventLoop::CurrentDialog = &Dial::EmptyDialog;
        EventLoop::DoEvent(true);
    }
    return EditBuffers::Editor.cursorLine == lines + 1;
}

void InterpretDirectly(int lines) {
    char line[256];
    Macros::InterpretLine(line, true, false, false, false);
    for (int i = 0; i < lines; ++i) {
        Strings::Assign(line, FromCString(TextLine(i).c_str()));
        Macros::InterpretLine(line, false, false, false, false);
    }
    Macros::InterpretLine(line, false, true, false, false);
}

// The Shell's buffers and window, and the macro editor shown on the buffers' own directory.
bool OpenEditor() {
    ShellStart::Init();
    Buffer::SetCurrentDir(Buffer::Create("/BenchShell", Buffer::Directory));
    if (!ShellStart::MakeBufferTree()) {
        std::printf("no Shell buffers\n");
        return false;
    }
    ShellStart::MakeShellWindow();
    MacroEditor::Reset();
    Wind::WindowBounds bounds = {20, 420, 500, 700, 22, 12};
    if (!MacroEditor::OpenMacroEditor(bounds, true, false, false)) {
        std::printf("no macro editor window\n");
        return false;
    }
    Dial::EventFilter = IdleFilter;
    return true;
}

} // namespace

int main() {
    StartBenchHost();
    Dial::Init();
    Macros::Init();
    Buffer::Create("/Shell", Buffer::Directory);
    if (!ANSITerm::StartUp()) {
        std::printf("no terminal heap\n");
        return 1;
    }
    Dial::Reset();
    Macros::Reset();
    Application::ScreenFactor = 1.0;
    Application::FontFactor = 1.0;
    if (!OpenDialogs()) {
        std::printf("no dialogs or no macros\n");
        return 1;
    }
    Host::DrainMessages();
    Dial::DrawDialog(&target);
    FillMacros(RecordRound());

    // A first round of each from cleared values shows that both make the same changes.
    if (!SameChanges()) {
        return 1;
    }

    double worst = 0;
    for (const int rounds : {1, 10}) {
        // Each round times both, so that the machine's load falls on both alike.
        double player = 1e30;
        double direct = 1e30;
        for (int round = 0; round < Rounds; ++round) {
            const double p = Time([&] { PlayRounds(rounds); });
            const double d = Time([&] { DirectRounds(rounds); });
            player = p < player ? p : player;
            direct = d < direct ? d : direct;
        }
        const double ratio = player / direct;
        std::printf("%d steps: player %.1f ms, direct %.1f ms, ratio %.2f\n",
                    rounds * StepsPerRound, player * 1000, direct * 1000, ratio);
        worst = ratio > worst ? ratio : worst;
    }

    if (!OpenEditor()) {
        return 1;
    }
    for (const int lines : {200, 2000}) {
        double editor = 1e30;
        double direct = 1e30;
        for (int round = 0; round < 3; ++round) {
            bool complete = true;
            FillEditor(lines);
            const double e = Time([&] { complete = RunInEditor(lines); });
            if (!complete) {
                std::printf("the editor's execution of %d lines stopped early\n", lines);
                return 1;
            }
            const double d = Time([&] { InterpretDirectly(lines); });
            editor = e < editor ? e : editor;
            direct = d < direct ? d : direct;
        }
        const double ratio = editor / direct;
        std::printf("%d lines of macro text: editor %.0f lines/s, interpreter %.0f lines/s, "
                    "ratio %.2f\n",
                    lines, lines / editor, lines / direct, ratio);
        worst = ratio > worst ? ratio : worst;
    }
    std::printf("ratio: %.2f\n", worst);

    Dial::CloseDialog(&control);
    Dial::CloseDialog(&target);
    Host::ShutDownHost();
    return 0;
}
