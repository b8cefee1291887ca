// Drawing dialogs: the whole dialog, one item, the common body of items, inverting and erasing.
#include <string>
#include <unordered_map>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/DialDraw.h"
#include "dialogs/DialEdit.h"
#include "dialogs/DialShared.h"
#include "dialogs/DialSupport.h"
#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostText.h"
#include "toolkit/Application.h"
#include "toolkit/Graf.h"
#include "toolkit/Wind.h"

namespace Dial {

using DialDef::DialogItem;
using DialDef::IsTrue;
using DialDraw::FocusedPort;
using DialDraw::HostRect;

namespace {

constexpr std::int32_t BlackIndex = 0;
constexpr std::int32_t WhiteIndex = 7;
constexpr std::int32_t EraseWithBack = 5;
constexpr std::int32_t TransparentText = 1;
constexpr std::int32_t NormalText = 0;
constexpr std::int32_t DarkBackLimit = 39000;

// The kinds that DrawItem still redraws when it is not forced, which is how RedrawValues refreshes
// a dialog. A new kind that shows a changing value has to be added here, or RedrawValues passes
// over it.
bool IsValueKind(std::uint8_t kind) {
    switch (kind) {
    case DialDef::SwitchItem:
    case DialDef::RadioButtonItem:
    case DialDef::CheckBoxItem:
    case DialDef::MultiCheckItem:
    case DialDef::FramedTextItem:
    case DialDef::FramedNumberItem:
    case DialDef::FramedBoolItem:
    case DialDef::DragItem:
    case DialDef::TrueFalseItem:
    case DialDef::HighLowItem:
    case DialDef::EditTextItem:
    case DialDef::ListItem:
    case DialDef::ArrayItem:
        return true;
    default:
        return false;
    }
}

// A shown pane whose value is set: drawn after every other item. NIL is no pane.
bool IsSelectedPane(const DialogRecord* dialog, std::int32_t k, const DialogItem* item) {
    return item != nullptr && item->kind == DialDef::PaneItem && IsItemShown(dialog, k) &&
           IsTrue(*item);
}

bool IsButtonKind(std::uint8_t kind) {
    return kind == DialDef::ButtonItem || kind == DialDef::SwitchItem || kind == DialDef::Drag2Item;
}

// The text of a string of at most `limit` characters that ends earlier at a NUL. The string is
// only read: the application's variable is never cut in place.
std::string TextCopy(const char* s, std::int32_t limit) {
    std::string text;
    if (s == nullptr) {
        return text;
    }
    // The limit is tested before the character is read, so a text that fills its whole array
    // without a NUL is not read beyond it. A limit of 0 gives an empty text.
    for (std::int32_t i = 0; i < limit && s[i] != '\0'; ++i) {
        text.push_back(s[i]);
    }
    return text;
}

// What the body of the item shows, by kind.
std::string BodyText(const DialogItem& item) {
    // The pointer is read as characters only for the text kinds and for StringValue. Behind it a
    // number is binary, so number items show item.text instead, which FormatItemValue has to fill
    // after each change.
    const auto* value = static_cast<const char*>(item.value);
    switch (item.kind) {
    case DialDef::ButtonItem:
    case DialDef::SwitchItem:
    case DialDef::Drag2Item:
    case DialDef::PaneItem:
        return TextCopy(item.tail.textPointer, DialDef::OwnTextLength);
    case DialDef::TextItem:
    case DialDef::FramedTextItem:
        return TextCopy(value, item.length);
    case DialDef::EditTextItem: {
        std::string text = TextCopy(value, item.length);
        if (item.hiddenText) {
            text.assign(text.size() < DialDef::OwnTextLength ? text.size() : DialDef::OwnTextLength,
                        '*');
        }
        return text;
    }
    default:
        if (item.valueType == DialDef::StringValue) {
            return TextCopy(value, item.length);
        }
        return TextCopy(item.text, DialDef::OwnTextLength);
    }
}

// Buttons use the same corner size of 10 as InvertItem, so both cover the same pixels. A pane
// keeps one pixel at its left, top and right and also loses the row below its bottom, which opens
// it downwards: left 10, right 60, top 20, bottom 40 erases 11 to 59 across and 21 to 41 down.
void EraseBody(const DialogItem& item) {
    const Host::Rect r = HostRect(item.rect);
    if (IsButtonKind(item.kind)) {
        Host::EraseRoundRectangle(r, 10, 10);
    } else if (item.kind == DialDef::PaneItem) {
        Host::EraseRectangle({r.left + 1, r.top + 1, r.right - 1, r.bottom + 1});
    } else {
        Host::EraseRectangle(r);
    }
}

// The widths of the lines that aligned items measure, by font and text: measuring asks the
// device, and every redraw measures the same lines again.
class LineWidths {
  public:
    // The width of the line in the current port's font, size and face.
    std::int32_t Of(const char* line, std::int32_t count) {
        // The width depends on the font the port has now, so DrawItemBody sets the item's font
        // before it calls DrawLines.
        Host::PortRecord* port = nullptr;
        Host::GetPort(port);
        char face[33];
        Host::FontNameOf(Host::PortTextFont(port), face);
        // The key must keep different fonts and texts apart: the face name ends at the NUL, the
        // size and the style take a fixed number of bytes, and the rest is the line. Nothing of
        // the item goes in, so one table serves items of any size and place.
        key.assign(face);
        const std::int32_t size = Host::PortTextSize(port);
        key.push_back('\0');
        key.append(reinterpret_cast<const char*>(&size), sizeof size);
        key.push_back(static_cast<char>(Host::PortTextFace(port)));
        key.append(line, static_cast<size_t>(count));
        const auto known = widths.find(key);
        if (known != widths.end()) {
            return known->second;
        }
        const std::int32_t width = Host::TextWidth(line, 0, count);
        // A full table is emptied as a whole, so it holds at most 4096 widths; lines still in use
        // are measured once more at their next drawing.
        if (widths.size() >= Capacity) {
            widths.clear();
        }
        widths.emplace(key, width);
        return width;
    }

