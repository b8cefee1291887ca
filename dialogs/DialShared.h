// Inside the dialog modules only: the small tests on dialogs and items that several of them make.
#pragma once

#include <cstdint>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "host/HostTypes.h"

namespace DialDef {

// True-false, high-low and list items: the kinds with a pop-up list.
inline bool IsListKind(std::uint8_t kind) {
    return kind == TrueFalseItem || kind == HighLowItem || kind == ListItem;
}

// The item's byte value is set; FALSE without a value.
inline bool IsTrue(const DialogItem& item) {
    return item.value != nullptr && *static_cast<const std::uint8_t*>(item.value) != 0;
}

// As Windows hit-tests: left and top inside, right and bottom outside.
inline bool Contains(const ItemRect& r, const Host::Point& p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// An ASCII letter in upper case; any other character as it is.
inline char Cap(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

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
