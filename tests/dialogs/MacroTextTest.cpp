// Step lines in both directions, against real dialogs opened with ID characters and real menus
// on the bar: lines parsed and written back character for character for every step kind, value
// type, number format, unit and key name; lines that make no step; the array limits; hidden
// texts; key steps of dialogs with an upper-case ID character.
#include <gtest/gtest.h>

#include "tests/dialogs/ItemDialog.h"
#include "tests/dialogs/ShellOutput.h"
#include "tests/dialogs/StepLineDialog.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/MacroDefs.h"
#include "runtime/Buffer.h"
#include "runtime/TextLines.h"
#include "shell/ShellGlobals.h"
#include "toolkit/InOut.h"
#include "toolkit/Menus.h"

namespace {

using DialDef::MacroEntry;
using MacroDefs::FindDialogByID;
namespace SD = StepLineDialog;

// A line's head padded to the value column (heads here are shorter than 19 characters).
std::string Col(const std::string& head) {
    return head + std::string(21 - head.size(), ' ');
}

// The step's value field read as T, from byte offset at.
template <typename T>
T ValueOf(const MacroEntry& step, std::size_t at = 0) {
    T v;
    std::memcpy(&v, step.value + at, sizeof v);
    return v;
}

class MacroText : public testing::Test {
  protected:
    void SetUp() override {
        ItemDialog::SetUpEngine();
        Menus::DiscardAllMenus();
        Menus::InitMenus();
        ASSERT_TRUE(output.Begin("/Shell/MacroTextList"));
        ASSERT_TRUE(SD::Open(lower, "Lower", 'v', 20));
        ASSERT_TRUE(SD::Open(upper, "Upper", 'A', 330));
        Menus::DefineMenu(tools, "Tools");
        for (const char* entry : {"Copy", "Paste...", "Zoom (2x)", "-", "Save As  S", "Run:fast",
                                  "Say \"hi\"", "Copy"}) {
            Menus::AddMenuEntry(tools, FromCString(entry));
        }
        Menus::AddMenuToBar(tools);
        Menus::DefineEditMenu();
        Menus::AddMenuToBar(Menus::EditMenu);
        Menus::DefineMenu(spaced, "My Menu");
        Menus::AddMenuEntry(spaced, "Run");
        Menus::AddMenuToBar(spaced);
        MacroDefs::ClearFunctionKeys();
        output.Clear();
    }
    void TearDown() override {
        SD::Close(upper);
        SD::Close(lower);
        output.End();
        Menus::DiscardAllMenus();
        Menus::InitMenus();
        MacroDefs::ClearFunctionKeys();
        ItemDialog::RestoreEngine();
    }

    // The lines the sequential output wrote since SetUp.
    std::vector<std::string> Output() { return output.Lines(); }

    bool Parse(const std::string& text, MacroEntry& step, bool allItems = false) {
        char line[256] = "";
        std::strncpy(line, text.c_str(), sizeof line - 1);
        return MacroDefs::ParseMacroStep(line, step, FindDialogByID, allItems);
    }

    // The step's line; "<none>" when the step has no text.
    std::string Format(const MacroEntry& step, bool* written = nullptr) {
        char line[256] = "";
        bool w = false;
        if (!MacroDefs::FormatStep(step, line, w, FindDialogByID)) {
            return "<none>";
        }
        if (written != nullptr) {
            *written = w;
        }
        return line;
    }

    // A multicheck's binary digits right-aligned in 11 characters or its length + 1.
    std::string MultiField(const std::string& digits) {
        const std::size_t width =
            std::max<std::size_t>(11, static_cast<std::size_t>(lower.At(SD::Multi).length + 1));
        return std::string(width - digits.size(), ' ') + digits;
    }

