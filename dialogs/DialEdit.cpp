// Dialog editing: rectangle scaling, value formatting, the event trace and the grow box.
#include "dialogs/DialEdit.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "dialogs/Dial.h"
#include "dialogs/DialShared.h"
#include "dialogs/DialSupport.h"
#include "host/HostPorts.h"
#include "host/HostWindows.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/InOut.h"
#include "toolkit/Notebook.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace DialEdit {

namespace {

bool initialised = false;

constexpr double Limit = 1073741824.0; // 2^30

// NaN gives 0; beyond +-2^30 is held there, so that sums of two results stay in 32 bits.
std::int32_t Held(double v) {
    // NaN has to be caught first: fmin and fmax pass over it, so it would come out as 2^30. The
    // limits are applied before the cast because converting a double that does not fit the integer
    // is undefined.
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::fmax(std::fmin(v, Limit), -Limit));
}

// Factors within a thousandth of 1 count as 1, so the callers leave a rectangle exactly as it is
// instead of rounding it.
bool IsUnity(double factor) {
    return factor >= 0.999 && factor <= 1.001;
}

using Dial::CurrentDialogItem;
using DialDef::DialogItem;

constexpr std::int32_t TraceLineSize = 80;
constexpr double EngineeringZero = 1e-18;

// The zero text of the item: "Off" for 1, "---" for every other setting.
void WriteZeroText(DialogItem& item) {
    Strings::Append(item.text, item.zeroText == 1 ? "Off" : "---");
}

// The run of zeros right after the leading blanks loses all but its last zero. Zeros inside
// the number are digits and stay.
void BlankLeadingZeros(CharArray text) {
    std::int32_t i = 0;
    const std::int32_t n = Strings::Length(text);
    while (i < n && text[i] == ' ') {
        ++i;
    }
    // The text keeps its length, so the digits stay in their columns: " 000.5" becomes "   0.5". A
    // minus sign ends the search at once, so "-00.5" stays as it is.
    while (i + 1 < n && text[i] == '0' && text[i + 1] == '0') {
        text[i] = ' ';
        ++i;
    }
}

void InsertBlanksTo(CharArray text, std::int32_t width) {
    while (Strings::Length(text) < width && Strings::Length(text) < text.high) {
        Strings::Insert(text, " ", 0);
    }
}

bool IsHexLetter(char ch) {
    const char up = DialDef::Cap(ch);
    return up >= 'A' && up <= 'F';
}

// The unit behind a number. In engineering format a unit that begins with a blank takes the SI
// prefix letter behind that blank ("1.23k" and " V" give "1.23 kV"); a text that does not end in
// a number ("INF", "NAN") gets no unit.
void AppendUnit(DialogItem& item) {
    CharArray text(item.text);
    const std::int32_t n = Strings::Length(text);
    // The last character may be a prefix letter or a blank, so the one before it decides: in
    // "1.23k" it is 3, a number, in "INF" it is N. A hex number such as "1AF" fails this test as
    // well and is let through below by its A.
    const bool afterNumber = n < 2 || text[n - 2] < ':';
    if (!afterNumber) {
        if (item.format == DialDef::HexFormat && IsHexLetter(text[n - 2])) {
            Strings::Append(text, item.unit);
        }
        return;
    }
    const bool movePrefix = item.format == DialDef::EngineeringFormat && item.unit[0] == ' ';
    // An engineering number without a prefix may end in a blank, which is dropped because the unit
    // brings its own: "1.23 " and " V" give "1.23 V".
    if (movePrefix && n > 0 && text[n - 1] == ' ') {
        text[n - 1] = '\0';
        Strings::Append(text, item.unit);
        return;
    }
    Strings::Append(text, item.unit);
    // The letter trades places with the unit's blank: in "1.23k V" n is 5, so k moves to index 5
    // and the blank to index 4. The length test makes sure that the unit was really appended;
    // otherwise the letter would overwrite the closing NUL.
    if (movePrefix && n > 0 && text[n - 1] > '9' && Strings::Length(text) > n) {
        text[n] = text[n - 1];
        text[n - 1] = ' ';
    }
}

// The description of the host window of the last mouse or window event.
void AppendWindowName(CharArray line) {
    Host::WindowRecord* window = ANSITerm::EventWindow();
    DialDef::DialogRecord* dialog = DialSupport::DialogOfWindow(window);
    if (dialog != nullptr) {
        Strings::Append(line, dialog->name);
    } else if (window != nullptr && window == Application::LogoWindow) {
        Strings::Append(line, "Logo");
    } else if (window != nullptr && Notebook::Terminal != nullptr &&
               window == Notebook::Terminal->hostWindow) {
        Strings::Append(line, "Notebook");
    } else {
        Strings::Append(line, "wind:");
        const auto handle = reinterpret_cast<std::uintptr_t>(Host::WindowHandleOf(window));
        NumberText::AppendHex(static_cast<std::uint32_t>(handle), line, 8);
    }
}

} // namespace

std::int32_t ScaleLength(std::int32_t v, double factor) {
    return Held(std::round(static_cast<double>(v) * factor));
}

