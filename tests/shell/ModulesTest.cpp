// The module manager on objects written byte by byte: loading, linking by name and key, the
// state changes, refused objects, running out of the zone, and External modules.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/HostCode.h"
#include "runtime/Buffer.h"
#include "shell/Modules.h"
#include "tests/support/ModuleCheck.h"
#include "tests/support/ObjectWriter.h"

namespace {

using namespace ObjectWriter;
using Modules::ModuleDescriptor;

// Passes the characters by pointer, with a length that leaves out the terminating zero. Keep s
// alive for as long as the result is in use.
ConstCharArray Text(const std::string& s) {
    return ConstCharArray(s.c_str(), static_cast<std::int32_t>(s.size()));
}

// Gives each test its own library buffer and one way in: Load turns an Object into bytes,
// LoadBytes puts them in a buffer and loads it, and ModuleCheck looks over the whole library after
// each such load, refused or not, and once more at the end.
class ModulesTest : public testing::Test {
  protected:
    // A failed ASSERT here skips the test body, but googletest still runs TearDown, which then
    // sees a null library.
    void SetUp() override {
        Modules::Init();
        library = Buffer::Create("/ModulesTest", Buffer::Library);
        ASSERT_NE(library, nullptr);
    }
    void TearDown() override {
        // The check has to come before the deletes, while the library and its modules still exist.
        EXPECT_EQ(ModuleCheck::Check(library), "");
        // The hook is global and RunningOutOfLowMemoryFailsTheLoadCleanly replaces it. Putting it
        // back here works even when that test stops early; otherwise later tests would allocate
        // through its used-up budget.
        Buffer::NewLibraryBlock = Host::NewLowBlock;
        for (Buffer::Handle& object : objects) {
            Buffer::Delete(object);
        }
        Buffer::Delete(library);
    }

    ModuleDescriptor* Load(const Object& o) { return LoadBytes(Bytes(o)); }
    // Each object buffer gets a name of its own from the number of objects so far, such as
    // "/ModulesTest.obj0" for the first, and stays in the list until TearDown deletes it. A
    // refused load gives nullptr, which the caller has to judge.
    ModuleDescriptor* LoadBytes(const std::string& bytes) {
        Buffer::Handle object =
            MakeObjectBuffer("/ModulesTest.obj" + std::to_string(objects.size()), bytes);
        EXPECT_NE(object, nullptr);
        objects.push_back(object);
        ModuleDescriptor* module = Modules::LoadModule(library, object);
        EXPECT_EQ(ModuleCheck::Check(library), "");
        return module;
    }
    ModuleDescriptor* Find(const std::string& name) {
        return Modules::FindModule(library, Text(name));
    }
    // Gives 0 for a name that is not in the table, so a test can compare states without a null
    // check of its own.
    std::uint8_t State(const std::string& name) {
        ModuleDescriptor* m = Find(name);
        return m == nullptr ? 0 : m->state;
    }
    // Starts at -1 so that a ModuleCount that writes nothing cannot pass for an empty table.
    std::int32_t Count() {
        std::int32_t n = -1;
        Modules::ModuleCount(library, n);
        return n;
    }

    // Sets only the name, the key and the imports; the other fields keep the defaults of Object,
    // and a test that cares about them changes them before it calls Load.
    static Object Importing(const std::string& name, std::vector<Import> imports, Key key = {}) {
        Object o;
        o.name = name;
        o.key = key;
        o.imports = std::move(imports);
        return o;
    }

    Buffer::Handle library = nullptr;
    // The object buffers to delete in TearDown. A test that creates a buffer itself must add it
    // here.
    std::vector<Buffer::Handle> objects;
};

TEST_F(ModulesTest, ALoadedBeforeItsImportWaitsAndLinksWhenTheImportComes) {
    ModuleDescriptor* a = Load(Importing("A", {{"B"}}));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->state, Modules::Loaded);
    EXPECT_EQ(a->unresolved, 1);
    // Loading A also enters B as a mere name, so the table counts two modules after one load.
    EXPECT_EQ(State("B"), Modules::Known);
    EXPECT_EQ(Count(), 2);