    SD::Dialog lower;
    SD::Dialog upper;
    std::int32_t tools = 0;
    std::int32_t spaced = 0;
    DialogTests::ShellOutput output;
};

// --- Round trips ------------------------------------------------------------------------------

struct RoundTrip {
    const char* why;
    std::string line;
    std::string written;
    bool sameStep = true; // FALSE: the line leaves out what the step held
};

// Each line parses into a step whose line is `written`; that line parses into a step written
// the same again.
TEST_F(MacroText, LinesParseAndWriteBackCharacterForCharacter) {
    const RoundTrip cases[] = {
        // Key steps of the dialog with the lower-case ID character.
        {"named key with a modifier", "v CursorUp shift", "  v  CursorUp shift"},
        {"quoted lower-case letter with control", "v 'x' control", "  v  Char X control"},
        {"quoted capital gets shift", "v 'X'", "  v  Char X shift"},
        {"caret in quotes is control", "v \"^b\"", "  v  Char B control"},
        {"F1", "v F1", "  v  F1"},
        {"F10 tried before F1", "v F10", "  v  F10"},
        {"F15", "v f15 command", "  v  F15 command"},
        {"character keys by name", "v esc", "  v  ESC"},
        {"return, any modifier, back", "v Return any back", "  v  RETURN any back"},
        {"space", "v SPACE option", "  v  SPACE option"},
        {"CHAR takes the next word's first character", "v Char a", "  v  Char a"},
        {"CODE takes a decimal number", "v code 65 caps", "  v  Char A caps"},
        {"CODE keeps the low 8 bits", "v code 321", "  v  Char A"},
        {"all modifiers in order", "v Home control option caps shift command",
         "  v  HOME command shift caps option control"},
        {"any leaves out the modifiers", "v END shift any", "  v  END any"},
        {"any upper-cases the character", "v Char q any", "  v  Char Q any"},
        {"keypad", "v NumericClear", "  v  NumericClear"},
        {"the first non-modifier word ends the modifiers", "v Enter shift junk control",
         "  v  Enter shift"},
        {"leading blanks", "     v   PageDown", "  v  PageDown"},
        // Item steps: every value type and number format.
        {"button stands by name alone", "V ok", "  V  ok"},
        {"item by number", "V 3 1", Col("  V  radio") + "  TRUE"},
        {"switch false", "V switch no", Col("  V  switch") + "  FALSE"},
        {"check box true by letter", "V check t", Col("  V  check") + "  TRUE"},
        {"binary set", "V multi 101", Col("  V  multi") + MultiField("101")},
        {"hexadecimal set", "V hexset 1f", Col("  V  hexset") + "         1F"},
        {"fixed with unit", "V real 1.5V", Col("  V  real") + "        1.50V"},
        {"fixed with unit written", Col("  V  real") + "       -2.25V",
         Col("  V  real") + "       -2.25V"},
        {"scaled fixed", "V scaled 2.5mV", Col("  V  scaled") + "       2.500mV"},
        {"REAL", "V float 3.25", Col("  V  float") + "        3.25"},
        {"scientific", "V sci 1234.5", Col("  V  sci") + " 1.23450E+03"},
        {"SI prefix read", "V sci 1.5k", Col("  V  sci") + " 1.50000E+03"},
        {"engineering with a unit like its prefix", "V eng 2mm", Col("  V  eng") + " 2.000000mm"},
        {"integer format of a scaled real", "V whole 123", Col("  V  whole") + "123"},
        {"hexadecimal real", "V hexreal ff", Col("  V  hexreal") + "    FF"},
        {"LONGINT", "V count -42", Col("  V  count") + "        -42"},
        {"LONGINT hexadecimal", "V hexint beef", Col("  V  hexint") + "       BEEF"},
        {"INTEGER with unit", "V short -1234 dB", Col("  V  short") + "      -1234 dB"},
        {"INTEGER held within 16 bits", "V short 40000", Col("  V  short") + "      32767 dB"},
        {"byte", "V byte 200", Col("  V  byte") + "200"},
        {"list index with its entry", "V list 2", Col("  V  list") + "  2; three"},
        {"list index written", Col("  V  list") + "  3; four", Col("  V  list") + "  3; four"},
        {"list with marks", "V marks 1(5)", Col("  V  marks") + "  1(    5); b"},
        {"true-false", "V tf 1", Col("  V  tf") + "  1; TRUE"},
        {"high-low", "V hl 0", Col("  V  hl") + "  0; LOW"},
        {"pane", "V pane TRUE", Col("  V  pane") + "  TRUE"},
        {"string in double quotes", "V edit \"hello world\"", Col("  V  edit") + "\"hello world\""},
        {"string unquoted", "V edit plain text", Col("  V  edit") + "\"plain text\""},
        {"string with a double quote", "V edit say \"hi\"", Col("  V  edit") + "'say \"hi\"'"},
        {"string in single quotes", Col("  V  edit") + "'say \"hi\"'",
         Col("  V  edit") + "'say \"hi\"'"},
        {"name in quotes, any case", "V \"EDIT\" x", Col("  V  edit") + "\"x\""},
        {"name ended by a colon", "V edit:x", Col("  V  edit") + "\"x\""},
        {"a framed text stands by name", "V label x", "  V  label", false},
        {"key assignment", "V ok KEY F3 shift", Col("  V  ok") + "KEY F3 shift"},
        {"second key of a list", "V list KEY2 'p'", Col("  V  list") + "KEY2 Char p"},
        // Menu steps.
        {"menu item by text", "@Tools \"Copy\"", Col("  @  Tools") + "\"Copy\""},
        {"menu item by number", "@Tools 1", Col("  @  Tools") + "\"Copy\""},
        {"menu title and item in any case", "@tools:copy", Col("  @  Tools") + "\"Copy\""},
        {"menu item named up to a bracket", "@Tools \"Zoom\"", Col("  @  Tools") + "\"Zoom\""},
        {"menu item by its whole text", "@Tools \"Zoom (2x)\"", Col("  @  Tools") + "\"Zoom\""},
        {"menu item up to the shortcut column", "@Tools \"Save As\"",
         Col("  @  Tools") + "\"Save As\""},
        {"quoted reference cut at its colon", "@Tools \"Run:slow\"", Col("  @  Tools") + "\"Run\""},
        {"a name with a quote is written as its number", "@Tools 7",
         Col("  @  Tools") + "          7"},
        {"a second item of the same name is written as its number", "@Tools 8",
         Col("  @  Tools") + "          8"},
        {"an item number beyond the items", "@Tools 12", Col("  @  Tools") + "         12"},
        {"Can't Undo is Undo", "@Edit Undo", Col("  @  Edit") + "\"Undo\""},
        {"menu shortcut step", "@Tools \"Copy\" KEY \"C\"",
         Col("  @  Tools") + "\"Copy\" KEY \"C\""},
        {"menu shortcut digit in single quotes", "@Tools 2 key '7'",
         Col("  @  Tools") + "\"Paste...\" KEY \"7\""},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.why);
        MacroEntry step{};
        ASSERT_TRUE(Parse(c.line, step)) << c.line;
        EXPECT_EQ(Format(step), c.written);
        MacroEntry again{};
        ASSERT_TRUE(Parse(c.written, again)) << c.written;
        EXPECT_EQ(Format(again), c.written);
        EXPECT_EQ(again.item, step.item);
        if (!c.sameStep) {
            continue;
        }
        EXPECT_EQ(std::memcmp(again.value, step.value, sizeof step.value), 0);
        EXPECT_STREQ(again.text, step.text);
        EXPECT_EQ(again.keyCode, step.keyCode);
        EXPECT_EQ(again.keyAssignment, step.keyAssignment);
        EXPECT_EQ(again.secondKey, step.secondKey);
        EXPECT_EQ(again.frontOnly, step.frontOnly);
        EXPECT_EQ(again.anyModifier, step.anyModifier);
        if (!step.anyModifier) { // with any modifier the character and modifiers do not count
            EXPECT_EQ(again.character, step.character);
            EXPECT_EQ(again.modifiers, step.modifiers);
        }
    }
}

