// Tool-tip help: help files read into tips of the open dialogs' items (line ends, skipped and
// ending lines, the font line, the tip limit, damaged files), reloads that keep no item on a
// freed or foreign tip, the tip shown beside the mouse and wrapped, its ten seconds, and the
// item finder while Control is held.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/HelpFile.h"
#include "host/HostPorts.h"
#include "host/HostSystem.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Clock.h"
#include "tests/dialogs/DialogEngine.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Application.h"
#include "toolkit/Cursor.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace {

using DialDef::DialogItem;
using DialDef::DialogRecord;

enum : std::int16_t { Apply = 1, Label, Third, Wide, ItemCount = Wide };

DialogRecord dialog;
DialogItem* items[ItemCount + 1];

void Define() {
    using namespace DialDef;
    DefineItem(dialog, Apply, ButtonItem, "apply", true, "Apply", 10, 30, 80, 20);
    DefineItem(dialog, Label, TextItem, "label", true, "Label", 100, 30, 80, 20);
    DefineItem(dialog, Third, CheckBoxItem, "third", true, "Third", 10, 60, 80, 20);
    DefineItem(dialog, Wide, TextItem, "wide", true, "Wide", 100, 60, 80, 20);
}

class HelpFileTest : public testing::Test {
  protected:
    static inline std::uint32_t ticks = 0;
    static std::uint32_t FakeTicks() { return ticks; }

    void SetUp() override {
        ASSERT_TRUE(DialogTests::StartDialogEngine());
        HelpFile::Init();
        HelpFile::Reset();
        savedTicks = Host::ReadTicks;
        ticks = savedTicks();
        Host::ReadTicks = FakeTicks;
        DialDef::InitDialogRecord(dialog);
        ASSERT_TRUE(DialDef::NewDialog(dialog, items, false, false, "Tips", "Tips", 0, 12,
                                       ItemCount, 300, 150, 200, 100, 1));
        ASSERT_TRUE(Dial::OpenDialog(dialog, 8, Define, nullptr, false, true, true, true, false));
        Dial::SetDialogProcs(dialog, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, 'T');
        TestSupport::PumpUntilIdle();
    }
    void TearDown() override {
        HelpFile::Close();
        DialogTests::CloseOrRelease(dialog);
        Host::ReadTicks = savedTicks;
        Clock::Start();
        TestSupport::PumpUntilIdle();
        Host::CancelEvents();
    }

    // Loads the text as a help file, answering any note; the note's text in `note`.
    bool Load(const std::string& text, std::string* note = nullptr) {
        EXPECT_TRUE(folder.Write("tips.txt", text));
        TestSupport::ModalAnswerer answerer("OK");
        const bool loaded = HelpFile::Load(FromCString(folder.File("tips.txt").c_str()));
        if (note != nullptr) {
            *note = answerer.Answered() ? answerer.Text() : "";
        }
        return loaded;
    }
    // The middle of item k in frame-client pixels, moved by dx and dy.
    Host::Point PointOver(std::int16_t k, std::int32_t dx = 0, std::int32_t dy = 0) {
        Wind::WindowBounds b;
        Wind::GetWindBounds(dialog.port, b);
        const DialDef::ItemRect& r = items[k]->rect;
        return {b.left + (r.left + r.right) / 2 + dx, b.top + (r.top + r.bottom) / 2 + dy};
    }
    // A null event with the mouse at the point.
    static void IdleAt(const Host::Point& p) {
        TerminalInput::HostEvent.x = p.x;
        TerminalInput::HostEvent.y = p.y;
        HelpFile::Event(TerminalInput::KeyNone, '\0', 0);
    }
    static bool Shown() { return HelpFile::HelpDialog()->open && HelpFile::HelpDialog()->shown; }
    static Wind::WindowBounds TipBounds() {
        Wind::WindowBounds b;
        Wind::GetWindBounds(HelpFile::HelpDialog()->port, b);
        return b;
    }
    // The title and text shown over item k, "" when no tip shows.
    std::string TipOver(std::int16_t k) {
        HelpFile::HideTip();
        IdleAt(PointOver(k));
        return Shown() ? std::string(HelpFile::TipTitle()) + "|" + HelpFile::TipText() : "";
    }
    void TipsOn() {
        if (!HelpFile::TipsOn()) {
            HelpFile::ToggleTips();
        }
    }

