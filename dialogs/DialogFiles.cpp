// Dialog layout files.
#include "dialogs/DialogFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialDraw.h"
#include "dialogs/DialEdit.h"
#include "dialogs/DialShared.h"
#include "dialogs/DialSupport.h"
#include "host/HostPorts.h"
#include "runtime/BinaryFiles.h"
#include "runtime/ByteOrder.h"
#include "runtime/FileReplacement.h"
#include "runtime/FileSelect.h"
#include "runtime/FileUtil.h"
#include "runtime/Files.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "toolkit/Alerts.h"
#include "toolkit/Application.h"

namespace DialogFiles {

namespace {

using ByteOrder::GetLE16;
using ByteOrder::GetLE32;
using ByteOrder::PutLE16;
using ByteOrder::PutLE32;
using DialDef::DialogItem;
using DialDef::DialogRecord;
using DialDef::ItemRect;

bool initialised = false;

// Records longer than this are read this far and the rest skipped.
constexpr std::int32_t BufferLength = 512;

// Header fields.
constexpr std::int32_t VersionWord = 0;
constexpr std::int32_t HeaderLengthField = 4;
constexpr std::int32_t RecordLengthField = 8;
constexpr std::int32_t VersionField = 12;
constexpr std::int32_t OneField = 14;
constexpr std::int32_t ProcessorField = 16;
constexpr std::int32_t IconisedField = 17;
constexpr std::int32_t BoundsField = 24;
constexpr std::int32_t IconBoundsField = 44;
constexpr std::uint8_t ProcessorTag = 1;

// Item record fields.
constexpr std::int32_t NameField = 0;
constexpr std::int32_t KeyCharField = 80;
constexpr std::int32_t KeyCodeField = 81;
constexpr std::int32_t EnabledField = 82;
constexpr std::int32_t VisibleField = 83;
constexpr std::int32_t ActiveField = 84;
constexpr std::int32_t TypeOnlyField = 85;
constexpr std::int32_t TextField = 86;
constexpr std::int32_t UnitField = 166;
constexpr std::int32_t HInsetField = 174;
constexpr std::int32_t VInsetField = 176;
constexpr std::int32_t FontField = 178;
constexpr std::int32_t SizeField = 180;
constexpr std::int32_t StyleField = 183;
constexpr std::int32_t AlignmentField = 184;
constexpr std::int32_t LightField = 185;
constexpr std::int32_t FormatField = 186;
constexpr std::int32_t ZeroTextField = 187;
constexpr std::int32_t AnyModifierField = 188;
constexpr std::int32_t LengthField = 190;
constexpr std::int32_t DigitsField = 192;
constexpr std::int32_t LineHeightField = 194;
constexpr std::int32_t ModifierMaskField = 196;
constexpr std::int32_t FrontOnlyField = 197;
constexpr std::int32_t BackColourField = 198;
constexpr std::int32_t ScaleField = 208;
constexpr std::int32_t RectField = 216;
constexpr std::int32_t TailField = 232;
constexpr std::int32_t BoxPitchField = 248;
constexpr std::int32_t LabelOffsetField = 250;
constexpr std::int32_t FirstBoxField = 252;
constexpr std::int32_t DragTailLength = 40;

// The ranges loaded fields are held within: those that index tables, fields and loops.
constexpr std::uint8_t LastAlignment = 3;
constexpr std::uint8_t LastFormat = DialDef::EngineeringFormat;
constexpr std::uint8_t LastZeroText = 2;
constexpr std::uint8_t StyleBits = 0x7F;
constexpr std::uint8_t ModifierBits = 0x1F;
constexpr std::int16_t MinSize = 5;
constexpr std::int16_t MaxSize = 48;
constexpr std::int16_t MaxDigits = 20;
constexpr std::int16_t MaxBoxes = 16;
constexpr std::int16_t MaxLineHeight = 4000;
constexpr std::uint8_t LastDragState = 3;
// Window coordinates a loaded layout may place the dialog at.
constexpr std::int32_t BoundsLimit = 32767;

std::uint8_t header[HeaderLength];
std::uint8_t record[BufferLength];

// Why the last load refused its file, for the caller that loads without notes.
char refusal[200] = "";

bool HasColourTail(std::uint8_t kind) {
    return kind == DialDef::SwitchItem || kind == DialDef::FramedBoolItem ||
           kind == DialDef::PaneItem || kind == DialDef::OffscreenItem ||
           kind == DialDef::GraphicsWindowItem || kind == DialDef::UserItem;
}

bool IsBoxKind(std::uint8_t kind) {
    return kind == DialDef::CheckBoxItem || kind == DialDef::MultiCheckItem;
}

bool IsDragKind(std::uint8_t kind) {
    return kind == DialDef::DragItem || kind == DialDef::Drag2Item;
}

// The kinds whose record carries the length.
bool HasLength(std::uint8_t kind) {
    return kind == DialDef::FramedNumberItem || IsDragKind(kind) || DialDef::IsListKind(kind);
}

Host::Rect ToHost(const ItemRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

ItemRect ToItem(const Host::Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

std::int32_t GetI32(const std::uint8_t* block, std::int32_t at) {
    return static_cast<std::int32_t>(GetLE32(block, at));
}

std::int16_t GetI16(const std::uint8_t* block, std::int32_t at) {
    return static_cast<std::int16_t>(GetLE16(block, at));
}

void PutI16(std::uint8_t* block, std::int32_t at, std::int32_t v) {
    PutLE16(block, at, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
}

void PutRect(std::uint8_t* block, std::int32_t at, const Host::Rect& r) {
    PutLE32(block, at, static_cast<std::uint32_t>(r.left));
    PutLE32(block, at + 4, static_cast<std::uint32_t>(r.top));
    PutLE32(block, at + 8, static_cast<std::uint32_t>(r.right));
    PutLE32(block, at + 12, static_cast<std::uint32_t>(r.bottom));
}

Host::Rect GetRect(const std::uint8_t* block, std::int32_t at) {
    return {GetI32(block, at), GetI32(block, at + 4), GetI32(block, at + 8),
            GetI32(block, at + 12)};
}

// The characters of text up to its NUL, at most size.
void PutText(std::uint8_t* block, std::int32_t at, const char* text, std::int32_t size) {
    std::int32_t n = 0;
    while (n < size && text[n] != '\0') {
        ++n;
    }
    std::memcpy(block + at, text, static_cast<std::size_t>(n));
}

// A field of the given size into a text of the same size: at most size - 1 characters and the
// NUL, whatever the field holds.
void GetText(const std::uint8_t* block, std::int32_t at, char* text, std::int32_t size) {
    std::int32_t n = 0;
    while (n < size - 1 && block[at + n] != 0) {
        text[n] = static_cast<char>(block[at + n]);
        ++n;
    }
    text[n] = '\0';
}

void PutColour(std::uint8_t* block, std::int32_t at, const Graf::RGBColor& c) {
    PutLE16(block, at, c.red);
    PutLE16(block, at + 2, c.green);
    PutLE16(block, at + 4, c.blue);
}

Graf::RGBColor GetColour(const std::uint8_t* block, std::int32_t at) {
    return {GetLE16(block, at), GetLE16(block, at + 2), GetLE16(block, at + 4)};
}

// A real from a file that is no number reads as 0.
double FiniteOr(double v, double otherwise) {
    return std::isfinite(v) ? v : otherwise;
}

std::int16_t Held(std::int32_t v, std::int32_t low, std::int32_t high) {
    return static_cast<std::int16_t>(std::clamp(v, low, high));
}

// The box pitch times the factor, truncated toward zero; a product that is a whole number in
// exact arithmetic (12 / 1.2) is not cut to the one below by the rounding of 1 / factor.
std::int32_t TruncatedPitch(std::int32_t pitch, double factor) {
    return static_cast<std::int32_t>(std::trunc(pitch * factor + (pitch >= 0 ? 1e-9 : -1e-9)));
}

void AppendName(CharArray message, ConstCharArray name) {
    Strings::Append(message, name);
}

// "<lead>'<name>':   <reason>"
void ReasonNote(ConstCharArray lead, ConstCharArray name, ConstCharArray reason) {
    char message[400];
    Strings::Assign(message, lead);
    AppendName(message, name);
    Strings::Append(message, "':   ");
    Strings::Append(message, reason);
    Alerts::NoteAlert(message);
}

// "<lead>'<name>':   <text of the code>"
void FileErrorNote(ConstCharArray lead, ConstCharArray name, std::int32_t code) {
    char error[128];
    FileUtil::FileErrorText(code, error);
    ReasonNote(lead, name, error);
}

// Bytes [from, to) of the block are all 0.
bool Cleared(const std::uint8_t* block, std::int32_t from, std::int32_t to) {
    return std::all_of(block + from, block + to, [](std::uint8_t b) { return b == 0; });
}

// A header as the store writes it: the constant 1, an iconised flag of 0 or 1 and its unused
// bytes 0.
bool HeaderSound() {
    return GetLE16(header, OneField) == 1 && header[IconisedField] <= 1 &&
           Cleared(header, IconisedField + 1, BoundsField) &&
           Cleared(header, IconBoundsField + 20, HeaderLength);
}

// A record as the store writes it, as far as it was read (bytes): flags 0 or 1 and its unused
// bytes 0.
bool RecordSound(std::int32_t bytes) {
    for (const std::int32_t at : {EnabledField, VisibleField, ActiveField, TypeOnlyField,
                                  LightField, AnyModifierField, FrontOnlyField}) {
        if (at < bytes && record[at] > 1) {
            return false;
        }
    }
    for (const std::int32_t at : {SizeField + 2, AnyModifierField + 1}) {
        if (at < bytes && record[at] != 0) {
            return false;
        }
    }
    const std::int32_t unused = BackColourField + 6;
    return Cleared(record, unused, std::max(unused, std::min(bytes, ScaleField)));
}

bool HasItems(const DialogRecord& dialog) {
    return dialog.itemBuffer != nullptr && DialDef::Item(dialog, 0) != nullptr;
}

// --- Writing ----------------------------------------------------------------------------------

void WriteHeader(const DialogRecord& dialog, double inverse, std::uint8_t* block) {
    std::memset(block, 0, HeaderLength);
    PutLE32(block, VersionWord,
            static_cast<std::uint32_t>(static_cast<std::int32_t>(dialog.version)));
    PutLE32(block, HeaderLengthField, HeaderLength);
    PutLE32(block, RecordLengthField, RecordLength);
    PutI16(block, VersionField, dialog.version);
    PutLE16(block, OneField, 1);
    block[ProcessorField] = ProcessorTag;
    block[IconisedField] = dialog.iconised ? 1 : 0;
    const Wind::WindowBounds* const sources[2] = {&dialog.bounds, &dialog.iconBounds};
    const std::int32_t at[2] = {BoundsField, IconBoundsField};
    for (int i = 0; i < 2; ++i) {
        const Wind::WindowBounds& b = *sources[i];
        Host::Rect r = {b.left, b.top, b.right, b.bottom};
        DialEdit::ScaleItemRect(r, inverse);
        PutRect(block, at[i], r);
        PutI16(block, at[i] + 16, b.font);
        PutI16(block, at[i] + 18, b.size);
    }
}

void WriteItemRecord(const DialogItem& item, double inverse, std::uint8_t* block) {
    std::memset(block, 0, RecordLength);
    PutText(block, NameField, item.name, DialDef::TextSize);
    block[KeyCharField] = static_cast<std::uint8_t>(item.keyChar);
    block[KeyCodeField] = item.keyCode;
    block[EnabledField] = item.enabled ? 1 : 0;
    block[VisibleField] = item.visible ? 1 : 0;
    block[ActiveField] = item.active ? 1 : 0;
    block[TypeOnlyField] = item.typeOnly ? 1 : 0;
    if (!DialDef::IsSecret(item)) {
        PutText(block, TextField, item.text, DialDef::TextSize);
    }
    PutText(block, UnitField, item.unit, DialDef::UnitSize);
    PutI16(block, HInsetField, DialEdit::ScaleLength(item.hInset, inverse));
    PutI16(block, VInsetField, DialEdit::ScaleLength(item.vInset, inverse));
    PutI16(block, FontField, item.font);
    PutI16(block, SizeField, item.size);
    block[StyleField] = item.style;
    block[AlignmentField] = item.alignment;
    block[LightField] = item.light ? 1 : 0;
    block[FormatField] = item.format;
    block[ZeroTextField] = item.zeroText;
    block[AnyModifierField] = item.anyModifier ? 1 : 0;
    if (HasLength(item.kind)) {
        PutI16(block, LengthField, item.length);
    }
    PutI16(block, DigitsField, item.digits);
    PutI16(block, LineHeightField, item.lineHeight);
    block[ModifierMaskField] = item.modifierMask;
    block[FrontOnlyField] = item.frontOnly ? 1 : 0;
    PutColour(block, BackColourField, item.color);
    ByteOrder::PutLEDouble(block, ScaleField, item.scale);
    Host::Rect r = ToHost(item.rect);
    DialEdit::ScaleRect(r, inverse);
    PutRect(block, RectField, r);

    const DialDef::KindTail& tail = item.tail;
    if (HasColourTail(item.kind)) {
        PutColour(block, TailField, tail.onColor);
    } else if (IsBoxKind(item.kind)) {
        Host::Rect box = ToHost(tail.box.rect);
        DialEdit::ScaleRect(box, inverse);
        PutRect(block, TailField, box);
        PutI16(block, BoxPitchField, TruncatedPitch(tail.box.pitch, inverse));
        PutI16(block, LabelOffsetField, DialEdit::ScaleLength(tail.box.labelOffset, inverse));
        PutI16(block, FirstBoxField, tail.box.firstNumber);
    } else if (item.kind == DialDef::FramedNumberItem) {
        PutText(block, TailField, tail.prefix, DialDef::TextSize);
    } else if (IsDragKind(item.kind)) {
        const auto& d = tail.drag;
        ByteOrder::PutLEDouble(block, TailField, d.step);
        ByteOrder::PutLEDouble(block, TailField + 8, d.initialRate);
        ByteOrder::PutLEDouble(block, TailField + 16, d.rate);
        ByteOrder::PutLEDouble(block, TailField + 24, d.reversal);
        PutI16(block, TailField + 32, d.runCount);
        PutI16(block, TailField + 34, d.pixelsPerStep);
        PutI16(block, TailField + 36, d.runLimit);
        block[TailField + 38] = d.state;
        block[TailField + 39] = d.inverted ? 1 : 0;
    } else if (DialDef::IsListKind(item.kind)) {
        block[TailField] = static_cast<std::uint8_t>(tail.list.secondKeyChar);
        block[TailField + 1] = tail.list.secondKeyCode;
    }
}

// The header and items 0..N, made in memory and written at once; the file layer's code of a
// failed write, else 0.
std::int32_t WriteItems(DialogRecord& dialog, Files::FileRec& file) {
    const double inverse = 1.0 / Application::ScreenFactor;
    std::int32_t n = 0;
    while (n <= dialog.itemCount && DialDef::Item(dialog, n) != nullptr) {
        ++n;
    }
    // Kept between stores: a new block of this size would cost more than filling it.
    static std::vector<std::uint8_t> image;
    image.resize(static_cast<std::size_t>(HeaderLength) +
                 static_cast<std::size_t>(RecordLength) * n);
    WriteHeader(dialog, inverse, image.data());
    for (std::int32_t k = 0; k < n; ++k) {
        WriteItemRecord(*DialDef::Item(dialog, k), inverse,
                        image.data() + HeaderLength + static_cast<std::size_t>(RecordLength) * k);
    }
    auto count = static_cast<std::int32_t>(image.size());
    if (!BinaryFiles::WriteBinary(file, count, image.data()) ||
        count != static_cast<std::int32_t>(image.size())) {
        return Files::LastResult != 0 ? Files::LastResult : Files::UserError;
    }
    return 0;
}

// Reads a file in blocks: records are taken from memory, skips move within it when they can.
class Reader {
  public:
    explicit Reader(Files::FileRec& f) : file(f) {}
    // Up to count bytes into to; the number taken (fewer only at the end of the file or after
    // a failed read, which leaves its code in Files::LastResult).
    std::int32_t Read(std::uint8_t* to, std::int32_t count) {
        std::int32_t taken = 0;
        while (taken < count) {
            if (at == filled && !Fill()) {
                break;
            }
            const std::int32_t n = std::min(count - taken, filled - at);
            std::memcpy(to + taken, block + at, static_cast<std::size_t>(n));
            at += n;
            taken += n;
        }
        return taken;
    }
    // Moves on by count bytes from the current position; FALSE when the file cannot.
    bool Skip(std::uint32_t count) {
        const auto left = static_cast<std::uint32_t>(filled - at);
        if (count <= left) {
            at += static_cast<std::int32_t>(count);
            return true;
        }
        const std::uint32_t beyond = count - left;
        at = filled = 0;
        return beyond <= 0x7FFFFFFFu &&
               BinaryFiles::SetFilePos(file, 2, static_cast<std::int32_t>(beyond));
    }

    // Reads on from `position` of the file; FALSE when the file cannot move there.
    bool Restart(std::int32_t position) {
        at = filled = 0;
        return BinaryFiles::SetFilePos(file, 0, position);
    }

  private:
    bool Fill() {
        std::int32_t count = BlockSize;
        at = filled = 0;
        if (!BinaryFiles::ReadBinary(file, count, block) || count <= 0) {
            return false;
        }
        filled = count;
        return true;
    }
    static constexpr std::int32_t BlockSize = 32768;
    Files::FileRec& file;
    std::uint8_t block[BlockSize];
    std::int32_t at = 0;
    std::int32_t filled = 0;
};

// --- Reading ----------------------------------------------------------------------------------

// Clears showErrors, so that no further note follows; TRUE (abort) unless Load was chosen.
bool AskConflict(ConstCharArray message, ConstCharArray loadLabel, bool& showErrors,
                 ConstCharArray name) {
    showErrors = false;
    char fileName[256] = "";
    Files::GetFileName(name, fileName);
    char text[400];
    Strings::Assign(text, message);
    Strings::Append(text, " loading \"");
    Strings::Append(text, fileName);
    Strings::Append(text, "\":");
    const bool canLoad = Strings::Length(loadLabel) > 0;
    if (!canLoad) {
        Strings::Append(text, "\" loading aborted.");
    }
    Alerts::Beep();
    return Alerts::Alert3(text, "", loadLabel, "Abort", 3) == 3;
}

// FALSE for a short or failed read and for a conflict answered with Abort; recordLength then
// holds the record length the file gives, and the header stays for ApplyHeader.
bool ReadHeader(const DialogRecord& dialog, Reader& file, std::uint32_t& recordLength,
                bool& showErrors, ConstCharArray name) {
    std::memset(header, 0, sizeof header);
    if (file.Read(header, HeaderLength) != HeaderLength) {
        if (Files::LastResult == 0) {
            Files::LastResult = Files::EndOfFile;
        }
        return false;
    }
    const auto fileVersion = GetI16(header, VersionField);
    bool abort = false;
    if (GetLE32(header, HeaderLengthField) != HeaderLength) {
        abort = AskConflict("Header Length conflict", "", showErrors, name);
    } else if (header[ProcessorField] != ProcessorTag) {
        abort = AskConflict("Version conflict (wrong CPU)", "", showErrors, name);
    } else if (!HeaderSound() || GetLE32(header, RecordLengthField) == 0) {
        Strings::Assign(refusal, "damaged header");
        return false;
    } else if (dialog.version != 0 && dialog.version != fileVersion) {
        abort = AskConflict("Version conflict", "Load", showErrors, name);
    }
    if (abort) {
        return false;
    }
    recordLength = GetLE32(header, RecordLengthField);
    return true;
}

// Window bounds in layout units moved to lie inside the frame, title bar included, and cut to
// its size when larger; nothing while there is no frame.
void KeepInsideFrame(Wind::WindowBounds& b) {
    Host::Rect frame = Host::ScreenRect;
    if (frame.right <= frame.left || frame.bottom <= frame.top) {
        return;
    }
    // Kept a pixel short of each edge: scaled back, the bounds may round up by one.
    frame.right -= 1;
    frame.bottom -= 1;
    DialEdit::ScaleItemRect(frame, 1.0 / Application::ScreenFactor);
    const std::int32_t top = frame.top + Wind::TitleBarHeight();
    const std::int32_t width = std::clamp(b.right - b.left, 0, frame.right - frame.left);
    const std::int32_t height = std::clamp(b.bottom - b.top, 0, std::max(frame.bottom - top, 0));
    b.left = std::clamp(b.left, frame.left, frame.right - width);
    b.top = std::clamp(b.top, top, std::max(frame.bottom - height, top));
    b.right = b.left + width;
    b.bottom = b.top + height;
}

// The header read last into the dialog: its version, iconised flag and window bounds (in
// layout units). Only once its records were read too, so that a file that fails changes none.
void ApplyHeader(DialogRecord& dialog) {
    dialog.version = GetI16(header, VersionField);
    dialog.iconised = header[IconisedField] != 0;
    Wind::WindowBounds* const targets[2] = {&dialog.bounds, &dialog.iconBounds};
    const std::int32_t at[2] = {BoundsField, IconBoundsField};
    for (int i = 0; i < 2; ++i) {
        const Host::Rect r = GetRect(header, at[i]);
        Wind::WindowBounds& b = *targets[i];
        b.left = std::clamp(r.left, -BoundsLimit, BoundsLimit);
        b.top = std::clamp(r.top, -BoundsLimit, BoundsLimit);
        b.right = std::clamp(r.right, -BoundsLimit, BoundsLimit);
        b.bottom = std::clamp(r.bottom, -BoundsLimit, BoundsLimit);
        b.font = GetI16(header, at[i] + 16);
        b.size = GetI16(header, at[i] + 18);
    }
    KeepInsideFrame(dialog.bounds);
}

void ReadItemRecord(DialogItem& item) {
    item.keyChar = static_cast<char>(record[KeyCharField]);
    item.keyCode = record[KeyCodeField];
    item.enabled = record[EnabledField] != 0;
    item.visible = record[VisibleField] != 0;
    item.active = record[ActiveField] != 0;
    item.typeOnly = record[TypeOnlyField] != 0;
    if (!DialDef::IsSecret(item)) {
        GetText(record, TextField, item.text, DialDef::TextSize);
    }
    GetText(record, UnitField, item.unit, DialDef::UnitSize);
    item.hInset = GetI16(record, HInsetField);
    item.vInset = GetI16(record, VInsetField);
    item.font = std::max<std::int16_t>(GetI16(record, FontField), 0);
    item.size = Held(GetI16(record, SizeField), MinSize, MaxSize);
    item.style = record[StyleField] & StyleBits;
    item.alignment = std::min(record[AlignmentField], LastAlignment);
    item.light = record[LightField] != 0;
    item.format = std::min(record[FormatField], LastFormat);
    item.zeroText = std::min(record[ZeroTextField], LastZeroText);
    item.anyModifier = record[AnyModifierField] != 0;
    item.digits = item.kind == DialDef::MultiCheckItem
                      ? Held(GetI16(record, DigitsField), 1, MaxBoxes)
                      : Held(GetI16(record, DigitsField), 0, MaxDigits);
    item.lineHeight = Held(GetI16(record, LineHeightField), 0, MaxLineHeight);
    item.modifierMask = record[ModifierMaskField] & ModifierBits;
    item.frontOnly = record[FrontOnlyField] != 0;
    item.color = GetColour(record, BackColourField);
    const double scale = ByteOrder::GetLEDouble(record, ScaleField);
    if (std::isfinite(scale) && scale != 0.0) {
        item.scale = scale;
    }
    item.rect = ToItem(GetRect(record, RectField));

    DialDef::KindTail& tail = item.tail;
    if (HasLength(item.kind)) {
        item.length = Held(GetI16(record, LengthField), 1, DialDef::TextSize);
    }
    if (HasColourTail(item.kind)) {
        tail.onColor = GetColour(record, TailField);
    } else if (IsBoxKind(item.kind)) {
        tail.box.rect = ToItem(GetRect(record, TailField));
        tail.box.pitch = GetI16(record, BoxPitchField);
        tail.box.labelOffset = GetI16(record, LabelOffsetField);
        tail.box.firstNumber = GetI16(record, FirstBoxField);
    } else if (item.kind == DialDef::FramedNumberItem) {
        GetText(record, TailField, tail.prefix, DialDef::TextSize);
    } else if (IsDragKind(item.kind)) {
        auto& d = tail.drag;
        d.step = FiniteOr(ByteOrder::GetLEDouble(record, TailField), 0);
        d.initialRate = FiniteOr(ByteOrder::GetLEDouble(record, TailField + 8), 0);
        d.rate = FiniteOr(ByteOrder::GetLEDouble(record, TailField + 16), 0);
        d.reversal = FiniteOr(ByteOrder::GetLEDouble(record, TailField + 24), 0);
        d.runCount = GetI16(record, TailField + 32);
        d.pixelsPerStep = GetI16(record, TailField + 34);
        d.runLimit = GetI16(record, TailField + 36);
        d.state = std::min(record[TailField + 38], LastDragState);
        d.inverted = record[TailField + 39] != 0;
    } else if (DialDef::IsListKind(item.kind)) {
        tail.list.secondKeyChar = static_cast<char>(record[TailField]);
        tail.list.secondKeyCode = record[TailField + 1];
    }
}

// The first record, into item 0, the dialog window. A value the window cannot be opened with
// keeps the defined one: a dialog whose layout loaded is not defined again, so it would never
// open. The one such field is the title (an empty one is refused).
void ReadWindowRecord(DialogItem& window) {
    char title[DialDef::TextSize];
    Strings::Assign(title, window.text);
    ReadItemRecord(window);
    if (window.text[0] == '\0') {
        Strings::Assign(window.text, title);
    }
}

// The item after `last` (wrapping round to 1, up to `last` itself) whose name is the record's;
// 0 when none.
std::int32_t MatchItem(const DialogRecord& dialog, std::int32_t last) {
    char name[DialDef::TextSize];
    GetText(record, NameField, name, DialDef::TextSize);
    const std::int32_t n = dialog.itemCount;
    for (std::int32_t step = 1; step <= n; ++step) {
        const std::int32_t k = (last + step - 1) % n + 1;
        const DialogItem* item = DialDef::Item(dialog, k);
        if (item != nullptr && Strings::Equal(item->name, name)) {
            return k;
        }
    }
    return 0;
}

// Reads one record into the record buffer, cleared first; FALSE at a short or failed read.
bool ReadRecord(Reader& file, std::int32_t bytes) {
    std::memset(record, 0, sizeof record);
    return bytes > 0 && file.Read(record, bytes) == bytes;
}

// The file holds the header and whole records: one cut short is refused, not read up to its
// last whole record.
bool WholeRecords(const Files::FileRec& file, std::uint32_t recordLength) {
    std::int32_t size = 0;
    if (!BinaryFiles::GetFileEOF(file, size)) {
        return false;
    }
    const auto records = static_cast<std::int64_t>(size) - HeaderLength;
    if (records < static_cast<std::int64_t>(recordLength) || records % recordLength != 0) {
        Strings::Assign(refusal, "the file ends inside a record (cut short)");
        return false;
    }
    return true;
}

// TRUE when at least the first record was read (into item 0); read[k] is set for each item k
// a record was read into. Every record is checked before any is taken: a file with a damaged
// record changes no item.
bool ReadItems(DialogRecord& dialog, Reader& file, std::uint32_t recordLength,
               std::vector<bool>& read) {
    read.assign(static_cast<std::size_t>(std::max<std::int32_t>(dialog.itemCount, 0)) + 1, false);
    const auto bytes =
        static_cast<std::int32_t>(std::min<std::uint32_t>(recordLength, BufferLength));
    const std::uint32_t excess = recordLength > BufferLength ? recordLength - BufferLength : 0;
    // The records are checked on a first reading and taken on a second one, from the cache.
    std::int32_t sound = 0;
    while (ReadRecord(file, bytes)) {
        if (!RecordSound(bytes)) {
            Strings::Assign(refusal, "damaged record ");
            NumberText::AppendInt(sound, refusal, 0);
            return false;
        }
        ++sound;
        if (excess > 0 && !file.Skip(excess)) {
            break;
        }
    }
    if (sound == 0) {
        if (Files::LastResult == 0) {
            Files::LastResult = Files::EndOfFile;
        }
        return false;
    }
    if (!file.Restart(HeaderLength)) {
        return false;
    }
    std::int32_t last = 0;
    for (std::int32_t n = 0; n < sound && ReadRecord(file, bytes); ++n) {
        if (n == 0) {
            ReadWindowRecord(*DialDef::Item(dialog, 0));
            read[0] = true;
        } else {
            const std::int32_t k = MatchItem(dialog, last);
            if (k > 0) {
                ReadItemRecord(*DialDef::Item(dialog, k));
                read[static_cast<std::size_t>(k)] = true;
                last = k;
            }
        }
        if (excess > 0 && !file.Skip(excess)) {
            break;
        }
    }
    return true;
}

// A layout loaded into an open dialog: the geometry it read made pixels (an item it held no
// record for is in pixels already), the items that depend on their size set up again, the
// window placed.
void PlaceOpenDialog(DialogRecord& dialog, const std::vector<bool>& read) {
    const double factor = Application::ScreenFactor;
    for (Wind::WindowBounds* b : {&dialog.bounds, &dialog.iconBounds}) {
        Host::Rect r = {b->left, b->top, b->right, b->bottom};
        DialEdit::ScaleItemRect(r, factor);
        b->left = r.left;
        b->top = r.top;
        b->right = r.right;
        b->bottom = r.bottom;
    }
    for (std::int32_t k = 1; k <= dialog.itemCount; ++k) {
        DialogItem* item = DialDef::Item(dialog, k);
        if (item != nullptr && read[static_cast<std::size_t>(k)]) {
            Dial::ScaleItemGeometry(*item, factor);
        }
    }
    DialSupport::SavedState save;
    if (DialSupport::EnterDialog(save, &dialog)) {
        for (std::int32_t k = 1; k <= dialog.itemCount; ++k) {
            Dial::ItemMoved(static_cast<std::int16_t>(k), 0, 0);
        }
        DialSupport::LeaveDialog(save);
    }
    Dial::PlaceDialog(&dialog);
}

} // namespace

void MakeFileName(const DialogRecord& dialog, CharArray name) {
    char made[DialDef::TextSize + 5] = "";
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < DialDef::TextSize && dialog.name[i] != '\0'; ++i) {
        const char ch = dialog.name[i];
        if (ch == '/' || ch == ':' || ch == '\\') {
            continue;
        }
        made[n++] = ch == ' ' ? '_' : ch;
    }
    made[n] = '\0';
    Strings::Append(made, ".dia");
    Strings::Assign(name, made);
}

bool StoreDialogFile(DialogRecord& dialog, CharArray name) {
    if (name.Size() > 0 && name[0] == '\0') {
        MakeFileName(dialog, name);
    }
    if (!HasItems(dialog)) {
        Alerts::NoteAlert("Error: no buffer allocated!");
        return false;
    }
    if (!dialog.storable) {
        Alerts::NoteAlert("Error: this dialog cannot be stored!");
        return false;
    }
    DialDef::StoreDialogBounds(&dialog);
    char savedType[4];
    FileUtil::GetFileType(savedType);
    FileUtil::SetFileType(ConstCharArray(Application::FileCode, 3));
    FileReplacement::Replacement replacement;
    std::int32_t result = replacement.Begin(name);
    const bool begun = result == 0;
    Files::FileRec file;
    bool opened = false;
    if (begun) {
        opened = BinaryFiles::OpenBinary(replacement.Name(), nullptr,
                                         Files::OpenWrite | Files::OpenTruncate, file);
        result = opened ? 0 : Files::LastResult;
    }
    FileUtil::SetFileType(ConstCharArray(savedType, 3));
    if (opened) {
        result = WriteItems(dialog, file);
        if (!BinaryFiles::CloseBinary(file) && result == 0) {
            result = Files::LastResult;
        }
    }
    if (begun) {
        result = replacement.End(result);
    }
    Files::LastResult = result;
    if (result != 0) {
        FileErrorNote("Error storing '", name, result);
        return false;
    }
    return true;
}

bool LoadDialogFile(DialogRecord& dialog, CharArray name, bool showErrors) {
    if (!HasItems(dialog)) {
        if (showErrors) {
            Alerts::NoteAlert("Error: no buffer allocated!");
        }
        return false;
    }
    if (name.Size() > 0 && name[0] == '\0') {
        MakeFileName(dialog, name);
    }
    if (!dialog.storable) {
        if (showErrors) {
            Alerts::NoteAlert("Error: dialog not setup to be read!");
        }
        return false;
    }
    refusal[0] = '\0';
    Files::FileRec file;
    if (!BinaryFiles::OpenBinary(name, nullptr, Files::OpenRead, file)) {
        const std::int32_t code = Files::LastResult;
        if (!Files::IsAbsent(code)) {
            FileUtil::FileErrorText(code, refusal);
        }
        if (!showErrors) {
            return true;
        }
        FileUtil::FileErrorText(code, refusal);
        ReasonNote("Error loading '", name, refusal);
        return false;
    }
    std::uint32_t recordLength = 0;
    Files::LastResult = 0;
    // The reader's block is kept off the stack.
    auto reader = std::make_unique<Reader>(file);
    std::vector<bool> read;
    const bool loaded = ReadHeader(dialog, *reader, recordLength, showErrors, name) &&
                        WholeRecords(file, recordLength) &&
                        ReadItems(dialog, *reader, recordLength, read);
    const std::int32_t code = Files::LastResult;
    if (!loaded && refusal[0] == '\0') {
        FileUtil::FileErrorText(code, refusal);
    }
    BinaryFiles::CloseBinary(file);
    if (loaded) {
        ApplyHeader(dialog);
        if (Dial::IsOpen(&dialog)) {
            PlaceOpenDialog(dialog, read);
        }
        return true;
    }
    if (showErrors) {
        ReasonNote("Error loading '", name, refusal);
    }
    return false;
}

void LastRefusal(CharArray reason) {
    Strings::Assign(reason, refusal);
}

bool SelectFile(CharArray name, ConstCharArray filter, ConstCharArray prompt, std::int32_t flags) {
    if ((flags & FileSelect::OpenFile) != 0) {
        FileSelect::SetDialogKind("LOAD");
    }
    return FileSelect::FileDialog(name, filter, flags, prompt);
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    DialDef::Init();
    Dial::Init();
    BinaryFiles::Init();
    FileUtil::Init();
    Files::Init();
    Alerts::Init();
    Application::Init();
}

} // namespace DialogFiles
