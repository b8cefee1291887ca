// The object-module loader fed mutated good objects into a library that already holds modules
// they import and that import them: an object is taken exactly when its sections are whole and
// in order, what is taken is copied as it stands, and after every load (and every other
// unload) a walk of every descriptor and import record finds the library consistent.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/Buffer.h"
#include "shell/Modules.h"
#include "tests/fuzz/Fuzz.h"
#include "tests/support/ModuleCheck.h"
#include "tests/support/ObjectWriter.h"

namespace {

using namespace ObjectWriter;

constexpr std::int32_t FreshEvery = 400; // inputs between fresh libraries

std::uint32_t U16(const std::string& s, std::int32_t at) {
    return static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8;
}

// The acceptance rule written out once more: every section head whole inside the data with
// its tag and length, S at least 1, CS at least 4, the link section ending inside the data.
bool Acceptable(const std::string& s) {
    const auto size = static_cast<std::int64_t>(s.size());
    auto head = [&](std::int64_t at, std::uint32_t tag, std::int64_t length) {
        return at + 4 <= size && U16(s, static_cast<std::int32_t>(at)) == tag &&
               U16(s, static_cast<std::int32_t>(at) + 2) == length;
    };
    if (size < 38 || !head(0, 1, 34) || U16(s, 4) != 0) {
        return false;
    }
    const std::int64_t cs = U16(s, 28), x = U16(s, 32), r = U16(s, 34), slots = U16(s, 36);
    if (slots < 1 || cs < 4 || !head(38, 2, (slots - 1) * 22)) {
        return false;
    }
    const std::int64_t code = 42 + (slots - 1) * 22;
    const std::int64_t link = code + 4 + cs;
    const std::int64_t linkLength = (r + slots) * 4 + x;
    return head(code, 3, cs) && head(link, 4, linkLength) && link + 4 + linkLength <= size;
}

Object Make(const std::string& name, std::vector<Import> imports, Key key = {}) {
    Object o;
    o.name = name;
    o.key = key;
    o.imports = std::move(imports);
    return o;
}

class ObjectModuleFuzz : public testing::Test {
  protected:
    void SetUp() override {
        Modules::Init();
        Fresh();
    }
    void TearDown() override {
        Buffer::Delete(object);
        Buffer::Delete(library);
    }
    // A library holding a Ready base, a module waiting for "Fuzzed" and one in key conflict.
    void Fresh() {
        library = Buffer::Create("/ObjectFuzzLibrary", Buffer::Library);
        ASSERT_NE(library, nullptr);
        for (const Object& o : {Make("Base", {}, {1, 2, 3}), Make("Waiting", {{"Fuzzed"}}),
                                Make("Client", {{"Fuzzed", {7, 7, 7}}, {"Base"}})}) {
            Buffer::Handle held = MakeObjectBuffer("/ObjectFuzzHeld", Bytes(o));
            ASSERT_NE(Modules::LoadModule(library, held), nullptr);
            Buffer::Delete(held);
        }
    }
    Buffer::Handle library = nullptr;
    Buffer::Handle object = nullptr;
};

TEST_F(ObjectModuleFuzz, ObjectsAreTakenExactlyWhenWholeAndTheLibraryStaysConsistent) {
    Object withData = Make("Fuzzed", {{"Base", {1, 2, 3}}, {"Waiting"}, {"Nowhere"}});
    withData.dataSize = 40;
    withData.relocations = {0, 4, 8};
    withData.extra = {1, 2, 3, 4, 5};
    withData.code = StoreInData(5, 40);
    Object plain = Make("Fuzzed", {});
    Object selfish = Make("Fuzzed", {{"Fuzzed"}, {"Client"}}, {7, 7, 7});
    selfish.code = CallThroughSlot(1, 1, 0);
    const std::vector<std::string> goods = {Bytes(withData), Bytes(plain), Bytes(selfish),
                                            Bytes(plain) + "tail"};
    Fuzz::Hints hints;
    for (std::int32_t at = 0; at < 48; ++at) {
        hints.bytes.push_back(at);
    }
    for (const std::string& good : goods) {
        const auto size = static_cast<std::int32_t>(good.size());
        for (std::int32_t cut : {size - 1, size - 4, size - 5, 38, 41, 42, 60}) {
            hints.lengths.push_back(cut);
        }
        hints.bytes.push_back(size - 8);
        hints.bytes.push_back(size - 7);
    }
    hints.words = {28, 30, 34};
    hints.values = {0, 1, 3, 4, 0xFFFF, 0x10000, 0xFFFFFFFF};
    Fuzz::Run("object-module loader", goods, hints,
              [&](const std::string& input, std::int32_t index) {
                  Fuzz::Verdict verdict;
                  if (index % FreshEvery == 0) {
                      Buffer::Delete(library);
                      Fresh();
                  }
                  Buffer::Delete(object);
                  object = MakeObjectBuffer("/ObjectFuzzObject", input);
                  if (object == nullptr && !input.empty()) {
                      verdict.fault = "no object buffer";
                      return verdict;
                  }
                  Modules::ModuleDescriptor* m = Modules::LoadModule(library, object);
                  verdict.accepted = m != nullptr;
                  std::string fault = ModuleCheck::Check(library);
                  if (!fault.empty()) {
                      verdict.fault = "after the load: " + fault;
                      return verdict;
                  }
                  if (verdict.accepted != Acceptable(input)) {
                      verdict.fault = verdict.accepted ? "garbage accepted" : "good refused";
                      return verdict;
                  }
                  if (m == nullptr) {
                      return verdict;
                  }
                  if (ModuleCheck::Name(m) !=
                          std::string(input.data() + 6, strnlen(input.data() + 6, 16)) ||
                      m->codeSize != static_cast<std::int32_t>(U16(input, 28))) {
                      verdict.fault = "name or code size not the object's";
                  } else if (std::memcmp(m->codeBlock + 4,
                                         input.data() + 42 + (m->slots - 1) * 22 + 4 + 4,
                                         static_cast<std::size_t>(m->codeSize - 4)) != 0) {
                      verdict.fault = "code not copied as it stands";
                  } else if ((index & 1) != 0) {
                      Modules::UnloadModule(m);
                      fault = ModuleCheck::Check(library);
                      if (!fault.empty()) {
                          verdict.fault = "after the unload: " + fault;
                      }
                  }
                  return verdict;
              });
}

} // namespace
