// Item values written into item texts by value type, number format, zero text, alignment and
// unit; the one-line descriptions of events that the event trace writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/DialEdit.h"
#include "host/HostWindows.h"
#include "runtime/Buffer.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "tests/dialogs/DialogEngine.h"
#include "tests/support/TestSupport.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace {

using namespace DialDef;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Two items, not opened: a framed number and a true-false list.
class Formatting : public testing::Test {
  protected:
    // Items are numbered from 1, which is why the pointer array below has one element more than
    // there are items.
    static constexpr std::int16_t Number = 1;
    static constexpr std::int16_t TrueFalse = 2;

    void SetUp() override {
        Buffer::Init();
        Dial::Init();
        NumberText::Init();
        Dial::Reset();
        InitDialogRecord(dialog);
        ASSERT_TRUE(NewDialog(dialog, items, false, false, "Format", "Format", 0, 12, 2, 0, 100,
                              100, 100, 1));
        DefineItem(dialog, Number, FramedNumberItem, "n", false, "", 0, 30, 80, 20);
        DefineItem(dialog, TrueFalse, TrueFalseItem, "b", false, "", 0, 60, 80, 20);
        // FormatItemValue and its relatives are given an item number without a dialog and look it
        // up in the engine's current dialog. The dialog is never opened, so it has to be made
        // current by hand.
        Dial::Engine.dialog = &dialog;
    }
    void TearDown() override {
        // The record is a member of the fixture and dies with it, so the engine must not keep its
        // address. EmptyDialog is the engine's own record and can stay current between tests.
        Dial::Engine.dialog = &Dial::EmptyDialog;
        Buffer::Delete(dialog.itemBuffer);
    }

    // Has one field for each value type, so that an item's untyped pointer always leads to an
    // object of the type the formatter will read. It belongs to the fixture and therefore outlives
    // each call of Store.
    struct Value {
        double real;
        float single;
        std::int32_t longInt;
        std::int16_t integer;
        std::uint8_t byte;
        std::uint16_t set;
        char string[8];
    };

    // The item's value pointer at `value`'s field of that type, holding v.
    void Store(DialogItem& item, std::uint8_t type, double v) {
        // Type and pointer are set together, since a type that does not fit the field behind the
        // pointer would make the formatter read the wrong bytes.
        item.valueType = type;
        switch (type) {
        case LongRealValue:
            value.real = v;
            item.value = &value.real;
            break;
        case RealValue:
            value.single = static_cast<float>(v);
            item.value = &value.single;
            break;
        case LongIntValue:
            value.longInt = static_cast<std::int32_t>(v);
            item.value = &value.longInt;
            break;
        case IntegerValue:
            value.integer = static_cast<std::int16_t>(v);
            item.value = &value.integer;
            break;
        case Set16Value:
            value.set = static_cast<std::uint16_t>(v);
            item.value = &value.set;
            break;
        case StringValue:
            // The number v is not used here; the text just has to be something other than empty.
            std::strcpy(value.string, "abc");
            item.value = value.string;
            break;
        // Bytes and booleans both end up here, as each is stored in a single byte.
        default:
            value.byte = static_cast<std::uint8_t>(v);
            item.value = &value.byte;
            break;
        }
    }

    DialogItem& At(std::int32_t k) { return *items[k]; }

    DialogRecord dialog = {};
    DialogItem* items[3] = {};
    Value value = {};
};

struct NumberCase {
    const char* what;
    std::uint8_t type;
    std::uint8_t format;
    std::int16_t digits;
    // The width of the whole field with its unit. With length 9 and the unit " mV", 6 places
    // remain for the number, so a left-aligned 42 gets four blanks in front.
    std::int16_t length;
    const char* unit;
    // 0 writes the number, 1 writes "Off", and 2 and 5 write dashes. It takes effect for a zero
    // value alone: 5 with zero text 1 still appears as a number with its unit.
    std::uint8_t zeroText;
    // 0 is left, 1 is centred and 2 is right. Of these, left is the one that pads the text with
    // blanks; the others leave the number without padding.
    std::uint8_t alignment;
    // Reals are multiplied by it in the integer format too: 0.5 with scale 1000 gives "500". An
    // integer value is scaled in the fixed format, where 7 with scale 10 becomes "70.0", but stays
    // "7" in the integer format.
    double scale;
    double value;
    const char* text;
};