    ModuleDescriptor* b = Load(Importing("B", {}));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->state, Modules::Ready);
    EXPECT_EQ(b->state, Modules::Ready);
    EXPECT_EQ(a->unresolved, 0);
    std::uint32_t slot = 0;
    // The link area holds one word for each relocation, then the module's own link address, then
    // the import slots. The first import is therefore at word relocations + 1; with 2 relocations
    // that is word 3, at byte 12.
    std::memcpy(&slot, a->linkArea + 4 * (a->relocations + 1), 4);
    EXPECT_EQ(slot, ModuleCheck::Low(b->linkArea));

    // B unloaded: A waits again, and B stays in the table as Known because A imports it.
    Modules::UnloadModule(b);
    EXPECT_EQ(State("A"), Modules::Loaded);
    EXPECT_EQ(State("B"), Modules::Known);
    EXPECT_EQ(Find("A")->unresolved, 1);

    // A unloaded too: nothing names B any more, so both leave the table.
    Modules::UnloadModule(Find("A"));
    EXPECT_EQ(Count(), 0);
}

// Three states are told apart: Loaded means an import of the module itself is missing, Linked
// means its own imports are there but one of them is not Ready, and Ready means the whole chain is
// there. The importers are loaded first, so the single load of A has to lift B and then, through
// B, C.
TEST_F(ModulesTest, AChainBecomesReadyOnlyOnceEveryLinkIsLoaded) {
    // C imports B imports A. With A missing, B and C are Loaded; with A, all Ready.
    Load(Importing("C", {{"B"}}));
    Load(Importing("B", {{"A"}}));
    EXPECT_EQ(State("C"), Modules::Linked); // B is only Loaded
    EXPECT_EQ(State("B"), Modules::Loaded);
    Load(Importing("A", {}));
    EXPECT_EQ(State("A"), Modules::Ready);
    EXPECT_EQ(State("B"), Modules::Ready);
    EXPECT_EQ(State("C"), Modules::Ready);
    // A unloaded: B waits again, and C, which relies on B, is only Linked.
    Modules::UnloadModule(Find("A"));
    EXPECT_EQ(State("B"), Modules::Loaded);
    EXPECT_EQ(State("C"), Modules::Linked);
}

TEST_F(ModulesTest, KeysMatchWhenEqualOrWhenEitherIsThreeZeros) {
    struct Case {
        Key module;
        Key import;
        std::uint8_t state; // of the importer
    };
    // The last case has zeros on both sides but no key of three zeros: one word other than zero is
    // enough to make a key count, so {0, 0, 1} and {1, 0, 0} conflict.
    const Case cases[] = {
        {{0, 0, 0}, {1, 2, 3}, Modules::Ready},  {{1, 2, 3}, {0, 0, 0}, Modules::Ready},
        {{1, 2, 3}, {1, 2, 3}, Modules::Ready},  {{1, 2, 3}, {1, 2, 4}, Modules::Loaded},
        {{0, 0, 1}, {1, 0, 0}, Modules::Loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.module[0]) + std::to_string(c.import[0]));
        Load(Importing("Lib", {}, c.module));
        ModuleDescriptor* user = Load(Importing("User", {{"Lib", c.import}}));
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->state, c.state);
        // The importer's state alone would not tell a conflict from a module that is absent, so
        // the import record is checked too.
        EXPECT_EQ(user->imports->state,
                  c.state == Modules::Ready ? Modules::ImportLinked : Modules::KeyConflict);
        // The importer goes first, so nothing keeps Lib in the table as Known when it is unloaded
        // in turn. The next case needs an empty table, since it loads the same two names with
        // other keys.
        Modules::UnloadModule(user);
        Modules::UnloadModule(Find("Lib"));
        EXPECT_EQ(Count(), 0);
    }
}

TEST_F(ModulesTest, ReloadingAReadyModuleReplacesItsBlocksAndRelinksItsImporters) {
    Load(Importing("B", {}));
    ModuleDescriptor* a = Load(Importing("A", {{"B"}}));
    std::uint8_t* oldLink = Find("B")->linkArea;
    Object bigger = Importing("B", {});
    bigger.dataSize = 4000;
    ModuleDescriptor* b = Load(bigger);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->linkArea, oldLink);
    // The block holds the 4000 data bytes, the 28-byte header and two link words of 4 bytes: one
    // relocation and the module's own link address.
    EXPECT_EQ(b->dataSize, 4000 + 28 + 8);
    std::uint32_t slot = 0;
    // A is not loaded again, so the load of the new B has to rewrite A's slot; the old address
    // would point into the replaced block.
    std::memcpy(&slot, a->linkArea + 4 * (a->relocations + 1), 4);
    EXPECT_EQ(slot, ModuleCheck::Low(b->linkArea));
    EXPECT_EQ(a->state, Modules::Ready);
    EXPECT_EQ(b->state, Modules::Ready);
}

