// Cursor shapes by id, the held flag, the program's cursor resources, hiding and showing.
#include <gtest/gtest.h>

#include <windows.h>

#include "host/HostPorts.h"
#include "host/HostWindows.h"
#include "host/PortRecord.h"
#include "host/Win32.h"

namespace {

// Sets cursors through the host by id and compares the handle Windows then reports with one loaded
// independently from a table of expected shapes. The cursor, the wanted id and the held flag
// outlast a test, so the tests that change them put id 0 back at their end. Direct setting by id
// shows the shape at once, while the wanted shape depends on the held flag and the front window.
struct CursorCase {
    std::int32_t id;
    const char* system; // a system cursor, or nil for a program resource
    int resource;
    bool held;
};

// The program rows sample two runs of resources: ids 7 and 10 lie 96 below theirs, ids 11 to 25
// lie 104 below. Id 11 thus expects 11 + 104 = 115.
const CursorCase CursorCases[] = {
    {0, IDC_ARROW, 0, false}, {1, IDC_CROSS, 0, false},   {2, IDC_IBEAM, 0, false},
    {3, IDC_WAIT, 0, true},   {4, IDC_SIZEALL, 0, false}, {5, IDC_SIZENS, 0, false},
    {6, IDC_HELP, 0, true},   {7, nullptr, 103, false},   {10, nullptr, 106, false},
    {11, nullptr, 115, true}, {18, nullptr, 122, true},   {19, nullptr, 123, true},
    {25, nullptr, 129, true},
};

// LoadCursorA gives a shared handle, the same for repeated loads of one cursor, so handles can be
// compared and must not be destroyed.
HCURSOR Expected(const CursorCase& c) {
    return c.system != nullptr ? LoadCursorA(nullptr, c.system)
                               : LoadCursorA(Host::Instance(), MAKEINTRESOURCEA(c.resource));
}

TEST(Cursors, EachIdShowsItsShapeAndSetsTheHeldFlag) {
    for (const CursorCase& c : CursorCases) {
        SCOPED_TRACE(c.id);
        HCURSOR expected = Expected(c);
        ASSERT_NE(expected, nullptr);
        Host::SetCursorById(c.id);
        EXPECT_EQ(GetCursor(), expected);
        EXPECT_EQ(Host::CursorHeld, c.held);
    }
    Host::SetCursorById(0);
}

TEST(Cursors, EveryProgramCursorIsItsOwnShape) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR previous = nullptr;
    // Each cursor is compared with the arrow and with its predecessor in the list, not with all
    // the others.
    for (int resource : {103, 104, 105, 106, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125,
                         126, 127, 128, 129}) {
        SCOPED_TRACE(resource);
        HCURSOR cursor = LoadCursorA(Host::Instance(), MAKEINTRESOURCEA(resource));
        ASSERT_NE(cursor, nullptr);
        EXPECT_NE(cursor, arrow);
        EXPECT_NE(cursor, previous);
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(cursor, &info));
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(info.xHotspot, 15u);
        EXPECT_EQ(info.yHotspot, 15u);
        // GetIconInfo creates bitmaps that the caller must delete. A monochrome cursor has no
        // colour bitmap, so each handle is tested first.
        if (info.hbmMask != nullptr) {
            DeleteObject(info.hbmMask);
        }
        if (info.hbmColor != nullptr) {
            DeleteObject(info.hbmColor);
        }
        previous = cursor;
    }
}

TEST(Cursors, AnIdAbove25OnlyClearsTheHeldFlag) {
    // Starting from a held shape makes the clearing visible; from id 0 the flag would be false
    // already.
    Host::SetCursorById(3);
    ASSERT_TRUE(Host::CursorHeld);
    HCURSOR shown = GetCursor();
    Host::SetCursorById(26);
    EXPECT_FALSE(Host::CursorHeld);
    EXPECT_EQ(GetCursor(), shown);
    Host::SetCursorById(0);
}

// A held shape shows at once; another waits for the pointer over the front window's client
// area, which there is none of here.
TEST(Cursors, TheWantedShapeShowsAtOnceOnlyWhenHeld) {
    ASSERT_EQ(Host::GetFrontWindow(), nullptr);
    Host::SetCursorById(0);
    Host::SetCursorShape(3);
    EXPECT_EQ(Host::WantedCursorId, 3);
    EXPECT_TRUE(Host::CursorHeld);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
    Host::SetCursorShape(2);
    EXPECT_EQ(Host::WantedCursorId, 2);
    EXPECT_FALSE(Host::CursorHeld);
    // The wanted id and the flag have changed, but the wait cursor stays on screen because shape 2
    // is not held.
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
    Host::SetCursorShape(19);
    EXPECT_EQ(GetCursor(), LoadCursorA(Host::Instance(), MAKEINTRESOURCEA(123)));
    // This resets the wanted id but, not being held, shows nothing here; the next call brings the
    // arrow back.
    Host::SetCursorShape(0);
    Host::SetCursorById(0);
}

// The wanted shape again, after another cursor took its place, is shown again.
TEST(Cursors, TheSameShapeIsShownAgainAfterAnotherCursor) {
    HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
    for (const CursorCase& c : CursorCases) {
        // Shapes that are not held would not show without a front window.
        if (!c.held) {
            continue;
        }
        SCOPED_TRACE(c.id);
        Host::SetCursorShape(c.id);
        ASSERT_EQ(GetCursor(), Expected(c));
        // Changes the cursor behind the host's back, so skipping a repeated id would leave the
        // cross showing.
        SetCursor(cross);
        Host::SetCursorShape(c.id);
        EXPECT_EQ(GetCursor(), Expected(c));
        EXPECT_TRUE(Host::CursorHeld);
    }
    Host::SetCursorShape(0);
    Host::SetCursorById(0);
}

TEST(Cursors, HidingAndShowingAreCounted) {
    auto showing = [] {
        CURSORINFO info = {};
        // GetCursorInfo fails unless the size is filled in beforehand.
        info.cbSize = sizeof info;
        GetCursorInfo(&info);
        return (info.flags & CURSOR_SHOWING) != 0;
    };
    ASSERT_TRUE(showing());
    Host::HideCursorShape();
    EXPECT_FALSE(showing());
    Host::HideCursorShape();
    Host::ShowCursorShape();
    // Two hides and one show leave the cursor hidden; the second show balances the count again for
    // later tests.
    EXPECT_FALSE(showing());
    Host::ShowCursorShape();
    EXPECT_TRUE(showing());
}

} // namespace