TEST_F(Formatting, NumbersByTypeFormatAndUnit) {
    // In the engineering format the prefix uses up one place of the field. For 1234.5 with length
    // 9 and unit " V", 7 places remain for "1.23k", which gives two blanks in front; the k then
    // changes places with the unit's blank, and the result is "  1.23 kV". A unit without a blank
    // simply follows the prefix. NaN and infinity are written without a unit.
    const NumberCase cases[] = {
        // Left-aligned numbers end at the field's width, the length less the unit.
        {"integer, left", LongIntValue, IntegerFormat, 5, 9, " mV", 0, 0, 1, 42, "    42 mV"},
        {"integer, right", LongIntValue, IntegerFormat, 5, 9, " mV", 0, 2, 1, 42, "42 mV"},
        {"integer, centred", IntegerValue, IntegerFormat, 5, 9, " mV", 0, 1, 1, -42, "-42 mV"},
        {"integer without the scale", LongIntValue, IntegerFormat, 3, 4, "", 0, 1, 10, 7, "7"},
        {"byte", ByteValue, IntegerFormat, 3, 4, "", 0, 1, 1, 200, "200"},
        {"real rounded half up", LongRealValue, IntegerFormat, 4, 5, "", 0, 1, 1, 2.5, "3"},
        {"real rounded half down", LongRealValue, IntegerFormat, 4, 5, "", 0, 1, 1, -2.5, "-3"},
        {"real scaled", LongRealValue, IntegerFormat, 4, 5, "", 0, 1, 1000, 0.5, "500"},
        {"whole beyond 32 bits", LongRealValue, IntegerFormat, 14, 15, "", 0, 1, 1, 1e12,
         "1000000000000"},
        {"integer of NaN: no unit", LongRealValue, IntegerFormat, 5, 9, " mV", 0, 1, 1, NaN, "NAN"},
        {"hex", LongIntValue, HexFormat, 4, 6, "h", 0, 1, 1, 0x1F, "1Fh"},
        {"hex ending in letters", LongIntValue, HexFormat, 4, 6, "h", 0, 1, 1, 0xAF, "AFh"},
        {"hex of a negative", LongIntValue, HexFormat, 8, 9, "", 0, 1, 1, -1, "FFFFFFFF"},
        {"hex of a scaled real", LongRealValue, HexFormat, 4, 6, "", 0, 1, 16, 1.0, "10"},
        {"integer in fixed format is scaled", LongIntValue, FixedFormat, 1, 8, "", 0, 1, 10, 7,
         "70.0"},
        {"fixed", LongRealValue, FixedFormat, 2, 9, " s", 0, 0, 1, 3.14159, "   3.14 s"},
        {"fixed, centred", LongRealValue, FixedFormat, 2, 9, " s", 0, 1, 1, 3.14159, "3.14 s"},
        {"fixed keeps the zeros of 100", LongRealValue, FixedFormat, 0, 6, "", 0, 0, 1, 100,
         "   100"},
        {"fixed keeps the zeros of 0.00", LongRealValue, FixedFormat, 2, 6, "", 0, 0, 1, 0,
         "  0.00"},
        {"fixed keeps inner zeros", LongRealValue, FixedFormat, 1, 8, "", 0, 1, 1, 1000.5,
         "1000.5"},
        {"single precision", RealValue, FixedFormat, 1, 6, "", 0, 1, 1, 2.5, "2.5"},
        {"scientific", LongRealValue, ScientificFormat, 12, 16, " Hz", 0, 1, 1, 1234.5,
         "1.23450E+03 Hz"},
        // The SI prefix moves behind the unit's blank.
        {"engineering kilo", LongRealValue, EngineeringFormat, 6, 9, " V", 0, 1, 1, 1234.5,
         "1.23 kV"},
        {"engineering kilo, left", LongRealValue, EngineeringFormat, 6, 9, " V", 0, 0, 1, 1234.5,
         "  1.23 kV"},
        {"engineering unity", LongRealValue, EngineeringFormat, 6, 9, " V", 0, 1, 1, 1.5, "1.50 V"},
        {"engineering atto", LongRealValue, EngineeringFormat, 6, 9, " V", 0, 1, 1, 1e-18,
         "1.00 aV"},
        {"engineering below 1e-18 is zero", LongRealValue, EngineeringFormat, 6, 9, " V", 0, 1, 1,
         1e-19, "0.00 V"},
        {"engineering unit without blank", LongRealValue, EngineeringFormat, 6, 9, "V", 0, 1, 1,
         1234.5, "1.23kV"},
        {"infinity gets no unit", LongRealValue, EngineeringFormat, 6, 9, " V", 0, 1, 1, Inf,
         "INF"},
        // Zero texts: "Off" is right-aligned when left-aligned, never with a unit.
        {"Off", LongIntValue, IntegerFormat, 4, 7, " mV", 1, 0, 1, 0, "     Off"},
        {"Off, centred", LongIntValue, IntegerFormat, 4, 7, " mV", 1, 1, 1, 0, "Off"},
        {"dashes", LongIntValue, IntegerFormat, 4, 7, " mV", 2, 0, 1, 0, "---"},
        {"dashes for a real", LongRealValue, FixedFormat, 2, 7, " mV", 5, 1, 1, 0, "---"},
        {"zero text leaves other values", LongIntValue, IntegerFormat, 4, 7, " mV", 1, 0, 1, 5,
         "   5 mV"},
        {"zero text of a real before scaling", LongRealValue, FixedFormat, 2, 7, "", 1, 1, 1000, 0,
         "Off"},
        {"sets are not written", Set16Value, IntegerFormat, 4, 7, " mV", 0, 0, 1, 5, ""},
        {"strings are not written", StringValue, IntegerFormat, 4, 7, " mV", 0, 0, 1, 0, ""},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.what);
        DialogItem& item = At(Number);
        // The earlier text makes the empty results meaningful: for sets and strings the formatter
        // must clear the text, not just leave it alone.
        Strings::Assign(item.text, "old text");
        // The table holds the unit as a bare pointer, so its length is measured first and passed
        // along with it.
        Strings::Assign(item.unit, ConstCharArray(c.unit, Strings::Length({c.unit, 7})));
        item.format = c.format;
        item.digits = c.digits;
        item.length = c.length;
        item.zeroText = c.zeroText;
        item.alignment = c.alignment;
        item.scale = c.scale;
        Store(item, c.type, c.value);
        DialEdit::FormatItemValue(Number);
        EXPECT_EQ(std::string(item.text), c.text);
    }
}

