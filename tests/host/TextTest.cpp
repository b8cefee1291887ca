// Text in the current port: the font table, the current font made when needed, text drawn at
// the pen in every text mode and face, metrics and widths. What a face looks like is the font's
// business: drawings and sizes are compared with what GDI itself gives for the same font.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostText.h"
#include "host/PortRecord.h"
#include "runtime/Strings.h"
#include "tests/host/DrawingWindow.h"

namespace {

using DrawingWindow::AsPixel;
using DrawingWindow::White;

// Face bits used here beside Host's bold, italic and underline. They combine by OR and take part
// in the port's face, but neither the font description nor the drawing changes with them.
constexpr std::int32_t Outline = 8;
constexpr std::int32_t Shadow = 16;
constexpr std::int32_t Condense = 32;
constexpr std::int32_t Extend = 64;

// Byte 0 holds the length and the characters start at byte 1. The copy goes by length, not by
// terminator, so a NUL inside survives: ("AB\0CD", 5) becomes 5, 'A', 'B', 0, 'C', 'D'. The length
// has to fit in one byte.
LengthPrefixedString Prefixed(const char* bytes, int length) {
    LengthPrefixedString text = {};
    text.bytes[0] = static_cast<std::uint8_t>(length);
    std::memcpy(text.bytes + 1, bytes, static_cast<size_t>(length));
    return text;
}

// The array has room for the 32 characters a face name keeps and a terminator. A number without an
// entry comes back as an empty string.
std::string NameOf(std::int32_t number) {
    char name[33];
    Host::FontNameOf(number, name);
    return name;
}

// Not a plain query: a face that the table lacks is added and takes the next free number, so the
// order of calls matters to the tests.
std::int32_t NumberOf(const std::string& name) {
    // Starts at -1 because 0 is a real answer, the number of "System"; a call that stored nothing
    // would otherwise look like a match.
    std::int32_t number = -1;
    Host::FontNumberOf(ConstCharArray(name.c_str(), static_cast<std::int32_t>(name.size())),
                       number);
    return number;
}

// Every test starts and ends with the initial table.
class FontTable : public testing::Test {
  protected:
    void SetUp() override { Host::InitFontTable(); }
    // The table outlives the fixture, and some tests add faces or leave it disposed. Without this
    // reset those changes would reach whatever test runs next.
    void TearDown() override { Host::InitFontTable(); }
};

// The same face may stand under several numbers, and a number without an entry gives an empty name
// instead of an error. 26 must still be free, since it is the first number a new face gets.
TEST_F(FontTable, InitialFacesByNumber) {
    const struct {
        std::int32_t number;
        const char* name;
    } cases[] = {
        {0, "System"},
        {1, "MS Sans"},
        {2, "Times New Roman"},
        {3, "MS Sans"},
        {4, "FixedSys"},
        {16, "Times New Roman"},
        {20, "Times New Roman"},
        {21, "Arial"},
        {22, "Courier New"},
        {5, ""},
        {25, ""},
        {26, ""},
        {-1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameOf(c.number), c.name) << c.number;
    }
}

// The first entry with the face wins; no lookup of a known face adds an entry.
TEST_F(FontTable, NumbersOfKnownFaces) {
    // The expected numbers show the order of the entries, which is not numeric: "Times New Roman"
    // has 2, 16 and 20 but is found as 20, and "MS Sans" has 1 and 3 but is found as 3. The empty
    // name gives 0.
    const struct {
        const char* name;
        std::int32_t number;
    } cases[] = {
        {"", 0},        {"System", 0},   {"Times New Roman", 20}, {"Arial", 21},
        {"MS Sans", 3}, {"FixedSys", 4}, {"Courier New", 22},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberOf(c.name), c.number) << c.name;
    }
    // Has to come before the "Tahoma" lookup, which itself takes 26. An empty name here proves
    // that none of the lookups above added an entry.
    EXPECT_EQ(NameOf(26), "");
    EXPECT_EQ(NumberOf("Tahoma"), 26);
}

TEST_F(FontTable, NewFacesGetTheNextNumbers) {
    // The steps depend on their order, as each may add an entry. "Tahoma" takes 26 and "Verdana"
    // 27; asking for "Tahoma" again gives 26 and uses up no number, so "arial" gets 28.
    const struct {
        const char* name;
        std::int32_t number;
    } steps[] = {
        {"Tahoma", 26}, {"Verdana", 27}, {"Tahoma", 26}, {"arial", 28}, // case matters
        {"Arial", 21},  {"Verdana", 27},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(NumberOf(s.name), s.number) << s.name;
    }
    EXPECT_EQ(NameOf(26), "Tahoma");
    EXPECT_EQ(NameOf(27), "Verdana");
    EXPECT_EQ(NameOf(28), "arial");

    Host::InitFontTable(); // empties the table and starts the numbers again
    EXPECT_EQ(NameOf(26), "");
    EXPECT_EQ(NumberOf("Verdana"), 26);
}

