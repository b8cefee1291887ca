// Item drawing: the standard draw procedure of each item kind, the arrow glyphs, the key labels
// and the helpers the draw procedures share.
#include "dialogs/DialDraw.h"

#include <cstring>

#include "dialogs/Dial.h"
#include "dialogs/DialArrays.h"
#include "dialogs/DialEdit.h"
#include "dialogs/DialShared.h"
#include "dialogs/DialSupport.h"
#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostText.h"
#include "runtime/Strings.h"
#include "toolkit/Graf.h"

namespace DialDraw {

using Dial::CurrentDialogItem;
using DialDef::DialogItem;
using DialDef::DialogRecord;
using DialDef::IsTrue;

namespace {

// Set by the first Init call and not cleared afterwards, so later calls return at once.
bool initialised = false;

// Indexes handed to Host::SetForeColorIndex.
constexpr std::int32_t RedIndex = 3;
constexpr std::int32_t BlackIndex = 0;
constexpr std::int32_t WhiteIndex = 7;
// These two keyChar values get a double-arrow glyph in the key label instead of a text name.
constexpr char LeftRightKey = '\xFE';
constexpr char UpDownKey = '\xFF';

// The value is copied bytewise because item.value is an untyped pointer and need not be aligned
// for a 16-bit read. A NIL value counts as the empty set, so no box gets a cross.
std::uint16_t SetValue(const DialogItem& item) {
    std::uint16_t set = 0;
    if (item.value != nullptr) {
        std::memcpy(&set, item.value, sizeof set);
    }
    return set;
}

void Line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    Host::MovePenTo(x0, y0);
    Host::DrawLineTo(x1, y1);
}

// The cross of a box: corner to corner, the last row and column kept inside.
void DrawCross(const Host::Rect& box) {
    Line(box.left, box.top, box.right - 1, box.bottom - 1);
    Line(box.left, box.bottom - 1, box.right - 1, box.top);
}

// At most 16 boxes: the set holds 16 bits.
std::int32_t BoxCount(const DialogItem& item) {
    // Only the upper end is limited. A count of 0 or less passes through, and the drawing loops
    // then run no pass.
    return item.digits < 16 ? item.digits : 16;
}

// Distance from the item's left edge to its label. labelOffset already covers the first box, so
// only the further boxes add a pitch: with labelOffset 16, pitch 11, four boxes and hInset 2 it is
// 16 + 33 + 2 = 51. With one box the result equals the checkbox offset.
std::int32_t MulticheckOffset(const DialogItem& item) {
    return item.tail.box.labelOffset + (BoxCount(item) - 1) * item.tail.box.pitch + item.hInset;
}

// The letters of the arrow table: a, b, c, d and their doubles.
enum Term : std::int8_t { Zero, A, B, C, D, MinusA, MinusB, MinusC, MinusD, TwoA, MinusTwoA };

// One relative line of an arrow path.
struct ArrowStep {
    // Positive dx goes right and positive dy goes down, as in the item rectangles.
    Term dx;
    Term dy;
};

// Turns a table letter into pixels. The letters are resolved only at drawing time, so one path
// table serves both glyph sizes. Zero takes the default branch.
std::int32_t TermValue(Term t, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    switch (t) {
    case A:
        return a;
    case B:
        return b;
    case C:
        return c;
    case D:
        return d;
    case MinusA:
        return -a;
    case MinusB:
        return -b;
    case MinusC:
        return -c;
    case MinusD:
        return -d;
    case TwoA:
        return 2 * a;
    case MinusTwoA:
        return -2 * a;
    default:
        return 0;
    }
}

// Shapes 0 to 9 after their first move (the moves of shapes 4 and 5 are computed).
const ArrowStep ArrowPaths[10][16] = {
    {{A, A},
     {Zero, MinusC},
     {C, Zero},
     {Zero, MinusB},
     {MinusC, Zero},
     {Zero, MinusC},
     {MinusA, A}},
    {{MinusA, MinusA}, {Zero, C}, {MinusC, Zero}, {Zero, B}, {C, Zero}, {Zero, C}, {A, MinusA}},
    {{MinusA, A}, {C, Zero}, {Zero, C}, {B, Zero}, {Zero, MinusC}, {C, Zero}, {MinusA, MinusA}},
    {{A, MinusA},
     {MinusC, Zero},
     {Zero, MinusC},
     {MinusB, Zero},
     {Zero, C},
     {MinusC, Zero},
     {A, A}},
    {{A, A},
     {Zero, MinusC},
     {C, Zero},
     {Zero, C},
     {A, MinusA},
     {MinusA, MinusA},
     {Zero, C},
     {MinusC, Zero},
     {Zero, MinusC},
     {MinusA, A}},
    {{MinusA, A},
     {C, Zero},
     {Zero, C},
     {MinusC, Zero},
     {A, A},
     {A, MinusA},
     {MinusC, Zero},
     {Zero, MinusC},
     {C, Zero},
     {MinusA, MinusA}},
    {{A, A},
     {Zero, MinusC},
     {C, Zero},
     {Zero, B},
     {MinusC, Zero},
     {Zero, MinusC},
     {MinusTwoA, MinusTwoA},
     {Zero, C},
     {MinusC, Zero},
     {Zero, MinusC},
     {MinusC, Zero},
     {Zero, MinusB},
     {C, Zero},
     {Zero, MinusC},
     {A, A}},
    {{MinusA, A},
     {C, Zero},
     {Zero, C},
     {B, Zero},
     {Zero, MinusC},
     {C, Zero},
     {MinusTwoA, MinusTwoA},
     {C, Zero},
     {Zero, MinusC},
     {B, Zero},
     {Zero, C},
     {C, Zero},
     {MinusA, A}},
    {{A, MinusA}, {MinusTwoA, Zero}, {A, A}},
    {{MinusA, MinusA}, {Zero, TwoA}, {A, MinusA}},
};
// Number of steps used in each row of ArrowPaths. It must be changed together with the row: the
// unused tail of a row is zero-filled, so a count too high only adds empty lines, but a count too
// low cuts the outline short.
const std::int32_t ArrowPathLengths[10] = {7, 7, 7, 7, 10, 10, 15, 13, 3, 3};

// The first move of each shape.
void FirstMove(std::int32_t shape, std::int32_t c, std::int32_t d) {
    // The move from the item's centre to the first point of the outline. Shape 0 starts at its
    // left tip, d pixels left of the centre; shape 8 starts at its bottom tip, c pixels below it.
    static const Term moves[10][2] = {{MinusD, Zero}, {D, Zero},    {Zero, MinusD}, {Zero, D},
                                      {Zero, Zero},   {Zero, Zero}, {Zero, Zero},   {Zero, Zero},
                                      {Zero, C},      {C, Zero}};
    // The table cannot express a multiple of d, so these two are computed here. For shape 5 in the
    // small size, d = 4 gives 1 - 8 = -7; the glyph is 13 pixels high and so runs from 7 above the
    // centre to 6 below it.
    if (shape == 4) {
        Host::MovePenBy(-2 * d, 0);
    } else if (shape == 5) {
        Host::MovePenBy(0, 1 - 2 * d);
    } else {
        // a and b are passed as 0, so an entry of the moves table may use only C, D, their
        // negatives and Zero; a term with A or B would come out as no move.
        Host::MovePenBy(TermValue(moves[shape][0], 0, 0, c, d),
                        TermValue(moves[shape][1], 0, 0, c, d));
    }
}

// The label that stands for the item's key while ShowItemKey shows it.
void MakeLabel(DialogItem& item, const DialDef::ItemRect& rect) {
    // Overwrites the item itself, because the drawing routines look it up by number. The caller
    // must hold a copy and put it back. The text is not set here, and keyChar keeps its old value,
    // which DrawLabel then tests.
    item.kind = DialDef::TextItem;
    item.value = item.text;
    item.length = DialDef::OwnTextLength;
    item.color = Graf::White;
    item.active = true;
    item.font = 16;
    item.size = 9;
    item.style = 0;
    item.light = false;
    item.alignment = 1;
    item.hInset = 0;
    item.vInset = 0;
    item.rect = rect;
}

// item must be the record of item k: some steps work on the reference and others look it up by k.
// The width is fitted before anything is drawn, since erasing, text, glyph and frame all use the
// new rectangle.
void DrawLabel(std::int16_t k, DialogItem& item, std::int32_t limit, bool arrows) {
    DialSupport::CenterItemText(k);
    FitItemWidth(item.text, item.rect, limit);
    if (arrows && (item.keyChar == LeftRightKey || item.keyChar == UpDownKey)) {
        Dial::EraseItemArea(k);
        // The label rectangle is 11 pixels high, so half its height is 5 and DrawArrow picks the
        // small glyph.
        DrawArrow(k, item.keyChar == LeftRightKey ? 4 : 5);
    } else {
        Dial::DrawItemBody(k, 0);
    }
    FrameItem(k);
}

} // namespace

