// The settings file and the key-macro file of the application: the records in memory, their
// defaults, reading, applying, gathering and writing; the Shell's find and replace dialog.
#pragma once

#include <cstdint>

#include "runtime/OpenArray.h"
#include "shell/KeypadEditor.h"
#include "toolkit/Wind.h"

namespace Settings {

void Init();

// The settings file: one block of `SettingsSize` bytes, every number little-endian, the fields
// in this order (the file's offsets beside them).
constexpr std::int32_t SettingsSize = 11848;
constexpr std::uint32_t SettingsVersion = 855;
constexpr std::int32_t CompilerAreaSize = 10240;

// End-of-line byte: 0 CR, 1 CR LF, 2 LF (any other value read from a file counts as CR LF).
constexpr std::uint8_t EndOfLineCR = 0;
constexpr std::uint8_t EndOfLineCRLF = 1;
constexpr std::uint8_t EndOfLineLF = 2;
// The largest editor line margin a settings file gives: a terminal keeps at most a third of its
// rows as margin, and has at most 32767 of them.
constexpr std::int32_t MaxLineMargin = 32767 / 3;

struct PrefRecord {
    char magic[8];         // 000 "PREF" and four NULs
    std::uint32_t version; // 008 `SettingsVersion`
    std::int32_t mainLeft; // 00C the main window's client rectangle in frame-client pixels
    std::int32_t mainTop;
    std::int32_t mainRight;
    std::int32_t mainBottom;
    std::uint8_t reserved1C[4]; // the areas stored as zero are kept as read
    double pageMarginTop;       // 020 page margins, fractions of the page
    double pageMarginBottom;
    double pageMarginLeft;
    double pageMarginRight;
    std::int32_t printTextSize;    // 040 points
    std::int32_t printFont;        // 044 font number
    std::int32_t editorLineMargin; // 048 lines kept visible around the editor's cursor; >= 1
    std::int32_t textFont;         // 04C font number and size of editor windows
    std::int32_t textSize;
    std::int32_t tabWidth;      // 054 the editor's TAB width; >= 1
    std::uint32_t appWords[4];  // 058 the application's own
    char microChar;             // 068 the micro prefix letter of number texts; 0: unchanged
    std::uint8_t caretShape;    // 069 `ANSITerm::CaretShape`
    std::uint8_t textWrapping;  // 06A printing wraps long lines
    std::uint8_t wholeFileMode; // 06B text buffers load and store through one whole-file image
    std::uint8_t spareFlag;     // 06C no reader in the framework
    std::uint8_t endOfLine;     // 06D `EndOfLineCR`, `EndOfLineCRLF` or `EndOfLineLF`
    std::uint8_t tabMode;       // 06E the editor's TAB mode: 0 align, else fixed
    std::uint8_t moduleSources; // 06F storing sets checks the sums of MO?, DE? and BA? buffers
    std::uint8_t lineWrapMode;  // 070 with it: long lines wrap at the editor's width on loading
    std::uint8_t reserved71;
    std::uint8_t multipleWindows; // 072 edited buffers get windows of their own
    std::uint8_t keypadLayout;    // 073 0: the keypad's -, +, / and * keys are remapped
    std::uint8_t outputCheck;     // 074 the buffer module's check flags
    std::uint8_t inputCheck;      // 075
    std::uint8_t reserved76[2];
    Wind::WindowBounds listBounds;     // 078 the "List" window (the Notebook)
    Wind::WindowBounds otherBounds[2]; // 08C no reader in the framework
    std::uint8_t reservedB4[400];
    std::uint8_t compilerSettings[CompilerAreaSize]; // 244 the compiler interface's
    std::uint8_t reserved2A44[1028];
};

extern PrefRecord Prefs;

// The key-macro file: one block of `MacroKeysSize` bytes holding the nine stored editor
// macros, each in the layout in which the keypad editor records its macro.
constexpr std::int32_t MacroKeysSize = 14160;
constexpr std::uint32_t MacroKeysVersion = 500;
constexpr std::int32_t StoredMacroCount = 9;
constexpr std::int32_t StoredMacroSize = 1572;

struct StoredMacro {
    std::uint32_t count; // the recorded keys + 1: 1 (empty) to MacroKeyLimit + 1
    char name[32];       // NUL-terminated or full
    KeypadEditor::MacroKey keys[KeypadEditor::MacroKeyLimit];
};

struct MacroKeyFile {
    char magic[8];                        // "MACR" and four NULs
    std::uint32_t version;                // `MacroKeysVersion`
    StoredMacro macros[StoredMacroCount]; // stored macro i at index i - 1
};

extern MacroKeyFile MacroKeys;
// The stored macro last chosen, 1 to 9; 1 after the defaults.
extern std::int32_t CurrentMacro;

// The settings reader: `ReadSettingsFile` after the reset; an application may put its own
// here in its set-up.
using SettingsReader = bool (*)(PrefRecord& record);
extern SettingsReader ReadSettingsProc;

// The record zeroed, the framework's defaults (main window 20, 46, 536, 472; page margins
// 0.05, 0.05, 0.125, 0.05; "Courier New" at 12 points for printing and 10 for editing; line
// margin 3; TAB width 3, align mode; application words 1500, 400, 400, 256; the current micro
// letter; caret 2; CR LF; the List window at the main window in the text font and size, its
// two spare copies alike; every flag on except TAB mode, module sources and line wrap), then
// the application's `SettingsDefaults` (which writes into this record), then the compiler's
// area cleared.
void DefaultSettings(PrefRecord& record);

// Start-up: not read yet, `ReadSettingsFile` as the reader, no execute name, the key-macro and
// settings defaults.
void ResetSettings();
// `LoadMacroKeys`, then `Application::SettingsRead` := LoadSettings(Prefs, FALSE), returned.
bool LoadStartupFiles();
// The defaults, then the reader when the application uses files: applied with applyFont and
// TRUE when it read a file; otherwise the defaults again, applied without the font, FALSE.
bool LoadSettings(PrefRecord& record, bool applyFont);
// Reads the settings file (the current directory first, then the start-up one) over the
// record: TRUE when at least its 12-byte header was read and holds "PREF" and version 855; the
// fields a short file leaves out keep what the record held. A TAB width below 1 becomes 3, a
// line margin below 1 becomes 1, an end-of-line byte above 2 CR LF. FALSE leaves the record
// as it was.
bool ReadSettingsFile(PrefRecord& record);
// The record into `Prefs`, and into the live variables: end of line, TAB width, line margin
// and mode, caret shape, the buffer module's check flags, the micro letter (unless 0); with
// applyFont the text font and size of `Application::MainWindow` while it is the current port.
void ApplySettings(const PrefRecord& record, bool applyFont);
// `Prefs` with what is live now: the main window's client rectangle (when there is one), the
// variables that ApplySettings sets, and the List window's bounds while it is open. The
// current port is kept.
void GatherSettings(PrefRecord& record);
// Gathers into `Prefs` and writes the settings file into the start-up directory when the
// application uses files; the write's result (FALSE without files).
bool SaveSettings();
// Loads the settings with the font; when a file was read, the main window goes to its
// rectangle; then the Shell window's buffer is redrawn.
void ReloadSettings();
// While `Application::MainWindow` is the current port: its client area moved and sized to the
// rectangle (frame-client pixels) unless it is there already.
void ApplyMainRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

// Reads the key-macro file when the application uses files. A file that cannot be opened
// keeps the macros; anything but exactly 14160 bytes with "MACR", version 500 and every count
// within 1 to 513 resets them to the defaults.
void LoadMacroKeys();
// Writes the key-macro file into the start-up directory when the application uses files; the
// write's result (FALSE without files).
bool SaveMacroKeys();
// The magic, the version, and nine empty macros (count 1, no name); `CurrentMacro` 1.
void MacroKeyDefaults();

// What failed and why, for an alert and the log, after SaveSettings (or, with macroKeys,
// SaveMacroKeys) gave FALSE: "Save Settings:   " (or "Save Key Macros:   "), the file's
// full path and "   - Failure: " with the file layer's last result in words.
void StoreFailureText(bool macroKeys, CharArray text);

// The byte images of the two files. A settings image of `count` bytes (at most SettingsSize)
// lies over the record: TRUE, with the record filled and checked as ReadSettingsFile does,
// when the header is there and right; FALSE leaves the record alone. A key-macro image is
// taken only when it has exactly MacroKeysSize bytes and passes LoadMacroKeys' checks.
void WriteSettingsImage(const PrefRecord& record, std::uint8_t (&image)[SettingsSize]);
bool ReadSettingsImage(const std::uint8_t* image, std::int32_t count, PrefRecord& record);
void WriteMacroKeysImage(const MacroKeyFile& keys, std::uint8_t (&image)[MacroKeysSize]);
bool ReadMacroKeysImage(const std::uint8_t* image, std::int32_t count, MacroKeyFile& keys);

// The Shell's find (template 155) and replace (template 154, with option TRUE: the replace
// form) dialog on the host's: the texts with their sizes, the editor's search direction and
// the line-number mode, written back when a button other than Cancel ends it; that button's
// id (1, 10, 11, or 2 for Cancel).
std::int32_t StringDialog(CharArray search, CharArray replacement, std::int32_t templateId,
                          bool option, bool& lineMode);

// Item procedures of the Shell's menus that do nothing.
void EmptyItemProcA();
void EmptyItemProcB();

} // namespace Settings
