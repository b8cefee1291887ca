// Rectangle scaling by a factor, with and without the title-bar band.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dialogs/DialEdit.h"
#include "host/HostTypes.h"

namespace {

struct ScaleCase {
    Host::Rect before;
    double factor;
    Host::Rect after;
};

void ExpectRect(const Host::Rect& got, const Host::Rect& want) {
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
}

TEST(ScaleRect, ScalesCornerThenSize) {
    const ScaleCase cases[] = {
        {{1, 1, 4, 4}, 2.0, {2, 2, 8, 8}},
        // Factors within 0.999 to 1.001 change nothing.
        {{1, 1, 4, 4}, 1.0005, {1, 1, 4, 4}},
        {{7, 9, 11, 13}, 0.999, {7, 9, 11, 13}},
        {{7, 9, 11, 13}, 1.001, {7, 9, 11, 13}},
        // The size is scaled on its own: 5 x 1.2 = 6, not round(15 x 1.2) - round(10 x 1.2).
        {{10, 10, 15, 15}, 1.2, {12, 12, 18, 18}},
        // Halves go away from zero, below zero too.
        {{5, -5, 10, 0}, 1.5, {8, -8, 16, 0}},
        {{1, 3, 2, 4}, 0.5, {1, 2, 2, 3}},
        // A reversed rectangle keeps its (negative) size.
        {{10, 20, 0, 10}, 2.0, {20, 40, 0, 20}},
        {{100, 60, 300, 100}, 1.25, {125, 75, 375, 125}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.before.left << "," << c.before.top << " x" << c.factor);
        Host::Rect r = c.before;
        DialEdit::ScaleRect(r, c.factor);
        ExpectRect(r, c.after);
    }
}

TEST(ScaleRect, HoldsHugeValuesAndNaN) {
    Host::Rect r = {1 << 29, -(1 << 29), (1 << 30) - 1, 0};
    DialEdit::ScaleRect(r, 1000.0);
    EXPECT_EQ(r.left, 1 << 30);
    EXPECT_EQ(r.top, -(1 << 30));
    EXPECT_EQ(r.right, 1 << 30);
    EXPECT_EQ(r.bottom, 1 << 30);
    Host::Rect n = {1, 2, 3, 4};
    DialEdit::ScaleRect(n, std::numeric_limits<double>::quiet_NaN());
    ExpectRect(n, {0, 0, 0, 0});
}

TEST(ScaleItemRect, KeepsTheTitleBand) {
    ASSERT_EQ(DialEdit::ContentOffset(), 23);
    const ScaleCase cases[] = {
        // Top and bottom scaled from the band's lower edge.
        {{10, 23, 110, 73}, 2.0, {20, 23, 220, 123}},
        {{20, 123, 120, 223}, 1.2, {24, 143, 144, 263}},
        {{20, 123, 120, 223}, 1.0, {20, 123, 120, 223}},
        {{20, 123, 120, 223}, 1.0 / 1.2, {17, 106, 100, 189}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.before.left << "," << c.before.top << " x" << c.factor);
        Host::Rect r = c.before;
        DialEdit::ScaleItemRect(r, c.factor);
        ExpectRect(r, c.after);
    }
}

} // namespace