// Focuses the current dialog's port for the lifetime of the object. Engine.dialog is dereferenced
// without a test, so a dialog must be current even when the caller's item number turns out to be
// invalid.
FocusedPort::FocusedPort() : port(Dial::Engine.dialog->port), saved(nullptr), ok(false) {
    ok = Graf::Focus(port, saved);
}

// Undoes the focus only if it was obtained. Nested objects, as when DrawDefaultButton calls
// DrawButton, end in reverse order, so each one returns to the port that it found.
FocusedPort::~FocusedPort() {
    if (ok) {
        Graf::Unfocus(port, saved);
    }
}

Host::Rect HostRect(const DialDef::ItemRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// --- Draw procedures --------------------------------------------------------------------------

void DrawButton(std::int16_t k) {
    const DialogItem* item = CurrentDialogItem(k);
    FocusedPort focus;
    if (item == nullptr || !focus.Ok()) {
        return;
    }
    Dial::DrawItemBody(k, 0);
    Host::FrameRoundRectangle(HostRect(item->rect), 10, 10);
}

void DrawDefaultButton(std::int16_t k) {
    const DialogItem* item = CurrentDialogItem(k);
    FocusedPort focus;
    if (item == nullptr || !focus.Ok()) {
        return;
    }
    // DrawButton focuses the port again by itself; the outer focus is still needed for the ring
    // below.
    DrawButton(k);
    Host::PenState pen;
    Host::GetPenState(pen);
    Host::SetPenSize(3, 3);
    Host::Rect r = HostRect(item->rect);
    // A negative inset enlarges the rectangle: the ring is framed on a rectangle 4 pixels larger
    // on each side than the button, so the area around a default button must be left free.
    Host::InsetRectangle(r, -4, -4);
    Host::FrameRoundRectangle(r, 16, 16);
    Host::SetPenState(pen);
}

void DrawRadioButton(std::int16_t k) {
    const DialogItem* item = CurrentDialogItem(k);
    FocusedPort focus;
    if (item == nullptr || !focus.Ok()) {
        return;
    }
    // The label offset of 16 clears the circle, whose right edge lies at left + 14.
    Dial::DrawItemBody(k, 16);
    const std::int32_t mid = (item->rect.top + item->rect.bottom) / 2;
    // A 12 by 12 circle, centred vertically. For an item from 10 to 30 the middle is 20 and the
    // circle runs from 14 to 26; the inset of 3 then leaves a 6 by 6 dot.
    Host::Rect oval = {item->rect.left + 2, mid - 6, item->rect.left + 14, mid + 6};
    Host::FrameOval(oval);
    if (IsTrue(*item)) {
        Host::InsetRectangle(oval, 3, 3);
        Host::PaintOval(oval);
    }
}

void DrawCheckbox(std::int16_t k) {
    const DialogItem* item = CurrentDialogItem(k);
    FocusedPort focus;
    if (item == nullptr || !focus.Ok()) {
        return;
    }
    Dial::DrawItemBody(k, item->tail.box.labelOffset + item->hInset);
    Host::RGBColor fore;
    Host::GetForeColorRGB(fore);
    if (item->light) {
        Host::SetForeColorIndex(WhiteIndex);
    }
    const Host::Rect box = HostRect(item->tail.box.rect);
    Host::FrameRectangle(box);
    // Comparing inverted with 0 first makes any nonzero byte count as TRUE. With inverted set, a
    // FALSE value shows the cross.
    if (IsTrue(*item) != (item->tail.box.inverted != 0)) {
        DrawCross(box);
    }
    Host::SetForeColorRGB(fore);
}

void DrawMulticheck(std::int16_t k) {
    const DialogItem* item = CurrentDialogItem(k);
    FocusedPort focus;
    if (item == nullptr || !focus.Ok()) {
        return;
    }
    Dial::DrawItemBody(k, MulticheckOffset(*item));
    const std::uint16_t set = SetValue(*item);
    Host::Rect box = HostRect(item->tail.box.rect);
    // Bit i belongs to the i-th box from the left, so the set 5 crosses boxes 0 and 2. Boxes that
    // would pass the item's right edge are left out: with a first box ending at 12, pitch 11 and
    // an item edge of 40, the ends are 12, 23 and 34, and a fourth at 45 is not drawn.
    for (std::int32_t i = 0; i < BoxCount(*item) && box.right <= item->rect.right; ++i) {
        Host::FrameRectangle(box);
        if ((set >> i) & 1u) {
            DrawCross(box);
        }
        Host::OffsetRectangle(box, item->tail.box.pitch, 0);
    }
}

void DrawNumberedBoxes(std::int16_t k) {
    const DialogItem* item = CurrentDialogItem(k);
    FocusedPort focus;
    if (item == nullptr || !focus.Ok()) {
        return;
    }
    Dial::DrawItemBody(k, MulticheckOffset(*item));
    // The digits are drawn straight into the port, so the item's font has to be selected here.
    DialDef::SetPortFont(Dial::Engine.dialog->port, item->font, item->size, item->style);
    Host::SetPortTextMode(1);
    const DialDef::ItemRect& box = item->tail.box.rect;
    const std::int32_t boxWidth = box.right - box.left;
    std::int32_t x = box.left + 1;
    // x starts one pixel inside the box, so the tested position is the box's right edge minus 1.
    for (std::int32_t i = 0; i < BoxCount(*item) && x + boxWidth - 2 <= item->rect.right; ++i) {
        // Keeps the last decimal digit and stays within 0..9 for negative numbers too, where %
        // alone gives a negative remainder. From firstNumber 8 the digits run 8, 9, 0, 1; for -1
        // the digit is 9.
        const std::int32_t digit = ((item->tail.box.firstNumber + i) % 10 + 10) % 10;
        Host::MovePenTo(x, item->rect.top + item->vInset);
        Host::DrawChar(static_cast<char>('0' + digit));
        x += item->tail.box.pitch;
    }
    // Mode 0 is set outright, so the port is left in it whatever mode it had on entry.
    Host::SetPortTextMode(0);
}

void DrawText(std::int16_t k) {
    Dial::DrawItemBody(k, 0);
}

void DrawFramedText(std::int16_t k) {
    Dial::DrawItemBody(k, 0);
    FrameItem(k);
}

void DrawFramedNumber(std::int16_t k) {
    DialogItem* item = CurrentDialogItem(k);
    if (item == nullptr) {
        return;
    }
    DialEdit::FormatItemValue(k);
    // The prefix is put into the item's text after formatting, so each redraw relies on
    // FormatItemValue having written the text afresh; otherwise prefixes would pile up. Other
    // kinds drawn by this procedure get no prefix.
    if (item->kind == DialDef::FramedNumberItem) {
        Strings::Insert(item->text, item->tail.prefix, 0);
    }
    Dial::DrawItemBody(k, 0);
    FrameItem(k);
}

void DrawDrag(std::int16_t k) {
    if (CurrentDialogItem(k) == nullptr) {
        return;
    }
    DialEdit::FormatItemValue(k);
    DrawEditText(k);
}

void DrawEditText(std::int16_t k) {
    Dial::DrawItemBody(k, 0);
    DrawEditFrame(k);
}

void DrawList(std::int16_t k) {
    // The text must be fetched before drawing. If the item has no value, ListItemText leaves the
    // text as it was and the old text is drawn.
    ListItemText(k);
    DrawEditText(k);
}

void DrawArray(std::int16_t k) {
    if (CurrentDialogItem(k) == nullptr) {
        return;
    }
    DialArrays::DrawArray(k);
    FrameItem(k);
}

void DrawPortItem(std::int16_t k) {
    const DialogItem* item = CurrentDialogItem(k);
    if (item != nullptr) {
        // No FocusedPort is taken here; both ports are handed to Graf.
        Graf::FrameSubPort(item->tail.itemPort, Dial::Engine.dialog->port, 1, 1);
    }
}

void DrawPane(std::int16_t k) {
    const DialogItem* item = CurrentDialogItem(k);
    FocusedPort focus;
    if (item == nullptr || !focus.Ok()) {
        return;
    }
    Dial::DrawItemBody(k, 0);
    const DialDef::ItemRect& r = item->rect;
    // A pane tab whose value is TRUE gets no bottom line, so it stays open towards the area below
    // it.
    if (!IsTrue(*item)) {
        Line(r.right, r.bottom, r.left, r.bottom);
    }
    // The outline runs from the bottom left over the two cut corners to the bottom right and is
    // not closed, which keeps the choice made above for the bottom edge.
    Host::MovePenTo(r.left, r.bottom);
    Host::DrawLineTo(r.left, r.top + 5);
    Host::DrawLineTo(r.left + 5, r.top);
    Host::DrawLineTo(r.right - 5, r.top);
    Host::DrawLineTo(r.right, r.top + 5);
    Host::DrawLineTo(r.right, r.bottom);
}

void DrawLetterE(std::int16_t k) {
    const DialogItem* item = CurrentDialogItem(k);
    FocusedPort focus;
    if (item == nullptr || !focus.Ok()) {
        return;
    }
    // The frame lies one pixel outside the item's rectangle, so erasing that rectangle below does
    // not remove it.
    FrameItem(k);
    Host::PenState pen;
    Host::GetPenState(pen);
    Host::RGBColor fore, back;
    Host::GetForeColorRGB(fore);
    Host::GetBackColorRGB(back);
    bool light = item->light;
    Host::RGBColor colour = item->color;
    // In the TRUE state the background changes to onColor and the letter swaps between black and
    // white.
    if (IsTrue(*item)) {
        colour = item->tail.onColor;
        light = !light;
    }
    Host::SetForeColorIndex(light ? WhiteIndex : BlackIndex);
    Host::SetBackColorRGB(colour);
    Host::SetFillPattern(5);
    const DialDef::ItemRect& r = item->rect;
    Host::EraseRectangle(HostRect(r));
    std::int32_t h, w, bar, x, y;
    // x and y are the letter's top right end, where the stroke begins. Centred, the letter fills
    // the item: 30 by 25 pixels give h 20, w 24 and bar 18. Otherwise it follows the font size:
    // size 13 gives h 12, w 9 and bar 6, with its foot at top + vInset.
    if (item->alignment == 1) {
        h = r.bottom - r.top - 5;
        w = r.right - r.left - 6;
        bar = 3 * w / 4;
        x = r.left + 2 + w;
        y = r.top + 2;
    } else {
        h = item->size - 1;
        w = 3 * h / 4;
        bar = h / 2;
        x = r.left + item->hInset + w;
        y = r.top + item->vInset - h;
    }
    const bool inactive = !item->active;
    // An inactive item gets the same strokes a second time in grey. Each pass begins with an
    // absolute move, so the second lies exactly on the first.
    for (int pass = 0; pass < (inactive ? 2 : 1); ++pass) {
        if (pass == 1) {
            Host::SetForeColorRGB(Graf::Grey);
        }
        Host::MovePenTo(x, y);
        Host::DrawLineBy(-w, 0);
        Host::DrawLineBy(0, h);
        Host::DrawLineBy(w, 0);
        // From the right end of the foot back to the stem and up half the height, where the middle
        // bar starts.
        Host::MovePenBy(-w, -(h / 2));
        Host::DrawLineBy(bar, 0);
    }
    Host::SetForeColorRGB(fore);
    Host::SetBackColorRGB(back);
    Host::SetPenState(pen);
}

// --- Arrows -----------------------------------------------------------------------------------

void DrawArrow(std::int16_t k, std::int32_t shape) {
    const DialogItem* item = CurrentDialogItem(k);
    FocusedPort focus;
    // The range test protects the table lookups; a shape outside 0..9 draws nothing.
    if (item == nullptr || !focus.Ok() || shape < 0 || shape > 9) {
        return;
    }
    Host::RGBColor fore;
    Host::GetForeColorRGB(fore);
    // A framed bool that is TRUE has its arrow drawn in white; the former colour is put back at
    // the end.
    const bool white = item->kind == DialDef::FramedBoolItem && IsTrue(*item);
    if (white) {
        Host::SetForeColorIndex(WhiteIndex);
    }
    const DialDef::ItemRect& r = item->rect;
    const std::int32_t halfWidth = (r.right - r.left) / 2;
    const std::int32_t halfHeight = (r.bottom - r.top) / 2;
    // Because the halves are rounded down, an item up to 17 pixels wide or high gets the small
    // glyph.
    const bool small = halfWidth <= 8 || halfHeight <= 8;
    // Shapes 0 to 3 end where they began only while 2a = b + 2c: 10 = 6 + 4 in the small size and
    // 14 = 8 + 6 in the large one. Keep this when changing a size. Small shape 0 goes down 5, up
    // 2, up 6, up 2 and down 5, which adds up to 0.
    const std::int32_t a = small ? 5 : 7;
    const std::int32_t b = small ? 6 : 8;
    std::int32_t c = small ? 2 : 3;
    const std::int32_t d = small ? 4 : 5;
    if (shape == 4 || shape == 5) {
        // The shaft of a double arrow is 2(a - c) thick, so the extra pixel narrows it from 6 to 4
        // in the small size and from 8 to 6 in the large one. These outlines close for any c.
        c += 1;
    }
    Host::MovePenTo(r.left + halfWidth, r.top + halfHeight);
    FirstMove(shape, c, d);
    for (std::int32_t i = 0; i < ArrowPathLengths[shape]; ++i) {
        const ArrowStep& step = ArrowPaths[shape][i];
        const std::int32_t dx = TermValue(step.dx, a, b, c, d);
        const std::int32_t dy = TermValue(step.dy, a, b, c, d);
        Host::DrawLineBy(dx, dy);
    }
    if (white) {
        Host::SetForeColorRGB(fore);
    }
}

// This and the nine procedures after it fix the shape number, so that each glyph has the ItemProc
// signature and can serve as an item's Draw slot.
void LeftArrow(std::int16_t k) {
    DrawArrow(k, 0);
}
void RightArrow(std::int16_t k) {
    DrawArrow(k, 1);
}
void UpArrow(std::int16_t k) {
    DrawArrow(k, 2);
}
void DownArrow(std::int16_t k) {
    DrawArrow(k, 3);
}
void LeftRightArrow(std::int16_t k) {
    DrawArrow(k, 4);
}
void UpDownArrow(std::int16_t k) {
    DrawArrow(k, 5);
}
void Arrow6(std::int16_t k) {
    DrawArrow(k, 6);
}
void Arrow7(std::int16_t k) {
    DrawArrow(k, 7);
}
void DownTriangle(std::int16_t k) {
    DrawArrow(k, 8);
}
void RightTriangle(std::int16_t k) {
    DrawArrow(k, 9);
}

// --- Auxiliary procedures ---------------------------------------------------------------------

void DrawEditFrame(std::int16_t k) {
    const DialogItem* item = CurrentDialogItem(k);
    FocusedPort focus;
    if (item == nullptr || !focus.Ok()) {
        return;
    }
    Host::Rect r = HostRect(item->rect);
    Host::InsetRectangle(r, -1, -1);
    // The frame is red only while this item is the current one and the event state is 1.
    const bool dragged = k == Dial::CurrentItem(Dial::Engine.dialog) && Dial::EventState() == 1;
    Host::RGBColor fore;
    Host::GetForeColorRGB(fore);
    if (dragged) {
        Host::SetForeColorIndex(RedIndex);
    }
    Host::FrameRectangle(r);
    // The colour is restored before the shadow lines, so they do not turn red.
    if (dragged) {
        Host::SetForeColorRGB(fore);
    }
    // The shadow runs along the bottom and up the right side of the enlarged rectangle, starting 2
    // pixels in and ending 3 below the top.
    Host::MovePenTo(r.left + 2, r.bottom);
    Host::DrawLineTo(r.right, r.bottom);
    Host::DrawLineTo(r.right, r.top + 3);
}

void FrameItem(std::int16_t k) {
    const DialogItem* item = CurrentDialogItem(k);
    FocusedPort focus;
    if (item == nullptr || !focus.Ok()) {
        return;
    }
    Host::Rect r = HostRect(item->rect);
    Host::InsetRectangle(r, -1, -1);
    Host::FrameRectangle(r);
}

void DrawPaneLines(std::int16_t k) {
    const DialogItem* item = CurrentDialogItem(k);
    const DialogItem* item0 = DialDef::Item(*Dial::Engine.dialog, 0);
    FocusedPort focus;
    if (item == nullptr || item0 == nullptr || !focus.Ok()) {
        return;
    }
    const DialDef::ItemRect& r = item->rect;
    const DialDef::ItemRect& inner = item->tail.inner;
    // Without an inner rectangle the line runs across the whole window at the tab's foot, with a
    // gap under the tab: a tab from 50 to 120 in a window 400 wide gives lines from 0 to 50 and
    // from 120 to 400.
    if (inner.top == inner.bottom) {
        Line(0, r.bottom, r.left, r.bottom);
        Line(r.right, r.bottom, item0->rect.right, r.bottom);
        return;
    }
    Host::RGBColor back;
    Host::GetBackColorRGB(back);
    Host::SetBackColorRGB(item->color);
    Host::SetFillPattern(5);
    Host::EraseRectangle(HostRect(inner));
    Host::SetBackColorRGB(back);
    // Drawn from the tab's right foot around the inner area to its left foot, which leaves the
    // side under the tab open. The upper edge is taken at the tab's bottom, not at inner.top.
    Host::MovePenTo(r.right, r.bottom);
    Host::DrawLineTo(inner.right, r.bottom);
    Host::DrawLineTo(inner.right, inner.bottom);
    Host::DrawLineTo(inner.left, inner.bottom);
    Host::DrawLineTo(inner.left, r.bottom);
    Host::DrawLineTo(r.left, r.bottom);
}

void ListItemText(std::int16_t k) {
    DialogItem* item = CurrentDialogItem(k);
    if (item == nullptr || item->value == nullptr) {
        return;
    }
    // The value is a byte counting from 0, while list entries count from 1: value 0 shows entry 1.
    // A value beyond the list makes the text empty.
    const std::int32_t index = *static_cast<const std::uint8_t*>(item->value);
    DialDef::GetListEntry(*Dial::Engine.dialog, k, index + 1, item->text);
}

void FormatValue(std::int16_t k) {
    DialEdit::FormatItemValue(k);
}

// With show set, draws the names of the item's keys as small labels over it; without it, redraws
// the item if its key has a name. The item record serves as the label while drawing and is put
// back at the end.
void ShowItemKey(std::int16_t k, bool show) {
    DialogRecord* dialog = Dial::Engine.dialog;
    DialogItem* item = CurrentDialogItem(k);
    const DialogItem* item0 = DialDef::Item(*dialog, 0);
    if (item == nullptr || item0 == nullptr || !item->visible || item->value == nullptr ||
        item->kind == DialDef::NotKnownItem) {
        return;
    }
    char name[DialDef::TextSize];
    if (!show) {
        if (DialDef::KeyName(item->keyCode, item->keyChar, item->modifierMask, name) &&
            name[0] != '\0') {
            Dial::RedrawItem(dialog, k);
        }
        return;
    }
    FocusedPort focus;
    if (!focus.Ok()) {
        return;
    }
    // Holds the whole record, since MakeLabel and KeyName overwrite parts of it. Everything below
    // must reach the restoring assignment at the end; a return in between would leave the item
    // turned into a label.
    const DialogItem copy = *item;
    const std::uint8_t kind = item->kind;
    std::int32_t boxOffset = 0;
    if (kind == DialDef::RadioButtonItem || kind == DialDef::CheckBoxItem ||
        kind == DialDef::MultiCheckItem) {
        // Moves the label past the circle or the boxes, so that they stay visible.
        boxOffset = item->tail.box.labelOffset;
    }
    const std::int32_t limit = item0->rect.right - item0->rect.left;
    if (item->keyCode > 1 &&
        DialDef::KeyName(item->keyCode, item->keyChar, item->modifierMask, item->text) &&
        item->text[0] != '\0') {
        const std::int32_t top = copy.rect.top + 1;
        MakeLabel(*item, {copy.rect.left + 3 + boxOffset, top, copy.rect.right, top + 11});
        DrawLabel(k, *item, limit, true);
    }
    // Tests the saved kind, because the first label has already changed item->kind to TextItem.
    if (DialDef::IsListKind(kind)) {
        // A kind of TextItem here means that the first label was drawn; the second then starts at
        // its fitted right edge. Otherwise it takes the first label's place.
        const std::int32_t left = item->keyCode > 1 && item->kind == DialDef::TextItem
                                      ? item->rect.right
                                      : copy.rect.left + 3 + boxOffset;
        if (DialDef::KeyName(copy.tail.list.secondKeyCode, copy.tail.list.secondKeyChar,
                             copy.modifierMask, name) &&
            name[0] != '\0') {
            const std::int32_t top = copy.rect.top + 1;
            // The rectangle starts with no width; FitItemWidth sets the right edge from the text.
            MakeLabel(*item, {left, top, left, top + 11});
            Strings::Assign(item->text, name);
            // Arrows are off because keyChar still holds the first key, whose glyph would
            // otherwise replace the second key's name.
            DrawLabel(k, *item, limit, false);
        }
    }
    *item = copy;
}

void FitItemWidth(ConstCharArray text, DialDef::ItemRect& rect, std::int32_t limit) {
    // No font is passed, so the width depends on the font the port has at this moment.
    const std::int32_t width = Host::TextWidth(text.chars, 0, Strings::Length(text));
    // Short texts share a width of 19; from 16 pixels on, 5 are added, so 16 gives 21 and 40 gives
    // 45.
    const std::int32_t w = width < 16 ? 19 : width + 5;
    rect.right = rect.left + w;
    // Too far right, the rectangle is shifted and keeps its width: left 380 and w 45 with limit
    // 400 become 355 to 400. A width above the limit makes left negative.
    if (rect.right > limit) {
        rect.right = limit;
        rect.left = limit - w;
    }
}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the other Init calls, so that a call coming back here from one of them returns at
    // once instead of recursing.
    initialised = true;
    DialDef::Init();
    DialEdit::Init();
    Graf::Init();
}

} // namespace DialDraw
