// Macro files: a version line, then per macro an index line and its step lines, written,
// listed on the sequential output, opened with their version check and read into slot arrays.
#include "dialogs/MacroDefs.h"

#include <cstddef>
#include <cstring>

#include "runtime/Buffer.h"
#include "runtime/FileReplacement.h"
#include "runtime/FileUtil.h"
#include "runtime/NumberInput.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "runtime/TextFiles.h"
#include "toolkit/Alerts.h"
#include "toolkit/InOut.h"

namespace MacroDefs {

namespace {

using DialDef::MacroEntry;

constexpr char Magic[] = "MACRO-FILE";
constexpr std::int32_t MagicLength = 10;
constexpr std::int32_t VersionWidth = 11;
constexpr std::int32_t IndexWidth = 3;
// A slot: the name, the comment, then the steps.
constexpr std::int32_t NameSize = 32;
constexpr std::int32_t CommentSize = 96;
constexpr std::int32_t StepsOffset = NameSize + CommentSize;
constexpr std::int32_t StepSize = static_cast<std::int32_t>(sizeof(MacroEntry));
// Lines of this length or shorter carry nothing.
constexpr std::int32_t ShortLine = 5;
constexpr std::int32_t NotFound = -2;
constexpr char Empty[] = "empty";
constexpr std::int32_t EmptyLength = 5;

// The slot array as the caller describes it; every address is computed from these, and only
// the steps that fit in a slot are touched.
class SlotArray {
  public:
    SlotArray(void* first, std::int32_t count, std::int32_t stepsPerMacro, std::int32_t slotSize)
        : first(static_cast<unsigned char*>(first)), count(count < 0 ? 0 : count),
          slotSize(slotSize) {
        const std::int32_t room = slotSize < StepsOffset ? 0 : (slotSize - StepsOffset) / StepSize;
        steps = stepsPerMacro < 0 ? 0 : (stepsPerMacro < room ? stepsPerMacro : room);
    }

    // A slot array that holds at least the name and the comment.
    bool Valid() const { return first != nullptr && slotSize >= StepsOffset; }
    std::int32_t Count() const { return count; }
    std::int32_t Steps() const { return steps; }

    // Macro k, 1..Count.
    char* Name(std::int32_t k) const { return reinterpret_cast<char*>(Slot(k)); }
    char* Comment(std::int32_t k) const { return reinterpret_cast<char*>(Slot(k) + NameSize); }
    MacroEntry Step(std::int32_t k, std::int32_t i) const {
        MacroEntry step;
        std::memcpy(&step, StepAddress(k, i), sizeof step);
        return step;
    }
    void SetStep(std::int32_t k, std::int32_t i, const MacroEntry& step) const {
        std::memcpy(StepAddress(k, i), &step, sizeof step);
    }
    void SetEndMark(std::int32_t k, std::int32_t i) const {
        if (i < steps) {
            MacroEntry end = Step(k, i);
            end.item = 0;
            SetStep(k, i, end);
        }
    }
    void Clear(std::int32_t k) const { Buffer::Fill(Slot(k), slotSize, 0); }
    // Its first step ends it (or it has no room for one).
    bool Empty(std::int32_t k) const { return steps == 0 || DialDef::IsEndMark(Step(k, 0)); }

  private:
    unsigned char* Slot(std::int32_t k) const {
        return first + static_cast<std::ptrdiff_t>(k - 1) * slotSize;
    }
    unsigned char* StepAddress(std::int32_t k, std::int32_t i) const {
        return Slot(k) + StepsOffset + static_cast<std::ptrdiff_t>(i) * StepSize;
    }