// A step made from an item's value, written as a line and read back, sets the value again when
// replayed: a true-false item too (by name alone it would be set to FALSE).
TEST_F(MacroText, RecordedValuesComeBackThroughTheirLines) {
    auto bytes = [&](std::int16_t k) { return static_cast<std::uint8_t*>(lower.At(k).value); };
    auto set = [&](std::int16_t k, const void* value, std::size_t size) {
        std::memcpy(lower.At(k).value, value, size);
    };
    const double real = -2.25;
    const double eng = 0.002;
    const std::int32_t count = -42;
    const std::uint16_t multi = 5;
    set(SD::Real, &real, sizeof real);
    set(SD::Eng, &eng, sizeof eng);
    set(SD::Count, &count, sizeof count);
    set(SD::Multi, &multi, sizeof multi);
    *bytes(SD::TrueFalse) = 1;
    *bytes(SD::HighLow) = 1;
    *bytes(SD::List) = 3;
    *bytes(SD::Check) = 1;
    std::strcpy(lower.values.edit, "it's \"quoted\"");
    const std::int16_t items[] = {SD::Real,    SD::Eng,  SD::Count, SD::Multi, SD::TrueFalse,
                                  SD::HighLow, SD::List, SD::Check, SD::Edit};
    std::vector<std::string> lines;
    for (std::int16_t k : items) {
        MacroEntry step{};
        Dial::MakeItemEvent(&lower.dialog, k, step, false);
        lines.push_back(Format(step));
    }
    for (std::int16_t k : items) {
        std::memset(lower.At(k).value, 0, k == SD::Edit ? 1 : 8);
    }
    for (const std::string& line : lines) {
        MacroEntry step{};
        ASSERT_TRUE(Parse(line, step)) << line;
        Dial::PlayItemEvent(&lower.dialog, step, false);
    }
    double d = 0;
    std::memcpy(&d, lower.At(SD::Real).value, sizeof d);
    EXPECT_DOUBLE_EQ(d, real);
    std::memcpy(&d, lower.At(SD::Eng).value, sizeof d);
    EXPECT_DOUBLE_EQ(d, eng);
    std::int32_t i = 0;
    std::memcpy(&i, lower.At(SD::Count).value, sizeof i);
    EXPECT_EQ(i, count);
    std::uint16_t set16 = 0;
    std::memcpy(&set16, lower.At(SD::Multi).value, sizeof set16);
    EXPECT_EQ(set16, multi);
    EXPECT_EQ(*bytes(SD::TrueFalse), 1);
    EXPECT_EQ(*bytes(SD::HighLow), 1);
    EXPECT_EQ(*bytes(SD::List), 3);
    EXPECT_EQ(*bytes(SD::Check), 1);
    EXPECT_STREQ(lower.values.edit, "it's \"quoted\"");
}

