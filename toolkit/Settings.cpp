// The settings file and the key-macro file of the application.
#include "toolkit/Settings.h"

#include <algorithm>
#include <cstring>

#include "host/HostDialogs.h"
#include "host/HostPorts.h"
#include "host/HostText.h"
#include "host/HostWindows.h"
#include "runtime/Buffer.h"
#include "runtime/ByteOrder.h"
#include "runtime/FileUtil.h"
#include "runtime/Files.h"
#include "runtime/NumberScan.h"
#include "runtime/Strings.h"
#include "shell/Compiler.h"
#include "shell/EditBuffers.h"
#include "shell/KeypadCommands.h"
#include "shell/ShellCommands.h"
#include "shell/ShellGlobals.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/GraphicsSetup.h"

namespace Settings {

namespace {

// Moves the settings and the key macros between records in memory, little-endian byte images and
// files, and copies settings to and from the live variables of the editor, terminal and file
// modules. Loading settings goes from defaults through the file and a value check to
// ApplySettings; saving goes from GatherSettings through the image to the file. Each record has
// one field list, which serves the writer, the reader and a compile-time layout check. Prefs and
// MacroKeys are the shared copies, and the load and save functions leave the files alone while
// Application::UseFiles is off.
bool initialised = false;

constexpr char SettingsMagic[8] = {'P', 'R', 'E', 'F', 0, 0, 0, 0};
constexpr char MacroKeysMagic[8] = {'M', 'A', 'C', 'R', 0, 0, 0, 0};
constexpr std::int32_t HeaderSize = 12;

// --- The files' fields, each named once with its offset ---------------------------------------

// The same field lists write an image, read one, and (at compile time) check that every field
// starts where the one before it ends.

struct ImageWriter {
    // The image belongs to the caller and its length is not known here, so it must have room for
    // the whole field list that is run over it.
    std::uint8_t* image;
    void Field(std::int32_t at, const std::uint8_t& v) { image[at] = v; }
    void Field(std::int32_t at, const char& v) { image[at] = static_cast<std::uint8_t>(v); }
    void Field(std::int32_t at, const std::int16_t& v) {
        ByteOrder::PutLE16(image, at, static_cast<std::uint16_t>(v));
    }
    void Field(std::int32_t at, const std::int32_t& v) {
        ByteOrder::PutLE32(image, at, static_cast<std::uint32_t>(v));
    }
    void Field(std::int32_t at, const std::uint32_t& v) { ByteOrder::PutLE32(image, at, v); }
    void Field(std::int32_t at, const double& v) { ByteOrder::PutLEDouble(image, at, v); }
    // Arrays are copied as bytes with no change of byte order, so only byte-sized elements have an
    // overload; wider numbers go one element at a time, as appWords does.
    template <std::size_t N>
    void Field(std::int32_t at, const char (&v)[N]) {
        ByteOrder::PutBytes(image, at, v, N);
    }
    template <std::size_t N>
    void Field(std::int32_t at, const std::uint8_t (&v)[N]) {
        ByteOrder::PutBytes(image, at, v, N);
    }
};

// Mirrors ImageWriter's overloads with writable references, so the same field list fills a record.
// The field's type in the record picks the overload and so the number of bytes read.
struct ImageReader {
    const std::uint8_t* image;
    void Field(std::int32_t at, std::uint8_t& v) { v = image[at]; }
    void Field(std::int32_t at, char& v) { v = static_cast<char>(image[at]); }
    void Field(std::int32_t at, std::int16_t& v) {
        v = static_cast<std::int16_t>(ByteOrder::GetLE16(image, at));
    }
    void Field(std::int32_t at, std::int32_t& v) {
        v = static_cast<std::int32_t>(ByteOrder::GetLE32(image, at));
    }
    void Field(std::int32_t at, std::uint32_t& v) { v = ByteOrder::GetLE32(image, at); }
    void Field(std::int32_t at, double& v) { v = ByteOrder::GetLEDouble(image, at); }
    template <std::size_t N>
    void Field(std::int32_t at, char (&v)[N]) {
        ByteOrder::GetBytes(image, at, v, N);
    }
    template <std::size_t N>
    void Field(std::int32_t at, std::uint8_t (&v)[N]) {
        ByteOrder::GetBytes(image, at, v, N);
    }
};

// Every field type is fixed-width, so its stored size is its size in memory.
struct LayoutCheck {
    // The offset at which the next field must start. The 8-byte magic at 0x000 makes it 8, which
    // version at 0x008 meets; the 4 bytes of version then make it 0x00C.
    std::int32_t next = 0;
    bool contiguous = true;
    template <class T>
    constexpr void Field(std::int32_t at, const T&) {
        // Once false it stays false, so a single gap or overlap anywhere fails the whole list.
        contiguous = contiguous && at == next;
        next = at + static_cast<std::int32_t>(sizeof(T));
    }
};

// One window's bounds take 20 bytes: four 4-byte edges, then font and size at 2 bytes each. That
// is why the bounds at 0x078 are followed by the next ones at 0x08C.
template <class Io, class Bounds>
constexpr void BoundsFields(Io& io, std::int32_t at, Bounds& b) {
    io.Field(at, b.left);
    io.Field(at + 4, b.top);
    io.Field(at + 8, b.right);
    io.Field(at + 12, b.bottom);
    io.Field(at + 16, b.font);
    io.Field(at + 18, b.size);
}

// The order of the calls matters as well as the offsets, since LayoutCheck compares each offset
// with the end of the call before it. Record is a template parameter because the writer passes a
// const record and the reader a writable one.
template <class Io, class Record>
constexpr void PrefFields(Io& io, Record& r) {
    io.Field(0x000, r.magic);
    io.Field(0x008, r.version);
    io.Field(0x00C, r.mainLeft);
    io.Field(0x010, r.mainTop);
    io.Field(0x014, r.mainRight);
    io.Field(0x018, r.mainBottom);
    io.Field(0x01C, r.reserved1C);
    io.Field(0x020, r.pageMarginTop);
    io.Field(0x028, r.pageMarginBottom);
    io.Field(0x030, r.pageMarginLeft);
    io.Field(0x038, r.pageMarginRight);
    io.Field(0x040, r.printTextSize);
    io.Field(0x044, r.printFont);
    io.Field(0x048, r.editorLineMargin);
    io.Field(0x04C, r.textFont);
    io.Field(0x050, r.textSize);
    io.Field(0x054, r.tabWidth);
    for (std::int32_t i = 0; i < 4; ++i) {
        // The four words lie at 0x058, 0x05C, 0x060 and 0x064, so the single-byte fields begin at
        // 0x068.
        io.Field(0x058 + 4 * i, r.appWords[i]);
    }
    io.Field(0x068, r.microChar);
    io.Field(0x069, r.caretShape);
    io.Field(0x06A, r.textWrapping);
    io.Field(0x06B, r.wholeFileMode);
    io.Field(0x06C, r.spareFlag);
    io.Field(0x06D, r.endOfLine);
    io.Field(0x06E, r.tabMode);
    io.Field(0x06F, r.moduleSources);
    io.Field(0x070, r.lineWrapMode);
    io.Field(0x071, r.reserved71);
    io.Field(0x072, r.multipleWindows);
    io.Field(0x073, r.keypadLayout);
    io.Field(0x074, r.outputCheck);
    io.Field(0x075, r.inputCheck);
    io.Field(0x076, r.reserved76);
    BoundsFields(io, 0x078, r.listBounds);
    BoundsFields(io, 0x08C, r.otherBounds[0]);
    BoundsFields(io, 0x0A0, r.otherBounds[1]);
    io.Field(0x0B4, r.reservedB4);
    io.Field(0x244, r.compilerSettings);
    io.Field(0x2A44, r.reserved2A44);
}

template <class Io, class Keys>
constexpr void MacroKeyFields(Io& io, Keys& k) {
    io.Field(0x0000, k.magic);
    io.Field(0x0008, k.version);
    for (std::int32_t i = 0; i < StoredMacroCount; ++i) {
        // The stride is StoredMacroSize after the 12-byte header. Within a macro the keys begin at
        // byte 36 and take 3 bytes each, so key 2 has its modifiers at 42, its code at 43 and its
        // character at 44.
        const std::int32_t at = 0x000C + StoredMacroSize * i;
        auto& macro = k.macros[i];
        io.Field(at, macro.count);
        io.Field(at + 4, macro.name);
        for (std::int32_t key = 0; key < KeypadEditor::MacroKeyLimit; ++key) {
            io.Field(at + 36 + 3 * key, macro.keys[key].modifiers);
            io.Field(at + 37 + 3 * key, macro.keys[key].code);
            io.Field(at + 38 + 3 * key, macro.keys[key].ch);
        }
    }
}

// Only types and offsets count here, so an empty record will do. Comparing the end with
// SettingsSize also catches a field missing at the tail, which the contiguity test alone would not
// see.
constexpr bool SettingsLayoutFits() {
    PrefRecord record{};
    LayoutCheck check;
    PrefFields(check, record);
    return check.contiguous && check.next == SettingsSize;
}

constexpr bool MacroKeysLayoutFits() {
    MacroKeyFile keys{};
    LayoutCheck check;
    MacroKeyFields(check, keys);
    return check.contiguous && check.next == MacroKeysSize &&
           HeaderSize + StoredMacroCount * StoredMacroSize == MacroKeysSize;
}

static_assert(SettingsLayoutFits(), "the settings fields must tile the 11848-byte file");
static_assert(MacroKeysLayoutFits(), "the key-macro fields must tile the 14160-byte file");

// Reads 12 bytes, so the count has to be tested first; both callers do that earlier in the same
// condition. The magic is compared over all 8 bytes, zeros included.
bool HeaderIs(const std::uint8_t* image, const char (&magic)[8], std::uint32_t version) {
    return std::memcmp(image, magic, sizeof magic) == 0 && ByteOrder::GetLE32(image, 8) == version;
}

// What a file may hold that the editor cannot work with.
void CheckValues(PrefRecord& record) {
    // Zero and negative widths go back to the default of 3; larger ones are kept as read.
    if (record.tabWidth < 1) {
        record.tabWidth = 3;
    }
    // Here the nearest limit is taken rather than the default: 0 becomes 1, and anything above
    // MaxLineMargin becomes MaxLineMargin.
    record.editorLineMargin = std::clamp(record.editorLineMargin, 1, MaxLineMargin);
    if (record.endOfLine > EndOfLineLF) {
        record.endOfLine = EndOfLineCRLF;
    }
}

constexpr char SettingsExtension[] = ".Settings";
constexpr char MacroKeysExtension[] = ".mac";

// The application's file with the extension (its name cut to 40 characters): read from the
// current directory, else the start-up one, up to count bytes (count := bytes read); written
// into the start-up directory.
void FileName(ConstCharArray extension, char (&name)[40]) {
    Strings::Assign(name, Application::AppName);
    Strings::Append(name, extension);
}

bool ReadBlockFile(ConstCharArray extension, std::int32_t& count, std::uint8_t* image) {
    char name[40];
    FileName(extension, name);
    return Files::ReadFileBlock(name, count, image);
}

bool WriteBlockFile(ConstCharArray extension, std::int32_t count, const std::uint8_t* image) {
    char name[40];
    FileName(extension, name);
    return Files::WriteFileBlock(name, count, image);
}

} // namespace

void StoreFailureText(bool macroKeys, CharArray text) {
    // Taken before the path and text calls and put back at the end, so they cannot change which
    // failure is reported or what the caller finds in LastResult afterwards.
    const std::int32_t failure = Files::LastResult;
    char name[40];
    FileName(FromCString(macroKeys ? MacroKeysExtension : SettingsExtension), name);
    char path[300] = "";
    // Without a start-up path the bare file name is used, so the message names the file in either
    // case.
    if (!Files::StartupFilePath(name, path)) {
        Strings::Assign(path, name);
    }
    char reason[96] = "";
    FileUtil::FileErrorText(failure, reason);
    Strings::Assign(text, FromCString(macroKeys ? "Save Key Macros:   " : "Save Settings:   "));
    Strings::Append(text, path);
    Strings::Append(text, "   - Failure: ");
    Strings::Append(text, reason);
    Files::LastResult = failure;
}

namespace {

void FrameworkDefaults(PrefRecord& r) {
    std::memcpy(r.magic, SettingsMagic, sizeof r.magic);
    r.version = SettingsVersion;
    r.mainLeft = 20;
    r.mainTop = 46;
    r.mainRight = 536;
    r.mainBottom = 472;
    r.pageMarginTop = 0.05;
    r.pageMarginBottom = 0.05;
    r.pageMarginLeft = 0.125;
    r.pageMarginRight = 0.05;
    r.printTextSize = 12;
    Host::FontNumberOf("Courier New", r.printFont);
    r.editorLineMargin = 3;
    // Copied after the font lookup above, so the editor and the printer start with the same font.
    r.textFont = r.printFont;
    r.textSize = 10;
    r.tabWidth = 3;
    r.appWords[0] = 1500;
    r.appWords[1] = 400;
    r.appWords[2] = 400;
    r.appWords[3] = 256;
    // Taken from the number scanner's present state, so this default changes nothing when it is
    // applied.
    r.microChar = NumberScan::GetMicroChar();
    r.caretShape = 2;
    r.textWrapping = 1;
    r.wholeFileMode = 1;
    r.spareFlag = 1;
    r.endOfLine = EndOfLineCRLF;
    r.tabMode = 0;
    r.moduleSources = 0;
    r.lineWrapMode = 0;
    r.multipleWindows = 1;
    r.keypadLayout = 1;
    r.outputCheck = 1;
    r.inputCheck = 1;
    // Built last from the main rectangle, font and size set above, so the list window and both
    // other windows start where the main window does.
    r.listBounds = {r.mainLeft,
                    r.mainTop,
                    r.mainRight,
                    r.mainBottom,
                    static_cast<std::int16_t>(r.textFont),
                    static_cast<std::int16_t>(r.textSize)};
    r.otherBounds[0] = r.listBounds;
    r.otherBounds[1] = r.listBounds;
}

bool MainWindowIsCurrent() {
    Host::PortRecord* port = nullptr;
    Host::GetPort(port);
    // The NIL test keeps a missing main window from matching a missing current port.
    return Application::MainWindow != nullptr && port == Application::MainWindow;
}

} // namespace

PrefRecord Prefs = {};
MacroKeyFile MacroKeys = {};
std::int32_t CurrentMacro = 1;
// The reader can be replaced; LoadSettings treats NIL like a failed read and uses the defaults,
// and ResetSettings puts this one back.
SettingsReader ReadSettingsProc = ReadSettingsFile;

void DefaultSettings(PrefRecord& record) {
    record = {};
    FrameworkDefaults(record);
    // The application writes its defaults into `Prefs`; for another record they go there for
    // the call and `Prefs` is restored.
    if (&record == &Prefs) {
        AppModule::SettingsDefaults();
    } else {
        const PrefRecord saved = Prefs;
        // The framework's defaults go in first, so the application's hook can change single fields
        // on top of them.
        Prefs = record;
        AppModule::SettingsDefaults();
        record = Prefs;
        Prefs = saved;
    }
    // Runs on record after Prefs has been restored, so it reaches the right record in both
    // branches.
    Compiler::ClearCompilerSettings(record);
}

void ResetSettings() {
    Application::SettingsRead = false;
    ReadSettingsProc = ReadSettingsFile;
    Strings::Clear(ShellCommands::ExecuteName);
    MacroKeyDefaults();
    // Fills Prefs without applying it: the live variables keep their values until ApplySettings
    // runs.
    DefaultSettings(Prefs);
}

// The result speaks for the settings file only; trouble with the macro file is dealt with inside
// LoadMacroKeys. The font is not applied at this point.
bool LoadStartupFiles() {
    LoadMacroKeys();
    Application::SettingsRead = LoadSettings(Prefs, false);
    return Application::SettingsRead;
}

bool LoadSettings(PrefRecord& record, bool applyFont) {
    // Needed even when a file follows, because a short file covers only the front of the record
    // and the rest keeps these defaults.
    DefaultSettings(record);
    if (Application::UseFiles && ReadSettingsProc != nullptr && ReadSettingsProc(record)) {
        ApplySettings(record, applyFont);
        return true;
    }
    // Set a second time because a replaced reader may have altered the record before it returned
    // false.
    DefaultSettings(record);
    ApplySettings(record, false);
    return false;
}

// The fields tile the image without gaps, so every byte is written and callers may pass an
// uninitialised array.
void WriteSettingsImage(const PrefRecord& record, std::uint8_t (&image)[SettingsSize]) {
    ImageWriter writer{image};
    PrefFields(writer, record);
}

bool ReadSettingsImage(const std::uint8_t* image, std::int32_t count, PrefRecord& record) {
    // Tested before the record is touched, so a refused image leaves it unchanged.
    if (image == nullptr || count < HeaderSize ||
        !HeaderIs(image, SettingsMagic, SettingsVersion)) {
        return false;
    }
    // A short image lies over the record as it is.
    std::uint8_t whole[SettingsSize];
    // The record is written out first and the image laid over it. A 100-byte image ends just
    // before appWords[3] at 0x064, so that word and all fields after it come back with the values
    // they had; bytes past SettingsSize are ignored.
    WriteSettingsImage(record, whole);
    std::memcpy(whole, image, static_cast<std::size_t>(std::min(count, SettingsSize)));
    ImageReader reader{whole};
    PrefFields(reader, record);
    CheckValues(record);
    return true;
}

bool ReadSettingsFile(PrefRecord& record) {
    std::uint8_t image[SettingsSize];
    // Goes in as the room in the image and comes back as the bytes read, which tells
    // ReadSettingsImage how much of the array is filled.
    std::int32_t count = SettingsSize;
    return ReadBlockFile(SettingsExtension, count, image) &&
           ReadSettingsImage(image, count, record);
}

// Makes record the current settings and passes them to the modules that work by them. record may
// be Prefs itself, in which case there is nothing to copy.
void ApplySettings(const PrefRecord& record, bool applyFont) {
    if (&record != &Prefs) {
        Prefs = record;
    }
    const PrefRecord& r = Prefs;
    // Files numbers the line ends differently: 0 for CR, 1 for CRLF, 2 for LF, with any other
    // setting giving 1. GatherSettings holds the reverse mapping, and the two must change
    // together.
    Files::EndOfLine = r.endOfLine == EndOfLineCR ? 0 : r.endOfLine == EndOfLineLF ? 2 : 1;
    KeypadCommands::TabWidth = r.tabWidth;
    EditBuffers::Editor.lineMargin = r.editorLineMargin;
    KeypadCommands::TabFixed = r.tabMode != 0;
    ANSITerm::CaretShape = r.caretShape;
    Buffer::OutputCheck = r.outputCheck != 0;
    Buffer::InputCheck = r.inputCheck != 0;
    // Zero counts as no character given and leaves the scanner's present one in force.
    if (r.microChar != 0) {
        NumberScan::SetMicroChar(r.microChar);
    }
    // The host's text calls act on the current port, so without this test the font would land on
    // whichever port happened to be current.
    if (applyFont && MainWindowIsCurrent()) {
        Host::SetTextFont(r.textFont);
        Host::SetTextSize(r.textSize);
    }
}

// Starts from Prefs because some fields, such as the page margins and the compiler settings, have
// no live variable to be read from; these carry over as they are.
void GatherSettings(PrefRecord& record) {
    if (&record != &Prefs) {
        record = Prefs;
    }
    Host::PortRecord* saved = nullptr;
    // The current port is switched for the main window's readings and given back at the end.
    Host::GetPort(saved);
    if (Application::MainWindow != nullptr) {
        Host::SetPort(Application::MainWindow);
        // Measured within the frame, the same way ApplyMainRect compares it, so a saved rectangle
        // can be applied again unchanged.
        const Host::Rect client = Wind::ClientInFrame(Application::MainWindow);
        record.mainLeft = client.left;
        record.mainTop = client.top;
        record.mainRight = client.right;
        record.mainBottom = client.bottom;
        // The window's font and size go with its rectangle: the Shell's start-up opens the
        // window with them.
        record.textFont = Host::PortTextFont(Application::MainWindow);
        record.textSize = Host::PortTextSize(Application::MainWindow);
    }
    record.tabWidth = KeypadCommands::TabWidth;
    record.editorLineMargin = EditBuffers::Editor.lineMargin;
    record.caretShape = static_cast<std::uint8_t>(ANSITerm::CaretShape);
    record.endOfLine = Files::EndOfLine == 1   ? EndOfLineCRLF
                       : Files::EndOfLine == 2 ? EndOfLineLF
                                               : EndOfLineCR;
    record.tabMode = KeypadCommands::TabFixed ? 1 : 0;
    record.microChar = NumberScan::GetMicroChar();
    record.outputCheck = Buffer::OutputCheck ? 1 : 0;
    record.inputCheck = Buffer::InputCheck ? 1 : 0;
    EditBuffers::EditState list;
    // Renewed only while the list buffer has a live edit state; otherwise the bounds from the last
    // time are kept.
    if (ShellGlobals::ListBuffer != nullptr &&
        EditBuffers::GetLiveEditState(ShellGlobals::ListBuffer, list)) {
        Wind::GetWindBounds(list.window, record.listBounds);
    }
    Host::SetPort(saved);
}

bool SaveSettings() {
    // Done before the UseFiles test, so Prefs matches the live state even when nothing is written.
    // FALSE therefore means either files switched off or a failed write.
    GatherSettings(Prefs);
    if (!Application::UseFiles) {
        return false;
    }
    std::uint8_t image[SettingsSize];
    WriteSettingsImage(Prefs, image);
    return WriteBlockFile(SettingsExtension, SettingsSize, image);
}

void ReloadSettings() {
    // The main window moves only when a file was read; after a failed read the defaults are in
    // force but the window stays where it is.
    if (LoadSettings(Prefs, true)) {
        ApplyMainRect(Prefs.mainLeft, Prefs.mainTop, Prefs.mainRight, Prefs.mainBottom);
    }
    if (EditBuffers::ShellBuffer != nullptr) {
        EditBuffers::ShowBuffer(EditBuffers::ShellBuffer, false);
    }
}

void ApplyMainRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    if (!MainWindowIsCurrent()) {
        return;
    }
    Host::WindowRecord* window = Application::MainWindow;
    const Host::Rect now = Wind::ClientInFrame(window);
    if (now.left == left && now.top == top && now.right == right && now.bottom == bottom) {
        return;
    }
    // The settings hold edges while this call takes extents: the default 20, 46, 536, 472 gives
    // 516 by 426, which is then moved to 20, 46.
    Host::SizeWindowClient(window, right - left, bottom - top, false);
    Host::MoveWindowTo(window, left, top, false);
}

