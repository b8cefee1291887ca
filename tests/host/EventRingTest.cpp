// The host event ring: capacity, the null, update and cancel rules, completion of stored events.
#include <gtest/gtest.h>

#include <vector>

#include "host/HostEvents.h"
#include "host/Win32.h"
#include "tests/host/RingEvents.h"

namespace {

using Host::HostEventRecord;

// Stand-ins for window records: the ring only compares their addresses.
int windowA = 0;
int windowB = 0;
Host::WindowRecord* const A = reinterpret_cast<Host::WindowRecord*>(&windowA);
Host::WindowRecord* const B = reinterpret_cast<Host::WindowRecord*>(&windowB);

// The fields not passed in stay zero, so a test sets just what its rule depends on.
HostEventRecord Event(std::int32_t what, Host::WindowRecord* window = nullptr,
                      std::intptr_t message = 0, std::int32_t subCode = 0) {
    HostEventRecord e = {};
    e.what = what;
    e.window = window;
    e.message = message;
    e.subCode = subCode;
    return e;
}

// No message is dispatched inside these tests, so the frame's timer posts nothing.
class EventRing : public testing::Test {
  protected:
    // The ring is shared by all tests in the program, so each test here empties it before and
    // after itself.
    void SetUp() override { TakeAll(); }
    void TearDown() override { TakeAll(); }
};

TEST_F(EventRing, Holds255EventsAndDropsThe256th) {
    // The messages number the events, so the loop below shows that they come out oldest first and
    // that a full ring refuses the newcomer, 255, instead of overwriting the oldest.
    for (int i = 0; i < 256; ++i) {
        Host::PostEvent(Event(Host::EventKindMouseUp, A, i));
    }
    std::vector<HostEventRecord> taken = TakeAll();
    ASSERT_EQ(taken.size(), 255u);
    for (int i = 0; i < 255; ++i) {
        EXPECT_EQ(taken[i].message, i);
    }
}

TEST_F(EventRing, TakingOneMakesRoomForOneAcrossTheWrap) {
    HostEventRecord e;
    // Moves both positions near the end of the array, so that the full ring wraps.
    for (int i = 0; i < 200; ++i) {
        Host::PostEvent(Event(Host::EventKindMouseUp, A, -1));
        Host::GetNextEvent(e);
    }
    // With 200 entries already passed, 255 more reach a position of 455, well beyond what the ring
    // can hold, so the stored events lie on both sides of the wrap.
    for (int i = 0; i < 255; ++i) {
        Host::PostEvent(Event(Host::EventKindMouseUp, A, i));
    }
    Host::PostEvent(Event(Host::EventKindMouseUp, A, 999)); // dropped: full
    ASSERT_TRUE(Host::GetNextEvent(e));
    EXPECT_EQ(e.message, 0);
    // Taking 0 has freed one place, which 255 fills. The ring then holds 1 to 255, again 255
    // events, and 998 finds no room.
    Host::PostEvent(Event(Host::EventKindMouseUp, A, 255));
    Host::PostEvent(Event(Host::EventKindMouseUp, A, 998)); // dropped: full again
    std::vector<HostEventRecord> taken = TakeAll();
    ASSERT_EQ(taken.size(), 255u);
    EXPECT_EQ(taken.front().message, 1);
    EXPECT_EQ(taken.back().message, 255);
}

TEST_F(EventRing, NullEventsGoOnlyIntoAnEmptyRing) {
    // The second null event is refused because the first is still waiting, and the one after the
    // mouse event for the same reason. An idle program thus cannot fill the ring.
    Host::PostEvent(Event(Host::EventKindNull, A));
    Host::PostEvent(Event(Host::EventKindNull, A));
    EXPECT_EQ(TakeAll().size(), 1u);

    Host::PostEvent(Event(Host::EventKindMouseUp, A));
    Host::PostEvent(Event(Host::EventKindNull, A));
    std::vector<HostEventRecord> taken = TakeAll();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].what, Host::EventKindMouseUp);
}

TEST_F(EventRing, OneUpdateEventPerWindow) {
    Host::PostEvent(Event(Host::EventKindUpdate, A));
    Host::PostEvent(Event(Host::EventKindUpdate, A));
    Host::PostEvent(Event(Host::EventKindUpdate, B));
    // A match needs both the window and the kind, so the mouse event is not found although A has
    // an update queued.
    EXPECT_TRUE(Host::FindQueuedEvent(A, Host::EventKindUpdate));
    EXPECT_FALSE(Host::FindQueuedEvent(A, Host::EventKindMouseUp));
    std::vector<HostEventRecord> taken = TakeAll();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].window, A);
    EXPECT_EQ(taken[1].window, B);

    // A cancelled update no longer counts as queued.
    Host::PostEvent(Event(Host::EventKindUpdate, A));
    // If the cancelled entry still counted, the next update would be taken for a duplicate and the
    // window would stay unpainted.
    Host::CancelWindowEvents(A);
    Host::PostEvent(Event(Host::EventKindUpdate, A));
    EXPECT_EQ(TakeAll().size(), 1u);
}