// What the parsed steps hold, beyond their text.
TEST_F(MacroText, ParsedStepsCarryTheirFields) {
    MacroEntry step{};
    ASSERT_TRUE(Parse("a CursorUp shift", step)); // 'a' finds the dialog 'A' too
    EXPECT_EQ(step.item, -1);
    EXPECT_EQ(step.dialogId, 'a');
    EXPECT_EQ(Format(step), "  A  CursorUp shift"); // the dialog's own character
    ASSERT_TRUE(Parse("v CursorUp shift", step));
    EXPECT_EQ(step.item, -1);
    EXPECT_EQ(step.dialogId, 'v');
    EXPECT_EQ(step.keyCode, 3);
    EXPECT_EQ(step.modifiers, TerminalInput::shift);
    EXPECT_TRUE(step.keyAssignment);
    EXPECT_TRUE(step.frontOnly);

    ASSERT_TRUE(Parse("v 'x' control", step));
    EXPECT_EQ(step.character, 24);
    EXPECT_EQ(step.modifiers, TerminalInput::control);
    ASSERT_TRUE(Parse("v 'X'", step));
    EXPECT_EQ(step.character, 'X');
    EXPECT_EQ(step.modifiers, TerminalInput::shift);
    ASSERT_TRUE(Parse("v F1", step));
    EXPECT_EQ(step.keyCode, 25);
    ASSERT_TRUE(Parse("v F10", step));
    EXPECT_EQ(step.keyCode, 34);
    ASSERT_TRUE(Parse("v Enter back", step));
    EXPECT_FALSE(step.frontOnly);

    ASSERT_TRUE(Parse("V scaled 2.5mV", step));
    EXPECT_EQ(step.item, SD::Scaled);
    EXPECT_EQ(step.dialogId, 'V'); // as written
    EXPECT_DOUBLE_EQ(ValueOf<double>(step), 0.0025);
    ASSERT_TRUE(Parse("V eng 2mm", step));
    EXPECT_DOUBLE_EQ(ValueOf<double>(step), 0.002);
    ASSERT_TRUE(Parse("V sci 1.5k", step)); // scientific values are not scaled
    EXPECT_DOUBLE_EQ(ValueOf<double>(step), 1500.0);
    ASSERT_TRUE(Parse("V whole 123", step));
    EXPECT_DOUBLE_EQ(ValueOf<double>(step), 12.3);
    ASSERT_TRUE(Parse("V float 3.25", step));
    EXPECT_FLOAT_EQ(ValueOf<float>(step), 3.25f);
    ASSERT_TRUE(Parse("V float 1e300", step)); // a REAL holds the float range
    EXPECT_FLOAT_EQ(ValueOf<float>(step), FLT_MAX);
    ASSERT_TRUE(Parse("V hexint FFFFFFFF", step));
    EXPECT_EQ(ValueOf<std::int32_t>(step), -1);
    ASSERT_TRUE(Parse("V marks 1(5)", step));
    EXPECT_EQ(ValueOf<std::int16_t>(step), 1);
    EXPECT_EQ(ValueOf<std::uint16_t>(step, 2), 5);
    ASSERT_TRUE(Parse("V list 1(5)", step)); // a list without marks reads no marks
    EXPECT_EQ(ValueOf<std::uint16_t>(step, 2), 0);
    ASSERT_TRUE(Parse("V edit 'quoted'", step));
    EXPECT_STREQ(step.text, "quoted");

    ASSERT_TRUE(Parse("V ok", step)); // a plain press
    EXPECT_EQ(step.item, SD::Ok);
    EXPECT_EQ(ValueOf<std::int32_t>(step), 0);
    ASSERT_TRUE(Parse("V list KEY2 'p'", step));
    EXPECT_TRUE(step.keyAssignment);
    EXPECT_TRUE(step.secondKey);

    ASSERT_TRUE(Parse("@Tools \"Paste...\"", step));
    EXPECT_EQ(step.item, -2);
    EXPECT_EQ(step.dialogId, '@');
    EXPECT_EQ(step.menuNumber, tools);
    EXPECT_EQ(ValueOf<std::int32_t>(step), 2);
    EXPECT_STREQ(step.text, "Tools");
    EXPECT_FALSE(step.keyAssignment);
    ASSERT_TRUE(Parse("@Tools 1 KEY 'C'", step));
    EXPECT_TRUE(step.keyAssignment);
    EXPECT_EQ(step.character, 'C');
    EXPECT_EQ(step.keyCode, TerminalInput::KeyCharacter);
}