    unsigned char* first;
    std::int32_t count;
    std::int32_t slotSize;
    std::int32_t steps = 0;
};

// A slot's text field (at most size - 1 characters up to a NUL) into text, which holds size.
void GetField(const char* field, std::int32_t size, char* text) {
    std::int32_t length = 0;
    while (length < size - 1 && field[length] != '\0') {
        text[length] = field[length];
        ++length;
    }
    text[length] = '\0';
}

// The field := length characters of text, cut to size - 1, the rest zero.
void SetField(char* field, std::int32_t size, const char* text, std::int32_t length) {
    std::memset(field, 0, static_cast<std::size_t>(size));
    std::memcpy(field, text, static_cast<std::size_t>(length < size - 1 ? length : size - 1));
}

// "MACRO-FILE" and the version in width 11.
void VersionLine(std::int32_t version, CharArray line) {
    Strings::Assign(line, Magic);
    NumberText::AppendInt(version, line, VersionWidth);
}

// The index in width 3, " : ", the name, and ";" with the comment when there is one.
void IndexLine(const SlotArray& slots, std::int32_t k, CharArray line) {
    Strings::Clear(line);
    NumberText::AppendInt(k, line, IndexWidth);
    Strings::Append(line, " : ");
    char name[NameSize];
    GetField(slots.Name(k), NameSize, name);
    Strings::Append(line, name);
    char comment[CommentSize];
    GetField(slots.Comment(k), CommentSize, comment);
    if (comment[0] != '\0') {
        Strings::Append(line, ";");
        Strings::Append(line, comment);
    }
}

// "<prefix>'<name>':<gap><text>" as a note.
void FileNote(ConstCharArray prefix, ConstCharArray fileName, ConstCharArray gap,
              ConstCharArray text) {
    char message[512];
    Strings::Assign(message, prefix);
    Strings::Append(message, "'");
    Strings::Append(message, fileName);
    Strings::Append(message, "':");
    Strings::Append(message, gap);
    Strings::Append(message, text);
    Alerts::NoteAlert(message);
}

void SaveError(ConstCharArray fileName, ConstCharArray text) {
    FileNote("Error saving ", fileName, "   ", text);
}

void SaveResultError(ConstCharArray fileName, std::int32_t result) {
    char text[128];
    FileUtil::FileErrorText(result, text);
    SaveError(fileName, text);
}

// A key step's dialog that is not open stops the save: no line could stand for the step.
void ClosedDialogError(ConstCharArray fileName, std::int32_t k, std::int32_t i, char id) {
    char text[128] = "macro ";
    NumberText::AppendInt(k, text, 0);
    Strings::Append(text, ", step ");
    NumberText::AppendInt(i + 1, text, 0);
    Strings::Append(text, ": dialog '");
    const char idText[2] = {id, '\0'};
    Strings::Append(text, idText);
    Strings::Append(text, "' of a key step is not open");
    SaveError(fileName, text);
}

enum class Written { Done, ClosedDialog, Failed };

// Where the lines of a macro file go: a file, or the sequential output as a listing, which has
// an empty line before the version line and before each macro, and lists what it can of a key
// step whose dialog is not open instead of stopping there.
class LineSink {
  public:
    virtual ~LineSink() = default;
    virtual bool Line(const char* text) = 0;
    virtual void Gap() {}
    virtual bool StopsAtClosedDialog() const { return true; }
};

class FileSink : public LineSink {
  public:
    explicit FileSink(Files::FileRec& rec) : rec(rec) {}
    bool Line(const char* text) override {
        std::int32_t length = Strings::Length(FromCString(text));
        return TextFiles::WriteLine(rec, length, text);
    }

