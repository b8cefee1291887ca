/*
 * Checks string operations on fixed character arrays, whose text ends at a NUL or, when there is
 * none, at the last slot. A typical test puts the destination into a guarded array, runs one
 * operation and passes the array to CheckArray, which looks at the text, its NUL and the guards
 * together. Case tables feed the parameterized tests, one run per row, and the row's name becomes
 * part of the test's name. HIGH is the index of the last slot, so an array with HIGH 3 has four
 * slots and can hold four characters without a NUL.
 */
#include "runtime/Strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/runtime/GuardedArray.h"

namespace {

using Guarded = GuardedArray;

// The expected state of a destination array after an operation.
struct Expect {
    std::string text;
    // False when the text takes up the whole array, such as "TEXT" in an array with HIGH 3.
    bool terminated;
};

// Uses EXPECT, not ASSERT, so one failing run reports the text, the NUL and the guards together.
// The guards matter because a write outside the array can leave the text itself correct.
void CheckArray(const Guarded& g, const Expect& e) {
    EXPECT_EQ(g.Text(), e.text);
    EXPECT_EQ(g.Terminated(), e.terminated);
    EXPECT_TRUE(g.GuardsIntact());
}

// A source given by its characters and HIGH; it needs no NUL.
ConstCharArray Src(const std::string& s, std::int32_t high) {
    return ConstCharArray(s.data(), high);
}
// HIGH is the length here, so the last slot is the string's own NUL: "abc" gives HIGH 3 and four
// slots. Keep the string alive as long as the array is in use.
ConstCharArray Src(const std::string& s) {
    return ConstCharArray(s.c_str(), static_cast<std::int32_t>(s.size()));
}

TEST(StringsLength, CountsUpToNulOrWholeArray) {
    Guarded full(3, "TEXT");
    EXPECT_EQ(Strings::Length(full.View()), 4);
    Guarded shortText(9, "ab");
    EXPECT_EQ(Strings::Length(shortText.View()), 2);
    EXPECT_EQ(Strings::Length(""), 0);
    // The explicit length is needed, since a std::string built from the bare literal would end at
    // the first NUL. Length must then stop at index 2, although HIGH 4 covers all five characters.
    const std::string embedded("ab\0cd", 5);
    EXPECT_EQ(Strings::Length(Src(embedded, 4)), 2);
}

TEST(StringsClear, LeavesEmptyText) {
    // Starts with an array that has no NUL, so the one found afterwards must come from Clear.
    Guarded g(3, "TEXT");
    Strings::Clear(g.View());
    CheckArray(g, {"", true});
}

// Shared by the Append, Assign and CapCopy tables. Here high belongs to the destination and
// srcHigh to the source.
struct TwoStringCase {
    const char* name;
    std::int32_t high;
    std::string dst;
    std::string src;
    std::int32_t srcHigh; // -1: the source's length, its NUL included
    Expect result;
};

// A srcHigh of 0 or more makes a source without a NUL from the first srcHigh + 1 characters:
// "abcdef" with 2 is the array "abc". The row's string must therefore have at least that many
// characters.
ConstCharArray SourceOf(const TwoStringCase& c) {
    return c.srcHigh < 0 ? Src(c.src) : Src(c.src, c.srcHigh);
}

class StringsAppend : public testing::TestWithParam<TwoStringCase> {};

TEST_P(StringsAppend, CutsToHighCharacters) {
    const TwoStringCase& c = GetParam();
    Guarded g(c.high, c.dst);
    Strings::Append(g.View(), SourceOf(c));
    CheckArray(g, c.result);
}

// Append keeps the last slot for the NUL. With HIGH 3, "xy" and "abc" give three characters,
// "xya", and the NUL. A destination that is already full stays as it is: "TEXT" must not lose its
// last letter to a NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringsAppend,
    testing::Values(TwoStringCase{"Fits", 9, "xy", "abc", -1, {"xyabc", true}},
                    TwoStringCase{"CutToHigh", 3, "xy", "abc", -1, {"xya", true}},
                    TwoStringCase{"DstAtHigh", 3, "xyz", "abc", -1, {"xyz", true}},
                    TwoStringCase{"DstFullNoNul", 3, "TEXT", "abc", -1, {"TEXT", false}},
                    TwoStringCase{"SrcWithoutNul", 9, "xy", "abcdef", 2, {"xyabc", true}},
                    TwoStringCase{"EmptySrc", 9, "xy", "", -1, {"xy", true}},
                    TwoStringCase{"SingleSlot", 0, "", "abc", -1, {"", true}}),
    [](const testing::TestParamInfo<TwoStringCase>& info) { return info.param.name; });

