// Dialog and item records and the definition of items: new dialogs and their item buffer,
// items by kind, values normalised by type, numbers, keys, lists, groups and bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/DialDraw.h"
#include "runtime/Buffer.h"
#include "tests/runtime/GuardedArray.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Application.h"

namespace {

using namespace DialDef;

constexpr std::int32_t N = 6;

// A dialog of N items with one spare pointer past the items, aimed at a sentinel record that
// no definition procedure may touch.
class Definition : public testing::Test {
  protected:
    void SetUp() override {
        Buffer::Init();
        InitDialogRecord(dialog);
    }
    void TearDown() override {
        for (std::int32_t k = 1; k <= dialog.itemCount && dialog.items != nullptr; k++) {
            Host::DisposeMenu(dialog.items[k]->tail.list.menu);
        }
        if (dialog.itemBuffer != nullptr) {
            Buffer::Delete(dialog.itemBuffer);
        }
    }
    bool Make(ConstCharArray name = "Probe", std::int32_t n = N) {
        bool made = NewDialog(dialog, ItemArray(items, N), false, true, "Probe title", name, 22, 12,
                              n, 10, 100, 200, 40, 3);
        std::memset(&sentinel, 0x5A, sizeof sentinel);
        items[N + 1] = &sentinel;
        return made;
    }
    bool SentinelIntact() const {
        DialogItem clean;
        std::memset(&clean, 0x5A, sizeof clean);
        return std::memcmp(&clean, &sentinel, sizeof clean) == 0;
    }
    DialogItem& At(std::int32_t k) { return *items[k]; }
    void Define(std::int32_t k, std::uint8_t kind, std::int32_t h = 20) {
        DefineItem(dialog, k, kind, "item", true, "Label", 20, 80, 100, h);
    }