void MacroKeyDefaults() {
    MacroKeys = {};
    std::memcpy(MacroKeys.magic, MacroKeysMagic, sizeof MacroKeys.magic);
    MacroKeys.version = MacroKeysVersion;
    for (StoredMacro& macro : MacroKeys.macros) {
        // The count is one more than the number of keys held, so 1 stands for an empty macro and
        // MacroKeyLimit + 1 for a full one.
        macro.count = 1;
    }
    CurrentMacro = 1;
}

void WriteMacroKeysImage(const MacroKeyFile& keys, std::uint8_t (&image)[MacroKeysSize]) {
    ImageWriter writer{image};
    MacroKeyFields(writer, keys);
}

bool ReadMacroKeysImage(const std::uint8_t* image, std::int32_t count, MacroKeyFile& keys) {
    // Unlike the settings, the macros must have exactly the full size; a short image is refused,
    // not filled up.
    if (image == nullptr || count != MacroKeysSize ||
        !HeaderIs(image, MacroKeysMagic, MacroKeysVersion)) {
        return false;
    }
    // Read into a local record, so keys changes only after every macro has passed the count test.
    MacroKeyFile read;
    ImageReader reader{image};
    MacroKeyFields(reader, read);
    // Replay reads keys while its position is below the count: more than the keys held would
    // run past them.
    for (const StoredMacro& macro : read.macros) {
        if (macro.count < 1 || macro.count > KeypadEditor::MacroKeyLimit + 1) {
            return false;
        }
    }
    keys = read;
    return true;
}