void ScaleRect(Host::Rect& r, double factor) {
    if (IsUnity(factor)) {
        return;
    }
    // The size is taken before the corner moves and is scaled by itself, so equal sizes stay equal
    // wherever they lie. With factor 1.5, left 1 and right 4 give 2 and 7, left 2 and right 5 give
    // 3 and 8, both 5 wide; scaling the right edge directly would make the first only 4 wide.
    const double width = static_cast<double>(r.right) - r.left;
    const double height = static_cast<double>(r.bottom) - r.top;
    r.left = ScaleLength(r.left, factor);
    r.top = ScaleLength(r.top, factor);
    r.right = Held(r.left + std::round(width * factor));
    r.bottom = Held(r.top + std::round(height * factor));
}

void ScaleItemRect(Host::Rect& r, double factor) {
    if (IsUnity(factor)) {
        return;
    }
    const std::int32_t offset = ContentOffset();
    // The title bar does not grow with the factor, so only the part below it is scaled. With an
    // offset of 20 and factor 2, top 30 becomes 10, then 20, then 40.
    r.top -= offset;
    r.bottom -= offset;
    ScaleRect(r, factor);
    r.top += offset;
    r.bottom += offset;
}

std::int32_t ContentOffset() {
    return Wind::TitleBarHeight();
}

void FormatItemValue(std::int16_t k) {
    DialogItem* item = CurrentDialogItem(k);
    if (item == nullptr || item->value == nullptr) {
        return;
    }
    CharArray text(item->text);
    // The order of the steps matters: the format routines only append, so the text is cleared
    // first; blanks are then added or stripped for the number alone, in the width the unit leaves
    // over; the unit comes last.
    Strings::Clear(text);
    const std::int32_t width = item->length - Strings::Length(item->unit);
    const bool left = item->alignment == 0;
    bool number = true;
    switch (item->valueType) {
    case DialDef::LongRealValue: {
        double v;
        std::memcpy(&v, item->value, sizeof v);
        number = FormatReal(k, v, width);
        break;
    }
    case DialDef::RealValue: {
        float v;
        std::memcpy(&v, item->value, sizeof v);
        number = FormatReal(k, v, width);
        break;
    }
    case DialDef::LongIntValue: {
        std::int32_t v;
        std::memcpy(&v, item->value, sizeof v);
        number = FormatInteger(k, v, width);
        break;
    }
    case DialDef::IntegerValue: {
        std::int16_t v;
        std::memcpy(&v, item->value, sizeof v);
        number = FormatInteger(k, v, width);
        break;
    }
    case DialDef::ByteValue:
        number = FormatInteger(k, *static_cast<const std::uint8_t*>(item->value), width);
        break;
    case DialDef::BooleanValue: {
        const bool on = *static_cast<const std::uint8_t*>(item->value) != 0;
        const bool trueFalse = item->kind == DialDef::TrueFalseItem;
        const char* word = trueFalse ? (on ? "TRUE" : "FALSE") : (on ? "HIGH" : "LOW");
        // The word is written in full only if digits has room for the longer word of the pair, 5
        // for FALSE and 4 for HIGH. Otherwise the upper bound of 0 passes just the first letter,
        // so digits 1 shows T or F.
        const bool letter = item->digits < (trueFalse ? 5 : 4);
        Strings::Append(text, ConstCharArray(word, letter ? 0 : Strings::Length({word, 5})));
        if (left) {
            InsertBlanksTo(text, width);
        }
        Strings::Append(text, item->unit);
        return;
    }
    default: // sets and strings are not written
        return;
    }
    if (!number) {
        // The first letter tells "Off" from "---". Only "Off" in a left-aligned item is moved
        // right, by length - 2 blanks: a length of 8 puts 6 in front. Neither text gets a unit.
        if (text[0] == 'O' && left) {
            for (std::int32_t i = 3; i <= item->length; ++i) {
                Strings::Insert(text, " ", 0);
            }
        }
        return;
    }
    // A left-aligned item keeps its number in a fixed column by blanks in front. For the other
    // alignments the drawing measures the text to place it, so leading blanks would shift it.
    if (left) {
        InsertBlanksTo(text, width);
    } else {
        Strings::StripLeading(text, ' ');
    }
    AppendUnit(*item);
}