    DialogRecord dialog;
    DialogItem* items[N + 2] = {};
    DialogItem sentinel;
};

// --- Dialog records and their item buffer ------------------------------------------------

TEST_F(Definition, NewDialogSetsUpTheRecordAndItemsAsCopiesOfTheTemplate) {
    ASSERT_TRUE(Make());
    EXPECT_EQ(dialog.itemCount, N);
    EXPECT_EQ(dialog.version, 3);
    EXPECT_FALSE(dialog.configurable);
    EXPECT_TRUE(dialog.storable);
    EXPECT_TRUE(dialog.closed);
    EXPECT_TRUE(dialog.keysOn);
    EXPECT_FALSE(dialog.open);
    EXPECT_EQ(dialog.items, items);
    EXPECT_EQ(Buffer::Find("ProbeDialBuffer"), dialog.itemBuffer);
    EXPECT_EQ(Buffer::GetKind(dialog.itemBuffer), Buffer::Block);
    EXPECT_EQ(std::string(dialog.name), "Probe");
    EXPECT_EQ(std::string(At(0).text), "Probe title");
    EXPECT_EQ(dialog.bounds.left, 10);
    EXPECT_EQ(dialog.bounds.top, 60);
    EXPECT_EQ(dialog.bounds.right, 210);
    EXPECT_EQ(dialog.bounds.bottom, 100);
    for (std::int32_t k = 1; k <= N; k++) {
        EXPECT_EQ(items[k], items[0] + k) << k;
        // Copied before the title was set.
        EXPECT_EQ(std::string(At(k).text), "") << k;
        // Each value is the item's own: a copy of the template's pointer would make every
        // item write into item 0.
        EXPECT_EQ(At(k).value, static_cast<void*>(At(k).inlineValue)) << k;
        EXPECT_EQ(At(k).font, 22) << k;
        EXPECT_FALSE(At(k).visible) << k;
    }
}

TEST_F(Definition, TemplateItemTakesTheDefaults) {
    ASSERT_TRUE(Make());
    const DialogItem& item = At(0);
    EXPECT_EQ(item.kind, NotKnownItem);
    EXPECT_TRUE(item.enabled);
    EXPECT_TRUE(item.active);
    EXPECT_TRUE(item.frontOnly);
    EXPECT_EQ(item.format, FixedFormat);
    EXPECT_EQ(item.length, 3);
    EXPECT_EQ(item.digits, 1);
    EXPECT_EQ(item.size, 12);
    EXPECT_EQ(item.lineHeight, 15);
    EXPECT_EQ(item.scale, 1.0);
    EXPECT_EQ(item.value, static_cast<const void*>(item.inlineValue));
    EXPECT_EQ(item.Tracking, Dial::IdleProc);
    EXPECT_EQ(item.color.red, Graf::White.red);
    EXPECT_EQ(item.color.blue, Graf::White.blue);
}

TEST_F(Definition, ReversedHeightExchangesTopAndBottom) {
    ASSERT_TRUE(NewDialog(dialog, ItemArray(items, N), false, false, "T", "Probe", 0, 12, 2, 0, 100,
                          50, -40, 0));
    EXPECT_EQ(dialog.bounds.top, 100);
    EXPECT_EQ(dialog.bounds.bottom, 140);
}

TEST_F(Definition, EmptyNameTakesTheTitle) {
    ASSERT_TRUE(NewDialog(dialog, ItemArray(items, N), false, false, "Settings", "", 0, 12, 1, 0,
                          100, 50, 40, 0));
    EXPECT_EQ(std::string(dialog.name), "Settings");
    EXPECT_NE(Buffer::Find("DialBuffer"), nullptr);
}

TEST_F(Definition, BufferNameReplacesSlashesAndBlanksAndIsCut) {
    struct Case {
        const char* name;
        const char* buffer;
    };
    const Case cases[] = {
        {"a/b c", "a_b_cDialBuffer"},
        {"A very long dialog name", "A_very_long_dialog_nameDialBuff"},
    };
    for (const Case& c : cases) {
        DialogRecord d;
        InitDialogRecord(d);
        DialogItem* pointers[3] = {};
        ASSERT_TRUE(
            NewDialog(d, pointers, false, false, "T",
                      ConstCharArray(c.name, static_cast<std::int32_t>(std::strlen(c.name))), 0, 12,
                      2, 0, 100, 50, 40, 0))
            << c.name;
        char name[Buffer::NameLength + 1] = {};
        Buffer::GetName(d.itemBuffer, name);
        EXPECT_EQ(std::string(name), c.buffer) << c.name;
        Buffer::Delete(d.itemBuffer);
    }
}

TEST_F(Definition, NewDialogRefusesAnExistingBufferWithAnAlert) {
    ASSERT_TRUE(Make("x"));
    DialogRecord second;
    InitDialogRecord(second);
    DialogItem* pointers[3] = {};
    TestSupport::ModalAnswerer answerer("OK");
    EXPECT_FALSE(NewDialog(second, pointers, false, false, "T", "x", 0, 12, 2, 0, 100, 50, 40, 0));
    ASSERT_TRUE(answerer.Answered());
    EXPECT_NE(answerer.Text().find("Dialog buffer \"xDialBuffer\" already exists!"),
              std::string::npos)
        << answerer.Text();
    EXPECT_EQ(second.items, nullptr);
}

TEST_F(Definition, NewDialogRefusesAnOpenDialogWithAnAlert) {
    dialog.open = true;
    TestSupport::ModalAnswerer answerer("OK");
    EXPECT_FALSE(NewDialog(dialog, ItemArray(items, N), false, false, "T", "Busy", 0, 12, 2, 0, 100,
                           50, 40, 0));
    ASSERT_TRUE(answerer.Answered());
    EXPECT_NE(answerer.Text().find("Cannot initialize \"Busy\": already open!"), std::string::npos)
        << answerer.Text();
    EXPECT_EQ(Buffer::Find("BusyDialBuffer"), nullptr);
}

TEST_F(Definition, NewDialogRefusesAnItemArrayTooSmallOrANegativeCount) {
    DialogItem* pointers[3] = {};
    DialogItem* marker = &sentinel;
    const std::int32_t counts[] = {3, 7, -1};
    for (std::int32_t n : counts) {
        pointers[0] = pointers[1] = pointers[2] = marker;
        EXPECT_FALSE(
            NewDialog(dialog, pointers, false, false, "T", "Small", 0, 12, n, 0, 100, 50, 40, 0))
            << n;
        EXPECT_EQ(Buffer::Find("SmallDialBuffer"), nullptr) << n;
        EXPECT_EQ(pointers[2], marker) << n;
    }
}

TEST(DialogRecords, InitialisedRecordHasTheDefaultSlots) {
    DialogRecord d;
    std::memset(&d, 0xFF, sizeof d);
    InitDialogRecord(d);
    KeyCode code = 5;
    char ch = 'a';
    ModifierSet mods = 2;
    d.BeforeEvent(code, ch, mods);
    d.UnhandledEvent(code, ch, mods);
    d.AfterEvent(code, ch, mods);
    EXPECT_EQ(code, 5);
    EXPECT_EQ(ch, 'a');
    EXPECT_EQ(mods, 2);
    EXPECT_FALSE(d.ItemFilter(3));
    EXPECT_TRUE(d.CanClose(0));
    EXPECT_TRUE(d.Query(0));
    EXPECT_TRUE(d.ItemAction(1));
    EXPECT_TRUE(d.closed);
    EXPECT_TRUE(d.keysOn);
    EXPECT_FALSE(d.open);
    EXPECT_FALSE(d.redrawPending);
    EXPECT_EQ(d.items, nullptr);
    EXPECT_EQ(d.name[0], '\0');
    EXPECT_EQ(std::memcmp(d.tag, "\0\0\0\0\0\0\0\0", 8), 0);
}

TEST(DialogRecords, LineHeightIsThirteenTenthsRoundedDown) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {{12, 15}, {9, 11}, {10, 13}, {0, 0}};
    for (auto [size, height] : cases) {
        EXPECT_EQ(LineHeight(size), height) << size;
    }
}

} // namespace
