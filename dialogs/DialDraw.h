// Item drawing: the standard draw procedure of each item kind, the arrow glyphs of user items,
// the key labels and the helpers the draw procedures share. Every procedure works on item k of
// the current dialog (`Dial::Engine.dialog`) in its window's pixel coordinates and does
// nothing for an item that does not exist or a port that cannot be focused.
#pragma once

#include <cstdint>

#include "dialogs/DialDef.h"
#include "host/HostTypes.h"
#include "runtime/OpenArray.h"

namespace DialDraw {

void Init();

// The current dialog's port focused for the guard's life; Ok() tells whether it could be.
class FocusedPort {
  public:
    FocusedPort();
    ~FocusedPort();
    bool Ok() const { return ok; }
    FocusedPort(const FocusedPort&) = delete;
    FocusedPort& operator=(const FocusedPort&) = delete;

  private:
    Graf::GrafPort* port;
    Host::PortRecord* saved;
    bool ok;
};

// An item rectangle as a host rectangle.
Host::Rect HostRect(const DialDef::ItemRect& r);

// Standard draw procedures, installed by kind when a dialog opens.
void DrawButton(std::int16_t k);
// A button with a thick round frame 4 pixels outside it.
void DrawDefaultButton(std::int16_t k);
void DrawRadioButton(std::int16_t k);
void DrawCheckbox(std::int16_t k);
void DrawMulticheck(std::int16_t k);
// A multicheck's label with the box digits (first number + i) MOD 10 instead of boxes.
void DrawNumberedBoxes(std::int16_t k);
void DrawText(std::int16_t k);
void DrawFramedText(std::int16_t k);
void DrawFramedNumber(std::int16_t k);
void DrawDrag(std::int16_t k);
void DrawEditText(std::int16_t k);
void DrawList(std::int16_t k);
void DrawArray(std::int16_t k);
void DrawPortItem(std::int16_t k);
void DrawPane(std::int16_t k);
// A letter E filling the item, in the item's colours.
void DrawLetterE(std::int16_t k);

// Arrow glyphs for user items, outlined from the item's centre; the small form when half the
// width or height is 8 pixels or less. Shapes 0 to 9, others draw nothing.
void DrawArrow(std::int16_t k, std::int32_t shape);
void LeftArrow(std::int16_t k);      // 0
void RightArrow(std::int16_t k);     // 1
void UpArrow(std::int16_t k);        // 2
void DownArrow(std::int16_t k);      // 3
void LeftRightArrow(std::int16_t k); // 4
void UpDownArrow(std::int16_t k);    // 5
void Arrow6(std::int16_t k);         // 6
void Arrow7(std::int16_t k);         // 7
void DownTriangle(std::int16_t k);   // 8
void RightTriangle(std::int16_t k);  // 9

// The rectangle grown by 1, framed in red while the item is the current one being dragged,
// with a shadow along its bottom and right.
void DrawEditFrame(std::int16_t k);
// The rectangle grown by 1, framed.
void FrameItem(std::int16_t k);
// The lines that join a selected pane to the dialog: along the bottom, or around its inner
// rectangle (erased in the pane's colour) when it has one.
void DrawPaneLines(std::int16_t k);
// The item's text := list entry value + 1.
void ListItemText(std::int16_t k);
// The item's value written into its text.
void FormatValue(std::int16_t k);
// show: the item's key shortcut drawn as a small label over it (two for lists with a second
// key); the item itself is left exactly as it was. Not show: the item is drawn again.
void ShowItemKey(std::int16_t k, bool show);
// rect.right := rect.left + the text's width + 5 (19 for a width below 16), moved left to end
// at limit when it would pass it.
void FitItemWidth(ConstCharArray text, DialDef::ItemRect& rect, std::int32_t limit);

} // namespace DialDraw