class StringsAssign : public testing::TestWithParam<TwoStringCase> {};

TEST_P(StringsAssign, KeepsHighCharactersExceptFourLetterCodes) {
    const TwoStringCase& c = GetParam();
    Guarded g(c.high, c.dst);
    Strings::Assign(g.View(), SourceOf(c));
    CheckArray(g, c.result);
}

// HIGH 3 is the exception: "ABCDEF" fills all four slots as "ABCD" without a NUL, which is what a
// four-letter code needs. With HIGH 4 the same "ABCD" gets its NUL, and with HIGH 5 the text is
// "ABCDE". A short source is terminated even with HIGH 3, so nothing of the old "TEXT" shows
// behind "ab".
INSTANTIATE_TEST_SUITE_P(
    Cases, StringsAssign,
    testing::Values(TwoStringCase{"LongIntoHigh5", 5, "old", "ABCDEF", -1, {"ABCDE", true}},
                    TwoStringCase{"LongIntoHigh3", 3, "old", "ABCDEF", -1, {"ABCD", false}},
                    TwoStringCase{"LongIntoHigh4", 4, "old", "ABCDEF", -1, {"ABCD", true}},
                    TwoStringCase{"ShortIntoHigh3", 3, "TEXT", "ab", -1, {"ab", true}},
                    TwoStringCase{"Fits", 9, "old text", "abc", -1, {"abc", true}},
                    TwoStringCase{"SrcWithoutNul", 9, "", "abcdef", 2, {"abc", true}},
                    TwoStringCase{"SingleSlot", 0, "", "abc", -1, {"", true}}),
    [](const testing::TestParamInfo<TwoStringCase>& info) { return info.param.name; });

// Source and destination are the same memory, so Assign must not clear or end the destination
// before it has read the source. The plain test can share the fixture's name, because the table's
// tests run under the name Cases/StringsAssign.
TEST(StringsAssign, OverItselfKeepsText) {
    Guarded g(9, "abc");
    Strings::Assign(g.View(), g.View());
    CheckArray(g, {"abc", true});
}

struct InsertCase {
    const char* name;
    std::int32_t high;
    std::string dst;
    std::string src;
    std::int32_t at;
    Expect result;
};

class StringsInsert : public testing::TestWithParam<InsertCase> {};

TEST_P(StringsInsert, CutsTailThenSource) {
    const InsertCase& c = GetParam();
    Guarded g(c.high, c.dst);
    Strings::Insert(g.View(), Src(c.src), c.at);
    CheckArray(g, c.result);
}

