// The mutation runs' own harness: a slow input is saved where the run's output goes, and a run
// started further on checks the very inputs of the whole run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/fuzz/Fuzz.h"
#include "tests/support/TempFolder.h"

namespace {

// An environment variable set for one test, its earlier value back afterwards.
class Setting {
  public:
    Setting(const char* name, const std::string& value) : name(name) {
        const char* old = std::getenv(name);
        had = old != nullptr;
        earlier = had ? old : "";
        _putenv_s(name, value.c_str());
    }
    ~Setting() { _putenv_s(name, had ? earlier.c_str() : ""); }
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

  private:
    const char* name;
    bool had = false;
    std::string earlier;
};

const std::vector<std::string> Goods = {"first good input", "the second one, a little longer"};

// The inputs a run gives its check, by index.
std::map<std::int32_t, std::string> InputsOfRun() {
    std::map<std::int32_t, std::string> seen;
    Fuzz::Run("harness", Goods, Fuzz::Hints{}, [&](const std::string& input, std::int32_t index) {
        seen[index] = input;
        return Fuzz::Verdict{true, ""};
    });
    return seen;
}

TEST(FuzzHarness, ARunFromAnInputChecksTheWholeRunsInputsFromThere) {
    Setting seed("FUZZ_SEED", "1584862309");
    Setting count("FUZZ_COUNT", "40");
    std::map<std::int32_t, std::string> whole;
    {
        Setting from("FUZZ_FROM", "0");
        whole = InputsOfRun();
    }
    Setting from("FUZZ_FROM", "25");
    const std::map<std::int32_t, std::string> part = InputsOfRun();
    ASSERT_EQ(whole.size(), 40u);
    ASSERT_EQ(part.size(), 15u);
    for (const auto& [index, input] : part) {
        EXPECT_EQ(input, whole.at(index)) << "input " << index;
    }
    EXPECT_EQ(part.begin()->first, 25);
}

TEST(FuzzHarness, StretchesOfARunCheckEachOfItsInputsOnce) {
    Setting seed("FUZZ_SEED", "1584862309");
    Setting count("FUZZ_COUNT", "40");
    std::map<std::int32_t, std::string> whole;
    {
        Setting from("FUZZ_FROM", "0");
        Setting until("FUZZ_UNTIL", "");
        whole = InputsOfRun();
    }
    std::map<std::int32_t, std::string> joined;
    // The last stretch reaches past the run's count, which ends it.
    const char* const bounds[][2] = {{"0", "13"}, {"13", "27"}, {"27", "60"}};
    for (const auto& [first, end] : bounds) {
        Setting from("FUZZ_FROM", first);
        Setting until("FUZZ_UNTIL", end);
        for (const auto& [index, input] : InputsOfRun()) {
            EXPECT_TRUE(joined.emplace(index, input).second) << "input " << index << " twice";
        }
    }
    EXPECT_EQ(joined, whole);
}

TEST(FuzzHarness, AnInputFarSlowerThanTheRestIsSavedByItsNumber) {
    TestSupport::TempFolder folder;
    Setting seed("FUZZ_SEED", "77");
    Setting count("FUZZ_COUNT", "8");
    Setting from("FUZZ_FROM", "0");
    Setting floor("FUZZ_SLOW_MS", "150");
    Setting out("FUZZ_OUT", folder.File("out"));
    std::string slowInput;
    Fuzz::Run("slow reader", Goods, Fuzz::Hints{},
              [&](const std::string& input, std::int32_t index) {
                  if (index == 5) {
                      slowInput = input;
                      // Past the limit, and long enough for the watch to see it still running.
                      std::this_thread::sleep_for(std::chrono::milliseconds(600));
                  }
                  return Fuzz::Verdict{false, ""};
              });
    EXPECT_EQ(folder.Read("out\\slow-reader-seed-77-input-5"), slowInput);
    EXPECT_FALSE(folder.Exists("out\\slow-reader-seed-77-input-4"));
    EXPECT_FALSE(folder.Exists("out\\slow-reader-seed-77-input-6"));
}

} // namespace