void LoadMacroKeys() {
    if (!Application::UseFiles) {
        return;
    }
    std::uint8_t image[MacroKeysSize];
    std::int32_t count = MacroKeysSize;
    const bool read = ReadBlockFile(MacroKeysExtension, count, image);
    // A failed read that brought no bytes leaves the macros as they are. Any other failure, or an
    // image that is refused, resets all of them to empty.
    if (!read && count == 0) {
        return;
    }
    if (!read || !ReadMacroKeysImage(image, count, MacroKeys)) {
        MacroKeyDefaults();
    }
}

bool SaveMacroKeys() {
    if (!Application::UseFiles) {
        return false;
    }
    std::uint8_t image[MacroKeysSize];
    WriteMacroKeysImage(MacroKeys, image);
    return WriteBlockFile(MacroKeysExtension, MacroKeysSize, image);
}

std::int32_t StringDialog(CharArray search, CharArray replacement, std::int32_t templateId,
                          bool option, bool& lineMode) {
    // The search direction is no parameter of this function: the dialog is handed
    // EditBuffers::Direction itself.
    return Host::FindDialog(search.chars, search.Size(), replacement.chars, replacement.Size(),
                            option, EditBuffers::Direction, lineMode, templateId);
}

void EmptyItemProcA() {}

void EmptyItemProcB() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    GraphicsSetup::Init();
    Files::Init();
    NumberScan::Init();
    // Only the macros get their defaults here; Prefs stays zeroed until ResetSettings or a load
    // fills it.
    MacroKeyDefaults();
}

} // namespace Settings