// The result equals the full insertion cut to HIGH characters. "XY" at 1 in "abcd" would be
// "aXYbcd", and HIGH 4 leaves "aXYb"; the source is cut once the tail is gone, as in "aVWX". An
// index equal to the length is valid and appends, while a negative or larger one changes nothing.
// In the full "TEXT" index 4 is valid, so the text is cut to "TEX" although no character of the
// source fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringsInsert,
    testing::Values(InsertCase{"Fits", 9, "abcd", "XY", 1, {"aXYbcd", true}},
                    InsertCase{"TailCut", 4, "abcd", "XY", 1, {"aXYb", true}},
                    InsertCase{"SourceCut", 4, "ab", "VWXYZ", 1, {"aVWX", true}},
                    InsertCase{"ExactlyHigh", 4, "ab", "XY", 1, {"aXYb", true}},
                    InsertCase{"AtStart", 9, "abc", "XY", 0, {"XYabc", true}},
                    InsertCase{"AtEnd", 9, "abc", "XY", 3, {"abcXY", true}},
                    InsertCase{"AtEndOfFullArray", 3, "TEXT", "XY", 4, {"TEX", true}},
                    InsertCase{"EmptySource", 9, "abc", "", 1, {"abc", true}},
                    InsertCase{"NegativeIndex", 9, "abc", "XY", -1, {"abc", true}},
                    InsertCase{"PastLength", 9, "abc", "XY", 4, {"abc", true}}),
    [](const testing::TestParamInfo<InsertCase>& info) { return info.param.name; });

struct RangeCase {
    const char* name;
    std::string text;
    std::int32_t at;
    std::int32_t n;
    std::string after;
};

class StringsDelete : public testing::TestWithParam<RangeCase> {};

TEST_P(StringsDelete, RemovesOnlyWholeRanges) {
    const RangeCase& c = GetParam();
    Guarded g(9, c.text);
    Strings::Delete(g.View(), c.at, c.n);
    // The array has ten slots and the table's texts have at most six characters, so a NUL is
    // expected in each row.
    CheckArray(g, {c.after, true});
}

// A range that does not lie wholly in the text is refused, not shortened: 2 + 3 exceeds the length
// 4, so "abcd" stays. In HugeCount at + n would overflow an int32, so the bounds test has to work
// without that sum, for example by comparing n with the length minus at.
INSTANTIATE_TEST_SUITE_P(Cases, StringsDelete,
                         testing::Values(RangeCase{"PastEnd", "abcd", 2, 3, "abcd"},
                                         RangeCase{"ToEnd", "abcd", 2, 2, "ab"},
                                         RangeCase{"Middle", "abcdef", 1, 2, "adef"},
                                         RangeCase{"All", "abcd", 0, 4, ""},
                                         RangeCase{"NegativeIndex", "abcd", -1, 2, "abcd"},
                                         RangeCase{"ZeroCount", "abcd", 1, 0, "abcd"},
                                         RangeCase{"HugeCount", "abcd", 1, INT32_MAX, "abcd"}),
                         [](const testing::TestParamInfo<RangeCase>& info) {
                             return info.param.name;
                         });

// A full array has no NUL that could move down with the rest, so Delete has to write one behind
// "EXT".
TEST(StringsDelete, FullArrayGetsItsNul) {
    Guarded g(3, "TEXT");
    Strings::Delete(g.View(), 0, 1);
    CheckArray(g, {"EXT", true});
}

struct CopyCase {
    const char* name;
    std::int32_t high;
    std::string src;
    std::int32_t at;
    std::int32_t n;
    Expect result;
};

class StringsCopy : public testing::TestWithParam<CopyCase> {};

TEST_P(StringsCopy, TakesRangeOrNothing) {
    const CopyCase& c = GetParam();
    // The old text makes a refused copy visible: the destination must end up empty, not unchanged.
    Guarded g(c.high, "old");
    Strings::Copy(g.View(), Src(c.src), c.at, c.n);
    CheckArray(g, c.result);
}

// The count is first reduced to the number of slots, and the range is checked after that. With
// HIGH 3 a count of 10 becomes 4: from index 1 of "abcdef" that fits and fills the array with
// "bcde", but "abc" is shorter than 4 and gives an empty text. Checking before reducing would
// refuse both.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringsCopy,
    testing::Values(CopyCase{"PastEnd", 9, "abcd", 2, 3, {"", true}},
                    CopyCase{"ToEnd", 9, "abcd", 2, 2, {"cd", true}},
                    CopyCase{"Middle", 9, "abcdef", 1, 3, {"bcd", true}},
                    CopyCase{"ReducedToFullArray", 3, "abcdef", 1, 10, {"bcde", false}},
                    CopyCase{"ReducedStillPastEnd", 3, "abc", 0, 10, {"", true}},
                    CopyCase{"ExactlyHigh", 3, "abcdef", 0, 3, {"abc", true}},
                    CopyCase{"NegativeIndex", 9, "abcd", -1, 2, {"", true}},
                    CopyCase{"ZeroCount", 9, "abcd", 1, 0, {"", true}}),
    [](const testing::TestParamInfo<CopyCase>& info) { return info.param.name; });