TEST_F(FontTable, FacesKeepThirtyTwoCharacters) {
    const std::string full32 = "A Face Name Of Thirty-Two Chars.";
    ASSERT_EQ(full32.size(), 32u);
    std::int32_t n = NumberOf(full32);
    EXPECT_EQ(NameOf(n), full32);

    // This name has 42 characters, and its first 32 end with "longer".
    const std::string longer = "Another face name that is longer than that";
    std::int32_t m = NumberOf(longer);
    EXPECT_NE(m, n);
    EXPECT_EQ(NameOf(m), longer.substr(0, 32));
    // The lookup has to cut the name to 32 characters just as storing does. If it compared all 42,
    // the stored face would not match and each call would add another entry.
    EXPECT_EQ(NumberOf(longer), m);
    EXPECT_EQ(NumberOf(longer.substr(0, 32)), m);
}

TEST_F(FontTable, NamesFitTheCallersArray) {
    char small[6];
    Host::FontNameOf(20, small);
    // The string is built from exactly five characters, so the comparison does not depend on what
    // the sixth element holds.
    EXPECT_EQ(std::string(small, 5), "Times");
}

// Entries are appended: a number already in the table keeps its first face.
TEST_F(FontTable, AddedEntriesComeLast) {
    Host::AddFontEntry("Arial Black", 21);
    Host::AddFontEntry("Tahoma", 40);
    EXPECT_EQ(NameOf(21), "Arial");
    // Two entries now share the number 21. Lookup by number stops at the first, "Arial", while
    // lookup by name still reaches the appended one.
    EXPECT_EQ(NumberOf("Arial Black"), 21);
    EXPECT_EQ(NameOf(40), "Tahoma");
    EXPECT_EQ(NumberOf("Tahoma"), 40);
    // Numbers for new faces come from their own count, not from the highest number in the table:
    // the entry at 40 does not push "Verdana" to 41.
    EXPECT_EQ(NumberOf("Verdana"), 26);
}

TEST_F(FontTable, ADisposedTableKnowsNoFace) {
    Host::DisposeFontTable();
    EXPECT_EQ(NameOf(0), "");
    EXPECT_EQ(NameOf(21), "");
    // Lookup works on a disposed table without another InitFontTable and adds the face as new.
    // Only a number above 25 is required, so the test does not fix which one it is.
    std::int32_t arial = NumberOf("Arial"); // a new face again
    EXPECT_GT(arial, 25);
    EXPECT_EQ(NameOf(arial), "Arial");
    Host::DisposeFontTable();
    Host::DisposeFontTable(); // twice is harmless
    EXPECT_EQ(NameOf(arial), "");
}

TEST(FontHeight, PointsAtAResolution) {
    // The height is points * ppi / 72, cut towards zero and negated: 7 points at 120 give 11.67,
    // so -11. To GDI a negative height means the character height without internal leading, a
    // positive one the whole cell.
    const struct {
        std::int32_t points;
        std::int32_t ppi;
        std::int32_t height;
    } cases[] = {
        {12, 96, -16}, {10, 120, -16}, {9, 96, -12},    {11, 96, -14}, // 14.67 truncated
        {7, 120, -11}, {0, 96, 0},     {72, 600, -600},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Host::FontHeight(c.points, c.ppi), c.height) << c.points << " at " << c.ppi;
    }
}

// A white 32-bit bitmap on which GDI draws and measures text with a given font.
class GdiReference {
  public:
    GdiReference(int width, int height) : width(width), height(height) {
        // The screen's DC serves only as the model for the memory DC and is released at once; the
        // memory DC does not depend on it afterwards.
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height makes the bitmap top-down, so row 0 is the top one and At can index
        // with y * width. With 32 bits a pixel the rows need no padding.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The DC's first bitmap is kept because the destructor has to select it again before it
        // can delete this one.
        oldBitmap = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, width, height, WHITENESS);
    }
    ~GdiReference() {
        // The order matters: GDI does not delete a bitmap that is still selected into a DC, so the
        // old one goes back first, and the DC goes last.
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // The object owns its DC and bitmap; a copy would release the same handles a second time.
    GdiReference(const GdiReference&) = delete;
    GdiReference& operator=(const GdiReference&) = delete;

    // Baseline-aligned at (x, y); a band of `band` behind the text unless transparent.
    void Draw(const LOGFONTA& font, int x, int y, const char* text, int count, bool transparent,
              COLORREF band, COLORREF ink) {
        Selected selected(dc, font);
        // No TA_UPDATECP here, unlike in the port's DC: TextOutA then uses the x and y it is
        // given, and the DC's current position plays no part.
        SetTextAlign(dc, TA_BASELINE | TA_LEFT);
        SetBkMode(dc, transparent ? TRANSPARENT : OPAQUE);
        // The band colour has an effect only in OPAQUE mode; in TRANSPARENT mode GDI leaves the
        // background alone.
        SetBkColor(dc, band);
        SetTextColor(dc, ink);
        TextOutA(dc, x, y, text, count);
        // GDI may batch its calls, while At reads the bitmap's memory directly. Without the flush
        // the last text might not be in the pixels yet.
        GdiFlush();
    }
    int Width(const LOGFONTA& font, const char* text, int count) {
        // The font stays selected until the end of the method. The measuring goes by count, so
        // text with a NUL inside is measured over its whole length.
        Selected selected(dc, font);
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc, text, count, &size);
        return size.cx;
    }
    TEXTMETRICA Metrics(const LOGFONTA& font) {
        Selected selected(dc, font);
        TEXTMETRICA tm = {};
        GetTextMetricsA(dc, &tm);
        return tm;
    }
    std::uint32_t At(int x, int y) const {
        // The fourth byte of a 32-bit pixel carries no colour, so it is masked off before
        // comparing. There is no bounds check: x and y must lie inside the bitmap.
        return static_cast<const std::uint32_t*>(bits)[y * width + x] & 0x00FFFFFF;
    }
    // Pixels that differ from the image (of the same size).
    int Mismatches(const TestSupport::Image& image) const {
        // An image of another size counts as wrong in all pixels. This makes the caller's
        // comparison with 0 fail and keeps the loop from reading outside either image.
        if (image.width != width || image.height != height) {
            return width * height;
        }
        int count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                count += image.At(x, y) != At(x, y) ? 1 : 0;
            }
        }
        return count;
    }

  private:
    // Holds a font in the DC for one scope: it is created and selected on entry, and on exit the
    // old one goes back before the new one is deleted.
    struct Selected {
        Selected(HDC dc, const LOGFONTA& font) : dc(dc), font(CreateFontIndirectA(&font)) {
            // The constructor's parameter hides the member of the same name, so the created handle
            // is only reachable through this->.
            old = SelectObject(dc, this->font);
        }
        ~Selected() {
            SelectObject(dc, old);
            DeleteObject(font);
        }
        HDC dc;
        HFONT font;
        HGDIOBJ old;
    };

    int width;
    int height;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    // This memory belongs to the DIB section. It stays valid until the bitmap is deleted and must
    // not be freed separately.
    void* bits = nullptr;
};