// Putting a module back to Known used to count its key-conflict records as unlinked imports
// again, though they had never been linked: the importer then waited for ever.
TEST_F(ModulesTest, AnImportInConflictIsNotCountedTwiceWhenItsModuleGoesBack) {
    Load(Importing("B", {}, {1, 1, 1}));
    ModuleDescriptor* a = Load(Importing("A", {{"B", {2, 2, 2}}, {"C"}}));
    // The count runs 2, 1, 1, 0: B in conflict and C absent, then C linked, then B unloaded with
    // its record already counted, then B back with the key that A asks for.
    EXPECT_EQ(a->unresolved, 2);
    Load(Importing("C", {}));
    EXPECT_EQ(a->unresolved, 1);
    Modules::UnloadModule(Find("B"));
    EXPECT_EQ(a->unresolved, 1);
    Load(Importing("B", {}, {2, 2, 2}));
    EXPECT_EQ(a->unresolved, 0);
    EXPECT_EQ(a->state, Modules::Ready);
}

// Here importer and import are one module. The load must fill its own slot, and on unloading, its
// own import record must not hold it in the table as Known, as another module's record would.
TEST_F(ModulesTest, AModuleImportingItselfLinksOnce) {
    ModuleDescriptor* self = Load(Importing("Self", {{"Self"}}));
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->unresolved, 0);
    EXPECT_EQ(self->state, Modules::Ready);
    Modules::UnloadModule(self);
    EXPECT_EQ(Count(), 0);
}

TEST_F(ModulesTest, TheBlocksHoldTheCodeTheFilledDataTheHeaderAndTheRelocatedLinkArea) {
    Object o = Importing("Layout", {{"Other"}}, {7, 8, 9});
    o.dataSize = 5;
    o.relocations = {0x10, 0x20};
    o.extra = {0xAA, 0xBB, 0xCC};
    o.code = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    ModuleDescriptor* m = Load(o);
    ASSERT_NE(m, nullptr);
    std::uint8_t state = 0;
    void *link = nullptr, *data = nullptr, *code = nullptr;
    std::int32_t dataSize = 0, codeSize = 0, r = 0, s = 0;
    Modules::ModuleInfo(m, state, link, data, dataSize, code, codeSize, r, s);
    EXPECT_EQ(state, Modules::Loaded);
    EXPECT_EQ(codeSize, 17);
    // In order: 5 data bytes, the 28-byte header, four link words (two relocations, the own link
    // address, one import slot) and 3 extra bytes, 52 in all.
    EXPECT_EQ(dataSize, 5 + 28 + (2 + 2) * 4 + 3);
    EXPECT_EQ(r, 2);
    // The slots are counted with the module's own link word, so one import makes two.
    EXPECT_EQ(s, 2);
    // Fatal, because the lines below read through both pointers and compare their addresses as
    // 32-bit words.
    ASSERT_TRUE(Host::InLowArena(code) && Host::InLowArena(data));
    auto* c = static_cast<std::uint8_t*>(code);
    auto* d = static_cast<std::uint8_t*>(data);
    std::uint32_t word = 0;
    std::memcpy(&word, c, 4);
    // The first four code bytes give way to the address of the link area; the rest of the code,
    // from the fifth byte on, is kept as written.
    EXPECT_EQ(word, ModuleCheck::Low(link));
    EXPECT_EQ(c[4], 5);
    EXPECT_EQ(c[16], 17);
    const std::vector<std::uint8_t> filled(d, d + 5);
    // The data is filled with the byte pair 00 80. With an odd size of 5 the last pair is cut
    // after its first byte.
    EXPECT_EQ(filled, (std::vector<std::uint8_t>{0x00, 0x80, 0x00, 0x80, 0x00}));
    const std::vector<std::uint8_t> header(d + 5, d + 5 + 28);
    // In the header the name starts at byte 4 and has 16 bytes, padded with zeros; the three key
    // words follow at bytes 20, 22 and 24, low byte first.
    std::vector<std::uint8_t> expected(28, 0);
    std::memcpy(expected.data() + 4, "Layout", 6);
    expected[20] = 7;
    expected[22] = 8;
    expected[24] = 9;
    EXPECT_EQ(header, expected);
    EXPECT_EQ(static_cast<std::uint8_t*>(link), d + 5 + 28);
    const auto codeAddress = ModuleCheck::Low(code);
    // Each relocation has the code address added, and the first one, which gives the body's entry,
    // 6 more. The last word is the slot of Other, which stays 0 because Other is not loaded.
    const std::uint32_t words[] = {0x10 + codeAddress + 6, 0x20 + codeAddress,
                                   ModuleCheck::Low(link), 0};
    for (std::int32_t i = 0; i < 4; ++i) {
        // The link area starts at byte 33, after 5 data and 28 header bytes, so its words need not
        // be aligned and are copied out.
        std::memcpy(&word, d + 33 + 4 * i, 4);
        EXPECT_EQ(word, words[i]) << "link word " << i;
    }
    EXPECT_EQ(d[33 + 16], 0xAA);
    EXPECT_EQ(d[33 + 18], 0xCC);
}