struct ExtractCase {
    const char* name;
    std::int32_t high;
    std::string src;
    std::int32_t at;
    std::int32_t n;
    Expect result;
    // The source's text afterwards: without the range when it was moved, unchanged when the call
    // moved nothing.
    std::string srcAfter;
};

class StringsExtract : public testing::TestWithParam<ExtractCase> {};

TEST_P(StringsExtract, MovesRangeOrNothing) {
    const ExtractCase& c = GetParam();
    Guarded dst(c.high, "old");
    Guarded src(19, c.src);
    Strings::Extract(dst.View(), src.View(), c.at, c.n);
    CheckArray(dst, c.result);
    CheckArray(src, {c.srcAfter, true});
}

// Unlike Copy, Extract does not reduce the count. Five characters do not fit into four slots, so
// NoReduction gives an empty destination and leaves the source whole, and no character is lost
// between the two. Exactly four characters do fit and leave no slot for a NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringsExtract,
    testing::Values(ExtractCase{"Middle", 9, "abcdef", 1, 3, {"bcd", true}, "aef"},
                    ExtractCase{"FillsDst", 3, "abcdef", 2, 4, {"cdef", false}, "ab"},
                    ExtractCase{"NoReduction", 3, "abcdef", 0, 5, {"", true}, "abcdef"},
                    ExtractCase{"PastEnd", 9, "abcd", 2, 3, {"", true}, "abcd"},
                    ExtractCase{"NegativeIndex", 9, "abcd", -1, 2, {"", true}, "abcd"},
                    ExtractCase{"ZeroCount", 9, "abcd", 0, 0, {"", true}, "abcd"}),
    [](const testing::TestParamInfo<ExtractCase>& info) { return info.param.name; });

struct PosCase {
    const char* name;
    std::string s;
    std::string pattern;
    std::int32_t start;
    std::int32_t expected;
};

class StringsPos : public testing::TestWithParam<PosCase> {};

TEST_P(StringsPos, FindsFirstFromStart) {
    const PosCase& c = GetParam();
    EXPECT_EQ(Strings::Pos(Src(c.s), Src(c.pattern), c.start), c.expected);
}

// The result counts from the start of the string, not from the start index: searching "abab" from
// 1 gives 2. An empty pattern gives -1, where std::string::find would give the start index. In
// LongerThanRest "bcd" matches before the text runs out, and that must not count as a hit.
INSTANTIATE_TEST_SUITE_P(Cases, StringsPos,
                         testing::Values(PosCase{"EmptyPattern", "abcd", "", 0, -1},
                                         PosCase{"FromItsIndex", "abcd", "cd", 2, 2},
                                         PosCase{"AfterIt", "abcd", "cd", 3, -1},
                                         PosCase{"FirstOfTwo", "abab", "ab", 0, 0},
                                         PosCase{"SecondOfTwo", "abab", "ab", 1, 2},
                                         PosCase{"AtStart", "abcd", "a", 0, 0},
                                         PosCase{"CaseSensitive", "abcd", "B", 0, -1},
                                         PosCase{"LongerThanRest", "abcd", "bcde", 1, -1},
                                         PosCase{"NegativeStart", "abcd", "a", -1, -1},
                                         PosCase{"StartPastLength", "abcd", "a", 5, -1}),
                         [](const testing::TestParamInfo<PosCase>& info) {
                             return info.param.name;
                         });