  private:
    Files::FileRec& rec;
};

class OutputSink : public LineSink {
  public:
    bool Line(const char* text) override {
        InOut::WriteStringLn(FromCString(text));
        return true;
    }
    void Gap() override { InOut::WriteLn(); }
    bool StopsAtClosedDialog() const override { return false; }
};

// Writes the file's lines; stops at the first line that cannot be written, or, for a file, at
// the first key step whose dialog is not open (k and i tell where).
Written WriteMacroLines(LineSink& sink, std::int32_t version, const SlotArray& slots,
                        DialogFinder finder, std::int32_t& k, std::int32_t& i) {
    char line[256];
    sink.Gap();
    VersionLine(version, line);
    if (!sink.Line(line)) {
        return Written::Failed;
    }
    for (k = 1; k <= slots.Count(); ++k) {
        if (slots.Empty(k)) {
            continue;
        }
        sink.Gap();
        IndexLine(slots, k, line);
        if (!sink.Line(line)) {
            return Written::Failed;
        }
        for (i = 0; i < slots.Steps(); ++i) {
            const MacroEntry step = slots.Step(k, i);
            if (DialDef::IsEndMark(step)) {
                break;
            }
            DialDef::DialogRecord* dialog = nullptr;
            if (step.item == DialDef::KeyStep && sink.StopsAtClosedDialog() &&
                (finder == nullptr || !finder(step.dialogId, dialog))) {
                return Written::ClosedDialog;
            }
            bool hasText = false;
            if (FormatStep(step, line, hasText, finder) && hasText && !sink.Line(line)) {
                return Written::Failed;
            }
        }
    }
    return Written::Done;
}

// The read error's message, on the output and as a note; a file not found while not
// interactive is silent, and only noted when the caller does not report on the output.
void ReadError(ConstCharArray fileName, bool interactive, bool reportOnOutput) {
    const std::int32_t result = Files::LastResult;
    const bool notFound = result == NotFound;
    if (notFound && !interactive) {
        return;
    }
    char text[128];
    FileUtil::FileErrorText(result, text);
    char message[512] = "Error reading '";
    Strings::Append(message, fileName);
    Strings::Append(message, "':  ");
    Strings::Append(message, text);
    if (!reportOnOutput && notFound) {
        Alerts::NoteAlert(message);
        return;
    }
    InOut::WriteStringLn(message);
    Alerts::NoteAlert(message);
}

// The first line's version: a number followed by the end of the line, ';' or a blank.
bool VersionMatches(ConstCharArray line, std::int32_t version) {
    std::int32_t pos = MagicLength;
    std::int32_t found = 0;
    if (!NumberInput::StrToLongInt(line, pos, found)) {
        return false;
    }
    const char after = pos < Strings::Length(line) ? line[pos] : '\0';
    return (after == '\0' || after == ';' || after == ' ') && found == version;
}

// "Load anyway" (TRUE) or "Cancel".
bool LoadAnyway(ConstCharArray line, std::int32_t version) {
    char message[512] = "Version conflict in Macro file: ";
    Strings::Append(message, Alerts::LineBreak);
    Strings::Append(message, "   required: ");
    NumberText::AppendInt(version, message, 0);
    Strings::Append(message, Alerts::LineBreak);
    Strings::Append(message, "   in file: \"");
    const std::int32_t length = Strings::Length(line);
    if (length > MagicLength) {
        Strings::Append(message, ConstCharArray(line.chars + MagicLength, length - MagicLength));
    }
    Strings::Append(message, "\"");
    return Alerts::Alert3(message, "Load anyway", "", "Cancel", 3) == 1;
}

// The index of an index line: its first three characters, taken whole, as a decimal number.
bool ReadIndex(ConstCharArray line, std::int32_t& index) {
    const char digits[IndexWidth + 1] = {line[0], line[1], line[2], '\0'};
    std::int32_t pos = 0;
    return NumberInput::StrToLongInt(digits, pos, index) && pos == IndexWidth;
}

// Name and comment of an index line, from its fourth character on.
void ReadNameAndComment(ConstCharArray line, const SlotArray& slots, std::int32_t k) {
    const std::int32_t length = Strings::Length(line);
    std::int32_t at = IndexWidth;
    while (at < length && (line[at] == ' ' || line[at] == ':')) {
        ++at;
    }
    std::int32_t end = at;
    while (end < length && line[end] != ';') {
        ++end;
    }
    SetField(slots.Name(k), NameSize, line.chars + at, end - at);
    const std::int32_t comment = end < length ? end + 1 : length;
    SetField(slots.Comment(k), CommentSize, line.chars + comment, length - comment);
}

void TooLongError(ConstCharArray fileName, std::int32_t lineNumber, std::int32_t limit) {
    char text[128] = "line ";
    NumberText::AppendInt(lineNumber, text, 0);
    Strings::Append(text, " is longer than ");
    NumberText::AppendInt(limit, text, 0);
    Strings::Append(text, " characters");
    FileNote("Error reading ", fileName, "  ", text);
}

} // namespace

bool SaveMacroFile(ConstCharArray fileName, std::int32_t version, void* firstSlot,
                   std::int32_t count, std::int32_t stepsPerMacro, std::int32_t slotSize,
                   DialogFinder finder) {
    const SlotArray slots(firstSlot, count, stepsPerMacro, slotSize);
    if (!slots.Valid()) {
        return false;
    }
    FileReplacement::Replacement replacement;
    std::int32_t result = replacement.Begin(fileName);
    Files::FileRec rec;
    if (result == 0 && !TextFiles::OpenText(replacement.Name(), nullptr,
                                            Files::OpenWrite | Files::OpenTruncate, rec)) {
        result = replacement.End(Files::LastResult);
    }
    if (result != 0) {
        SaveResultError(fileName, result);
        return false;
    }
    std::int32_t k = 0;
    std::int32_t i = 0;
    FileSink sink(rec);
    const Written written = WriteMacroLines(sink, version, slots, finder, k, i);
    const char id = written == Written::ClosedDialog ? slots.Step(k, i).dialogId : '\0';
    result = written == Written::Failed ? Files::LastResult : 0;
    if (!TextFiles::CloseText(rec) && result == 0) {
        result = Files::LastResult;
    }
    if (written == Written::ClosedDialog) {
        replacement.End(Files::UserError);
        ClosedDialogError(fileName, k, i, id);
        return false;
    }
    result = replacement.End(result);
    if (result != 0) {
        SaveResultError(fileName, result);
        return false;
    }
    return true;
}

void ListMacros(std::int32_t version, void* firstSlot, std::int32_t count,
                std::int32_t stepsPerMacro, std::int32_t slotSize, DialogFinder finder) {
    const SlotArray slots(firstSlot, count, stepsPerMacro, slotSize);
    if (!slots.Valid()) {
        return;
    }
    OutputSink sink;
    std::int32_t k = 0;
    std::int32_t i = 0;
    WriteMacroLines(sink, version, slots, finder, k, i);
}

bool OpenMacroFile(ConstCharArray fileName, std::int32_t version, bool interactive,
                   bool reportOnOutput, CharArray line, Files::FileRec& file) {
    if (line.high >= 0) {
        line[0] = '\0';
    }
    if (!TextFiles::OpenText(fileName, nullptr, Files::OpenRead, file)) {
        ReadError(fileName, interactive, reportOnOutput);
        return false;
    }
    bool tooLong = false;
    if (!ReadMacroLine(file, line, tooLong)) {
        ReadError(fileName, interactive, reportOnOutput);
        TextFiles::CloseText(file);
        return false;
    }
    if (Strings::CompareN(line, Magic, MagicLength, MagicLength, false) != 0 ||
        Strings::Length(line) < MagicLength) {
        if (interactive) {
            char message[512] = "Not a macro file: \"";
            Strings::Append(message, fileName);
            Strings::Append(message, "\".");
            Alerts::NoteAlert(message);
        }
        TextFiles::CloseText(file);
        return false;
    }
    if (VersionMatches(line, version) || LoadAnyway(line, version)) {
        return true;
    }
    TextFiles::CloseText(file);
    return false;
}

bool ReadMacroLine(Files::FileRec& file, CharArray line, bool& tooLong) {
    tooLong = false;
    if (line.high < 0) {
        return false;
    }
    line[0] = '\0';
    if (line.high > 0) {
        std::int32_t count = line.high;
        if (!TextFiles::ReadLine(file, count, line.chars)) {
            line[0] = '\0';
            return false;
        }
        if (count < line.high) {
            return true;
        }
        line[line.high] = '\0';
    }
    // The line filled the buffer: the rest up to its end is read and dropped.
    char rest[256];
    for (;;) {
        std::int32_t count = static_cast<std::int32_t>(sizeof rest);
        if (!TextFiles::ReadLine(file, count, rest)) {
            if (Files::LastResult != Files::EndOfFile || (line.high == 0 && !tooLong)) {
                return false;
            }
            Files::LastResult = 0;
            return true;
        }
        tooLong = tooLong || count > 0;
        if (count < static_cast<std::int32_t>(sizeof rest)) {
            return true;
        }
    }
}

bool LoadMacroFile(ConstCharArray fileName, std::int32_t version, bool interactive, void* firstSlot,
                   std::int32_t count, std::int32_t stepsPerMacro, std::int32_t slotSize,
                   DialogFinder finder, bool allItems) {
    const SlotArray slots(firstSlot, count, stepsPerMacro, slotSize);
    if (!slots.Valid()) {
        return false;
    }
    char line[256];
    Files::FileRec file;
    if (!OpenMacroFile(fileName, version, interactive, interactive, line, file)) {
        return false;
    }
    for (std::int32_t k = 1; k <= slots.Count(); ++k) {
        slots.Clear(k);
        SetField(slots.Name(k), NameSize, Empty, EmptyLength);
    }
    bool ok = true;
    std::int32_t current = 0;
    std::int32_t stepCount = 0;
    std::int32_t lineNumber = 1;
    bool tooLong = false;
    while (ReadMacroLine(file, line, tooLong)) {
        ++lineNumber;
        if (tooLong) {
            TooLongError(fileName, lineNumber, static_cast<std::int32_t>(sizeof line) - 1);
            ok = false;
            break;
        }
        if (Strings::Length(line) <= ShortLine) {
            continue;
        }
        if (line[2] >= '0' && line[2] <= '9') {
            std::int32_t index = 0;
            if (!ReadIndex(line, index)) {
                Alerts::NoteAlert("Error converting macro index!");
                ok = false;
                break;
            }
            if (current != 0) {
                slots.SetEndMark(current, stepCount);
            }
            current = index >= 1 && index <= slots.Count() ? index : 0;
            stepCount = 0;
            if (current != 0) {
                ReadNameAndComment(line, slots, current);
            }
        } else if (current != 0 && stepCount < slots.Steps()) {
            MacroEntry step{};
            if (ParseMacroStep(line, step, finder, allItems)) {
                slots.SetStep(current, stepCount++, step);
            }
        }
    }
    if (ok && Files::LastResult != Files::EndOfFile && Files::LastResult != 0) {
        ReadError(fileName, interactive, interactive);
        ok = false;
    }
    // Every block ends with its end mark, the last one too: a block that repeats an index
    // leaves no steps of the earlier one behind its own.
    if (current != 0) {
        slots.SetEndMark(current, stepCount);
    }
    TextFiles::CloseText(file);
    for (std::int32_t k = 1; k <= slots.Count(); ++k) {
        if (slots.Empty(k)) {
            SetField(slots.Name(k), NameSize, Empty, EmptyLength);
        }
    }
    return ok;
}

} // namespace MacroDefs