TEST_F(Formatting, BooleansByKindAndDigits) {
    struct Case {
        std::int16_t k;
        std::int16_t digits;
        std::uint8_t alignment;
        const char* unit;
        std::uint8_t value;
        const char* text;
    };
    // The item's kind chooses the words, TRUE and FALSE or HIGH and LOW, and digits chooses
    // between word and letter. The full word needs room for the longer of the pair: 5 for FALSE, 4
    // for HIGH. In the last case the unit takes one of the 7 places, so F is padded to 6 and "!"
    // follows.
    const Case cases[] = {
        {TrueFalse, 5, 1, "", 1, "TRUE"},    {TrueFalse, 5, 1, "", 0, "FALSE"},
        {TrueFalse, 4, 1, "", 1, "T"},       {TrueFalse, 4, 1, "", 0, "F"},
        {Number, 4, 1, "", 1, "HIGH"},       {Number, 4, 1, "", 0, "LOW"},
        {Number, 3, 1, "", 1, "H"},          {Number, 3, 1, "", 0, "L"},
        {TrueFalse, 5, 0, "", 1, "   TRUE"}, {TrueFalse, 4, 0, "!", 0, "     F!"},
    };
    for (const Case& c : cases) {
        // Names the case by item, digits and expected text, since the table has no names of its
        // own.
        SCOPED_TRACE(testing::Message() << c.k << " digits " << c.digits << " = " << c.text);
        DialogItem& item = At(c.k);
        item.digits = c.digits;
        item.alignment = c.alignment;
        item.length = 7;
        Strings::Assign(item.unit, ConstCharArray(c.unit, Strings::Length({c.unit, 7})));
        Store(item, BooleanValue, c.value);
        DialEdit::FormatItemValue(c.k);
        EXPECT_EQ(std::string(item.text), c.text);
    }
}