  private:
    static constexpr size_t Capacity = 4096;
    std::unordered_map<std::string, std::int32_t> widths;
    std::string key;
};

LineWidths lineWidths;

// The left edge of a line by the item's alignment; alignment 1 keeps it as the inset.
std::int32_t LineX(DialogItem& item, std::int32_t xOffset, std::int32_t lineWidth) {
    std::int32_t x = item.hInset;
    if (item.alignment == 0) {
        return x;
    }
    const std::int32_t space = (item.rect.right - item.rect.left) - xOffset - lineWidth;
    switch (item.alignment) {
    case 1:
        x = space / 2;
        item.hInset = static_cast<std::int16_t>(x);
        break;
    case 2:
        x = space - item.hInset;
        break;
    default:
        // A line too wide to be centred is set against the right edge, less the inset. For
        // alignment 3 the result may stay negative: space -20 and inset 4 give -12, then -24, so
        // the clip cuts the start of the line and its end stays visible.
        x = (space - item.hInset) / 2;
        if (x < 1) {
            x = space - item.hInset;
        }
        break;
    }
    if (x < 1 && item.alignment != 3) {
        x = 1;
    }
    return x;
}

// The lines of the text, each ending at CR (an LF after it is skipped), from the vertical inset
// down, one line height apart, until the text or the rectangle ends; each clipped to the item.
void DrawLines(DialogItem& item, std::int32_t xOffset, const std::string& text) {
    const Host::Rect clip = HostRect(item.rect);
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t y = item.vInset;
    std::int32_t start = 0;
    std::int32_t count = 0;
    for (;;) {
        std::int32_t end = start;
        while (end < length && text[static_cast<size_t>(end)] != '\r') {
            ++end;
        }
        const std::int32_t lineLength = end - start;
        if (lineLength > 0) {
            const char* line = text.data() + start;
            const std::int32_t width = item.alignment != 0 ? lineWidths.Of(line, lineLength) : 0;
            const std::int32_t x = LineX(item, xOffset, width);
            Host::DrawTextClippedAt(item.rect.left + x + xOffset, item.rect.top + y, line,
                                    lineLength, clip);
        }
        if (end >= length) {
            break;
        }
        // The count includes the CR and equals the next start, so testing it first keeps
        // text[start] in range when a CR ends the text. "AB\r\nC" has 5 characters: after AB the
        // count is 3, the LF makes it 4, and C is drawn as the second line.
        count += lineLength + 1;
        if (count >= length) {
            break;
        }
        start = end + 1;
        if (text[static_cast<size_t>(start)] == '\n') {
            ++start;
            ++count;
            if (count >= length) {
                break;
            }
        }
        if (item.rect.top + y > item.rect.bottom) {
            break;
        }
        y += item.lineHeight;
    }
}

// A rectangle that is not empty and lies within the current port's clip.
bool InsideClip(const DialDef::ItemRect& r) {
    Host::Rect clip;
    Host::GetClipRect(clip);
    return r.left < r.right && r.top < r.bottom && r.left >= clip.left && r.top >= clip.top &&
           r.right <= clip.right && r.bottom <= clip.bottom;
}

// The frame that an erase covers around the item: left and top, right and bottom.
void EraseMargins(const DialogItem& item, std::int32_t& leading, std::int32_t& trailing) {
    // The margins must cover what is drawn outside the rectangle, or an erase leaves parts of the
    // frame behind. The larger trailing margin takes in a shadow at the right and bottom: an edit
    // text at 10, 10, 50, 30 is erased from 9, 9 to 52, 32. Only its draw procedure tells a
    // default button from a plain one.
    leading = 0;
    trailing = 0;
    switch (item.kind) {
    case DialDef::ButtonItem:
    case DialDef::SwitchItem:
    case DialDef::Drag2Item:
        leading = trailing = item.Draw == DialDraw::DrawDefaultButton ? 4 : 1;
        break;
    case DialDef::FramedTextItem:
    case DialDef::FramedNumberItem:
    case DialDef::FramedBoolItem:
        leading = trailing = 1;
        break;
    case DialDef::DragItem:
    case DialDef::TrueFalseItem:
    case DialDef::HighLowItem:
    case DialDef::EditTextItem:
    case DialDef::ListItem:
    case DialDef::OffscreenItem:
    case DialDef::GraphicsWindowItem:
        leading = 1;
        trailing = 2;
        break;
    default:
        break;
    }
}

} // namespace

// The dialog is entered first so that DrawItem finds it as Engine.dialog, and it must be left
// again at the end. Items run from the highest number down to 1, so where two overlap the lower
// number lies on top. Selected panes give only their lines in the first pass and are drawn in the
// second.
void DrawDialog(DialogRecord* dialog) {
    if (dialog == nullptr || !dialog->shown) {
        return;
    }
    DialSupport::SavedState save;
    if (!DialSupport::EnterDialog(save, dialog)) {
        return;
    }
    // DrawItemBody inverts the item with this number, so one left over would show an open list in
    // the fresh drawing.
    OpenListItem = 0;
    DialDef::StoreDialogBounds(dialog);
    if (!Application::InBackground) {
        dialog->front = Wind::IsFrontWind(dialog->port);
    }
    // DrawGrowBox returns at once without frameShown, so it is brought up to date before the grow
    // box is drawn below.
    dialog->frameShown = dialog->shown && !dialog->iconised;
    const DialogItem* item0 = DialDef::Item(*dialog, 0);
    if (item0 != nullptr) {
        Graf::SetBackRGB(dialog->port, item0->color);
    }
    Wind::EraseWind(dialog->port);
    dialog->DrawBackground();
    bool selectedPane = false;
    for (std::int32_t k = dialog->itemCount; k >= 1; --k) {
        const DialogItem* item = DialDef::Item(*dialog, k);
        const auto n = static_cast<std::int16_t>(k);
        if (IsSelectedPane(dialog, k, item)) {
            DialDraw::DrawPaneLines(n);
            selectedPane = true;
        } else {
            DrawItem(n, true);
        }
    }
    if (selectedPane) {
        for (std::int32_t k = dialog->itemCount; k >= 1; --k) {
            const DialogItem* item = DialDef::Item(*dialog, k);
            if (IsSelectedPane(dialog, k, item)) {
                DrawItem(static_cast<std::int16_t>(k), true);
            }
        }
    }
    if (dialog->front && !dialog->iconised) {
        DialEdit::DrawGrowBox(dialog, 0, true);
    }
    Wind::ValidateWind(dialog->port);
    // DrawItem sets this flag for each item it shows, so it can be cleared only after the last of
    // them.
    dialog->redrawPending = false;
    DialSupport::LeaveDialog(save);
}

void DrawItem(std::int16_t k, bool force) {
    DialogRecord* dialog = Engine.dialog;
    DialogItem* item = CurrentDialogItem(k);
    if (item == nullptr) {
        return;
    }
    // An item above ItemLevel is made inactive even when the call goes on to draw nothing, and
    // DrawItemBody then writes its text in grey. This function does not make it active again when
    // the level rises.
    if (item->level > ItemLevel) {
        item->active = false;
    }
    if (item->value == nullptr || (!force && !IsValueKind(item->kind))) {
        return;
    }
    FocusedPort focus;
    if (!focus.Ok()) {
        return;
    }
    // The hook runs for hidden items too, and before the test whether the item is shown, so a
    // change it makes to the item still counts for this drawing.
    item->BeforeDraw();
    if (IsItemShown(dialog, k)) {
        dialog->redrawPending = true;
        item->Draw(k);
    }
}

void DrawItemBody(std::int16_t k, std::int32_t xOffset) {
    DialogRecord* dialog = Engine.dialog;
    DialogItem* item = CurrentDialogItem(k);
    if (item == nullptr) {
        return;
    }
    FocusedPort focus;
    if (!focus.Ok()) {
        return;
    }
    Host::PenState pen;
    Host::GetPenState(pen);
    Host::RGBColor fore, back;
    Host::GetForeColorRGB(fore);
    Host::GetBackColorRGB(back);
    Host::SetFillPattern(EraseWithBack);

    bool light = item->light;
    bool hilite = item->hilited;
    Host::RGBColor colour = item->color;
    // These two kinds show their state by colour instead of inversion: when true they take onColor
    // and swap light, so an item with black text gets white text on onColor. Dropping hilite
    // leaves out the inversion at the end.
    if (item->kind == DialDef::SwitchItem || item->kind == DialDef::FramedBoolItem) {
        hilite = false;
        if (IsTrue(*item)) {
            colour = item->tail.onColor;
            light = !light;
        }
    }
    if (light) {
        Host::SetForeColorIndex(WhiteIndex);
        Host::SetBackColorRGB(colour);
    } else {
        Host::SetForeColorIndex(BlackIndex);
        // Black text on a dark colour would be hard to read, so the current item gets a white
        // background when its colour is dark: a sum of 39000 turns white, 39001 keeps the colour.
        // Light items have white text and need no such test.
        const std::int32_t sum = colour.red + colour.green + colour.blue;
        if (k == dialog->current && sum <= DarkBackLimit) {
            Host::SetBackColorIndex(WhiteIndex);
        } else {
            Host::SetBackColorRGB(colour);
        }
    }

    const std::string text = BodyText(*item);
    EraseBody(*item);
    if (!text.empty()) {
        // Inside the port's clip the text clips itself to the item; otherwise the port's clip
        // becomes the item's rectangle while the text is drawn.
        const bool ownClip = !InsideClip(item->rect) && dialog->clipRegion != nullptr;
        // The region holds the old clip as a rectangle while the item's own is in force, so
        // nothing may change it until the clip is put back. Without a region the port's clip stays
        // as it is.
        if (ownClip) {
            Host::Rect clip;
            Host::GetClipRect(clip);
            Host::RectToRegion(dialog->clipRegion, clip);
            Host::ClipRect(HostRect(item->rect));
        }
        DialDef::SetPortFont(dialog->port, item->font, item->size, item->style);
        Host::SetPortTextMode(TransparentText);
        if (!item->active) {
            Host::SetForeColorRGB(Graf::Grey);
        }
        DrawLines(*item, xOffset, text);
        if (ownClip) {
            Host::Rect clip;
            Host::RegionBounds(dialog->clipRegion, clip);
            Host::ClipRect(clip);
        }
        Host::SetPortTextMode(NormalText);
    }
    if (k == OpenListItem && dialog->front) {
        Host::InvertRectangle(HostRect(item->rect));
    }
    Host::SetForeColorRGB(fore);
    Host::SetBackColorRGB(back);
    Host::SetPenState(pen);
    // The erase has wiped out the inversion of a highlighted item, so it is inverted again.
    // InvertItem does not touch hilited, and the flag still agrees with the screen.
    if (hilite) {
        InvertItem(k);
    }
}

void RedrawItem(DialogRecord* dialog, std::int16_t k) {
    DoForItem(dialog, k, DrawItem, true);
}

void RedrawValues(DialogRecord* dialog) {
    DoForAllItems(dialog, DrawItem, false);
}

void DoForItem(DialogRecord* dialog, std::int16_t k, ItemFlagProc proc, bool flag) {
    // The procedures know only an item number, so the dialog must be made current around the call.
    // A failed EnterDialog is not followed by LeaveDialog. Item 0, which stands for the dialog
    // itself, is refused.
    if (dialog == nullptr || !dialog->open || k < 1 || k > dialog->itemCount) {
        return;
    }
    DialSupport::SavedState save;
    if (!DialSupport::EnterDialog(save, dialog)) {
        return;
    }
    proc(k, flag);
    DialSupport::LeaveDialog(save);
}

void DoForAllItems(DialogRecord* dialog, ItemFlagProc proc, bool flag) {
    if (dialog == nullptr || !dialog->open) {
        return;
    }
    DialSupport::SavedState save;
    if (!DialSupport::EnterDialog(save, dialog)) {
        return;
    }
    for (std::int32_t k = dialog->itemCount; k >= 1; --k) {
        proc(static_cast<std::int16_t>(k), flag);
    }
    DialSupport::LeaveDialog(save);
}

void HiliteItem(std::int16_t k, bool on) {
    DialogItem* item = CurrentDialogItem(k);
    if (item == nullptr) {
        return;
    }
    switch (item->kind) {
    case DialDef::ButtonItem:
    case DialDef::SwitchItem:
    case DialDef::RadioButtonItem:
    case DialDef::CheckBoxItem:
    case DialDef::MultiCheckItem:
    case DialDef::ArrayItem:
        break;
    default:
        return;
    }
    // Inverting twice brings the old picture back, so the pixels are touched only when the flag
    // changes; otherwise a repeated call would undo the first. A hidden item just has its flag
    // cleared, even when on is true.
    if (!IsItemShown(Engine.dialog, k)) {
        item->hilited = false;
    } else if (on != item->hilited) {
        InvertItem(k);
        item->hilited = on;
    }
}

// Changes the pixels but not hilited, so the caller has to keep the two in step as HiliteItem
// does. A second call restores the picture.
void InvertItem(std::int16_t k) {
    DialogItem* item = CurrentDialogItem(k);
    if (item == nullptr || !IsItemShown(Engine.dialog, k)) {
        return;
    }
    FocusedPort focus;
    if (!focus.Ok()) {
        return;
    }
    Engine.dialog->redrawPending = true;
    const Host::Rect r = HostRect(item->rect);
    switch (item->kind) {
    case DialDef::ButtonItem:
    case DialDef::SwitchItem:
    case DialDef::Drag2Item:
        Host::InvertRoundRectangle(r, 10, 10);
        break;
    case DialDef::RadioButtonItem:
    case DialDef::CheckBoxItem:
    case DialDef::MultiCheckItem:
    case DialDef::TextItem:
    case DialDef::FramedTextItem:
    case DialDef::FramedNumberItem:
    case DialDef::FramedBoolItem:
    case DialDef::DragItem:
    case DialDef::TrueFalseItem:
    case DialDef::HighLowItem:
    case DialDef::EditTextItem:
    case DialDef::ListItem:
    case DialDef::UserItem:
    case DialDef::PaneItem:
        Host::InvertRectangle(r);
        break;
    default:
        break;
    }
}

void InvertDialogItem(DialogRecord* dialog, std::int16_t k) {
    DoForItem(
        dialog, k, [](std::int16_t item, bool) { InvertItem(item); }, false);
}

// Erases in the background colour the port has at the time, so the callers that want a certain
// colour set it first. The frame around the item goes too, by the margins of its kind.
void EraseItemArea(std::int16_t k) {
    DialogItem* item = CurrentDialogItem(k);
    if (item == nullptr || !IsItemShown(Engine.dialog, k)) {
        return;
    }
    FocusedPort focus;
    if (!focus.Ok()) {
        return;
    }
    Engine.dialog->redrawPending = true;
    Host::SetFillPattern(EraseWithBack);
    const DialDef::ItemRect& inner = item->tail.inner;
    // Equal top and bottom mean that the pane has no inner rectangle. The test of the kind comes
    // first because inner has a meaning only for panes.
    if (item->kind == DialDef::PaneItem && inner.top != inner.bottom) {
        Host::EraseRectangle(HostRect(inner));
    }
    std::int32_t leading = 0;
    std::int32_t trailing = 0;
    EraseMargins(*item, leading, trailing);
    const DialDef::ItemRect& r = item->rect;
    Host::EraseRectangle(
        {r.left - leading, r.top - leading, r.right + trailing, r.bottom + trailing});
}

void EraseItemOwnColour(std::int16_t k) {
    const DialogItem* item = CurrentDialogItem(k);
    FocusedPort focus;
    if (item == nullptr || !focus.Ok()) {
        return;
    }
    Host::RGBColor back;
    Host::GetBackColorRGB(back);
    Host::SetBackColorRGB(item->color);
    EraseItemArea(k);
    Host::SetBackColorRGB(back);
}

void EraseItemDialogColour(std::int16_t k) {
    const DialogItem* item0 = DialDef::Item(*Engine.dialog, 0);
    FocusedPort focus;
    if (item0 == nullptr || !focus.Ok()) {
        return;
    }
    Host::SetBackColorRGB(item0->color);
    EraseItemArea(k);
}

void EraseItem(DialogRecord* dialog, std::int16_t k) {
    DoForItem(
        dialog, k, [](std::int16_t item, bool) { EraseItemArea(item); }, false);
}

void EraseItemToBackground(DialogRecord* dialog, std::int16_t k) {
    DoForItem(
        dialog, k, [](std::int16_t item, bool) { EraseItemDialogColour(item); }, false);
}

// DoForItem hands on only an item number and a flag, so it cannot carry the colour; the steps are
// repeated here with the colour set once the dialog is entered. Asking for frameShown leaves an
// iconised dialog alone.
void EraseItemWithColour(DialogRecord* dialog, std::int16_t k, const Graf::RGBColor& colour) {
    if (dialog == nullptr || !dialog->frameShown || k < 1 || k > dialog->itemCount) {
        return;
    }
    DialSupport::SavedState save;
    if (!DialSupport::EnterDialog(save, dialog)) {
        return;
    }
    Host::SetBackColorRGB(colour);
    EraseItemArea(k);
    DialSupport::LeaveDialog(save);
}

void SelectPane(DialogRecord* dialog, std::int16_t pane, std::int16_t group) {
    if (dialog == nullptr || !dialog->open) {
        return;
    }
    dialog->currentGroup = group;
    // The old selection is cleared before the new one is set, so two shown panes are not left
    // selected together. A pane number below 1, or an item of another kind, leaves no shown pane
    // selected. The values change even if DrawDialog then draws nothing because the dialog is not
    // shown.
    for (std::int32_t k = 1; k <= dialog->itemCount; ++k) {
        DialogItem* item = DialDef::Item(*dialog, k);
        if (IsSelectedPane(dialog, k, item)) {
            *static_cast<std::uint8_t*>(item->value) = 0;
        }
    }
    DialogItem* selected = pane >= 1 ? DialDef::Item(*dialog, pane) : nullptr;
    if (selected != nullptr && selected->kind == DialDef::PaneItem && selected->value != nullptr) {
        *static_cast<std::uint8_t*>(selected->value) = 1;
    }
    DrawDialog(dialog);
}

void ClearRedrawPending(DialogRecord* dialog) {
    if (dialog != nullptr) {
        dialog->redrawPending = false;
    }
}

} // namespace Dial
