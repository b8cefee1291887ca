// Pop-up lists through real input: a click on a list item sent with SendInput opens the item's
// menu, which keys and clicks sent the same way answer while a timer looks at the open menu;
// the value, the marks, the text and the reports are read back afterwards.
#include <gtest/gtest.h>

#include "tests/dialogs/ItemDialog.h"

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/DialDraw.h"
#include "dialogs/DialSupport.h"
#include "dialogs/DialogPopup.h"
#include "host/HostMenus.h"
#include "host/MenuState.h"
#include "runtime/Strings.h"
#include "tests/support/TestSupport.h"
#include "toolkit/EventLoop.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace {

using namespace ItemDialog;
using Lines = std::vector<std::string>;

// --- Real input -------------------------------------------------------------------------------

void MoveMouse(POINT at) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    input.mi.dy = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

void ClickAtScreen(POINT at) {
    MoveMouse(at);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
}

void PressKey(WORD key) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

POINT Middle(const RECT& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT ItemMiddleOnScreen(TestDialog& t, std::int16_t k) {
    const DialDef::ItemRect& r = t.At(k).rect;
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(t.hwnd, &p);
    return p;
}

// --- A pop-up answered step by step -----------------------------------------------------------

// One action on the open menu, entries numbered from 1.
struct Step {
    enum Kind { Key, Hover, Click, Preview } kind;
    int arg; // the virtual key or the entry
};
Step Press(WORD key) {
    return {Step::Key, key};
}
Step Hover(int entry) {
    return {Step::Hover, entry};
}
Step Choose(int entry) {
    return {Step::Click, entry};
}
// The highlight procedure called as the host menu calls it.
Step Highlight(int entry) {
    return {Step::Preview, entry};
}

// The open menu and the item as a timer tick found them, before its step acted.
struct Look {
    std::uint8_t value = 0;
    std::string text;
    std::vector<int> checked; // entries with a check mark
    std::vector<RECT> entries;
    std::uint32_t linkedPixel = 0;
    POINT pointer = {};
};

struct MenuRun {
    TestDialog* t = nullptr;
    std::int16_t k = 0;
    std::vector<Step> steps;
    std::size_t next = 0;
    std::vector<Look> looks;
    DWORD started = 0;
    DWORD lastStep = 0;
    bool finished = false;
    bool stuck = false; // the steps ran out with the menu still open
};
MenuRun run;

HMENU Popup(TestDialog& t, std::int16_t k) {
    return t.At(k).tail.list.menu->popup;
}

std::vector<int> Checked(HMENU menu) {
    std::vector<int> checked;
    for (int n = 1; n <= GetMenuItemCount(menu); ++n) {
        if ((GetMenuState(menu, static_cast<UINT>(n - 1), MF_BYPOSITION) & MF_CHECKED) != 0) {
            checked.push_back(n);
        }
    }
    return checked;
}

Look LookNow() {
    DialDef::DialogItem& item = run.t->At(run.k);
    const HMENU menu = Popup(*run.t, run.k);
    Look look;
    look.value = *static_cast<std::uint8_t*>(item.value);
    look.text = item.text;
    look.checked = Checked(menu);
    GetCursorPos(&look.pointer);
    for (int n = 1; n <= GetMenuItemCount(menu); ++n) {
        RECT r = {};
        GetMenuItemRect(nullptr, menu, static_cast<UINT>(n - 1), &r);
        look.entries.push_back(r);
    }
    const std::int16_t linked = item.tail.list.linkedItem;
    if (linked > 0) {
        const DialDef::ItemRect& r = run.t->At(linked).rect;
        look.linkedPixel =
            TestSupport::ReadPixel(run.t->hwnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    return look;
}

// Set while a step calls the highlight procedure itself.
bool highlighting = false;

void Perform(const Step& step) {
    const HMENU menu = Popup(*run.t, run.k);
    RECT r = {};
    switch (step.kind) {
    case Step::Key:
        PressKey(static_cast<WORD>(step.arg));
        break;
    case Step::Hover:
    case Step::Click:
        GetMenuItemRect(nullptr, menu, static_cast<UINT>(step.arg - 1), &r);
        if (step.kind == Step::Hover) {
            MoveMouse(Middle(r));
        } else {
            ClickAtScreen(Middle(r));
        }
        break;
    case Step::Preview:
        highlighting = true;
        DialogPopup::PreviewEntry(step.arg);
        highlighting = false;
        break;
    }
}

void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    if (Dial::OpenListItem == 0) {
        if (run.next > 0 || GetTickCount() - run.started > 1500) {
            KillTimer(nullptr, id);
            run.finished = true;
        }
        return;
    }
    if (run.next == run.steps.size()) {
        // Input is read before timers: the last step has acted, and the menu should be gone.
        if (GetTickCount() - run.lastStep > 1000) {
            run.stuck = true;
            PressKey(VK_ESCAPE);
        }
        return;
    }
    run.looks.push_back(LookNow());
    Perform(run.steps[run.next++]);
    run.lastStep = GetTickCount();
}

// A real click on item k; the menu it opens gets the steps, one every 100 ms.
void RunMenu(TestDialog& t, std::int16_t k, std::vector<Step> steps) {
    run = {};
    run.t = &t;
    run.k = k;
    run.steps = std::move(steps);
    run.started = GetTickCount();
    SetTimer(nullptr, 0, 100, Tick);
    ClickAtScreen(ItemMiddleOnScreen(t, k));
    while (!run.finished && GetTickCount() - run.started < 10000) {
        EventLoop::DoEvent(true);
    }
    Drain();
    EXPECT_TRUE(run.finished);
    EXPECT_FALSE(run.stuck) << "the menu stayed open after the last step";
}

// For an action that is not a click on item k: a menu that opens after all is looked at and
// left with ESC. UntilWatched steps the events until the watch ends (at most 5 s).
void WatchForAMenu(TestDialog& t, std::int16_t k) {
    run = {};
    run.t = &t;
    run.k = k;
    run.steps = {Press(VK_ESCAPE)};
    run.started = GetTickCount();
    SetTimer(nullptr, 0, 100, Tick);
}

void UntilWatched() {
    while (!run.finished && GetTickCount() - run.started < 5000) {
        EventLoop::DoEvent(true);
    }
}

// The values the item held at each look.
std::vector<int> ValuesSeen() {
    std::vector<int> values;
    for (const Look& look : run.looks) {
        values.push_back(look.value);
    }
    return values;
}

// --- The reports ------------------------------------------------------------------------------

// The event state each Action of the list saw.
std::vector<int> statesSeen;

void StateAction() {
    Log.push_back(std::string(1, Dial::Engine.dialog->idChar) + " Action " +
                  std::to_string(Dial::Engine.item));
    statesSeen.push_back(Dial::EventState());
}

// A preview of item k, `previews` times, then the whole report of a change (with the Action
// or without it).
Lines Reported(std::int16_t k, int previews, bool action) {
    const std::string n = std::to_string(k);
    Lines lines;
    for (int i = 0; i < previews; ++i) {
        lines.insert(lines.end(), {"A ItemAction " + n, "A Action " + n});
    }
    if (action) {
        lines.insert(lines.end(), {"A ItemAction " + n, "A Action " + n});
    }
    lines.insert(lines.end(), {"A ItemHit " + n, "A Draw " + n, "A AfterItem " + n});
    return lines;
}

class PopupLists : public testing::Test {
  protected:
    void SetUp() override {
        SetUpEngine();
        ASSERT_TRUE(Open(a, "Alpha", 'A', 40));
        Settle(a, true);
        MakeCurrent(a);
        a.At(List).Action = StateAction;
        a.At(TrueFalse).Action = StateAction;
        statesSeen.clear();
        Log.clear();
    }
    void TearDown() override {
        Close(a);
        Close(b);
        RestoreEngine();
    }
    std::uint16_t& Marks() { return *a.At(List).tail.list.markSetPointer; }
    // Entries 5 to 7 after "four": a separator, "Mark A" and "Mark B", the last two standing for
    // bits 0 and 1 of the mark set.
    void AddMarks(std::uint16_t marks) {
        for (const char* entry : {"-", "Mark A", "Mark B"}) {
            DialDef::AppendListEntry(
                a.dialog, List, ConstCharArray(entry, static_cast<std::int32_t>(strlen(entry))));
        }
        a.At(List).tail.list.firstMarkEntry = 6;
        Marks() = marks;
    }

    TestDialog a, b;
};

// --- Choosing ---------------------------------------------------------------------------------

TEST_F(PopupLists, AChosenEntryBecomesTheValueAfterItsPreviews) {
    // The list holds "one", a separator, "three" (the value), "four"; the true-false item
    // FALSE (the value) and TRUE. The menu opens with the current entry under the pointer.
    const struct {
        const char* name;
        std::int16_t k;
        std::vector<Step> steps;
        std::vector<int> values; // at each step, before it acts
        int previews;
        std::uint8_t after;
        const char* text;
    } cases[] = {
        {"arrows over the separator, RETURN",
         List,
         {Hover(4), Press(VK_UP), Press(VK_UP), Press(VK_RETURN)},
         {2, 3, 2, 0},
         3,
         0,
         "one"},
        {"a click on an entry", List, {Hover(4), Choose(4)}, {2, 3}, 1, 3, "four"},
        {"down to TRUE, RETURN",
         TrueFalse,
         {Hover(1), Press(VK_DOWN), Press(VK_RETURN)},
         {0, 0, 1},
         1,
         1,
         "TRUE"},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        a.values.list = 2;
        a.values.trueFalse = 0;
        Log.clear();
        statesSeen.clear();
        RunMenu(a, cs.k, cs.steps);
        EXPECT_EQ(ValuesSeen(), cs.values);
        const std::uint8_t value = cs.k == List ? a.values.list : a.values.trueFalse;
        EXPECT_EQ(value, cs.after);
        EXPECT_STREQ(a.At(cs.k).text, cs.text);
        EXPECT_EQ(Log, Reported(cs.k, cs.previews, true));
        std::vector<int> states(static_cast<std::size_t>(cs.previews), 1);
        states.push_back(3);
        EXPECT_EQ(statesSeen, states) << "previews track (1), the choice changes (3)";
        EXPECT_EQ(Dial::EventState(), 0);
        EXPECT_EQ(Dial::OpenListItem, 0);
        EXPECT_EQ(Host::MenuSelectHook, nullptr);
        EXPECT_TRUE(Checked(Popup(a, cs.k)).empty()) << "the check marks go with the menu";
    }
}

TEST_F(PopupLists, PreviewedEntriesShowTheirTextWithTheUnit) {
    Strings::Assign(a.At(List).unit, " Hz");
    RunMenu(a, List, {Hover(4), Hover(1), Press(VK_ESCAPE)});
    ASSERT_EQ(run.looks.size(), 3u);
    EXPECT_EQ(run.looks[1].text, "four Hz");
    EXPECT_EQ(run.looks[2].text, "one Hz");
    EXPECT_STREQ(a.At(List).text, "three Hz") << "the text follows the value put back";
}

TEST_F(PopupLists, LeavingWithoutAChoicePutsTheValueBackAndActsOnceMore) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        int previews;
    } cases[] = {
        {"ESC after two previews", {Hover(4), Hover(1), Press(VK_ESCAPE)}, 2},
        {"ESC at once", {Press(VK_ESCAPE)}, 0},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        Log.clear();
        statesSeen.clear();
        RunMenu(a, List, cs.steps);
        EXPECT_EQ(a.values.list, 2);
        EXPECT_STREQ(a.At(List).text, "three");
        EXPECT_EQ(Log, Reported(List, cs.previews, true));
        ASSERT_FALSE(statesSeen.empty());
        EXPECT_EQ(statesSeen.back(), 2) << "no choice";
    }
}