// Each case spoils one thing in an object that is otherwise good, so a refusal can be put down to
// that one field or cut. All cases share one library, where a refused object may leave neither its
// own name nor that of its import.
TEST_F(ModulesTest, RefusedObjectsLeaveNoTrace) {
    Object good = Importing("Good", {{"Imp"}});
    const std::string bytes = Bytes(good);
    const std::int32_t codeHead = CodeHead(good);
    const std::int32_t linkHead = LinkHead(good);
    struct Case {
        const char* what;
        // The offset of the 16-bit field that is overwritten with value.
        std::int32_t at; // -1: cut the bytes to `value`
        std::uint32_t value;
    };
    const Case cases[] = {
        {"header tag", HeadTag, 2},
        {"header length", HeadLength, 33},
        {"first word", FirstWord, 1},
        {"no slots", SlotsAt, 0},
        {"no code", CodeSizeAt, 0},
        {"code without room for the link word", CodeSizeAt, 3},
        {"imports length", ImportsHead + 2, 21},
        {"imports tag", ImportsHead, 3},
        {"too many slots for the imports", SlotsAt, 3},
        {"code tag", codeHead, 4},
        {"code length", codeHead + 2, 8},
        {"link tag", linkHead, 3},
        {"link length", linkHead + 2, 13},
        {"extra bytes past the end", ExtraAt, 1},
        {"relocations past the end", RelocationsAt, 5},
        {"cut in the link section", -1, static_cast<std::uint32_t>(bytes.size() - 1)},
        {"cut at the link head", -1, static_cast<std::uint32_t>(linkHead + 2)},
        {"cut in the header", -1, 20},
        {"cut before the imports head", -1, 40},
        {"huge slot count", SlotsAt, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = bytes;
        if (c.at < 0) {
            bad.resize(c.value);
        } else {
            Set16(bad, c.at, c.value);
        }
        EXPECT_EQ(LoadBytes(bad), nullptr);
        EXPECT_EQ(Count(), 0);
    }
    // Bytes after the link section are ignored.
    EXPECT_NE(LoadBytes(bytes + "trailing"), nullptr);
}

TEST_F(ModulesTest, OnlyBlockObjectsAndLibraryBuffersServe) {
    const std::string bytes = Bytes(Importing("M", {}));
    Buffer::Handle text = Buffer::Create("/ModulesTest.text", Buffer::Text);
    objects.push_back(text);
    EXPECT_EQ(Modules::LoadModule(library, text), nullptr);
    Buffer::Handle empty = Buffer::Create("/ModulesTest.empty", Buffer::Block);
    objects.push_back(empty);
    EXPECT_EQ(Modules::LoadModule(library, empty), nullptr);
    Buffer::Handle object = MakeObjectBuffer("/ModulesTest.good", bytes);
    objects.push_back(object);
    EXPECT_EQ(Modules::LoadModule(nullptr, object), nullptr);
    EXPECT_EQ(Modules::LoadModule(library, nullptr), nullptr);
    EXPECT_EQ(Modules::LoadModule(object, object), nullptr); // not a library
    // A library whose data is not a library header is refused, and FindModule gives NIL.
    Buffer::Handle odd = Buffer::Create("/ModulesTest.odd", Buffer::Library);
    objects.push_back(odd);
    // Static, because odd is deleted only in TearDown, after the test body's locals are gone.
    static std::uint8_t other[8];
    Buffer::SetData(odd, other, sizeof other);
    EXPECT_EQ(Modules::LoadModule(odd, object), nullptr);
    EXPECT_EQ(Modules::FindModule(odd, "M"), nullptr);
    // Not 0 to begin with, so that the 0 expected below must have been written by ModuleCount.
    std::int32_t n = -1;
    Modules::ModuleCount(odd, n);
    EXPECT_EQ(n, 0);
    ASSERT_NE(Modules::LoadModule(library, object), nullptr);
    // LoadNewModule takes no module that is loaded already.
    EXPECT_EQ(Modules::LoadNewModule(library, object), nullptr);
    Modules::UnloadModule(Find("M"));
    // The same object buffer serves again once its module is unloaded.
    EXPECT_NE(Modules::LoadNewModule(library, object), nullptr);
}

TEST_F(ModulesTest, TheTableGrowsAndStaysSortedByName) {
    // Upper and lower case are mixed and out of order, so new entries have to go in between
    // existing ones. Six names in 20 rounds, each with the round's number added, give 120
    // different modules.
    const char* names[] = {"m", "B", "a", "Z", "b", "A"};
    for (int round = 0; round < 20; ++round) {
        for (const char* name : names) {
            ASSERT_NE(Load(Importing(std::string(name) + std::to_string(round), {})), nullptr);
        }
    }
    EXPECT_EQ(Count(), 120);
    EXPECT_NE(Find("Z7"), nullptr);
    EXPECT_EQ(Find("z7"), nullptr); // names are case-sensitive
    // Names are compared on their first 16 characters.
    Load(Importing("SixteenCharsLong", {}));
    EXPECT_NE(Find("SixteenCharsLongAndMore"), nullptr);
    EXPECT_EQ(Find("SixteenCharsLon"), nullptr); // all sixteen count
    // Sixteen characters and the terminating zero.
    char name[17];
    Modules::ModuleName(Find("SixteenCharsLong"), name);
    EXPECT_EQ(std::string(name), "SixteenCharsLong");
}

// Every allocation the load makes may fail; each failure leaves the library as it was.
TEST_F(ModulesTest, RunningOutOfLowMemoryFailsTheLoadCleanly) {
    // The number of blocks still to be granted. It is static because the lambda below captures
    // nothing.
    static std::int32_t allowed = 0;
    Buffer::NewLibraryBlock = [](std::int32_t size) -> void* {
        // With allowed at 1 the first call gets its block and the second is refused. The count
        // then goes below zero and later calls are refused too.
        return allowed-- > 0 ? Host::NewLowBlock(size) : nullptr;
    };
    Object big = Importing("Big", {{"Other"}});
    big.dataSize = 60000;
    std::vector<bool> loaded;
    for (std::int32_t blocks = 0; blocks < 4; ++blocks) {
        SCOPED_TRACE(blocks);
        // A fresh zone each time, so that every block must be asked for.
        Buffer::Create("/ModulesTest", Buffer::Library);
        // Set only after the zone has been renewed, so that the whole budget is left for the load.
        allowed = blocks;
        ModuleDescriptor* m = Load(big);
        loaded.push_back(m != nullptr);
        if (m == nullptr) {
            EXPECT_EQ(Count(), 0);
        } else {
            EXPECT_EQ(m->state, Modules::Loaded);
        }
    }
    // The load needs two blocks: budgets of 0 and 1 fail, 2 is just enough, and 3 leaves one
    // unused. The second failure is the telling one, since a block was already granted by then.
    EXPECT_EQ(loaded, (std::vector<bool>{false, false, true, true}));
}

// Only supplies an address for the jumps of the External module; the test asks for the entry but
// does not call it.
void NoOp() {}

TEST_F(ModulesTest, AnExternalModuleServesItsImportersAndClearsItsFlagBeforeItsBodyRuns) {
    External out("Out", {5, 6, 7}, {NoOp, NoOp});
    ASSERT_NE(out.linkArea, nullptr);
    ModuleDescriptor* ext = Modules::RegisterExternal(library, out.linkArea);
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->state, Modules::External);
    // RegisterExternal is given only the link area, so the key must have been read from the header
    // that lies in front of it.
    EXPECT_EQ(ext->key[2], 7);
    // Registered once only, and only below 4 GB, where a slot's 32-bit word can hold it.
    static std::uint8_t high[64];
    // Where a static array lies depends on how the program is linked, so the refusal is tested
    // only when it is really above 4 GB. The 28 bytes skipped leave room for a header.
    if (reinterpret_cast<std::uintptr_t>(high) > 0xFFFFFFFFu) {
        EXPECT_EQ(Modules::RegisterExternal(library, high + 28), nullptr);
    }
    EXPECT_EQ(Modules::RegisterExternal(library, out.linkArea), nullptr);
    ModuleDescriptor* user = Load(Importing("User", {{"Out", {5, 6, 7}}}));
    EXPECT_EQ(user->state, Modules::Ready);
    void* entry = nullptr;
    // Read before and after BodyAddress: asking for the entry is what clears the flag, so a caller
    // has to expect that side effect.
    EXPECT_EQ(out.Flags(), 0x0100);
    Modules::BodyAddress(ext, entry);
    EXPECT_EQ(entry, out.jumps[0]);
    EXPECT_EQ(out.Flags(), 0);
    // Unloaded, it goes back to Known while User imports it.
    Modules::UnloadModule(ext);
    EXPECT_EQ(State("Out"), Modules::Known);
    EXPECT_EQ(user->state, Modules::Loaded);
    Modules::UnloadModule(user);
    EXPECT_EQ(Count(), 0);
}