bool FormatReal(std::int16_t k, double value, std::int32_t width) {
    DialogItem* item = CurrentDialogItem(k);
    if (item == nullptr) {
        return true;
    }
    CharArray text(item->text);
    // The test is on the stored value, before scaling, so a small value that merely prints as zero
    // is still written as a number. The result false tells FormatItemValue that the text is
    // complete.
    if (value == 0.0 && item->zeroText != 0) {
        WriteZeroText(*item);
        return false;
    }
    double v = value * item->scale;
    const std::int32_t digits = item->digits;
    std::int32_t whole = 0;
    switch (item->format) {
    case DialDef::IntegerFormat:
        if (DialDef::RoundedInt(v, whole)) {
            NumberText::AppendInt(whole, text, digits);
        } else {
            NumberText::AppendFixed(v, text, digits, 0);
        }
        break;
    case DialDef::HexFormat:
        if (DialDef::RoundedInt(v, whole)) {
            NumberText::AppendHex(static_cast<std::uint32_t>(whole), text, digits);
        } else {
            NumberText::AppendFixed(v, text, digits, 0);
        }
        break;
    case DialDef::ScientificFormat:
        NumberText::AppendReal(v, text, digits);
        break;
    case DialDef::EngineeringFormat:
        if (std::fabs(v) < EngineeringZero) {
            v = 0.0;
        }
        NumberText::AppendEng(v, text, digits);
        break;
    default: {
        // Only here does digits mean decimals; the other formats pass it as the width or digit
        // count. Zeros are blanked from start on, so anything already in the text is left alone.
        const std::int32_t start = Strings::Length(text);
        NumberText::AppendFixed(v, text, width, digits);
        BlankLeadingZeros(CharArray(text.chars + start, text.high - start));
        break;
    }
    }
    return true;
}

bool FormatInteger(std::int16_t k, std::int32_t value, std::int32_t width) {
    DialogItem* item = CurrentDialogItem(k);
    if (item == nullptr) {
        return true;
    }
    if (value == 0 && item->zeroText != 0) {
        WriteZeroText(*item);
        return false;
    }
    // The integer and hex formats write the value as it is; item->scale counts only in the other
    // formats, which go through FormatReal.
    switch (item->format) {
    case DialDef::IntegerFormat:
        NumberText::AppendInt(value, item->text, item->digits);
        return true;
    case DialDef::HexFormat:
        NumberText::AppendHex(static_cast<std::uint32_t>(value), item->text, item->digits);
        return true;
    default:
        return FormatReal(k, value, width);
    }
}

void EventText(std::uint8_t code, char ch, std::uint8_t modifiers, CharArray line) {
    // Going through unsigned char keeps characters above 127 positive: the byte E9 is traced as
    // 233, not as -23.
    const auto number = static_cast<std::int32_t>(static_cast<unsigned char>(ch));
    const char* name = TerminalInput::TraceName(code);
    const ConstCharArray label = FromCString(name);
    if (code == 0 || code == 1) {
        // No event: only the modifiers held.
    } else if (code == TerminalInput::KeyCharacter) {
        Strings::Append(line, label);
        const char one[2] = {ch, '\0'};
        Strings::Append(line, one);
    } else if (code >= TerminalInput::KeyMouse && code <= TerminalInput::KeyWindowClose) {
        AppendEventWindow(label, ch, line);
    } else if (code == TerminalInput::KeyOSEvent) {
        Strings::Append(line, label);
        NumberText::AppendInt(number, line, 3);
    } else {
        Strings::Append(line, "Key: ");
        NumberText::AppendInt(code, line, 3);
        Strings::Append(line, ",   Char:");
        NumberText::AppendInt(number, line, 3);
    }
    TerminalInput::AppendModifierNames(modifiers, line);
}

void AppendEventWindow(ConstCharArray label, char ch, CharArray line) {
    Strings::Append(line, label);
    NumberText::AppendInt(static_cast<unsigned char>(ch), line, 3);
    Strings::Append(line, "   ");
    AppendWindowName(line);
}

void TraceEvent(std::uint8_t code, char ch, std::uint8_t modifiers) {
    char line[TraceLineSize] = "";
    EventText(code, ch, modifiers, line);
    if (line[0] != '\0') {
        InOut::WriteStringLn(line);
    }
}

void DrawGrowBox(DialDef::DialogRecord* dialog, std::int16_t item, bool draw) {
    if (dialog == nullptr || !dialog->frameShown || !dialog->hasGrowBox) {
        return;
    }
    const DialogItem* it = DialDef::Item(*dialog, item);
    DialSupport::SavedState save;
    if (it == nullptr || !DialSupport::EnterDialog(save, dialog)) {
        return;
    }
    Host::RGBColor fore;
    Host::GetForeColorRGB(fore);
    if (draw) {
        Host::SetForeColorIndex(0);
    } else {
        Host::SetForeColorRGB(it->color);
    }
    std::int32_t x = it->rect.right;
    std::int32_t y = it->rect.bottom;
    // Item 0 has its place outside the window's own coordinates, so its size gives the corner: a
    // rectangle of 100, 50, 400, 250 gives x 300 and y 200. The two lines then run from 288, 200
    // to 300, 188 and from 293, 200 to 300, 193. Not drawing means the same lines in the item's
    // colour.
    if (item == 0) {
        x -= it->rect.left;
        y -= it->rect.top;
    }
    Host::MovePenTo(x - 12, y);
    Host::DrawLineBy(12, -12);
    Host::MovePenTo(x - 7, y);
    Host::DrawLineBy(7, -7);
    Host::SetForeColorRGB(fore);
    DialSupport::LeaveDialog(save);
}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the calls, so a call that led back here would return at once.
    initialised = true;
    Wind::Init();
    DialDef::Init();
    NumberText::Init();
    Strings::Init();
}

} // namespace DialEdit