TEST_F(PopupLists, LeavingWithoutAChoicePutsTheMarksBack) {
    AddMarks(0x0002);
    // The preview's Action changes the marks; leaving the menu restores them.
    a.At(List).Action = [] {
        StateAction();
        if (Dial::EventState() == 1) {
            *DialDef::Item(*Dial::Engine.dialog, List)->tail.list.markSetPointer = 0x00FF;
        }
    };
    RunMenu(a, List, {Hover(4), Press(VK_ESCAPE)});
    EXPECT_EQ(statesSeen, (std::vector<int>{1, 2})) << "a preview, then leaving";
    EXPECT_EQ(Marks(), 0x0002);
    EXPECT_EQ(a.values.list, 2);
}

TEST_F(PopupLists, TheCurrentEntryAgainActsOnlyWithAlwaysExecute) {
    for (const bool always : {false, true}) {
        SCOPED_TRACE(always ? "always execute" : "plain");
        a.At(List).alwaysExecute = always;
        Log.clear();
        RunMenu(a, List, {Choose(3)});
        EXPECT_EQ(a.values.list, 2);
        EXPECT_EQ(Log, Reported(List, 0, always));
    }
}

// Switched off (while recording without executing), no Action runs: not for the previews, not
// for a choice, not for leaving without one (the previews ran none to undo), not with
// always-execute.
TEST_F(PopupLists, WithoutItemProceduresNothingRunsButTheReports) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        bool always;
        std::uint8_t after;
    } cases[] = {
        {"a choice after a preview", {Hover(4), Choose(1)}, false, 0},
        {"leaving without a choice", {Hover(4), Press(VK_ESCAPE)}, false, 2},
        {"the current entry with always-execute", {Choose(3)}, true, 2},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        a.values.list = 2;
        a.At(List).alwaysExecute = cs.always;
        Log.clear();
        Dial::ExecuteItemProcs = false;
        RunMenu(a, List, cs.steps);
        Dial::ExecuteItemProcs = true;
        EXPECT_EQ(a.values.list, cs.after);
        EXPECT_EQ(Log, (Lines{"A ItemHit 7", "A Draw 7", "A AfterItem 7"}));
    }
}