// Item lines reach the item parser with the part read deleted: the value text is left.
TEST_F(MacroText, TheItemParserLeavesTheValueTextInTheLine) {
    char line[256] = "V  edit   some value";
    MacroEntry step{};
    ASSERT_TRUE(MacroDefs::ParseMacroStep(line, step, FindDialogByID, false));
    EXPECT_STREQ(line, "some value");
    EXPECT_STREQ(step.text, "some value");
}

// Every key name of the plain form, and its text read back.
TEST_F(MacroText, EveryKeyNameReadsBackAsItsKey) {
    const char* names[] = {
        "CursorUp",     "CursorDown", "CursorLeft",  "CursorRight", "Numeric0", "Numeric1",
        "Numeric2",     "Numeric3",   "Numeric4",    "Numeric5",    "Numeric6", "Numeric7",
        "Numeric8",     "Numeric9",   "Enter",       "Numeric-",    "Numeric+", "Numeric.",
        "NumericClear", "Numeric=",   "Numeric/",    "Numeric*",    "F1",       "F2",
        "F3",           "F4",         "F5",          "F6",          "F7",       "F8",
        "F9",           "F10",        "F11",         "F12",         "F13",      "F14",
        "F15",          "HOME",       "END",         "PageUp",      "PageDown", "Help",
        "Insert",       "DeleteLeft", "DeleteRight",
    };
    for (std::uint8_t code = 3; code <= 47; ++code) {
        char text[64] = "";
        MacroDefs::KeyToText(code, 0, 0, false, true, false, text);
        EXPECT_STREQ(text, names[code - 3]);
        std::uint8_t readCode = 0;
        char ch = 1;
        std::uint8_t modifiers = 1;
        bool any = true;
        bool front = false;
        bool understood = false;
        MacroDefs::ParseKeySpec(text, 0, readCode, ch, modifiers, any, front, understood);
        EXPECT_TRUE(understood) << text;
        EXPECT_EQ(readCode, code) << text;
        EXPECT_EQ(ch, 0);
        EXPECT_EQ(modifiers, 0);
        EXPECT_FALSE(any);
        EXPECT_TRUE(front);
    }
    struct Character {
        char ch;
        const char* plain;
        const char* quoted;
    };
    const Character characters[] = {
        {13, "RETURN", "RETURN"},   {27, "ESC", "ESC"},       {32, "SPACE", "SPACE"},
        {1, "Char A", "\"^A\""},    {26, "Char Z", "\"^Z\""}, {'q', "Char q", "\"q\""},
        {'"', "Char \"", "\"\"\""},
    };
    for (const Character& c : characters) {
        char plain[32] = "";
        char quoted[32] = "";
        MacroDefs::KeyToText(TerminalInput::KeyCharacter, c.ch, 0, false, true, false, plain);
        MacroDefs::KeyToText(TerminalInput::KeyCharacter, c.ch, 0, false, true, true, quoted);
        EXPECT_STREQ(plain, c.plain);
        EXPECT_STREQ(quoted, c.quoted);
    }
    // Nothing at all: the character 0, and codes without a name.
    for (std::uint8_t code : {0, 1, 48, 60, 255}) {
        char text[32] = "x";
        MacroDefs::KeyToText(code, 0, TerminalInput::shift, false, false, false, text);
        EXPECT_STREQ(text, "x") << int{code};
    }
    char text[32] = "";
    MacroDefs::KeyToText(TerminalInput::KeyCharacter, 0, TerminalInput::shift, true, false, false,
                         text);
    EXPECT_STREQ(text, "");
}

// The key parser's start index, its 127 characters and an unknown word.
TEST_F(MacroText, KeyTextsFromAnIndex) {
    std::uint8_t code = 9;
    char ch = 9;
    std::uint8_t modifiers = 9;
    bool any = true;
    bool front = false;
    bool understood = false;
    MacroDefs::ParseKeySpec("KEY Help", 4, code, ch, modifiers, any, front, understood);
    EXPECT_TRUE(understood);
    EXPECT_EQ(code, 44);
    understood = false;
    MacroDefs::ParseKeySpec("Bogus shift", 0, code, ch, modifiers, any, front, understood);
    EXPECT_FALSE(understood);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(modifiers, 0);
    EXPECT_TRUE(front);
    MacroDefs::ParseKeySpec("Char", 0, code, ch, modifiers, any, front, understood);
    EXPECT_TRUE(understood); // a key word without its argument is understood, with code 0
    EXPECT_EQ(code, 0);
    understood = false;
    // The key text is read from 127 characters: F2 there is cut to F, which names no key.
    char line[256] = "";
    std::strcpy(line, (std::string(125, ' ') + "F2").c_str());
    MacroDefs::ParseKeySpec(line, 0, code, ch, modifiers, any, front, understood);
    EXPECT_TRUE(understood);
    EXPECT_EQ(code, 26);
    understood = false;
    std::strcpy(line, (std::string(126, ' ') + "F2").c_str());
    MacroDefs::ParseKeySpec(line, 0, code, ch, modifiers, any, front, understood);
    EXPECT_FALSE(understood);
    EXPECT_EQ(code, 0);
    MacroDefs::ParseKeySpec(line, 300, code, ch, modifiers, any, front, understood);
    EXPECT_EQ(code, 0);
}

