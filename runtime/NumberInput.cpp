// Numbers read on from a position of a string.
#include "runtime/NumberInput.h"

#include "runtime/NumberScan.h"

namespace NumberInput {

namespace {

// Reads integers, bit sets and reals from a caller-held position by passing the text to the
// NumberScan scanners, which advance pos in place. Each wrapper fixes the limit, sign rule or
// prefix rule and drops the outputs its caller does not get. Init passes start-up on to
// NumberScan, which fills the prefix table that StrToRealPrefix depends on.
bool initialised = false;

} // namespace

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    NumberScan::Init();
}

bool StrToLongInt(ConstCharArray s, std::int32_t& pos, std::int32_t& value) {
    std::uint32_t magnitude = 0;
    bool positive = true;
    bool overflow = false;
    bool ok = NumberScan::ScanDecimal(s, magnitude, positive, overflow, pos, 2147483647u, true);
    if (overflow) {
        // Written as a subtraction because 2147483648 does not fit a 32-bit int.
        value = positive ? 2147483647 : -2147483647 - 1;
        return false;
    }
    // Without overflow the magnitude is at most 2147483647, so cast and negation are exact.
    auto signedValue = static_cast<std::int32_t>(magnitude);
    value = positive ? signedValue : -signedValue;
    return ok;
}

bool StrToLongCard(ConstCharArray s, std::int32_t& pos, std::uint32_t& value) {
    bool positive = true;
    bool overflow = false;
    return NumberScan::ScanDecimal(s, value, positive, overflow, pos, 4294967295u, false);
}

bool StrToBinSet(ConstCharArray s, std::int32_t& pos, std::uint16_t& set) {
    return NumberScan::ScanBinary(s, set, pos);
}

bool StrToReal(ConstCharArray s, std::int32_t& pos, double& x) {
    std::int32_t len = 0;
    return NumberScan::ScanReal(s, pos, len, false, x);
}

bool StrToRealPrefix(ConstCharArray s, std::int32_t& pos, double& x) {
    std::int32_t len = 0;
    return NumberScan::ScanReal(s, pos, len, true, x);
}

} // namespace NumberInput