// A key shortcut steps the value (over a separator) and acts without a menu; past the end it
// changes nothing and only AfterItem hears of it.
TEST_F(PopupLists, AKeyStepsTheValueWithoutAMenu) {
    const struct {
        const char* name;
        std::int16_t k;
        UINT key;
        std::uint8_t before, after;
        bool acts;
    } cases[] = {
        {"n: the next entry", List, 'N', 2, 3, true},
        {"p: back over the separator", List, 'P', 2, 0, true},
        {"n at the last entry", List, 'N', 3, 3, false},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        std::uint8_t& value = cs.k == List ? a.values.list : a.values.trueFalse;
        value = cs.before;
        Log.clear();
        statesSeen.clear();
        WatchForAMenu(a, cs.k);
        Key(a, cs.key);
        UntilWatched();
        EXPECT_TRUE(run.looks.empty()) << "no menu popped up";
        EXPECT_EQ(value, cs.after);
        const std::string n = std::to_string(cs.k);
        EXPECT_EQ(EntriesFor(cs.k), cs.acts ? Reported(cs.k, 0, true) : Lines{"A AfterItem " + n});
        EXPECT_EQ(statesSeen, cs.acts ? std::vector<int>{3} : std::vector<int>{});
    }
}

// The item drawn as a list: after leaving without a choice it shows what it showed before the
// menu, after a choice the chosen entry.
TEST_F(PopupLists, TheItemIsDrawnBackAfterTheMenu) {
    a.At(List).Draw = DialDraw::DrawList;
    const DialDef::ItemRect& r = a.At(List).rect;
    const auto itemPixels = [&] {
        const TestSupport::Image image = TestSupport::CaptureClient(a.hwnd);
        std::vector<std::uint32_t> pixels;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                pixels.push_back(image.At(x, y));
            }
        }
        return pixels;
    };
    Dial::RedrawItem(&a.dialog, List);
    Drain();
    const std::vector<std::uint32_t> three = itemPixels();
    RunMenu(a, List, {Hover(4), Hover(1), Press(VK_ESCAPE)});
    EXPECT_EQ(itemPixels(), three) << "left without a choice";
    RunMenu(a, List, {Choose(4)});
    const std::vector<std::uint32_t> four = itemPixels();
    EXPECT_NE(four, three) << "\"four\" chosen";
    a.values.list = 2;
    Dial::RedrawItem(&a.dialog, List);
    Drain();
    EXPECT_EQ(itemPixels(), three) << "the value's own drawing";
}

