// Dialog editing: in-place editing of item texts, value formatting, rectangle scaling, the
// event trace and the grow box.
#pragma once

#include <cstdint>

#include "dialogs/DialDef.h"
#include "host/HostTypes.h"
#include "runtime/OpenArray.h"

namespace DialEdit {

void Init();

// v x factor rounded half away from zero, held within +-2^30; NaN gives 0.
std::int32_t ScaleLength(std::int32_t v, double factor);
// Left and top scaled, then right and bottom at the scaled width and height from them.
// Nothing changes for a factor within 0.999 to 1.001.
void ScaleRect(Host::Rect& r, double factor);
// ScaleRect with the content offset taken off top and bottom first and added back after, so
// that the title-bar band above the content keeps its height.
void ScaleItemRect(Host::Rect& r, double factor);
// The height kept free above window content: the title bar's.
std::int32_t ContentOffset();

// --- In-place editing ---------------------------------------------------------------------

constexpr std::int32_t EditBufferSize = 160;
// The line editor's text while an item is edited; one edit runs at a time.
extern char EditBuffer[EditBufferSize];
// Cleared when an edit is accepted; the engine sets it at reset and at every dialog event.
extern bool EditAccepted;

// Edits item k of the current dialog in place inside rect through the line editor; isString for
// edit texts, whose value string is edited directly. TRUE when the edit was accepted (RETURN,
// TAB, which the dialog then reads, keypad Enter, a click outside the field), also when the
// text was no value of the item and nothing was stored (an unknown BOOLEAN letter beeps);
// FALSE when it was cancelled (ESC, any other key that ended it), the dialog was closed during
// the edit or the port could not be focused, with the value as it was.
bool EditItemText(std::int16_t k, const Host::Rect& rect, bool isString, bool drawFrame);
// The line editor's key hook while a field is edited: the hidden-text rules, then the
// application's event filter.
void EditKeyFilter(std::uint8_t& code, char& ch, std::uint8_t& modifiers);
// The Shell's Edit menu while a field is edited (TRUE): only cut, copy and paste stay as they
// were. FALSE puts back the flags from before.
void SetEditingMenus(bool editing);

// Writes the value of item k of the current dialog into the item's text by value type,
// number format and unit.
void FormatItemValue(std::int16_t k);
// FALSE when the zero text was written instead of a number.
bool FormatReal(std::int16_t k, double value, std::int32_t width);
bool FormatInteger(std::int16_t k, std::int32_t value, std::int32_t width);

// The one-line description of an event, appended to line.
void EventText(std::uint8_t code, char ch, std::uint8_t modifiers, CharArray line);
void AppendEventWindow(ConstCharArray label, char ch, CharArray line);
// Writes one trace line for an event read by the event loop.
void TraceEvent(std::uint8_t code, char ch, std::uint8_t modifiers);
// Draws (TRUE) or erases the grow box at the bottom-right corner of an item; item 0 is the
// dialog's window.
void DrawGrowBox(DialDef::DialogRecord* dialog, std::int16_t item, bool draw);

} // namespace DialEdit