TEST_F(Formatting, ZeroTextIsReportedAsNoNumber) {
    struct Case {
        std::uint8_t zeroText;
        double value;
        // The expected result of both functions: false when a zero text was written in place of a
        // number.
        bool number;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, true, "  0"}, {1, 0, false, "Off"}, {2, 0, false, "---"}, {1, 3, true, "  3"}};
    DialogItem& item = At(Number);
    item.format = IntegerFormat;
    item.digits = 3;
    for (const Case& c : cases) {
        // The braces turn the std::uint8_t into an int, which would otherwise be printed as a
        // character.
        SCOPED_TRACE(testing::Message() << int{c.zeroText} << " " << c.value);
        item.zeroText = c.zeroText;
        item.text[0] = '\0';
        EXPECT_EQ(DialEdit::FormatReal(Number, c.value, 4), c.number);
        EXPECT_STREQ(item.text, c.text);
        // Emptied again between the two calls, so that the second comparison cannot pass on the
        // text the first call wrote.
        item.text[0] = '\0';
        EXPECT_EQ(DialEdit::FormatInteger(Number, static_cast<std::int32_t>(c.value), 4), c.number);
        EXPECT_STREQ(item.text, c.text);
    }
}

TEST_F(Formatting, AnItemWithoutValueKeepsItsText) {
    DialogItem& item = At(Number);
    Strings::Assign(item.text, "kept");
    // Without a value there is nothing to format and the text stays. This differs from a set or
    // string value, whose item text is emptied.
    item.value = nullptr;
    DialEdit::FormatItemValue(Number);
    EXPECT_STREQ(item.text, "kept");
}

// --- Event texts ------------------------------------------------------------------------------

class EventTexts : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(DialogTests::StartDialogEngine());
        // These globals belong to the toolkit and are overwritten by the tests, so they are kept
        // here and put back in TearDown.
        savedCode = TerminalInput::LastCode;
        savedWindow = TerminalInput::EventWindow;
    }
    void TearDown() override {
        TerminalInput::LastCode = savedCode;
        TerminalInput::EventWindow = savedWindow;
        Application::LogoWindow = nullptr;
        // Handles the messages still queued for windows that a test opened and closed, so that
        // they do not reach the next test.
        TestSupport::PumpUntilIdle();
    }
    std::string Text(std::uint8_t code, char ch, std::uint8_t modifiers) {
        // Starts empty, so an event that has no description comes back as an empty string. The
        // result is copied into a std::string because the buffer ends with this function.
        char line[80] = "";
        DialEdit::EventText(code, ch, modifiers, line);
        return line;
    }

    // Initialised because TearDown also runs when SetUp fails before saving anything.
    std::uint8_t savedCode = 0;
    Host::WindowRecord* savedWindow = nullptr;
};