// --- Marks ------------------------------------------------------------------------------------

TEST_F(PopupLists, AMarkEntryTogglesItsBitAndKeepsTheValue) {
    const struct {
        const char* name;
        std::uint16_t before;
        int entry;
        std::uint16_t after;
        std::vector<int> checkedWhileOpen;
    } cases[] = {
        {"Mark A on", 0x0002, 6, 0x0003, {3, 7}},
        {"Mark B off", 0x0002, 7, 0x0000, {3, 7}},
        {"Mark B on, bits beyond kept", 0x8000, 7, 0x8002, {3}},
    };
    AddMarks(0);
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        Marks() = cs.before;
        a.values.list = 2;
        Log.clear();
        RunMenu(a, List, {Choose(cs.entry)});
        EXPECT_EQ(Marks(), cs.after);
        EXPECT_EQ(a.values.list, 2);
        EXPECT_STREQ(a.At(List).text, "three");
        ASSERT_FALSE(run.looks.empty());
        EXPECT_EQ(run.looks[0].checked, cs.checkedWhileOpen);
        EXPECT_TRUE(Checked(Popup(a, List)).empty());
        // Moving onto the mark entry previewed it (the value came back); the change is the
        // marks'.
        EXPECT_EQ(Log, Reported(List, 1, true));
    }
}