TEST_F(EventRing, CancelEventsKeepsUpdatesCancelWindowEventsRemovesThem) {
    Host::PostEvent(Event(Host::EventKindMouseDown, A, 0, 1));
    Host::PostEvent(Event(Host::EventKindUpdate, A));
    Host::PostEvent(Event(Host::EventKindKeyDown, B, 'x'));
    // Cancels across both windows, but spares updates: they stand for painting still to be done.
    Host::CancelEvents();
    std::vector<HostEventRecord> taken = TakeAll();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].what, Host::EventKindUpdate);

    Host::PostEvent(Event(Host::EventKindMouseDown, A, 0, 1));
    Host::PostEvent(Event(Host::EventKindUpdate, A));
    Host::PostEvent(Event(Host::EventKindUpdate, B));
    Host::PostEvent(Event(Host::EventKindKeyDown, B, 'x'));
    // With a window given, its update goes too, and the events of B keep their order.
    Host::CancelWindowEvents(A);
    taken = TakeAll();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].what, Host::EventKindUpdate);
    EXPECT_EQ(taken[0].window, B);
    EXPECT_EQ(taken[1].what, Host::EventKindKeyDown);
}

TEST_F(EventRing, ARingOfCancelledEntriesReadsAsEmpty) {
    for (int i = 0; i < 3; ++i) {
        Host::PostEvent(Event(Host::EventKindMouseUp, A));
    }
    Host::CancelEvents();
    HostEventRecord e;
    // Cancelled entries keep their places in the ring until a fetch passes them, but neither call
    // may report one.
    EXPECT_FALSE(Host::EventAvail(e));
    EXPECT_FALSE(Host::GetNextEvent(e));
    // The fetch passed over them: the ring is empty again and takes a null event.
    Host::PostEvent(Event(Host::EventKindNull, A));
    EXPECT_TRUE(Host::GetNextEvent(e));
    EXPECT_EQ(e.what, Host::EventKindNull);
}

TEST_F(EventRing, EventAvailLeavesEventsButTakesANullEvent) {
    HostEventRecord e;
    Host::PostEvent(Event(Host::EventKindNull, A));
    EXPECT_TRUE(Host::EventAvail(e));
    EXPECT_EQ(e.what, Host::EventKindNull);
    // The look has already used up the null event, so nothing is left to fetch.
    EXPECT_FALSE(Host::GetNextEvent(e));

    Host::PostEvent(Event(Host::EventKindMouseUp, A, 7));
    EXPECT_TRUE(Host::EventAvail(e));
    // The second look finds the same event again, and the fetch after it still gets it.
    EXPECT_TRUE(Host::EventAvail(e));
    ASSERT_TRUE(Host::GetNextEvent(e));
    EXPECT_EQ(e.message, 7);
}

TEST_F(EventRing, ScrollEventsGetTheirPartAndKeepTheThumbPosition) {
    struct Case {
        std::int32_t code;
        std::int32_t part;
    };
    // The codes on the left come from Windows, the parts on the right are the host's. Tracking has
    // no part of its own and gives 0.
    const Case cases[] = {{SB_LINEUP, 20},   {SB_LINEDOWN, 21},       {SB_PAGEUP, 22},
                          {SB_PAGEDOWN, 23}, {SB_THUMBPOSITION, 129}, {SB_ENDSCROLL, 130},
                          {SB_THUMBTRACK, 0}};
    for (const Case& c : cases) {
        HostEventRecord e = Event(Host::EventKindWindow, A, 0, Host::SubCodeVerticalScroll);
        // The thumb position goes in the high 16 bits and the code in the low ones. For
        // SB_PAGEDOWN, which is 3, the value is 37 * 65536 + 3 when posted and 37 * 65536 + 23
        // when taken.
        e.modifiers = (37 << 16) | c.code;
        Host::PostEvent(e);
        std::vector<HostEventRecord> taken = TakeAll();
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].modifiers & 0xFFFF, c.part) << "scroll code " << c.code;
        EXPECT_EQ(taken[0].modifiers >> 16, 37);
    }
}

TEST_F(EventRing, FlushEventsAndButtonCancelsAndReportsTheButton) {
    Host::PostEvent(Event(Host::EventKindMouseUp, A));
    Host::ButtonDown = true;
    // The result is the button state alone; it does not tell whether events were cancelled.
    // ButtonDown is set by hand, as no mouse message is dispatched here, and cleared again for the
    // second call and the tests after it.
    EXPECT_TRUE(Host::FlushEventsAndButton());
    Host::ButtonDown = false;
    EXPECT_FALSE(Host::FlushEventsAndButton());
    EXPECT_TRUE(TakeAll().empty());
}

} // namespace