TEST_F(EventTexts, KeysAndCodes) {
    using namespace TerminalInput;
    struct Case {
        std::uint8_t code;
        char ch;
        std::uint8_t modifiers;
        const char* text;
    };
    // Codes 0 and 1 have no text of their own, but modifiers are still appended, as in " caps".
    // KeyCharacter shows the character itself; other codes show its number, and a code without a
    // name is written as a number as well. The number is unsigned: '\xE9' must give 233 even where
    // char is signed and holds -23. Modifier names come in a fixed order, command, shift, caps,
    // option, control.
    const Case cases[] = {
        {0, 'a', 0, ""},
        {1, 'a', 0, ""},
        {0, 0, caps, " caps"},
        {KeyCharacter, 'a', 0, "KeyCharacter  :   a"},
        {KeyCharacter, 'A', command | shift, "KeyCharacter  :   A command shift"},
        {KeyOSEvent, 1, 0, "KeyOSEvent    :     1"},
        {KeyUp, 0, 0, "Key:   3,   Char:  0"},
        {KeyMenuCommand, 'x', control | option, "Key:  60,   Char:120 option control"},
        {200, '\xE9', 0, "Key: 200,   Char:233"},
        {KeyPadEnter, 13, command | shift | caps | option | control,
         "Key:  17,   Char: 13 command shift caps option control"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Text(c.code, c.ch, c.modifiers), c.text);
    }
}

TEST_F(EventTexts, WindowEventsNameTheirWindow) {
    DialogRecord dialog = {};
    // The dialog has no items. The array still has one element, because element 0 exists without
    // standing for an item.
    DialogItem* items[1] = {};
    InitDialogRecord(dialog);
    ASSERT_TRUE(
        NewDialog(dialog, items, false, false, "Traced", "Traced", 0, 12, 0, 40, 300, 100, 80, 1));
    ASSERT_TRUE(Dial::OpenDialog(dialog, 8, DialDef::NoSlot, DialDef::NoSlot, false, true, true,
                                 true, false));
    Wind::WindowBounds bounds = {300, 40, 400, 120, 22, 12};
    Graf::GrafPort* other = Wind::OpenWind(0, bounds, 8, "Other", true, true, true);
    ASSERT_NE(other, nullptr);
    Host::WindowRecord* otherWindow = Wind::WindHost(other);
    char handle[12] = "";
    // Windows handles carry no more than 32 significant bits even in a 64-bit process, so the cast
    // loses nothing and eight hex digits are enough. AppendHex adds to the text, which is why the
    // buffer starts empty.
    NumberText::AppendHex(static_cast<std::uint32_t>(
                              reinterpret_cast<std::uintptr_t>(Host::WindowHandleOf(otherWindow))),
                          handle, 8);

    struct Case {
        std::uint8_t code;
        Host::WindowRecord* window;
        // When true, the case registers the second window as the logo window before asking for the
        // text.
        bool logo;
        std::string text;
    };
    // The window's part of the text depends on what the window is: a dialog's window gives the
    // dialog's title, another window its handle after "wind:", and the logo window the word Logo.
    // The last two cases use the same window, so being the logo takes precedence over the handle.
    // The character 'A' appears as its number, 65.
    const Case cases[] = {
        {TerminalInput::KeyMouse, dialog.window, false, "KeyMouse      :    65   Traced"},
        {TerminalInput::KeyMouseStillDown, dialog.window, false, "KeyMouseStillDown: 65   Traced"},
        {TerminalInput::KeyWindowClose, otherWindow, false,
         "KeyWindowClose:    65   wind:" + std::string(handle)},
        {TerminalInput::KeyActivate, otherWindow, true, "KeyActivate   :    65   Logo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TerminalInput::LastCode = c.code;
        // EventText gets no window as an argument and takes it from this global.
        TerminalInput::EventWindow = c.window;
        Application::LogoWindow = c.logo ? otherWindow : nullptr;
        EXPECT_EQ(Text(c.code, 'A', 0), c.text);
    }
    // Reset before the window is closed, so that the global does not go on pointing to a window
    // that is gone.
    Application::LogoWindow = nullptr;
    Wind::CloseWind(other);
    // The record and its item array are locals of this test, so the dialog must be closed before
    // they go out of scope.
    Dial::CloseDialog(&dialog);
}

} // namespace