// --- Lines that make no step ------------------------------------------------------------------

TEST_F(MacroText, LinesThatMakeNoStep) {
    const std::string lines[] = {
        "",
        "     ",
        "q CursorUp",                                       // no dialog q
        "Q ok",                                             // no dialog Q
        "V nothing 1",                                      // no such item
        "V two words TRUE",                                 // a name with a blank cannot be named
        "V plain TRUE",                                     // no macro flag
        "V 0 TRUE",                                         // item numbers start at 1
        "V " + std::to_string(SD::ItemCount + 1) + " TRUE", // beyond the items
        "@Tools",                                           // no item reference
        "@Tools ",                                          // an empty reference
        "@Nope \"Copy\"",                                   // no such menu
        "@Tools \"Nothing\"",                               // no such item
        "@Tools Zoom",          // unquoted references are not cut at brackets
        "@My Menu \"Run\"",     // a title with a blank
        "@Tools \"Copy\" junk", // after the item only KEY
        "@Tools \"Copy\" KEY",  // KEY without a key
        "@Tools \"Copy\" KEY \"CC\"",
        "@Tools \"Copy\" KEY F4",
    };
    for (const std::string& text : lines) {
        MacroEntry step{};
        step.item = 5;
        EXPECT_FALSE(Parse(text, step)) << text;
        EXPECT_EQ(step.item, 0) << text;
    }
    MacroEntry step{};
    EXPECT_TRUE(Parse("V 25 TRUE", step)); // a number names any item
    EXPECT_EQ(step.item, SD::Plain);
    EXPECT_TRUE(Parse("V plain TRUE", step, true)); // all items allowed
    EXPECT_EQ(step.item, SD::Plain);
    EXPECT_EQ(Format(step), "  V  "); // no macro flag: the item is not written
    EXPECT_TRUE(Parse("V 24 TRUE", step));
    EXPECT_EQ(step.item, SD::TwoWords);
    EXPECT_EQ(Format(step), Col("  V  two words") + "  TRUE");
}

TEST_F(MacroText, MenuStepsWithKeyFSetTheFunctionKeyTableOnly) {
    MacroEntry step{};
    EXPECT_FALSE(Parse("@Tools \"Copy\" KEY F4", step));
    EXPECT_EQ(MacroDefs::FunctionKeyTable[0], 4);
    EXPECT_FALSE(Parse("@Tools 2 key f12", step));
    EXPECT_EQ(MacroDefs::FunctionKeyTable[1], 12);
    EXPECT_FALSE(Parse("@Tools 3 KEY F13", step)); // beyond F12
    EXPECT_FALSE(Parse("@Tools 40 KEY F2", step)); // beyond item 32
    EXPECT_EQ(MacroDefs::FunctionKeyTable[2], 0);
    for (std::int32_t i = 2; i < 32; ++i) {
        EXPECT_EQ(MacroDefs::FunctionKeyTable[i], 0) << i;
    }
    EXPECT_TRUE(Output().empty());
}

TEST_F(MacroText, AShortcutOtherThanALetterOrDigitIsRefusedWithItsMessage) {
    MacroEntry step{};
    EXPECT_FALSE(Parse("@Tools \"Copy\" KEY \"c\"", step));
    EXPECT_EQ(step.item, 0);
    EXPECT_EQ(Output(), (std::vector<std::string>{
                            "illegal shortcut key: @Tools \"Copy\" KEY \"c\"",
                            "   must be: A to Z, or 0 to 9 !",
                        }));
}

// --- Writing ----------------------------------------------------------------------------------

TEST_F(MacroText, StepsWithoutATextAndLinesThatStayEmpty) {
    MacroEntry step{};
    EXPECT_EQ(Format(step), "<none>"); // an end mark
    step.item = -3;
    EXPECT_EQ(Format(step), "<none>");
    step.item = -1;
    step.dialogId = 'q'; // no such dialog
    step.keyCode = 3;
    EXPECT_EQ(Format(step), "<none>");
    bool written = true;
    step.dialogId = 'v';
    step.keyCode = 0; // no key text
    EXPECT_EQ(Format(step, &written), "  v  ");
    EXPECT_FALSE(written);
    step = {};
    step.item = SD::Check;
    step.dialogId = 'Q'; // an item step of a dialog not open
    EXPECT_EQ(Format(step, &written), "     ");
    EXPECT_FALSE(written);
    step.dialogId = 'v'; // the ID character is written upper-cased
    EXPECT_EQ(Format(step, &written), Col("  V  check") + "  FALSE");
    EXPECT_TRUE(written);

    EXPECT_TRUE(MacroDefs::WriteMacroStep(step, FindDialogByID));
    step.dialogId = 'Q';
    EXPECT_FALSE(MacroDefs::WriteMacroStep(step, FindDialogByID));

    // A dialog without an ID character: its NUL would end the line after two blanks.
    lower.dialog.idChar = '\0';
    MacroEntry key{};
    key.item = -1;
    key.keyCode = 3;
    EXPECT_EQ(Format(key), "<none>");
    step.dialogId = '\0';
    EXPECT_EQ(Format(step, &written), "     ");
    EXPECT_FALSE(written);
    lower.dialog.idChar = 'v';
    EXPECT_EQ(Output(), std::vector<std::string>{Col("  V  check") + "  FALSE"});
}