TEST_F(PopupLists, AValueEntryOfAListWithMarksLeavesTheMarks) {
    AddMarks(0x0001);
    RunMenu(a, List, {Choose(4)});
    EXPECT_EQ(a.values.list, 3);
    EXPECT_EQ(Marks(), 0x0001);
}

// --- Previews ---------------------------------------------------------------------------------

TEST_F(PopupLists, SeparatorsAndDisabledEntriesAreNeverPreviewed) {
    DialDef::EnableListEntry(a.dialog, List, 4, false); // "four"
    RunMenu(a, List,
            {Hover(2), Hover(4), Highlight(2), Highlight(4), Highlight(0), Highlight(9),
             Press(VK_ESCAPE)});
    for (const int value : ValuesSeen()) {
        EXPECT_EQ(value, 2);
    }
    EXPECT_EQ(Log, Reported(List, 0, true)) << "only the Action of leaving without a choice";
}

TEST_F(PopupLists, EachPreviewRunsTheTrackingProcedureAndTheEventFilter) {
    // What the two slots saw while the steps called the highlight procedure.
    static Lines seen;
    seen.clear();
    a.At(List).Tracking = [](std::int16_t k) {
        if (highlighting) {
            seen.push_back("Tracking " + std::to_string(k));
        }
    };
    const Dial::EventFilterProc filter = Dial::EventFilter;
    Dial::EventFilter = [](ANSITerm::TermRec* window, DialDef::DialogRecord* d,
                           DialDef::KeyCode& code, char&, DialDef::ModifierSet&, bool wait) {
        if (highlighting) {
            seen.push_back(std::string("Filter ") + d->idChar + " " + std::to_string(code) +
                           (window == d->terminal ? " own terminal" : "") + (wait ? " wait" : ""));
        }
    };
    RunMenu(a, List, {Highlight(4), Highlight(2), Press(VK_ESCAPE)});
    Dial::EventFilter = filter;
    EXPECT_EQ(a.values.list, 2);
    EXPECT_EQ(seen, (Lines{"Tracking 7", "Filter A 0 own terminal", "Tracking 7",
                           "Filter A 0 own terminal"}));
}

// --- Check marks and placement ----------------------------------------------------------------

TEST_F(PopupLists, OnlyAValueInTheValueRangeGetsACheck) {
    const struct {
        std::uint8_t value;
        std::uint8_t firstValueEntry;
        std::vector<int> checked;
    } cases[] = {
        {2, 0, {3}}, {0, 2, {}}, // "one" is a title above the values
        {2, 2, {3}},             // the first value
        {3, 3, {4}}, {2, 3, {}},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(std::to_string(cs.value) + " from " + std::to_string(cs.firstValueEntry));
        a.values.list = cs.value;
        a.At(List).tail.list.firstValueEntry = cs.firstValueEntry;
        RunMenu(a, List, {Press(VK_ESCAPE)});
        ASSERT_EQ(run.looks.size(), 1u);
        EXPECT_EQ(run.looks[0].checked, cs.checked);
        EXPECT_TRUE(Checked(Popup(a, List)).empty());
    }
}

