// The mouse side of the engine: which item a click hits, the tracking of a pressed item, the
// wait for a second click, the number drag loop and the layout editing by mouse.
#include "dialogs/Dial.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dialogs/DialArrays.h"
#include "dialogs/DialConfig.h"
#include "dialogs/DialShared.h"
#include "dialogs/DialSupport.h"
#include "dialogs/DialogMouse.h"
#include "host/HostEvents.h"
#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostSystem.h"
#include "runtime/Clock.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Cursor.h"
#include "toolkit/Graf.h"
#include "toolkit/TerminalInput.h"

namespace Dial {

namespace {

using DialDef::Contains;
using DialDef::DialogItem;
using DialDef::ItemRect;
using namespace TerminalInput;

// Turns a mouse press into dialog work. Click finds the item that was hit and then moves it,
// configures it, or tracks the press and hands it to ItemClick. DragNumbers runs a loop of its own
// for number items: pointer movement goes through DragStep into DragValue, and EndDrag delivers
// the result. All of this works on Engine.dialog, the current dialog. Pumped messages, the event
// filter and item procedures may close or replace it, so the loops test StillCurrent and fetch
// item pointers again before going on.
constexpr double TrackFilterDelay = 0.1; // seconds of tracking before the event filter runs
constexpr double DragRound = 0.1;        // seconds per round of the drag loop
// Floor for an item's runLimit: after a reversal the changed rate stays in force for a run of at
// least this many steps.
constexpr std::int16_t LeastRunLimit = 20;
constexpr std::int32_t EraseWithBack = 5;
constexpr std::int32_t NotXor = 2;
constexpr std::int32_t SmallGripBelow = 24; // an item narrower (lower) gets the small grip
constexpr std::int32_t SmallGrip = 4;
constexpr std::int32_t LargeGrip = 8;
// Slack around a moved item's old rectangle, so that items lying on its edge or up to two pixels
// beyond still count as its contents.
constexpr std::int32_t ContentsMargin = 2;

// The first item that the point hits, from N down to 1 or from 1 up to N; 0 none.
std::int16_t HitItem(const DialogRecord& dialog, const Host::Point& p, bool downwards,
                     bool anyShown, bool anyActive) {
    const std::int32_t n = dialog.itemCount;
    for (std::int32_t i = 1; i <= n; ++i) {
        // Where items overlap, the direction decides which one wins: with five items, counting
        // down tries 5 first and counting up tries 1 first. Item 0, the dialog's content, is not
        // tried, which leaves 0 free to mean no hit.
        const std::int32_t k = downwards ? n + 1 - i : i;
        const DialogItem* item = DialDef::Item(dialog, k);
        if (item != nullptr && (anyShown || IsItemShown(&dialog, k)) &&
            (anyActive || item->active) && Contains(item->rect, p)) {
            return static_cast<std::int16_t>(k);
        }
    }
    return 0;
}

// The dialog is still open and current after a procedure of the application ran.
bool StillCurrent(const DialogRecord* dialog) {
    return IsOpen(dialog) && Engine.dialog == dialog;
}

// The flag is cleared on a hidden item too, so that it does not appear pressed when it is shown
// later; the redraw is for shown items.
void Unhilite(DialogRecord* dialog, std::int16_t k) {
    DialogItem* item = DialDef::Item(*dialog, k);
    if (StillCurrent(dialog) && item != nullptr && item->hilited) {
        item->hilited = false;
        if (IsItemShown(dialog, k)) {
            RedrawItem(dialog, k);
        }
    }
}

// The pointer in the coordinates that item rectangles use, so the result can be tested against
// them directly.
Host::Point MousePoint() {
    Host::Point p = {0, 0};
    DialogMouse::GetMouse(p.x, p.y);
    return p;
}

// The event filter with a null event, as the tracking loops call it.
void FilterNullEvent(DialogRecord* dialog) {
    KeyCode code = 0;
    char ch = '\0';
    ModifierSet modifiers = 0;
    CallEventFilter(dialog->terminal, dialog, code, ch, modifiers, false);
}

// An item's Draw slot with the current dialog's port focused.
void DrawFocused(DialogRecord* dialog, std::int16_t k) {
    DialogItem* item = CurrentDialogItem(k);
    Host::PortRecord* saved = nullptr;
    if (item != nullptr && Graf::Focus(dialog->port, saved)) {
        item->Draw(k);
        Graf::Unfocus(dialog->port, saved);
    }
}

// The button held on a button-like item: its hilite follows the pointer; TRUE when the pointer
// was inside at the release.
bool Track(std::int16_t k) {
    DialogRecord* dialog = Engine.dialog;
    const double start = Clock::Now();
    for (;;) {
        // A window procedure run by the pump may have closed the dialog.
        DialogItem* item = StillCurrent(dialog) ? CurrentDialogItem(k) : nullptr;
        if (item == nullptr) {
            return false;
        }
        // The hilite is set from the pointer before the pump is asked about the button, so the
        // flag returned at the release reflects the position read in this same round.
        HiliteItem(k, Contains(item->rect, MousePoint()));
        ClearRedrawPending(dialog);
        // An item with actAtOnce leaves in the first round, without waiting for the release.
        if (item->actAtOnce || !Host::PumpOneMessage()) {
            return item->hilited;
        }
        // The start time is not renewed: once the delay has passed, the filter runs in every
        // further round until the release.
        if (Clock::Now() >= start + TrackFilterDelay) {
            FilterNullEvent(dialog);
            if (!StillCurrent(dialog)) {
                return false;
            }
        }
    }
}

// The item's text, which the drag draws in, is formatted anew.
void ClearText(DialogItem& item) {
    item.text[0] = '\0';
}

ItemRect Grown(const ItemRect& r, std::int32_t by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

void Offset(ItemRect& r, std::int32_t dx, std::int32_t dy) {
    r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

bool Equal(const ItemRect& a, const ItemRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The outline in not-xor: drawn twice at the same place it is gone.
void FrameOutline(const ItemRect& r) {
    Host::FrameRectangle({r.left, r.top, r.right, r.bottom});
}

void EraseArea(const ItemRect& r) {
    Host::SetFillPattern(EraseWithBack);
    Host::EraseRectangle({r.left, r.top, r.right, r.bottom});
}

// A hidden item drawn while it was dragged goes again, in the dialog's colour.
void EraseHidden(DialogRecord* dialog, const ItemRect& r) {
    const DialogItem* content = DialDef::Item(*dialog, 0);
    Host::PortRecord* saved = nullptr;
    if (content == nullptr || !Graf::Focus(dialog->port, saved)) {
        return;
    }
    Host::RGBColor back;
    Host::GetBackColorRGB(back);
    Host::SetBackColorRGB(content->color);
    EraseArea(r);
    Host::SetBackColorRGB(back);
    Graf::Unfocus(dialog->port, saved);
}

// The outline r after the pointer moved by (dx, dy) from the press: resizing moves the
// bottom-right corner (at least one pixel of the item left), moving the whole rectangle
// within the window's content.
ItemRect Dragged(const ItemRect& old, std::int32_t dx, std::int32_t dy, bool resize,
                 std::int32_t maxRight, std::int32_t maxBottom) {
    ItemRect r = old;
    if (resize) {
        r.right = std::max(old.right + dx, old.left + 1);
        r.bottom = std::max(old.bottom + dy, old.top + 1);
        return r;
    }
    const std::int32_t w = old.right - old.left;
    const std::int32_t h = old.bottom - old.top;
    // The upper limit is applied first and 0 last, so an item wider than the window ends at the
    // left edge. With left 10, width 40 and maxRight 100, a dx of 80 gives min(90, 60) = 60.
    r.left = std::max(0, std::min(old.left + dx, maxRight - w));
    r.top = std::max(0, std::min(old.top + dy, maxBottom - h));
    r.right = r.left + w;
    r.bottom = r.top + h;
    return r;
}

} // namespace

bool BeforeClickDeadline(std::uint32_t time) {
    // The deadline's own tick is not later than the deadline.
    return time == ClickDeadline ||
           Host::BeforeDeadline(time, ClickDeadline, Host::DoubleClickTime());
}

// TRUE means that the click was used up, even if the item then did nothing; FALSE means that no
// item took it. Option and control act as layout keys only with configClicks set, and in a dialog
// that is not configurable such a click is refused.
bool Click(char, ModifierSet modifiers, bool configClicks, bool isDouble, RedrawProc redrawOther) {
    DialogRecord* dialog = Engine.dialog;
    if (!IsOpen(dialog)) {
        return false;
    }
    const bool optionDown = configClicks && (modifiers & option) != 0;
    const bool controlDown = configClicks && (modifiers & control) != 0;
    const bool both = optionDown && controlDown;
    const bool either = optionDown || controlDown;
    const bool shiftControl = controlDown && (modifiers & shift) != 0;
    if (!dialog->configurable && either) {
        return false;
    }
    const Host::Point global = {HostEvent.x, HostEvent.y};
    Host::Point point = {};
    if (!IsPointInDialog(dialog, global, point)) {
        return false;
    }
    // Layout clicks also reach inactive items. Option with control, or shift with control,
    // searches from the highest number down, and shift with control finds hidden items as well.
    const std::int16_t k = HitItem(*dialog, point, both || shiftControl, shiftControl, either);
    if (k == 0) {
        return false;
    }
    // The move starts from the place of the press, not from the pointer's present place, so
    // movement made in between counts towards the drag.
    if (optionDown) {
        MoveItemByMouse(k, point, both);
        return true;
    }
    // Read before the tracking starts; this same point is tested against the item afterwards and
    // passed on to ItemClick.
    point = MousePoint();
    const DialogItem* item = DialDef::Item(*dialog, k);
    // The order matters: tracking pumps messages, so the dialog must prove to be still current
    // before the item's rectangle is read. An item without a value uses up the click and does
    // nothing.
    if (item->value == nullptr || !TrackClick(k, either) || !StillCurrent(dialog) ||
        !Contains(item->rect, point)) {
        return true;
    }
    if (controlDown) {
        HiliteItem(k, false);
        DialConfig::ConfigureItem(dialog, k, redrawOther);
        return true;
    }
    // A TRUE from ItemFilter ends the click here. The filter is a procedure of the dialog, so
    // StillCurrent has to come before the item's fields are read.
    if (!dialog->ItemFilter(k) && StillCurrent(dialog) && item->enabled && item->active) {
        // Option can get this far only when configClicks is off, since otherwise it has already
        // led to a move or a refusal above.
        const bool edit = isDouble || (modifiers & (option | shift)) != 0;
        if (!ItemClick(k, isDouble ? KeyDoubleMouse : KeyMouse, '\0', modifiers, edit, true,
                       point.x, point.y)) {
            Unhilite(dialog, k);
        }
    } else {
        Unhilite(dialog, k);
    }
    return true;
}

// TRUE lets the click go on to the item, FALSE drops it. Button-like items are followed until the
// release, drag items must still be held, and other kinds pass at once.
bool TrackClick(std::int16_t k, bool layoutClick) {
    const DialogItem* item = CurrentDialogItem(k);
    if (item == nullptr || !IsItemShown(Engine.dialog, k)) {
        return false;
    }
    // Passed on without tracking or hilite, so that a layout click can still configure a disabled
    // or inactive item; for a plain click, Click tests both flags again.
    if (!item->enabled || !item->active) {
        return true;
    }
    switch (item->kind) {
    case DialDef::ButtonItem:
    case DialDef::SwitchItem:
    case DialDef::RadioButtonItem:
    case DialDef::CheckBoxItem:
    case DialDef::MultiCheckItem:
        return Track(k);
    case DialDef::DragItem:
    case DialDef::Drag2Item:
        // Queued input would only repeat the press; what counts is whether it is still held.
        return item->actAtOnce || Host::FlushEventsAndButton();
    case DialDef::ArrayItem:
        return layoutClick ? Track(k) : DialArrays::DefaultFalse(k, layoutClick);
    default:
        return true;
    }
}

// TRUE when a second press arrives. The deadline is looked at only when no key is waiting, so a
// press already in the queue counts even if it is read late.
bool WaitSecondClick(ModifierSet& modifiers) {
    DialogRecord* dialog = Engine.dialog;
    ANSITerm::TermRec* term = dialog->terminal;
    for (;;) {
        // Reading pumps messages, whose window procedures may close the dialog.
        if (!StillCurrent(dialog)) {
            return false;
        }
        KeyCode code = 0;
        char ch = '\0';
        ModifierSet read = 0;
        if (ANSITerm::ReadKey(term, code, ch, read)) {
            // The caller's modifiers are replaced by those of whatever key was read, also when
            // that key is pushed back and the answer is FALSE.
            modifiers = read;
            if (code == KeyMouse || code == KeyDoubleMouse) {
                return true;
            }
            // Reports that the first press is still held are swallowed. Another key ends the wait
            // and goes back to the terminal for the next reader.
            if (code != KeyMouseStillDown) {
                ANSITerm::PushBackKey(term);
                return false;
            }
        } else if (!BeforeClickDeadline(Host::TickCount())) {
            return false;
        }
    }
}

// Drags one number with the vertical movement (itemY) and, when itemX is above 0, a second one
// with the horizontal movement. It returns after the release, or early when the dialog is no
// longer current.
void DragNumbers(std::int16_t k, std::int16_t itemX, std::int16_t itemY) {
    DialogRecord* dialog = Engine.dialog;
    const DialogItem* clicked = CurrentDialogItem(k);
    if (clicked == nullptr) {
        return;
    }
    DialogMouse::BeginDrag();
    const Graf::RGBColor& highlight = Graf::HighlightColor;
    // A highlight colour whose components add up to DarkLimit or less gets the light flag, which
    // BeginDrag puts on the item together with that colour.
    const bool light =
        static_cast<std::int32_t>(highlight.red) + highlight.green + highlight.blue <=
        Graf::DarkLimit;
    Host::SetFillPattern(EraseWithBack);
    DialogMouse::SizeCursor(itemX > 0);
    const Host::Point start = MousePoint();
    DragAxis x = {itemX, 0, {}, false};
    DragAxis y = {itemY, 0, {}, false};
    Engine.eventState = 1;
    BeginDrag(x, light);
    BeginDrag(y, light);
    // During the drag the vertical item is the dialog's current one, whichever of the two was
    // clicked.
    dialog->current = itemY;
    double last = Clock::Now();

    const ItemRect& r = clicked->rect;
    const std::int32_t centreX = (r.left + r.right) / 2;
    // The pointer is held at this spot during the drag. For two numbers it is the centre of the
    // clicked item; for one it is the middle of the left or right edge, on the side where the
    // press was.
    Host::Point anchor = {centreX, (r.top + r.bottom) / 2};
    if (itemX <= 0) {
        anchor.x = start.x < centreX ? r.left : r.right;
    }
    DialogMouse::SetMouse(anchor.x, anchor.y);

    bool held = true;
    while (held) {
        const double now = Clock::Now();
        Clock::Delay(last + DragRound - now);
        last = now;
        const Host::Point p = MousePoint();
        const std::int32_t dx = p.x - anchor.x;
        const std::int32_t dy = anchor.y - p.y; // moving up is positive
        // Sideways movement alone does nothing when there is only a vertical number.
        if (dy != 0 || (dx != 0 && itemX > 0)) {
            // Putting the pointer back each round makes the next difference start from zero and
            // keeps the screen's edge from stopping a long drag. With the anchor at y 100 and the
            // pointer at 93, dy is 7 for this round only.
            DialogMouse::SetMouse(anchor.x, anchor.y);
            DragStep(x, dx);
            if (!StillCurrent(dialog)) {
                return;
            }
            DragStep(y, dy);
            if (!StillCurrent(dialog)) {
                return;
            }
            ClearRedrawPending(dialog);
        }
        // The steps ran item procedures, so the pointer to the clicked item is fetched again
        // before its Tracking is called.
        clicked = CurrentDialogItem(k);
        if (clicked == nullptr) {
            return;
        }
        clicked->Tracking(k);
        if (!StillCurrent(dialog)) {
            return;
        }
        FilterNullEvent(dialog);
        if (!StillCurrent(dialog)) {
            return;
        }
        held = Host::PumpOneMessage();
        if (!StillCurrent(dialog)) {
            return;
        }
    }
    // Set before the two EndDrag calls, ahead of the actions and ItemHit that they run.
    Engine.eventState = 3;
    EndDrag(x);
    if (!StillCurrent(dialog)) {
        return;
    }
    EndDrag(y);
    if (!StillCurrent(dialog)) {
        return;
    }
    DrawFocused(dialog, k);
    // The pointer returns to where the drag began, since the loop kept moving it to the anchor.
    DialogMouse::SetMouse(start.x, start.y);
    Cursor::Arrow();
}

// Keeps the item's own colour and light flag in the axis, from which EndDrag puts them back, and
// then draws the item highlighted. BeforeDraw is a procedure of the item, hence the check before
// the drawing.
void BeginDrag(DragAxis& axis, bool light) {
    DialogItem* item = CurrentDialogItem(axis.item);
    if (item == nullptr) {
        return;
    }
    axis.colour = item->color;
    axis.light = item->light;
    item->color = Graf::HighlightColor;
    item->light = light;
    DialogRecord* dialog = Engine.dialog;
    Host::PortRecord* saved = nullptr;
    if (Graf::Focus(dialog->port, saved)) {
        item->BeforeDraw();
        Graf::Unfocus(dialog->port, saved);
    }
    if (StillCurrent(dialog)) {
        DrawFocused(dialog, axis.item);
    }
}

// One round's movement for one axis. The action and the redraw follow any movement, even one too
// small to make DragValue take a step. A hidden item is drawn too; EndDrag erases it again.
void DragStep(DragAxis& axis, std::int32_t delta) {
    DialogItem* item = CurrentDialogItem(axis.item);
    if (item == nullptr || delta == 0) {
        return;
    }
    DialogRecord* dialog = Engine.dialog;
    ClearText(*item);
    DragValue(axis.item, axis.accumulator, delta);
    if (ExecuteItemProcs) {
        DialSupport::DoItemAction(axis.item, item->Action);
    }
    item = StillCurrent(dialog) ? CurrentDialogItem(axis.item) : nullptr;
    if (item == nullptr) {
        return;
    }
    item->BeforeDraw();
    if (StillCurrent(dialog)) {
        DrawFocused(dialog, axis.item);
    }
}

// Converts pixels into whole steps and adapts the rate to the direction. The accumulator holds all
// pixels since the drag began, so slow movement adds up over several rounds. Sets, strings and the
// value types after them are left alone.
void DragValue(std::int16_t k, std::int32_t& accumulator, std::int32_t delta) {
    DialogItem* item = CurrentDialogItem(k);
    if (item == nullptr || item->value == nullptr || item->valueType == DialDef::Set16Value ||
        item->valueType >= DialDef::StringValue) {
        return;
    }
    auto& drag = item->tail.drag;
    // A layout may carry any number here; a step of 0 pixels would divide by zero.
    const std::int64_t pixels = std::max<std::int16_t>(drag.pixelsPerStep, 1);
    const std::int64_t old = accumulator;
    const std::int64_t sum =
        std::clamp<std::int64_t>(old + delta, INT32_MIN, INT32_MAX); // a drag never wraps
    accumulator = static_cast<std::int32_t>(sum);
    // The steps are the difference of two totals, so no remainder is lost. With 4 pixels per step,
    // going from 3 to 5 gives 5/4 - 3/4 = 1 step, and going on to 7 gives none.
    const std::int64_t steps = sum / pixels - old / pixels;
    if (steps == 0) {
        return;
    }
    const bool neg = steps < 0;
    const auto runSteps = static_cast<std::int16_t>(std::clamp<std::int64_t>(steps, -32767, 32767));
    // State 1 means no direction yet, 2 upwards and 3 downwards. Any other value marks an item not
    // dragged before, whose rate starts at initialRate; its direction is recorded from the
    // following step on.
    if (drag.state == 0 || drag.state > 3) {
        drag.state = 1;
        drag.rate = drag.initialRate;
        drag.runLimit = std::max(drag.runLimit, LeastRunLimit);
    } else if (drag.state == 1) {
        drag.state = neg ? 3 : 2;
        drag.runCount = 0;
    } else if ((drag.state == 3) == neg) {
        // A run in one direction that has reached runLimit brings the initial rate back; until
        // then its steps are counted.
        if (std::abs(drag.runCount) >= drag.runLimit) {
            drag.rate = drag.initialRate;
        } else {
            drag.runCount = static_cast<std::int16_t>(
                std::clamp<std::int32_t>(drag.runCount + runSteps, -32767, 32767));
        }
    } else {
        // Each turn multiplies the rate by reversal and starts a new run. With reversal 0.5, a
        // rate of 0.1 becomes 0.05, so going back and forth closes in on a value.
        drag.rate *= drag.reversal;
        drag.runCount = runSteps;
        drag.state = neg ? 3 : 2;
    }

    if (item->valueType == DialDef::BooleanValue) {
        // A Boolean needs at least two steps within one round, so a slight tremble does not flip
        // it; up sets 1 and down sets 0.
        if (steps > 1 || steps < -1) {
            *static_cast<std::uint8_t*>(item->value) = neg ? 0 : 1;
        }
        return;
    }
    double v = DialDef::ReadNumber(*item);
    double inc = std::fabs(v * drag.rate);
    // The increment is proportional to the value but never below step, so a value of 0 can still
    // move. With rate 0.1, step 0.5 and two steps, 10 becomes 12, while 1 becomes 2.
    if (inc < drag.step) {
        inc = drag.step;
    }
    inc = static_cast<double>(steps) * inc;
    if (drag.rate < 0) {
        inc = -inc;
    }
    v = drag.inverted ? v - inc : v + inc;
    // A value beyond a limit becomes the limit itself and is not rounded, so both limits can be
    // reached even when they are not multiples of step.
    if (v < item->minimum) {
        v = item->minimum;
    } else if (v > item->maximum) {
        v = item->maximum;
    } else if (drag.step != 0) {
        const double q = v / drag.step;
        v = std::fabs(q) <= 2147483647.0 ? std::round(q) * drag.step : q * drag.step;
    }
    DialDef::WriteNumber(*item, v);
}

// Restores the item's look before the action and ItemHit run, so that they find its own colours.
// Each of these procedures may close the dialog, hence the repeated checks.
void EndDrag(DragAxis& axis) {
    DialogItem* item = CurrentDialogItem(axis.item);
    if (item == nullptr) {
        return;
    }
    DialogRecord* dialog = Engine.dialog;
    item->light = axis.light;
    item->color = axis.colour;
    if (ExecuteItemProcs) {
        DialSupport::DoItemAction(axis.item, item->Action);
    }
    if (StillCurrent(dialog)) {
        ItemHit(dialog, axis.item);
    }
    item = StillCurrent(dialog) ? CurrentDialogItem(axis.item) : nullptr;
    if (item == nullptr) {
        return;
    }
    item->BeforeDraw();
    if (!StillCurrent(dialog)) {
        return;
    }
    if (IsItemShown(dialog, axis.item)) {
        DrawFocused(dialog, axis.item);
    } else {
        EraseHidden(dialog, item->rect);
    }
    item = CurrentDialogItem(axis.item);
    // Back to no direction: the next drag starts a new run but keeps the rate reached in this one.
    if (item != nullptr && item->tail.drag.state != 0) {
        item->tail.drag.state = 1;
    }
}

// Follows the pointer with an outline and changes the item only after the release. With
// withContents, the items inside the old rectangle move along.
void MoveItemByMouse(std::int16_t k, Host::Point& point, bool withContents) {
    DialogRecord* dialog = Engine.dialog;
    DialogItem* item = CurrentDialogItem(k);
    const DialogItem* content = DialDef::Item(*dialog, 0);
    Host::PortRecord* saved = nullptr;
    if (item == nullptr || content == nullptr || !Graf::Focus(dialog->port, saved)) {
        return;
    }
    DialDef::StoreDialogBounds(dialog);
    const std::int32_t maxRight = content->rect.right;
    const std::int32_t maxBottom = content->rect.bottom;
    const ItemRect old = item->rect;
    Host::PenState pen;
    Host::GetPenState(pen);
    Host::RGBColor fore;
    Host::GetForeColorRGB(fore);
    Host::SetPenMode(NotXor);
    Host::SetForeColorRGB(Graf::Grey);

    const std::int32_t w = old.right - old.left;
    const std::int32_t h = old.bottom - old.top;
    // The grip is the bottom-right corner, sized separately in each direction: an item 100 wide
    // and 20 high has one 8 wide and 4 high, which leaves the rest of a small item free for
    // moving.
    const std::int32_t gripX = w < SmallGripBelow ? SmallGrip : LargeGrip;
    const std::int32_t gripY = h < SmallGripBelow ? SmallGrip : LargeGrip;
    const bool resize =
        Contains({old.right - gripX, old.bottom - gripY, old.right, old.bottom}, point);
    ItemRect r = old;
    FrameOutline(r);
    Host::Point last = point;
    // A window procedure run by the pump may close the dialog.
    while (Host::PumpOneMessage() && StillCurrent(dialog)) {
        const Host::Point p = MousePoint();
        if (p.x == last.x && p.y == last.y) {
            continue;
        }
        last = p;
        FrameOutline(r);
        // Computed from the original rectangle and the press, not from the last outline, so an
        // outline stopped at an edge follows the pointer again at the right distance.
        r = Dragged(old, p.x - point.x, p.y - point.y, resize, maxRight, maxBottom);
        FrameOutline(r);
        ClearRedrawPending(dialog);
    }
    if (!StillCurrent(dialog)) {
        return;
    }
    // Removes the last outline, which works only while the not-xor pen and the grey colour are
    // still set.
    FrameOutline(r);
    Host::SetForeColorRGB(fore);
    Host::SetPenState(pen);

    if (!Equal(r, old)) {
        // A resize keeps the top-left corner, so both offsets are 0 and ItemMoved then shifts
        // nothing but still runs the Resize procedure.
        const std::int32_t dx = r.left - old.left;
        const std::int32_t dy = r.top - old.top;
        Host::RGBColor back;
        Host::GetBackColorRGB(back);
        Host::SetBackColorRGB(content->color);
        EraseArea(old);
        item->rect = r;
        ItemMoved(k, dx, dy);
        if (withContents) {
            // The test uses the old rectangle, because the item's own has already been replaced.
            // An inner item must have both its top-left and bottom-right corners in it.
            const ItemRect around = Grown(old, ContentsMargin);
            for (std::int32_t i = 1; i <= dialog->itemCount && StillCurrent(dialog); ++i) {
                DialogItem* inner = DialDef::Item(*dialog, i);
                if (inner == nullptr) {
                    continue;
                }
                const ItemRect& ir = inner->rect;
                if (i == k || !Contains(around, {ir.left, ir.top}) ||
                    !Contains(around, {ir.right, ir.bottom})) {
                    continue;
                }
                EraseArea(ir);
                Offset(inner->rect, dx, dy);
                ItemMoved(static_cast<std::int16_t>(i), dx, dy);
            }
        }
        Host::SetBackColorRGB(back);
    }
    if (IsOpen(dialog)) {
        Graf::Unfocus(dialog->port, saved);
        // The erased areas may have cut into neighbouring items, so the whole dialog is drawn
        // again.
        DrawDialog(dialog);
    }
}

// Brings along what depends on the item's rectangle, which the caller has already changed: the
// separate box or inner rectangle, then the array or the item's port.
void ItemMoved(std::int16_t k, std::int32_t dx, std::int32_t dy) {
    DialogRecord* dialog = Engine.dialog;
    DialogItem* item = CurrentDialogItem(k);
    if (item == nullptr) {
        return;
    }
    if (item->kind == DialDef::CheckBoxItem || item->kind == DialDef::MultiCheckItem) {
        // The check box has a rectangle of its own next to the item's, which would otherwise stay
        // at the old place.
        Offset(item->tail.box.rect, dx, dy);
    } else if (item->kind == DialDef::PaneItem && item->tail.inner.top != item->tail.inner.bottom) {
        Offset(item->tail.inner, dx, dy);
    }
    // Runs before the array or port is set up, so that these start from the rectangle as Resize
    // leaves it; the item is then fetched again.
    dialog->Resize(k);
    item = StillCurrent(dialog) ? CurrentDialogItem(k) : nullptr;
    if (item == nullptr) {
        return;
    }
    if (item->kind == DialDef::ArrayItem) {
        DialArrays::SetupArray(k);
    } else if (item->kind == DialDef::OffscreenItem || item->kind == DialDef::GraphicsWindowItem) {
        DialDef::InitItemPort(*dialog, k);
    }
}

} // namespace Dial