TEST(StringsPos, SearchesOnlyTheArray) {
    // "cd" lies behind the array's last slot.
    const std::string s = "abcd";
    EXPECT_EQ(Strings::Pos(Src(s, 2), "cd", 0), -1);
    // The match ends exactly in the last slot, so the bound must not be one too strict either.
    EXPECT_EQ(Strings::Pos(Src(s, 2), "bc", 0), 1);
}

struct CompareCase {
    const char* name;
    std::string a;
    // The largest number of characters of a to compare; nb does the same for b. A NUL before that
    // ends the text earlier, so 9 takes these short strings whole.
    std::int32_t na;
    std::string b;
    std::int32_t nb;
    bool ignoreCase;
    std::int32_t expected;
};

class StringsCompareN : public testing::TestWithParam<CompareCase> {};

TEST_P(StringsCompareN, OrdersByUnsignedCodes) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(Strings::CompareN(Src(c.a), Src(c.b), c.na, c.nb, c.ignoreCase), c.expected);
    // Swapping the texts together with their counts must turn the sign around, so each row also
    // tests the opposite order.
    EXPECT_EQ(Strings::CompareN(Src(c.b), Src(c.a), c.nb, c.na, c.ignoreCase), -c.expected);
}

// Codes compare as unsigned: 0xE9 is 233 and comes after "z" with 122, while as a signed char it
// would be -23 and come before. Ignoring case leaves 0xE9 and 0xC9 different. When one side's
// count ends first, that side is the smaller: "ab" against "abc" gives -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringsCompareN,
    testing::Values(CompareCase{"Equal", "abc", 9, "abc", 9, false, 0},
                    CompareCase{"Prefix", "abc", 9, "abcd", 9, false, -1},
                    CompareCase{"LowerAfterUpper", "b", 9, "B", 9, false, 1},
                    CompareCase{"NoCase", "abc", 9, "ABC", 9, true, 0},
                    CompareCase{"NoCaseStillOrders", "abd", 9, "ABC", 9, true, 1},
                    CompareCase{"HighCodesUnsigned", "\xE9", 9, "z", 9, false, 1},
                    CompareCase{"HighCodesNotFolded", "\xE9", 9, "\xC9", 9, true, 1},
                    CompareCase{"CountsCut", "abcX", 3, "abcY", 3, false, 0},
                    CompareCase{"CountEndsEarlier", "abcd", 2, "abcd", 3, false, -1},
                    CompareCase{"BothEmpty", "", 9, "", 9, false, 0}),
    [](const testing::TestParamInfo<CompareCase>& info) { return info.param.name; });

TEST(StringsCompare, WholeArraysWithCase) {
    EXPECT_EQ(Strings::Compare("abc", "abcd"), -1);
    EXPECT_EQ(Strings::Compare("b", "B"), 1);
    EXPECT_EQ(Strings::Compare("abc", "abc"), 0);
    // Arrays without NUL end with their last slot.
    const std::string a = "abcX";
    // HIGH 2 ends the array before the "X", so it equals a literal that ends with a NUL.
    EXPECT_EQ(Strings::Compare(Src(a, 2), "abc"), 0);
    EXPECT_TRUE(Strings::Equal(Src(a, 2), "abc"));
    EXPECT_FALSE(Strings::Equal("abc", "ABC"));
    EXPECT_TRUE(Strings::EqualNoCase("abc", "ABC"));
    EXPECT_FALSE(Strings::EqualNoCase("abc", "ABCD"));
}

class StringsCapCopy : public testing::TestWithParam<TwoStringCase> {};

TEST_P(StringsCapCopy, UpperCasesAndCuts) {
    const TwoStringCase& c = GetParam();
    Guarded g(c.high, c.dst);
    // CapCopy takes the source first and the destination second, the reverse of Assign and Append.
    Strings::CapCopy(SourceOf(c), g.View());
    CheckArray(g, c.result);
}