// The description of the font that the current port uses now.
LOGFONTA CurrentLogFont() {
    // Stays zeroed if there is no current font. The check below does not stop the test, since
    // gtest's fatal assertions cannot be used in a function that returns a value. Callers realize,
    // draw or measure first, so that a font exists.
    LOGFONTA font = {};
    EXPECT_NE(Host::CurrentFont, nullptr);
    if (Host::CurrentFont != nullptr) {
        GetObjectA(Host::CurrentFont, sizeof font, &font);
    }
    return font;
}

// Anything that is not white counts, so a coloured band behind the text is ink as well as the
// glyphs.
int InkCount(const TestSupport::Image& image) {
    int count = 0;
    for (std::uint32_t p : image.pixels) {
        count += p != White ? 1 : 0;
    }
    return count;
}

class Text : public DrawingWindow::Fixture {
  protected:
    // The setters only store into the current port and mark its font as out of date when a value
    // changes. The GDI font is made by the next RealizeFont, drawing or measuring call.
    void SetFont(std::int32_t number, std::int32_t size, std::int32_t face) {
        Host::SetTextFont(number);
        Host::SetTextSize(size);
        Host::SetTextFace(face);
    }
    Host::Point Pen() const { return {window->penX, window->penY}; }
    TestSupport::Image Capture() const { return TestSupport::CaptureClient(hwnd); }
    // The image of the text drawn alone at (x, y) in the port's font and colours, plain.
    TestSupport::Image DrawnAlone(const char* text, int x = 20, int y = 60) {
        // Painting first removes earlier drawings, so two results can be compared pixel by pixel.
        // The font, size and face must have been set before the call.
        PaintWhite();
        Host::MovePenTo(x, y);
        Host::DrawTextAt(text, 0, static_cast<std::int32_t>(std::strlen(text)));
        return Capture();
    }
};

TEST_F(Text, TheFontDescribesThePortsFontSizeAndFace) {
    const struct {
        std::int32_t number;
        std::int32_t size;
        std::int32_t face;
        const char* faceName;
        LONG weight;
        BYTE italic;
        BYTE underline;
    } cases[] = {
        {22, 12, 0, "Courier New", 0, 0, 0},
        {21, 10, Host::FaceBold, "Arial", 700, 0, 0},
        {20, 9, Host::FaceItalic, "Times New Roman", 0, 1, 0},
        {2, 14, Host::FaceUnderline, "Times New Roman", 0, 0, 1},
        {3, 11, Host::FaceBold | Host::FaceItalic | Host::FaceUnderline, "MS Sans", 700, 1, 1},
        {5, 12, 0, "", 0, 0, 0}, // unknown: Windows chooses
        {0, 0, 0, "System", 0, 0, 0},
        {21, 12, Outline, "Arial", 0, 0, 0},
        {21, 12, Shadow, "Arial", 0, 0, 0},
        {21, 12, Condense | Extend, "Arial", 0, 0, 0},
        {21, 12, Host::FaceBold | Shadow, "Arial", 700, 0, 0},
    };
    // Heights are expected at the window's own resolution, not at a fixed one: 12 points are -16
    // at 96 pixels an inch but -20 at 120.
    int ppi = GetDeviceCaps(window->dc, LOGPIXELSY);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << "/" << c.size << "/" << c.face);
        SetFont(c.number, c.size, c.face);
        Host::RealizeFont();
        LOGFONTA font = CurrentLogFont();
        EXPECT_STREQ(font.lfFaceName, c.faceName);
        EXPECT_EQ(font.lfHeight, Host::FontHeight(c.size, ppi));
        // With a width of 0 GDI picks the width that suits the height, so Condense and Extend do
        // not show in the description. A weight of 0 likewise leaves the choice to GDI.
        EXPECT_EQ(font.lfWidth, 0);
        EXPECT_EQ(font.lfWeight, c.weight);
        EXPECT_EQ(font.lfItalic, c.italic);
        EXPECT_EQ(font.lfUnderline, c.underline);
        EXPECT_EQ(font.lfStrikeOut, 0);
        EXPECT_EQ(GetCurrentObject(window->dc, OBJ_FONT), Host::CurrentFont);
        // TA_UPDATECP makes GDI draw text at the DC's current position and move that position on
        // by the text's width.
        EXPECT_EQ(GetTextAlign(window->dc), static_cast<UINT>(TA_BASELINE | TA_UPDATECP));
    }
}