    TestSupport::TempFolder folder;
    Host::TickSource savedTicks = nullptr;
};

TEST_F(HelpFileTest, RecordsGiveTheirItemsTips) {
    const std::string file = "T apply;Apply;Presses it.\r\n"
                             "T 2;Second;By its number\n"
                             "@Macros List;Menu;a menu is skipped\n"
                             "Q apply;Other;a dialog that is not open\n\r"
                             "T nothing;None;no such item\r"
                             "T \"third\";Third\n"
                             "Its text on the next line\n"
                             "T wide;Wide;Before the end\n"
                             "\n"
                             "T apply;After;not read\n";
    ASSERT_TRUE(Load(file));
    EXPECT_TRUE(HelpFile::IsLoaded());
    TipsOn();
    struct Case {
        std::int16_t item;
        std::string tip;
    };
    const Case cases[] = {
        {Apply, "Apply|Presses it."},
        {Label, "Second|By its number"},
        {Third, "Third|Its text on the next line"},
        {Wide, "Wide|Before the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(TipOver(c.item), c.tip);
    }
    std::int32_t w = 0, h = 0;
    EXPECT_TRUE(HelpFile::TipSize(4, w, h));
    EXPECT_FALSE(HelpFile::TipSize(5, w, h));
}

TEST_F(HelpFileTest, TheLastLineWithoutALineEndLosesItsLastCharacter) {
    ASSERT_TRUE(Load("T apply;Apply;Last"));
    TipsOn();
    EXPECT_EQ(TipOver(Apply), "Apply|Las");
}

TEST_F(HelpFileTest, AFontLineNamesTheTipFont) {
    struct Case {
        std::string first;
        std::string font;
    };
    const Case cases[] = {
        {"FONT: Courier New\n", "Courier New"},
        {"font:Courier New\r\n", "Courier New"},
        {"Font:    Times New Roman\n", "Times New Roman"},
        {"FONTS Courier\n", "Arial"},
        {"", "Arial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        HelpFile::Close();
        HelpFile::Reset();
        ASSERT_TRUE(Load(c.first + "T apply;Apply;Its text\n"));
        EXPECT_EQ(std::string(HelpFile::FontName()), c.font);
    }
}

// Every failure says why, once, and leaves help off.
TEST_F(HelpFileTest, DamagedFilesAreNotedAndLeaveHelpOff) {
    struct Case {
        std::string text;
        std::string note;
    };
    const Case cases[] = {
        {"", "HelpFile - file is empty."},
        {"\nT apply;Apply;after the end\n", "Loading \"tips.txt\": file is empty."},
        {"garbage without any record\n", "Loading \"tips.txt\": file is empty."},
        {"T nothing;x;y\n@Macros List;a;b\n", "Loading \"tips.txt\": file is empty."},
        {"T apply\n", "Loading \"tips.txt\": file is empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string note;
        EXPECT_FALSE(Load(c.text, &note));
        EXPECT_EQ(note, c.note + "\n");
        EXPECT_FALSE(HelpFile::IsLoaded());
    }
    std::string note;
    TestSupport::ModalAnswerer answerer("OK");
    EXPECT_FALSE(HelpFile::Load(FromCString(folder.File("missing.txt").c_str())));
    EXPECT_EQ(answerer.Text().rfind("Loading \"missing.txt\": ", 0), 0u) << answerer.Text();
}

TEST_F(HelpFileTest, AtMostTwoThousandTipsAreRead) {
    std::string file;
    for (int i = 0; i < HelpFile::MaxTips + 5; ++i) {
        file += "T apply;Tip " + std::to_string(i + 1) + ";Text\n";
    }
    ASSERT_TRUE(Load(file));
    std::int32_t w = 0, h = 0;
    EXPECT_TRUE(HelpFile::TipSize(HelpFile::MaxTips, w, h));
    EXPECT_FALSE(HelpFile::TipSize(HelpFile::MaxTips + 1, w, h));
    TipsOn();
    EXPECT_EQ(TipOver(Apply), "Tip 2000|Text");
}

// A reload must leave no item on a row of the old table: a failed one keeps the old tips
// whole, a smaller one gives no item the tip of another.
TEST_F(HelpFileTest, ReloadsKeepNoItemOnAFreedOrForeignTip) {
    ASSERT_TRUE(Load("T apply;Apply;First apply\nT label;Label;First label\n"
                     "T third;Third;First third\n"));
    TipsOn();
    EXPECT_EQ(TipOver(Label), "Label|First label");

    std::string note;
    EXPECT_FALSE(Load("", &note));
    EXPECT_FALSE(HelpFile::IsLoaded());
    EXPECT_EQ(TipOver(Label), "Label|First label");
    EXPECT_EQ(TipOver(Third), "Third|First third");

    ASSERT_TRUE(Load("T third;Third;Second third\nT apply;Apply;Second apply\n"));
    EXPECT_EQ(TipOver(Label), "");
    EXPECT_EQ(TipOver(Third), "Third|Second third");
    EXPECT_EQ(TipOver(Apply), "Apply|Second apply");
}

TEST_F(HelpFileTest, TheTipShowsBesideTheMouseAndMovesAwayFromTheScreenEdges) {
    ASSERT_TRUE(Load("T apply;Apply;Short\n"));
    TipsOn();
    std::int32_t w = 0, h = 0;
    ASSERT_TRUE(HelpFile::TipSize(1, w, h));
    const Host::Point p = PointOver(Apply);
    const Host::Rect screen = Host::ScreenRect;
    struct Case {
        const char* where;
        Host::Rect screen;
        std::int32_t left, top;
    };
    const Case cases[] = {
        {"room", screen, p.x + 18, p.y + 4},
        {"right edge", {screen.left, screen.top, p.x + w, screen.bottom}, p.x - w - 4, p.y + 4},
        {"bottom", {screen.left, screen.top, screen.right, p.y + h}, p.x + 18, p.y - h - 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Host::ScreenRect = c.screen;
        HelpFile::HideTip();
        IdleAt(p);
        Host::ScreenRect = screen;
        ASSERT_TRUE(Shown());
        const Wind::WindowBounds b = TipBounds();
        EXPECT_EQ(b.left, c.left);
        EXPECT_EQ(b.top, c.top);
        EXPECT_EQ(b.right - b.left, w);
        EXPECT_EQ(b.bottom - b.top, h);
    }
    // The tip does not take the keyboard from the dialog under the mouse.
    EXPECT_NE(Host::GetFrontWindow(), HelpFile::HelpDialog()->window);
}

// A text too wide for a tip is broken into lines at blanks; the Help window shows them.
TEST_F(HelpFileTest, LongTextsAreWrappedIntoLines) {
    const std::string longText = "This text is much too long for one line of a tip, so it is "
                                 "broken at its blanks into several lines that each fit";
    ASSERT_TRUE(Load("T apply;Apply;Short\nT wide;Wide;" + longText + "\n"));
    TipsOn();
    std::int32_t shortWidth = 0, shortHeight = 0, w = 0, h = 0;
    ASSERT_TRUE(HelpFile::TipSize(1, shortWidth, shortHeight));
    ASSERT_TRUE(HelpFile::TipSize(2, w, h));
    EXPECT_EQ(shortWidth, Application::ScaleToScreen(96));
    EXPECT_EQ(shortHeight, Application::ScaleToScreen(28));

    IdleAt(PointOver(Wide));
    ASSERT_TRUE(Shown());
    const std::string shown = HelpFile::TipText();
    std::size_t breaks = 0;
    std::string joined = shown;
    for (char& ch : joined) {
        if (ch == '\r') {
            ch = ' ';
            ++breaks;
        }
    }
    EXPECT_EQ(joined, longText);
    ASSERT_GE(breaks, 1u);
    EXPECT_EQ(h, static_cast<std::int32_t>(breaks) * DialDef::LineHeight(10) + 32);
    EXPECT_GT(w, shortWidth);
    EXPECT_LE(w, 400);

    // Read back: the Help window shows the lines one below the other, none cut at its right.
    // (Without an event loop here, the window is drawn again after the host has painted it.)
    TestSupport::PumpUntilIdle();
    Dial::DrawDialog(HelpFile::HelpDialog());
    HWND help = Host::ToHwnd(Host::WindowHandleOf(HelpFile::HelpDialog()->window));
    TestSupport::Image image = TestSupport::CaptureClient(help);
    ASSERT_EQ(image.width, w);
    int lowest = -1;
    int rightmost = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y) != 0xFFFFFF) {
                lowest = y;
                rightmost = std::max(rightmost, x);
            }
        }
    }
    EXPECT_GE(lowest, static_cast<int>(breaks) * DialDef::LineHeight(10) + 14);
    EXPECT_LT(rightmost, w - 2);
}