TEST_F(ModulesTest, ABodyAddressOnlyForAReadyModuleWhoseEntryLiesInItsCode) {
    Object ready = Importing("Ready", {});
    ModuleDescriptor* m = Load(ready);
    void* entry = nullptr;
    Modules::BodyAddress(m, entry);
    EXPECT_EQ(entry, m->codeBlock + 6);
    // The byte just before the link area is the last of the header, the high byte of the flags.
    // Its lowest bit is the 0x0100 that the External test sees cleared.
    EXPECT_EQ(m->linkArea[-1] & 0x01, 0);
    Object waiting = Importing("Waiting", {{"Missing"}});
    // entry still holds the address found for Ready, so the null expected here must have been
    // written by the call.
    Modules::BodyAddress(Load(waiting), entry);
    EXPECT_EQ(entry, nullptr);
    Object outside = Importing("Outside", {});
    outside.relocations = {100};
    Modules::BodyAddress(Load(outside), entry);
    EXPECT_EQ(entry, nullptr);
    Object none = Importing("NoRelocation", {});
    // Without relocations the first link word is the module's own link address, which must not be
    // taken for an entry.
    none.relocations = {};
    Modules::BodyAddress(Load(none), entry);
    EXPECT_EQ(entry, nullptr);
    Modules::BodyAddress(nullptr, entry);
    EXPECT_EQ(entry, nullptr);
}