TEST_F(MacroText, StepsOfAMacroAreWrittenUpToItsEndMark) {
    MacroEntry steps[4] = {};
    EXPECT_FALSE(MacroDefs::WriteStepOfMacro(0, steps, 3, 4, FindDialogByID)); // empty
    ASSERT_TRUE(Parse("V check 1", steps[0]));
    ASSERT_TRUE(Parse("@Tools 1", steps[1]));
    EXPECT_TRUE(MacroDefs::WriteStepOfMacro(0, steps, 3, 4, FindDialogByID));
    EXPECT_TRUE(MacroDefs::WriteStepOfMacro(1, steps, 3, 4, FindDialogByID));
    EXPECT_FALSE(MacroDefs::WriteStepOfMacro(2, steps, 3, 4, FindDialogByID)); // the end mark
    EXPECT_FALSE(MacroDefs::WriteStepOfMacro(3, steps, 3, 4, FindDialogByID)); // past it
    EXPECT_FALSE(MacroDefs::WriteStepOfMacro(1, steps, 3, 1, FindDialogByID)); // not below count
    EXPECT_FALSE(MacroDefs::WriteStepOfMacro(4, steps, 3, 9, FindDialogByID)); // past HIGH
    EXPECT_FALSE(MacroDefs::WriteStepOfMacro(-1, steps, 3, 4, FindDialogByID));
    EXPECT_FALSE(MacroDefs::WriteStepOfMacro(0, nullptr, 3, 4, FindDialogByID));
    EXPECT_EQ(Output(), (std::vector<std::string>{Col("  V  check") + "  TRUE",
                                                  Col("  @  Tools") + "\"Copy\""}));
}

TEST_F(MacroText, MenuItemNamesAreCleaned) {
    struct Name {
        std::int32_t item;
        bool cut;
        const char* name;
    };
    const Name names[] = {
        {1, false, "Copy"},     {2, true, "Paste..."}, {3, false, "Zoom (2x)"},
        {3, true, "Zoom"},      {4, false, ""},        {5, false, "Save As"},
        {6, false, "Run:fast"}, {6, true, "Run"},      {9, false, ""},
    };
    for (const Name& n : names) {
        char text[80] = "x";
        MacroDefs::MenuItemName(tools, n.item, text, n.cut);
        EXPECT_STREQ(text, n.name) << n.item;
    }
    char text[80] = "";
    MacroDefs::MenuItemName(Menus::EditMenu, 1, text, false);
    EXPECT_STREQ(text, "Undo");
    MacroDefs::MenuItemName(Menus::EditMenu, 3, text, false);
    EXPECT_STREQ(text, "Cut");
    char small[5] = "";
    MacroDefs::MenuItemName(tools, 2, small, false);
    EXPECT_STREQ(small, "Past");
}

// --- Hidden texts -----------------------------------------------------------------------------

// A hidden text's value is never written into a line, and a line never carries one in.
TEST_F(MacroText, AHiddenTextNeverReachesALineNorComesFromOne) {
    MacroEntry step{};
    step.item = SD::Secret;
    step.dialogId = 'V';
    std::strcpy(step.text, "hunter2");
    EXPECT_EQ(Format(step), "  V  secret");
    EXPECT_TRUE(MacroDefs::WriteMacroStep(step, FindDialogByID));

    ASSERT_TRUE(Parse("V secret \"stolen\"", step));
    EXPECT_EQ(step.item, SD::Secret);
    EXPECT_STREQ(step.text, "");
    Dial::PlayItemEvent(&upper.dialog, step, true);
    ASSERT_TRUE(Parse(Format(step), step)); // the line as written: the name alone
    Dial::PlayItemEvent(&upper.dialog, step, true);
    EXPECT_STREQ(upper.values.secret, "hunter2");
    for (const std::string& line : Output()) {
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
    }
}

// --- Upper-case ID characters -----------------------------------------------------------------