// A title wider than the Help window's items (400 units) is cut there: the tip would only
// grow by blank room, up to beyond the screen.
TEST_F(HelpFileTest, TipsAreNoWiderThanTheHelpWindowsItems) {
    const std::string title(200, 'W');
    ASSERT_TRUE(Load("T apply;" + title + ";Short\nT label;Label;Short\n"));
    std::int32_t w = 0, h = 0, shortWidth = 0;
    ASSERT_TRUE(HelpFile::TipSize(1, w, h));
    ASSERT_TRUE(HelpFile::TipSize(2, shortWidth, h));
    EXPECT_EQ(w, Application::ScaleToScreen(400));
    EXPECT_LT(shortWidth, w);
}

TEST_F(HelpFileTest, ARestingMouseKeepsTheTipForTenSeconds) {
    ASSERT_TRUE(Load("T apply;Apply;Short\n"));
    TipsOn();
    const Host::Point p = PointOver(Apply);
    IdleAt(p);
    ASSERT_TRUE(Shown());
    struct Step {
        std::uint32_t waitMs;
        std::int32_t dx;
        bool shown;
    };
    const Step steps[] = {
        {9900, 0, true},  {200, 0, false}, // ten seconds, then gone
        {5000, 0, false},                  // and not back while the mouse rests
        {10, 1, true},                     // a pixel further: back for another ten seconds
        {9900, 1, true},  {200, 1, false},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        ticks += s.waitMs;
        IdleAt(PointOver(Apply, s.dx));
        EXPECT_EQ(Shown(), s.shown);
    }
}