// A destination with HIGH 3 is filled to its last slot, "ABCD" without a NUL. Digits, the hyphen
// and the code 0xE9 pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringsCapCopy,
    testing::Values(TwoStringCase{"Fits", 9, "old", "abz-09\xE9", -1, {"ABZ-09\xE9", true}},
                    TwoStringCase{"FillsDst", 3, "old", "abcdef", -1, {"ABCD", false}},
                    TwoStringCase{"SrcWithoutNul", 9, "old", "abcdef", 2, {"ABC", true}}),
    [](const testing::TestParamInfo<TwoStringCase>& info) { return info.param.name; });

struct StripCase {
    const char* name;
    std::int32_t high;
    std::string text;
    // The text after StripLeading alone; trailing is the text after StripTrailing alone. Neither
    // is the result of both calls in turn.
    std::string leading;
    std::string trailing;
};

class StringsStrip : public testing::TestWithParam<StripCase> {};

TEST_P(StringsStrip, RemovesRunsAtEitherEnd) {
    const StripCase& c = GetParam();
    Guarded lead(c.high, c.text);
    Strings::StripLeading(lead.View(), ' ');
    // A result of at most HIGH characters leaves a slot for the NUL. " ab " fills four slots
    // without one, and taking a blank away leaves three characters, so the strip has to terminate
    // the text itself.
    CheckArray(lead, {c.leading, c.leading.size() <= static_cast<std::size_t>(c.high)});
    Guarded trail(c.high, c.text);
    Strings::StripTrailing(trail.View(), ' ');
    CheckArray(trail, {c.trailing, c.trailing.size() <= static_cast<std::size_t>(c.high)});
}

INSTANTIATE_TEST_SUITE_P(Cases, StringsStrip,
                         testing::Values(StripCase{"BothEnds", 19, "  ab c  ", "ab c  ", "  ab c"},
                                         StripCase{"OnlyBlanks", 19, "   ", "", ""},
                                         StripCase{"None", 19, "ab", "ab", "ab"},
                                         StripCase{"FullArray", 3, " ab ", "ab ", " ab"}),
                         [](const testing::TestParamInfo<StripCase>& info) {
                             return info.param.name;
                         });

TEST(StringsLengthPrefixed, ToLengthPrefixedCopiesAndTerminates) {
    LengthPrefixedString p;
    // Filled with a byte other than zero, so the zero checked behind the text must have been
    // written by the call.
    std::memset(p.bytes, '~', sizeof p.bytes);
    Strings::ToLengthPrefixed("abc", p);
    EXPECT_EQ(p.bytes[0], 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.bytes + 1), 3), "abc");
    EXPECT_EQ(p.bytes[4], 0);

    std::string full(300, 'x');
    // HIGH 299 leaves the string's NUL out, so the source is 300 characters long. The length byte
    // holds at most 255, and the text is cut to that.
    Strings::ToLengthPrefixed(Src(full, 299), p);
    EXPECT_EQ(p.bytes[0], 255);
    EXPECT_EQ(p.bytes[255], 'x');
}

TEST(StringsLengthPrefixed, FromLengthPrefixedReadsUnsignedLength) {
    LengthPrefixedString p;
    // A length above 127 shows whether the byte is read as unsigned: as a signed char 200 would be
    // -56.
    p.bytes[0] = 200;
    // Characters stand behind the stated length too, so reading past 200 would show in the result.
    std::memset(p.bytes + 1, 'y', 255);

    Guarded wide(255, "");
    Strings::FromLengthPrefixed(p, wide.View());
    CheckArray(wide, {std::string(200, 'y'), true});

    // Forty slots for 200 characters: the text fills them all and no NUL fits.
    Guarded narrow(39, "");
    Strings::FromLengthPrefixed(p, narrow.View());
    CheckArray(narrow, {std::string(40, 'y'), false});

    // Reuses the array that was just filled, so the empty result depends on a newly written NUL.
    p.bytes[0] = 0;
    Strings::FromLengthPrefixed(p, narrow.View());
    CheckArray(narrow, {"", true});
}

} // namespace