TEST_F(Text, TheFontIsMadeAgainOnlyWhenItsAttributesChange) {
    // Each case starts again from font 22, size 12, plain, in mode 0, so the "same" cases store
    // equal values. Outline counts as a change although it leaves the font's description as it
    // was: the stored face decides, not the resulting look.
    const struct {
        const char* what;
        void (*change)();
        bool remade;
    } cases[] = {
        {"nothing", [] {}, false},
        {"the same size", [] { Host::SetTextSize(12); }, false},
        {"the same font", [] { Host::SetTextFont(22); }, false},
        {"the same face", [] { Host::SetTextFace(0); }, false},
        {"the text mode", [] { Host::SetPortTextMode(1); }, false},
        {"the colours", [] { Host::SetForeColorIndex(3); }, false},
        {"the pen", [] { Host::MovePenTo(5, 5); }, false},
        {"another size", [] { Host::SetTextSize(14); }, true},
        {"another font", [] { Host::SetTextFont(21); }, true},
        {"bold", [] { Host::SetTextFace(Host::FaceBold); }, true},
        {"outline", [] { Host::SetTextFace(Outline); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetFont(22, 12, 0);
        Host::SetPortTextMode(0);
        Host::DrawChar('A');
        HFONT before = Host::CurrentFont;
        ASSERT_NE(before, nullptr);
        c.change();
        Host::DrawChar('A');
        // The old handle is only compared, not used, because the font behind it may have been
        // replaced by now.
        EXPECT_EQ(Host::CurrentFont != before, c.remade);
        EXPECT_EQ(GetCurrentObject(window->dc, OBJ_FONT), Host::CurrentFont);
        EXPECT_TRUE(window->fontValid);
    }
}

TEST_F(Text, MeasuringMakesTheFontToo) {
    const struct {
        const char* what;
        void (*measure)();
    } cases[] = {
        {"TextWidth", [] { Host::TextWidth("Ab", 0, 2); }},
        {"CharWidth", [] { Host::CharWidth('A'); }},
        {"StringWidth", [] { Host::StringWidth(Prefixed("Ab", 2)); }},
        {"GetFontMetrics",
         [] {
             Host::FontMetrics m;
             Host::GetFontMetrics(m);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetFont(21, 12, 0);
        Host::RealizeFont();
        // The font realized at size 12 is now out of date. A measuring call that did not remake it
        // would give widths for 12 points instead of 30.
        Host::SetTextSize(30);
        ASSERT_FALSE(window->fontValid);
        c.measure();
        EXPECT_TRUE(window->fontValid);
        EXPECT_EQ(CurrentLogFont().lfHeight,
                  Host::FontHeight(30, GetDeviceCaps(window->dc, LOGPIXELSY)));
    }
}

TEST_F(Text, AnotherPortDropsTheFont) {
    SetFont(21, 12, 0);
    Host::DrawChar('A');
    ASSERT_NE(Host::CurrentFont, nullptr);
    // The font belongs to the current port, so leaving the port drops it. The port keeps its font
    // number and size, and from these the next drawing makes the font again.
    Host::SetPort(nullptr);
    EXPECT_EQ(Host::CurrentFont, nullptr);
    Host::SetPort(window);
    EXPECT_FALSE(window->fontValid);
    EXPECT_EQ(Host::PortTextFont(window), 21);
    EXPECT_EQ(Host::PortTextSize(window), 12);
    Host::DrawChar('A');
    EXPECT_TRUE(window->fontValid);
    EXPECT_STREQ(CurrentLogFont().lfFaceName, "Arial");
}

TEST_F(Text, SettersStoreIntoTheCurrentPortOnly) {
    Host::PortRecord* other = nullptr;
    // Creating an offscreen port returns 0 on success and does not make it current, so the SetFont
    // below still goes to the window.
    ASSERT_EQ(Host::NewOffscreenPort(window, other, {0, 0, 20, 20}), 0);
    SetFont(20, 18, Host::FaceItalic);
    EXPECT_EQ(Host::PortTextFont(window), 20);
    EXPECT_EQ(Host::PortTextSize(window), 18);
    EXPECT_EQ(Host::PortTextFace(window), Host::FaceItalic);
    EXPECT_EQ(Host::PortTextFont(other), 0);
    EXPECT_EQ(Host::PortTextSize(other), 0);
    EXPECT_EQ(Host::PortTextFace(other), 0);
    // A null port is accepted and reads as font 0.
    EXPECT_EQ(Host::PortTextFont(nullptr), 0);
    Host::DisposeOffscreenPort(other);
}

// The drawing is GDI's own for that font at the pen, on the baseline; the pen ends one width on.
TEST_F(Text, DrawnAtThePenOnTheBaseline) {
    const struct {
        const char* text;
        std::int32_t number;
        std::int32_t size;
        std::int32_t face;
        int x;
        int y;
    } cases[] = {
        {"Hello, world", 21, 12, 0, 20, 60},
        {"Typography", 20, 18, Host::FaceItalic, 5, 100},
        {"gjpqy", 22, 14, Host::FaceBold, 30, 40},
        {"Under", 2, 16, Host::FaceUnderline, 10, 120},
        {"Mixed", 3, 10, Host::FaceBold | Host::FaceItalic, 50, 80},
        {"Chosen", 5, 12, 0, 10, 50},
        {"Defaults", 0, 0, 0, 10, 30},
        {"W", 21, 24, 0, 0, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PaintWhite();
        Host::SetForeColorIndex(6);
        Host::SetBackColorIndex(1);
        SetFont(c.number, c.size, c.face);
        Host::MovePenTo(c.x, c.y);
        int count = static_cast<int>(std::strlen(c.text));
        Host::DrawTextAt(c.text, 0, count);
        TestSupport::Image drawn = Capture();
        // Read after the drawing, which is what makes the font. Using the port's own description
        // lets even the unknown font 5 be compared, whatever face Windows chose for it.
        LOGFONTA font = CurrentLogFont();
        GdiReference reference(Width, Height);
        reference.Draw(font, c.x, c.y, c.text, count, false, window->backColor, window->foreColor);
        // Guards the next check: a drawing that failed would leave white, and this line makes that
        // fail by itself.
        EXPECT_GT(InkCount(drawn), 0);
        EXPECT_EQ(reference.Mismatches(drawn), 0);
        int width = reference.Width(font, c.text, count);
        EXPECT_EQ(Host::TextWidth(c.text, 0, count), width);
        EXPECT_EQ(Pen().x, c.x + width);
        EXPECT_EQ(Pen().y, c.y);
        // The pen is checked twice, in the port's record and as GetPenState reports it; both must
        // have moved by the same width.
        Host::PenState state;
        Host::GetPenState(state);
        EXPECT_EQ(state.x, c.x + width);
        EXPECT_EQ(state.y, c.y);
    }
}

// Text after text continues where the last one ended.
TEST_F(Text, ConsecutiveTextsFollowEachOther) {
    SetFont(21, 14, 0);
    Host::MovePenTo(10, 50);
    Host::DrawTextAt("xxHelloxx", 2, 5); // from the offset
    Host::DrawChar(',');
    Host::DrawString(Prefixed(" world", 6));
    TestSupport::Image drawn = Capture();
    GdiReference reference(Width, Height);
    // The three pieces, 5 + 1 + 6 characters, have to look like one text of 12. A gap or overlap
    // of one pixel between them would show as mismatches.
    reference.Draw(CurrentLogFont(), 10, 50, "Hello, world", 12, false, window->backColor,
                   window->foreColor);
    EXPECT_EQ(reference.Mismatches(drawn), 0);
    EXPECT_EQ(Pen().x, 10 + Host::TextWidth("Hello", 0, 5) + Host::CharWidth(',') +
                           Host::StringWidth(Prefixed(" world", 6)));
}

// Clipped text draws what the port clipped to the rectangle draws at that pen, in every text
// mode, and leaves the pen and the port's clip alone; text at the pen still follows the pen.
TEST_F(Text, ClippedTextDrawsAsTextInAClipAtThatPlace) {
    // The text starts at x = 15 and the rectangle at 22, so the first 7 pixels of the text's run
    // are cut off.
    const Host::Rect item = {22, 40, 70, 64};
    for (std::int32_t mode : {0, 1, 4}) {
        SCOPED_TRACE(mode);
        SetFont(21, 18, 0);
        Host::SetForeColorIndex(6);
        Host::SetBackColorIndex(1);
        Host::SetPortTextMode(mode);
        PaintWhite();
        Host::ClipRect(item);
        Host::MovePenTo(15, 58);
        Host::DrawTextAt("Clipped", 0, 7);
        // The clip is opened to the whole window again, so that the second drawing is cut by its
        // own rectangle alone and not by one left in the port.
        Host::ClipRect({0, 0, Width, Height});
        const TestSupport::Image expected = Capture();

        PaintWhite();
        // A place away from the text, so that a pen moved to (15, 58) or to the text's end would
        // be noticed.
        Host::MovePenTo(3, 7);
        Host::DrawTextClippedAt(15, 58, "Clipped", 7, item);
        const TestSupport::Image drawn = Capture();
        EXPECT_GT(InkCount(drawn), 0);
        EXPECT_EQ(drawn.pixels, expected.pixels);
        EXPECT_EQ(Pen().x, 3);
        EXPECT_EQ(Pen().y, 7);
        Host::Rect clip;
        Host::GetClipRect(clip);
        EXPECT_TRUE(Host::EqualRectangles(clip, {0, 0, Width, Height}));
        // Clipped text needs the device at another place for a moment. This text shows that the
        // device is back at (3, 7) too, not just the pen in the record.
        Host::DrawTextAt("ab", 0, 2);
        EXPECT_EQ(Pen().x, 3 + Host::TextWidth("ab", 0, 2));
        EXPECT_EQ(Pen().y, 7);
    }
    Host::SetPortTextMode(0);
}

TEST_F(Text, TextModesColourTheTextAndItsBand) {
    enum Band { BackBand, ForeBand, NoBand };
    // Only two modes stand out: 1 draws no band, and 4 swaps the colours, giving a fore-coloured
    // band with back-coloured glyphs. The other modes up to 7 look like mode 0.
    const struct {
        std::int32_t mode;
        Band band;
    } cases[] = {
        {0, BackBand}, {1, NoBand},   {2, BackBand}, {3, BackBand},
        {4, ForeBand}, {5, BackBand}, {6, BackBand}, {7, BackBand},
    };
    SetFont(21, 16, 0);
    // One reading serves all cases, since mode and colours do not affect the font.
    Host::FontMetrics metrics;
    Host::GetFontMetrics(metrics);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        PaintWhite();
        Host::SetForeColorIndex(3);
        Host::SetBackColorIndex(6);
        Host::SetPortTextMode(c.mode);
        const int x = 20;
        const int y = 60;
        Host::MovePenTo(x, y);
        Host::DrawTextAt("Hxg", 0, 3);
        TestSupport::Image drawn = Capture();
        COLORREF fore = window->foreColor;
        COLORREF back = window->backColor;
        GdiReference reference(Width, Height);
        reference.Draw(CurrentLogFont(), x, y, "Hxg", 3, c.band == NoBand,
                       c.band == ForeBand ? fore : back, c.band == ForeBand ? back : fore);
        EXPECT_EQ(reference.Mismatches(drawn), 0);
        // The band's top-left corner, above every glyph of "Hxg".
        std::uint32_t corner = drawn.At(x, y - metrics.ascent);
        std::uint32_t expected =
            c.band == BackBand ? AsPixel(back) : (c.band == ForeBand ? AsPixel(fore) : White);
        EXPECT_EQ(corner, expected);
        // The band starts exactly one ascent above the baseline: with an ascent of 20 and y = 60
        // its top row is 40, and row 39 must still be white.
        EXPECT_EQ(drawn.At(x, y - metrics.ascent - 1), White);
        EXPECT_EQ(Pen().x, x + Host::TextWidth("Hxg", 0, 3));
    }
}

// Lines leave the device drawing without a band in the back colour, and a text in another mode
// leaves its own colours: each text still gets its mode's band and colours, at the pen, also
// where the device was left at the pen already.
TEST_F(Text, EachTextGetsItsModesColoursWhateverWasDrawnBefore) {
    const struct {
        const char* before;
        std::int32_t beforeMode; // -1: a line is drawn before
        std::int32_t mode;
        bool band;     // drawn with a band
        bool foreBand; // the band in the fore colour
    } cases[] = {
        {"a line, then the plain mode", -1, 0, true, false},
        {"a line, then the inverse mode", -1, 4, true, true},
        {"a transparent text, then the plain mode", 1, 0, true, false},
        {"an inverse text, then the plain mode", 4, 0, true, false},
        {"a plain text, then the inverse mode", 0, 4, true, true},
        {"a plain text, then the transparent mode", 0, 1, false, false},
    };
    SetFont(21, 16, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        PaintWhite();
        Host::SetForeColorIndex(3);
        Host::SetBackColorIndex(6);
        const int x = 20;
        const int y = 60;
        if (c.beforeMode < 0) {
            Host::MovePenTo(0, 0);
            // The line ends where the text will start, so the device already stands at the pen
            // when the text is drawn.
            Host::DrawLineTo(x, y);
        } else {
            // Drawn so that it ends at the pen of the text under test, then painted over.
            Host::SetPortTextMode(c.beforeMode);
            const int width = Host::TextWidth("Wm", 0, 2);
            // Starting one text width to the left makes "Wm" end exactly at x. The assertion below
            // stops the test if that setup fails, as the case would then prove nothing.
            Host::MovePenTo(x - width, y);
            Host::DrawTextAt("Wm", 0, 2);
            ASSERT_EQ(Pen().x, x);
        }
        // Wipes the earlier line or text from the window, so the capture holds only the text under
        // test.
        PaintWhite();
        Host::SetForeColorIndex(3);
        Host::SetBackColorIndex(6);
        Host::SetPortTextMode(c.mode);
        Host::MovePenTo(x, y);
        Host::DrawTextAt("Hxg", 0, 3);
        const TestSupport::Image drawn = Capture();
        const COLORREF fore = window->foreColor;
        const COLORREF back = window->backColor;
        GdiReference reference(Width, Height);
        reference.Draw(CurrentLogFont(), x, y, "Hxg", 3, !c.band, c.foreBand ? fore : back,
                       c.foreBand ? back : fore);
        EXPECT_GT(InkCount(drawn), 0);
        EXPECT_EQ(reference.Mismatches(drawn), 0);
    }
    Host::SetPortTextMode(0);
}

TEST_F(Text, ModesOutsideTheTableDrawNothing) {
    SetFont(21, 16, 0);
    // The valid modes are 0 to 7, so 8 is the first past the end and -1 the nearest below. An
    // invalid mode also leaves the pen in place, although the text has a width.
    for (std::int32_t mode : {8, 9, 100, -1}) {
        SCOPED_TRACE(mode);
        PaintWhite();
        Host::SetPortTextMode(mode);
        Host::MovePenTo(20, 60);
        Host::DrawTextAt("Hxg", 0, 3);
        Host::DrawChar('H');
        Host::DrawString(Prefixed("Hxg", 3));
        EXPECT_EQ(InkCount(Capture()), 0);
        EXPECT_EQ(Pen().x, 20);
        EXPECT_EQ(Pen().y, 60);
    }
}

// Bold adds ink, italic slants, underline draws below the baseline; the other style bits leave
// the drawing as it is.
TEST_F(Text, FacesChangeTheDrawing) {
    SetFont(21, 16, 0);
    const TestSupport::Image plain = DrawnAlone("Hello");
    const int plainInk = InkCount(plain);
    ASSERT_GT(plainInk, 0);
    const int plainWidth = Host::TextWidth("Hello", 0, 5);

    // Ink on and below the baseline at y = 60 ("Hello" has no descenders).
    auto inkBelowBaseline = [](const TestSupport::Image& image) {
        int count = 0;
        for (int y = 60; y < 75; ++y) {
            for (int x = 0; x < image.width; ++x) {
                count += image.At(x, y) != White ? 1 : 0;
            }
        }
        return count;
    };
    const int plainBelow = inkBelowBaseline(plain);
    // Round letters may reach a little onto the baseline row. Their share must stay small, or the
    // added underline below could not be told apart from it.
    EXPECT_LT(plainBelow, plainWidth / 2);

    Host::SetTextFace(Host::FaceBold);
    TestSupport::Image bold = DrawnAlone("Hello");
    EXPECT_GT(InkCount(bold), plainInk);
    // Width may stay equal, because a bold face need not be wider; only the amount of ink has to
    // grow.
    EXPECT_GE(Host::TextWidth("Hello", 0, 5), plainWidth);

    Host::SetTextFace(Host::FaceItalic);
    TestSupport::Image italic = DrawnAlone("Hello");
    EXPECT_NE(italic.pixels, plain.pixels);

    Host::SetTextFace(Host::FaceUnderline);
    TestSupport::Image underlined = DrawnAlone("Hello");
    // An underline adds at least one row of nearly the text's width. With a plain width of 50 and
    // 6 pixels below the baseline, at least 54 are expected; two are allowed for the ends.
    EXPECT_GE(inkBelowBaseline(underlined), plainBelow + plainWidth - 2); // under the whole width

    for (std::int32_t face : {Outline, Shadow, Condense, Extend, Outline | Condense}) {
        SCOPED_TRACE(face);
        Host::SetTextFace(face);
        EXPECT_EQ(DrawnAlone("Hello").pixels, plain.pixels);
        EXPECT_EQ(Host::TextWidth("Hello", 0, 5), plainWidth);
    }
}

TEST_F(Text, StringsEndAtTheirLengthOrFirstNul) {
    // The nearer of the two ends wins: "ABCD" with length 2 draws "AB", and "AB\0CD" with length 5
    // also draws "AB". A string starting with NUL draws nothing and leaves the pen where it was.
    const struct {
        const char* bytes;
        int length;
        const char* drawn;
    } cases[] = {
        {"ABCD", 4, "ABCD"}, {"ABCD", 2, "AB"}, {"AB\0CD", 5, "AB"}, {"", 0, ""}, {"\0AB", 3, ""},
    };
    SetFont(21, 14, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        PaintWhite();
        Host::MovePenTo(20, 60);
        Host::DrawString(Prefixed(c.bytes, c.length));
        TestSupport::Image drawn = Capture();
        int count = static_cast<int>(std::strlen(c.drawn));
        GdiReference reference(Width, Height);
        // With nothing to draw the reference stays white, and so must the window.
        if (count > 0) {
            reference.Draw(CurrentLogFont(), 20, 60, c.drawn, count, false, window->backColor,
                           window->foreColor);
        }
        EXPECT_EQ(reference.Mismatches(drawn), 0);
        EXPECT_EQ(Pen().x, 20 + Host::TextWidth(c.drawn, 0, count));
    }
}

// Widths are GDI's for the font; a length-prefixed string is measured over its whole length.
TEST_F(Text, WidthsAreThoseOfTheFont) {
    const struct {
        const char* bytes;
        int length;
    } cases[] = {{"Hello, world", 12}, {"iiii", 4}, {"WWWW", 4}, {"AB\0CD", 5}, {"", 0}};
    for (std::int32_t number : {21, 22, 20}) {
        SetFont(number, 13, 0);
        Host::RealizeFont();
        LOGFONTA font = CurrentLogFont();
        // Four by four pixels are enough, since measuring does not touch the bitmap.
        GdiReference reference(4, 4);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << number << " " << c.bytes);
            int expected = c.length > 0 ? reference.Width(font, c.bytes, c.length) : 0;
            EXPECT_EQ(Host::TextWidth(c.bytes, 0, c.length), expected);
            EXPECT_EQ(Host::StringWidth(Prefixed(c.bytes, c.length)), expected);
        }
        for (char ch : {'i', 'W', ' ', 'g'}) {
            EXPECT_EQ(Host::CharWidth(ch), reference.Width(font, &ch, 1)) << ch;
        }
        // The offset skips "xx", so only "iW" may count towards the width.
        EXPECT_EQ(Host::TextWidth("xxiW", 2, 2), reference.Width(font, "iW", 2));
    }
}

TEST_F(Text, BadRangesDrawAndMeasureNothing) {
    SetFont(21, 14, 0);
    // A bad range is refused as a whole, not trimmed: offset -1 with count 2 does not draw the "H"
    // that lies inside the text. The pen stays put, and the width is 0.
    const struct {
        const char* buffer;
        std::int32_t offset;
        std::int32_t count;
    } cases[] = {{"Hello", 0, 0}, {"Hello", 0, -3}, {"Hello", -1, 2}, {nullptr, 0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << "," << c.count);
        PaintWhite();
        Host::MovePenTo(20, 60);
        Host::DrawTextAt(c.buffer, c.offset, c.count);
        EXPECT_EQ(InkCount(Capture()), 0);
        EXPECT_EQ(Pen().x, 20);
        EXPECT_EQ(Host::TextWidth(c.buffer, c.offset, c.count), 0);
    }
}

TEST_F(Text, MetricsAreThoseOfTheFont) {
    const struct {
        std::int32_t number;
        std::int32_t size;
        std::int32_t face;
    } cases[] = {
        {21, 12, 0}, {22, 10, Host::FaceBold}, {20, 20, Host::FaceItalic}, {0, 0, 0}, {3, 9, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << "/" << c.size << "/" << c.face);
        SetFont(c.number, c.size, c.face);
        Host::FontMetrics metrics;
        Host::GetFontMetrics(metrics);
        GdiReference reference(4, 4);
        // Has to follow GetFontMetrics, which makes the font that is described here.
        TEXTMETRICA tm = reference.Metrics(CurrentLogFont());
        EXPECT_EQ(metrics.ascent, tm.tmAscent);
        EXPECT_EQ(metrics.descent, tm.tmDescent);
        EXPECT_EQ(metrics.widestChar, tm.tmMaxCharWidth);
        EXPECT_EQ(metrics.externalLeading, tm.tmExternalLeading);
        EXPECT_GT(metrics.ascent, 0);
    }
}

// Larger sizes are taller and wider; "Courier New" and "FixedSys" are fixed pitch, "Arial" is
// not.
TEST_F(Text, SizesAndPitches) {
    // Gives the line height (ascent plus descent) first and the width of "Hello" second. It leaves
    // the port set to the measured font.
    auto measure = [this](std::int32_t number, std::int32_t size) {
        SetFont(number, size, 0);
        Host::FontMetrics m;
        Host::GetFontMetrics(m);
        return std::make_pair(m.ascent + m.descent, Host::TextWidth("Hello", 0, 5));
    };
    for (std::int32_t number : {20, 21, 22}) {
        SCOPED_TRACE(number);
        auto small = measure(number, 10);
        auto large = measure(number, 24);
        EXPECT_GT(large.first, small.first);
        EXPECT_GT(large.second, small.second);
    }
    for (std::int32_t fixedPitch : {22, 4}) {
        SCOPED_TRACE(fixedPitch);
        SetFont(fixedPitch, 14, 0);
        // Narrow and wide letters give the same total only if each character advances equally; the
        // proportional "Arial" below is the counterexample.
        EXPECT_EQ(Host::TextWidth("iiii", 0, 4), Host::TextWidth("WWWW", 0, 4));
        EXPECT_EQ(Host::CharWidth('.'), Host::CharWidth('M'));
    }
    SetFont(21, 14, 0);
    EXPECT_LT(Host::TextWidth("iiii", 0, 4), Host::TextWidth("WWWW", 0, 4));
}

TEST_F(Text, OffscreenPortsTakeText) {
    Host::PortRecord* offscreen = nullptr;
    ASSERT_EQ(Host::NewOffscreenPort(window, offscreen, {0, 0, 120, 40}), 0);
    // Text calls go to the current port, so the offscreen one must be selected before its colours,
    // font and pen are set.
    Host::SetPort(offscreen);
    Host::SetForeColorIndex(0);
    Host::SetBackColorIndex(7);
    SetFont(21, 14, Host::FaceBold);
    Host::MovePenTo(4, 28);
    Host::DrawTextAt("Offscreen", 0, 9);
    LOGFONTA font = CurrentLogFont();
    GdiReference reference(120, 40);
    reference.Draw(font, 4, 28, "Offscreen", 9, false, offscreen->backColor, offscreen->foreColor);
    int mismatches = 0;
    int ink = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            // The pixels come from the port's own bitmap, because a capture of the window would
            // not show an offscreen drawing.
            std::uint32_t p = DrawingWindow::BitmapPixel(offscreen, x, y);
            mismatches += p != reference.At(x, y) ? 1 : 0;
            ink += p != White ? 1 : 0;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(ink, 0);
    EXPECT_EQ(offscreen->penX, 4 + reference.Width(font, "Offscreen", 9));
    // The window becomes current again before the offscreen port is disposed, so the current port
    // does not refer to one that is gone.
    Host::SetPort(window);
    Host::DisposeOffscreenPort(offscreen);
}

} // namespace