TEST_F(HelpFileTest, EventsOtherThanNullAndWindowChangesHideTheTip) {
    ASSERT_TRUE(Load("T apply;Apply;Short\n"));
    TipsOn();
    struct Case {
        TerminalInput::KeyCode code;
        bool stays;
    };
    const Case cases[] = {
        {TerminalInput::KeyConsumed, true},   {TerminalInput::KeyDeactivate, true},
        {TerminalInput::KeyActivate, true},   {TerminalInput::KeyUpdate, true},
        {TerminalInput::KeyCharacter, false}, {TerminalInput::KeyMouse, false},
        {TerminalInput::KeyWindow, false},    {TerminalInput::KeyMenuCommand, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        HelpFile::HideTip();
        IdleAt(PointOver(Apply));
        ASSERT_TRUE(Shown());
        HelpFile::Event(c.code, 'a', 0);
        EXPECT_EQ(Shown(), c.stays);
        // Hidden by an event, the tip comes back only once the mouse moves.
        IdleAt(PointOver(Apply));
        EXPECT_EQ(Shown(), c.stays);
    }
    // Switched off: the tip goes, and the help cursor with it.
    HelpFile::HideTip();
    IdleAt(PointOver(Apply));
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(Cursor::HelpMode);
    HelpFile::ToggleTips();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Cursor::HelpMode);
    IdleAt(PointOver(Apply, 2));
    EXPECT_FALSE(Shown());
}

TEST_F(HelpFileTest, WithControlHeldTheTipNamesTheItemAndThePoint) {
    TipsOn(); // no help file at all
    TestSupport::PressKeyWithSendInput(VK_CONTROL, true);
    TestSupport::PumpUntilIdle();
    IdleAt(PointOver(Third));
    const std::string title = HelpFile::TipTitle();
    const std::string text = HelpFile::TipText();
    const bool shown = Shown();
    TestSupport::PressKeyWithSendInput(VK_CONTROL, false);
    TestSupport::PumpUntilIdle();
    ASSERT_TRUE(shown);
    EXPECT_EQ(title, "T third (3)");
    const DialDef::ItemRect& r = items[Third]->rect;
    EXPECT_EQ(text, "x = " + std::to_string((r.left + r.right) / 2) +
                        ",  y = " + std::to_string((r.top + r.bottom) / 2));
    // Released, the item without a tip shows none.
    IdleAt(PointOver(Third));
    EXPECT_FALSE(Shown());
}

} // namespace