// A key step of a dialog whose ID character is upper-case is written with that character: it
// reads back as an item step only where an item has the key's name, and the Shell output says
// so when the line is made.
TEST_F(MacroText, KeyStepsOfAnUpperCaseDialogAreNotedAndNeverReadAsKeys) {
    MacroEntry key{};
    key.item = -1;
    key.dialogId = 'A';
    key.keyCode = 3;
    key.modifiers = TerminalInput::shift;
    key.frontOnly = true;
    EXPECT_EQ(Format(key), "  A  CursorUp shift");
    const std::vector<std::string> note = Output();
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0][0], ';'); // a comment, should the output be run as macro text
    EXPECT_NE(note[0].find("\"A\""), std::string::npos);

    MacroEntry back{};
    ASSERT_TRUE(Parse("  A  CursorUp shift", back));
    EXPECT_EQ(back.item, SD::CursorUp); // an item of that name: an item step
    key.keyCode = 44;
    key.modifiers = 0;
    EXPECT_EQ(Format(key), "  A  Help");
    EXPECT_FALSE(Parse("  A  Help", back)); // no item "Help": no step at all

    // The lower-case dialog's key steps read back as key steps, without a note.
    key.dialogId = 'v';
    const std::size_t before = Output().size();
    EXPECT_EQ(Format(key), "  v  Help");
    EXPECT_EQ(Output().size(), before);
    ASSERT_TRUE(Parse("  v  Help", back));
    EXPECT_EQ(back.item, -1);
    EXPECT_EQ(back.keyCode, 44);
}

// --- Array limits -----------------------------------------------------------------------------

// Guard bytes around a line of a given HIGH: nothing read or written past it.
struct GuardedLine {
    static constexpr std::int32_t Guard = 16;
    std::vector<char> bytes;
    std::int32_t high;
    explicit GuardedLine(std::int32_t h, const std::string& text)
        : bytes(h + 1 + 2 * Guard, 'G'), high(h) {
        std::memset(bytes.data() + Guard, 0, static_cast<std::size_t>(h + 1));
        std::memcpy(bytes.data() + Guard, text.data(),
                    std::min<std::size_t>(text.size(), static_cast<std::size_t>(h + 1)));
    }
    CharArray Line() { return CharArray(bytes.data() + Guard, high); }
    bool Intact() const {
        for (std::int32_t i = 0; i < Guard; ++i) {
            if (bytes[static_cast<std::size_t>(i)] != 'G' ||
                bytes[bytes.size() - 1 - static_cast<std::size_t>(i)] != 'G') {
                return false;
            }
        }
        return true;
    }
};

TEST_F(MacroText, LinesAreReadAndWrittenWithinTheirArrays) {
    // A full line without a NUL: the parser ends it at HIGH.
    const std::string longValue = "V edit " + std::string(300, 'x');
    GuardedLine full(255, longValue);
    MacroEntry step{};
    ASSERT_TRUE(MacroDefs::ParseMacroStep(full.Line(), step, FindDialogByID, false));
    EXPECT_TRUE(full.Intact());
    EXPECT_EQ(std::strlen(step.text), 79u); // a string value keeps 79 characters
    EXPECT_EQ(full.Line()[255], '\0');

    // Short arrays: the line is cut, never overrun.
    for (std::int32_t high : {0, 1, 2, 4, 5, 10, 30}) {
        SCOPED_TRACE(high);
        GuardedLine out(high, "");
        bool written = false;
        ASSERT_TRUE(Parse("V edit \"hello world\"", step));
        EXPECT_TRUE(MacroDefs::FormatStep(step, out.Line(), written, FindDialogByID));
        EXPECT_TRUE(out.Intact());
        const std::string whole = Col("  V  edit") + "\"hello world\"";
        EXPECT_EQ(std::string(out.Line().chars, std::strlen(out.Line().chars)),
                  whole.substr(0, static_cast<std::size_t>(high)));
        GuardedLine in(high, "v F1 shift");
        MacroDefs::ParseMacroStep(in.Line(), step, FindDialogByID, false);
        EXPECT_TRUE(in.Intact());
    }
    GuardedLine key(4, "v F1");
    EXPECT_TRUE(MacroDefs::ParseMacroStep(key.Line(), step, FindDialogByID, false));
    EXPECT_EQ(step.keyCode, 25);

    // Appending into short texts.
    for (std::int32_t high : {0, 3, 8, 21, 24}) {
        SCOPED_TRACE(high);
        GuardedLine text(high, "");
        ASSERT_TRUE(Parse("V real 1.5", step));
        MacroDefs::AppendItemValue(&lower.dialog, step, text.Line());
        MacroDefs::KeyToText(TerminalInput::KeyCharacter, 1, TerminalInput::control, false, false,
                             true, text.Line());
        ASSERT_TRUE(Parse("@Tools 1 KEY \"C\"", step));
        MacroDefs::FormatMenuStep(step, text.Line());
        MacroDefs::MenuItemName(tools, 2, text.Line(), false);
        EXPECT_TRUE(text.Intact());
    }
}

} // namespace