struct Visit {
    std::string module, other;
    std::uint8_t state;
    bool operator==(const Visit&) const = default;
};
// Global, because Record is a plain function without a context to write to. Clear it before each
// walk.
std::vector<Visit> visits;

// Expects the importer first and the imported module second, whichever side the walk starts from.
void Record(ModuleDescriptor* a, ModuleDescriptor* b, std::uint8_t state) {
    char x[17], y[17];
    Modules::ModuleName(a, x);
    Modules::ModuleName(b, y);
    visits.push_back({x, y, state});
}

TEST_F(ModulesTest, ImportsAndImportersAreWalkedWithTheirRecordsStates) {
    Load(Importing("B", {}, {1, 1, 1}));
    Load(Importing("A", {{"B"}, {"C"}, {"B", {9, 9, 9}}}));
    visits.clear();
    Modules::ForEachImport(Find("A"), Record);
    // State 2 is the linked import, 0 the import of C, which is not loaded, and 1 the key conflict
    // of {9, 9, 9} with {1, 1, 1}. B is visited twice because the walk goes by import record, not
    // by module.
    EXPECT_EQ(visits, (std::vector<Visit>{{"A", "B", 2}, {"A", "C", 0}, {"A", "B", 1}}));
    visits.clear();
    Modules::ForEachImporter(Find("B"), Record);
    // From B's side the same two records come in the opposite order, the later one first.
    EXPECT_EQ(visits, (std::vector<Visit>{{"A", "B", 1}, {"A", "B", 2}}));
    std::vector<std::string> order;
    // The lambda captures nothing, so it reaches the local order through this static pointer.
    static std::vector<std::string>* names = nullptr;
    names = &order;
    Modules::ForEachModule(library, [](ModuleDescriptor* m) {
        char name[17];
        Modules::ModuleName(m, name);
        names->push_back(name);
    });
    // C is listed though it was never loaded, since A's import entered its name. The order is by
    // name: B was loaded before A.
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
}

} // namespace