TEST_F(PopupLists, TheMenuOpensWithTheCurrentEntryUnderThePointer) {
    for (const std::uint8_t value : {0, 2, 3}) {
        SCOPED_TRACE(static_cast<int>(value));
        a.values.list = value;
        RunMenu(a, List, {Press(VK_ESCAPE)});
        ASSERT_EQ(run.looks.size(), 1u);
        const Look& look = run.looks[0];
        const RECT entry = look.entries[value];
        EXPECT_TRUE(PtInRect(&entry, look.pointer))
            << "entry " << entry.left << "," << entry.top << " to " << entry.right << ","
            << entry.bottom << "; pointer " << look.pointer.x << "," << look.pointer.y;
    }
}

// The menu bar's height is not an entry's: once the menu has been laid out, the heights the
// host reports place a long list's current entry under the pointer too.
TEST_F(PopupLists, ALongListShownBeforeOpensWithTheCurrentEntryUnderThePointer) {
    for (int i = 5; i <= 16; ++i) {
        const std::string entry = "entry " + std::to_string(i);
        DialDef::AppendListEntry(
            a.dialog, List, ConstCharArray(entry.c_str(), static_cast<std::int32_t>(entry.size())));
    }
    a.values.list = 13;
    RunMenu(a, List, {Press(VK_ESCAPE)});
    RunMenu(a, List, {Press(VK_ESCAPE)});
    ASSERT_EQ(run.looks.size(), 1u);
    const Look& look = run.looks[0];
    const RECT entry = look.entries[13];
    EXPECT_TRUE(PtInRect(&entry, look.pointer))
        << "entry " << entry.left << "," << entry.top << " to " << entry.right << ","
        << entry.bottom << "; pointer " << look.pointer.x << "," << look.pointer.y;
}

TEST_F(PopupLists, TheLinkedLabelIsInvertedWhileTheMenuIsOpen) {
    a.At(List).tail.list.linkedItem = User; // white, drawn by nothing
    const DialDef::ItemRect& r = a.At(User).rect;
    const int x = (r.left + r.right) / 2;
    const int y = (r.top + r.bottom) / 2;
    const std::uint32_t before = TestSupport::ReadPixel(a.hwnd, x, y);
    RunMenu(a, List, {Press(VK_ESCAPE)});
    ASSERT_EQ(run.looks.size(), 1u);
    EXPECT_EQ(run.looks[0].linkedPixel, before ^ 0x00FFFFFFu);
    EXPECT_EQ(TestSupport::ReadPixel(a.hwnd, x, y), before);
}

// --- Without the menu -------------------------------------------------------------------------

TEST_F(PopupLists, AClickInADialogBehindTheFrontOnlyActs) {
    ASSERT_TRUE(Open(b, "Beta", 'B', 360));
    Settle(b, false);
    ASSERT_TRUE(Dial::SelectDialog(&a.dialog));
    Drain();
    ASSERT_FALSE(Wind::IsFrontWind(b.dialog.port));
    b.At(List).Action = StateAction;
    Log.clear();
    // The click reaches the item as the event step hands it on, B's window staying behind A's.
    DialSupport::SavedState save;
    ASSERT_TRUE(DialSupport::EnterDialog(save, &b.dialog));
    const DialDef::ItemRect& r = b.At(List).rect;
    WatchForAMenu(b, List);
    EXPECT_TRUE(Dial::ItemClick(List, TerminalInput::KeyMouse, '\0', 0, false, true, r.left + 2,
                                r.top + 2));
    DialSupport::LeaveDialog(save);
    UntilWatched();
    EXPECT_TRUE(run.looks.empty()) << "no menu popped up";
    EXPECT_EQ(b.values.list, 2);
    EXPECT_EQ(statesSeen, (std::vector<int>{3}));
    EXPECT_EQ(EntriesFor(List),
              (Lines{"B ItemAction 7", "B Action 7", "B ItemHit 7", "B Draw 7", "B AfterItem 7"}));
}

} // namespace
