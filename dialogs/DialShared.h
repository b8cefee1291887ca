// Inside the dialog modules only: the small tests and conversions on dialogs and items, and the
// walk over the open dialogs, that several of them share.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/DialSupport.h"
#include "host/HostPorts.h"
#include "host/HostTypes.h"
#include "runtime/Strings.h"

namespace DialDef {

// The characters of an item's own text, its NUL not counted.
constexpr std::int16_t OwnTextLength = TextSize - 1;

// True-false, high-low and list items: the kinds with a pop-up list.
inline bool IsListKind(std::uint8_t kind) {
    return kind == TrueFalseItem || kind == HighLowItem || kind == ListItem;
}

// A hidden-text field: its text is a secret, never shown, stored or written into a step.
inline bool IsSecret(const DialogItem& item) {
    return item.kind == EditTextItem && item.hiddenText;
}

// The item's byte value is set; FALSE without a value.
inline bool IsTrue(const DialogItem& item) {
    return item.value != nullptr && *static_cast<const std::uint8_t*>(item.value) != 0;
}

// As Windows hit-tests: left and top inside, right and bottom outside.
inline bool Contains(const ItemRect& r, const Host::Point& p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Frame-client to window coordinates in the current host port.
inline void ToLocal(ItemRect& r) {
    Host::Point topLeft = {r.left, r.top};
    Host::Point bottomRight = {r.right, r.bottom};
    Host::GlobalToLocal(topLeft);
    Host::GlobalToLocal(bottomRight);
    r = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// An ASCII letter in upper case; any other character as it is.
using Strings::Cap;

// A T read from or written to bytes of any alignment: item values and step values.
template <typename T>
T ReadAs(const void* from) {
    T v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

template <typename T>
void WriteAs(void* to, T v) {
    std::memcpy(to, &v, sizeof v);
}

// v rounded half away from zero, when that is a whole number of 32 bits (not for NaN).
inline bool RoundedInt(double v, std::int32_t& result) {
    const double r = std::round(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
        return false;
    }
    result = static_cast<std::int32_t>(r);
    return true;
}

// The value behind the item's pointer read as a number, by type; 0 for set and string values.
double ReadNumber(const DialogItem& item);
// x stored by the item's value type within that type's range: whole types rounded half away
// from zero (NaN gives 0), REAL held within the float range, BOOLEAN TRUE for x > 0; set and
// string values are left alone.
void WriteNumber(DialogItem& item, double x);

} // namespace DialDef

namespace Dial {

// Open, and not the empty record.
inline bool IsOpen(const DialogRecord* dialog) {
    return dialog != nullptr && dialog != &EmptyDialog && dialog->open;
}

// The head of the open-dialog list, or the empty record: what is current after a close.
inline DialogRecord* HeadDialog() {
    return EmptyDialog.next != nullptr ? EmptyDialog.next : &EmptyDialog;
}

// Item k (1..N) of the current dialog, or NIL.
inline DialDef::DialogItem* CurrentDialogItem(std::int32_t k) {
    return k >= 1 ? DialDef::Item(*Engine.dialog, k) : nullptr;
}

} // namespace Dial

namespace DialSupport {

// From the head of the open-dialog list, inside each dialog that can be entered (skip left
// out): TRUE as soon as test (dialog) answers TRUE. The test may close the dialog it is given.
template <typename Test>
bool AnyDialog(Test test, const DialDef::DialogRecord* skip = nullptr) {
    DialDef::DialogRecord* d = Dial::EmptyDialog.next;
    while (d != nullptr && d != &Dial::EmptyDialog) {
        DialDef::DialogRecord* next = d->next;
        SavedState save;
        if (d != skip && EnterDialog(save, d)) {
            const bool found = test(d);
            LeaveDialog(save);
            if (found) {
                return true;
            }
        }
        d = next;
    }
    return false;
}

} // namespace DialSupport
