// The dialog configuration editor: the "ModConfig" dialog, which re-lays and re-styles an item
// of a configurable dialog (or the dialog window itself) while the program runs.
#pragma once

#include <cstdint>

#include "dialogs/Dial.h"

namespace DialConfig {

void Init();

// Start chain: no picture name, ModConfig itself the target with item 0, the empty update
// procedure; ModConfig's record initialised (not opened).
void Reset();
// Closes ModConfig (nothing when it is not open).
void Close();
// Opens the editor, or brings it to the front, on item k (0: the window) of the dialog, with a
// working copy of the item; redrawOther redraws other windows while the editor waits for a
// key or a colour (NIL: nothing). A failed creation leaves the target as it was.
void ConfigureItem(Dial::DialogRecord* dialog, std::int16_t k, Dial::RedrawProc redrawOther);

// ModConfig's items.
enum : std::int16_t {
    DoneItem = 1,
    CancelItem = 2,
    UpdateItem = 3,
    HighColItem = 4,
    BackColItem = 5,
    GotoItem = 6,
    LeftItem = 8,
    BottomItem = 10,
    WidthItem = 12,
    HeightItem = 14,
    HInsetItem = 16,
    VInsetItem = 18,
    TextFieldItem = 22,
    UnitItem = 24,
    LengthItem = 25,
    DigitsItem = 27,
    FontItem = 29,
    SizeItem = 30,
    StyleItem = 32,
    SecondKeyItem = 33,
    KeyItem = 34,
    ExecutableItem = 36,
    VisibleItem = 37,
    EnabledItem = 38,
    FirstFormatItem = 39,
    FrontOnlyItem = 44,
    AnyModifierItem = 45,
    AlignmentItem = 46,
    InvertedItem = 47,
    PictureItem = 48,
    ItemCount = 48
};

// The ModConfig dialog record; open from the first ConfigureItem to Close.
extern Dial::DialogRecord Editor;
// The dialog and item being edited.
Dial::DialogRecord* Target();
std::int16_t TargetItem();

} // namespace DialConfig
