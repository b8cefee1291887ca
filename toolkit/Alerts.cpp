// Alerts and modal questions; answers 1 Yes, 2 Cancel, 3 No.
#include "toolkit/Alerts.h"

#include <cstring>

#include "host/HostDialogs.h"
#include "host/HostSystem.h"
#include "host/RuntimeSupport.h"
#include "runtime/FileUtil.h"
#include "runtime/NumberScan.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "runtime/TextNumber.h"
#include "runtime/Tone.h"
#include "shell/ShellGlobals.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Cursor.h"
#include "toolkit/InOut.h"

namespace Alerts {

namespace {

// Set before Init calls the other modules, so a call that comes back here while they are still
// starting returns at once.
bool initialised = false;

// The size of the text fields of the entry dialogs: 255 characters and a NUL.
constexpr std::int32_t FieldSize = 256;

// The frame is built before the host asks and ends after the answer is in. The result is the bare
// button number of that alert template, so each caller has to translate it into the 1, 2, 3
// numbering.
std::int32_t AskHost(ConstCharArray text, std::int32_t alertId) {
    QuestionFrame frame;
    LengthPrefixedString message;
    Host::CToLengthPrefixed(message, text);
    Host::SetAlertText(&message, nullptr, nullptr, nullptr);
    return Host::Alert(alertId, 0);
}

// TRUE when the text is a decimal integer of the 32-bit range, -2147483648 included, with
// nothing but blanks around it.
bool WholeInteger(ConstCharArray text, std::int32_t& value) {
    // The scan is allowed 2147483648 so that -2147483648 can be read; the same magnitude without a
    // minus sign is refused by the second half of the test.
    constexpr std::uint32_t Largest = 2147483647u;
    std::uint32_t magnitude = 0;
    bool positive = true;
    bool overflow = false;
    std::int32_t pos = 0;
    if (!NumberScan::ScanDecimal(text, magnitude, positive, overflow, pos, Largest + 1, true) ||
        (positive && magnitude > Largest)) {
        return false;
    }
    // Negated in 64 bits because 2147483648 has no positive 32-bit form. The value is stored
    // before the rest of the text is checked, so it means nothing when the result is FALSE.
    value = positive ? static_cast<std::int32_t>(magnitude)
                     : static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    std::int32_t length = Strings::Length(text);
    // Only blanks may follow the digits; anything else stops the loop short of the length and the
    // text is refused.
    while (pos < length && text[pos] == ' ') {
        ++pos;
    }
    return pos >= length;
}

// The answer to a real-number prompt whose field starts with `field`; the default unless OK was
// pressed on a text that is a number in full.
double AskRealText(ConstCharArray prompt, CharArray field, double defaultValue) {
    double value = 0.0;
    // Cancel skips the conversion. Of the conversion results only -1 is taken as a number in full.
    if (!AskString(prompt, field) || TextNumber::StrToReal(field, value) != -1) {
        return defaultValue;
    }
    return value;
}

} // namespace

char LineBreak[2] = "\r";
char TabString[2] = "\t";

// The kind is read in the initialiser, before Arrow changes the cursor.
QuestionFrame::QuestionFrame(bool stopTone) : kind(Cursor::CursorKind()) {
    if (stopTone) {
        Tone::ToneOff();
    }
    Cursor::Arrow();
}

// Each frame puts back what its own constructor read, so nested frames unwind in the right order.
QuestionFrame::~QuestionFrame() {
    Cursor::SetCursorKind(kind);
}

void Beep() {
    Tone::ToneOff();
    Host::SysBeep(1);
}

void BeepKind(double, std::int32_t kind) {
    Tone::ToneOff();
    Host::SysBeep(kind);
}

void ShellNote(ConstCharArray text) {
    InOut::WriteLn();
    ANSITerm::SetTextMode(ShellGlobals::ShellTerminal, 1);
    InOut::WriteString(text);
    // The mode goes to 0, not to whatever it was before the note.
    ANSITerm::SetTextMode(ShellGlobals::ShellTerminal, 0);
    InOut::WriteLn();
    Beep();
}

void NoteAlert(ConstCharArray text) {
    AskHost(text, 131);
}

void FileErrorAlert(ConstCharArray text) {
    Beep();
    char message[128];
    char error[64];
    // The reason goes in last and gets what room is left: a text of 120 characters and the ": "
    // leave 5 of the 127 for it.
    Strings::Assign(message, text);
    Strings::Append(message, ": ");
    FileUtil::FileErrorText(FileUtil::FileResult(), error);
    Strings::Append(message, error);
    NoteAlert(message);
}

void InfoAlert(ConstCharArray text1, ConstCharArray text2, ConstCharArray text3,
               ConstCharArray text4) {
    QuestionFrame frame;
    LengthPrefixedString lines[4];
    Host::CToLengthPrefixed(lines[0], text1);
    Host::CToLengthPrefixed(lines[1], text2);
    Host::CToLengthPrefixed(lines[2], text3);
    Host::CToLengthPrefixed(lines[3], text4);
    // The texts have to be handed over before Alert shows the template that uses them.
    Host::SetAlertText(&lines[0], &lines[1], &lines[2], &lines[3]);
    Host::Alert(160, 0);
}

bool AskYesNo(ConstCharArray text, bool defaultYes) {
    return YesNo(text, defaultYes ? 1 : 3) == 1;
}

std::int32_t YesNo(ConstCharArray text, std::int32_t defaultButton) {
    if (defaultButton == 1) {
        return AskHost(text, 133) == 1 ? 1 : 3; // Yes 1, No 2
    }
    // Template 132 has its buttons the other way round, so here 2 means Yes. Any other answer
    // counts as No.
    return AskHost(text, 132) == 2 ? 1 : 3; // Yes 2, No 1
}

std::int32_t YesNoCancel(ConstCharArray text, std::int32_t defaultButton) {
    switch (defaultButton) {
    case 1:
        // This template already numbers its buttons as the callers do, so the answer needs no
        // translation.
        return AskHost(text, 134);
    case 3: {
        std::int32_t answer = AskHost(text, 135); // Yes 3, Cancel 2, No 1
        return answer == 3 ? 1 : (answer == 1 ? 3 : answer);
    }
    // Takes 2 and every value outside the numbering. Host button 1 becomes 2 (Cancel), 2 becomes 3
    // (No) and 3 becomes 1 (Yes).
    default: {
        std::int32_t answer = AskHost(text, 136); // Yes 3, Cancel 1, No 2
        return answer == 3 ? 1 : (answer == 1 ? 2 : (answer == 2 ? 3 : answer));
    }
    }
}

std::int32_t Alert3(ConstCharArray message, ConstCharArray label1, ConstCharArray label2,
                    ConstCharArray label3, std::int32_t defaultButton) {
    char text[FieldSize];
    char labels[3][FieldSize];
    Strings::Assign(text, message);
    Strings::Assign(labels[0], label1);
    Strings::Assign(labels[1], label2);
    Strings::Assign(labels[2], label3);
    // The range is tested first, so the index stays within 0 to 2. A default of 2 with an empty
    // second label gives -1, no default button.
    bool shown = defaultButton >= 1 && defaultButton <= 3 && labels[defaultButton - 1][0] != '\0';
    QuestionFrame frame;
    return Host::ChoiceDialog(text, labels[0], labels[1], labels[2], 137,
                              shown ? defaultButton : -1);
}

bool TextDialog(ConstCharArray prompt1, CharArray text1, ConstCharArray prompt2, CharArray text2,
                bool twoFields, std::int32_t templateId) {
    // The host edits these copies, so Cancel leaves the caller's arrays as they were. With one
    // field, the second prompt and text are not read at all.
    char prompts[2][FieldSize];
    char fields[2][FieldSize];
    Strings::Assign(prompts[0], prompt1);
    Strings::Assign(fields[0], text1);
    Strings::Assign(prompts[1], twoFields ? prompt2 : ConstCharArray(""));
    Strings::Assign(fields[1], twoFields ? ConstCharArray(text2) : ConstCharArray(""));
    QuestionFrame frame;
    const bool ok = Host::TextEntryDialog(prompts[0], fields[0], FieldSize, prompts[1], fields[1],
                                          FieldSize, twoFields, templateId);
    if (ok) {
        Strings::Assign(text1, fields[0]);
        if (twoFields) {
            Strings::Assign(text2, fields[1]);
        }
    }
    // A key typed here stays nowhere but in the caller's array.
    std::memset(fields, 0, sizeof fields);
    return ok;
}

bool AskString(ConstCharArray prompt, CharArray text) {
    // Fills the place of the second field, which TextDialog neither reads nor writes when
    // twoFields is FALSE.
    char none[1] = "";
    return TextDialog(prompt, text, "", none, false, 150);
}

bool AskHiddenString(ConstCharArray prompt, CharArray text) {
    char none[1] = "";
    // Emptied in the caller's array itself, so it is empty after Cancel too, whereas AskString
    // then leaves the old text.
    text[0] = '\0';
    return TextDialog(prompt, text, "", none, false, 151);
}

bool AskTwoStrings(ConstCharArray prompt1, CharArray text1, ConstCharArray prompt2,
                   CharArray text2) {
    return TextDialog(prompt1, text1, prompt2, text2, true, 153);
}

std::int32_t AskInteger(ConstCharArray prompt, std::int32_t defaultValue) {
    char field[FieldSize] = "";
    NumberText::AppendInt(defaultValue, field, 0);
    std::int32_t value = 0;
    // Cancel, a malformed number and an accepted default all give the same result; the caller
    // cannot tell them apart.
    if (!AskString(prompt, field) || !WholeInteger(field, value)) {
        return defaultValue;
    }
    return value;
}

double AskReal(ConstCharArray prompt, double defaultValue) {
    char field[FieldSize] = "";
    NumberText::AppendReal(defaultValue, field, 14);
    return AskRealText(prompt, field, defaultValue);
}

double AskFixed(ConstCharArray prompt, double defaultValue, std::int32_t decimals) {
    char field[FieldSize] = "";
    // OK on the untouched field returns the number read back from the text, not the default
    // itself: 3.14159 with 2 decimals comes back as 3.14.
    NumberText::AppendFixed(defaultValue, field, 16, decimals);
    return AskRealText(prompt, field, defaultValue);
}

bool EditText(ConstCharArray prompt, CharArray text, bool returnEndsDialog) {
    char label[FieldSize];
    char field[FieldSize];
    Strings::Assign(label, prompt);
    Strings::Assign(field, text);
    QuestionFrame frame;
    // Only 1 counts as Done; after any other result the caller's text is unchanged. The field
    // holds 255 characters, so no more than that comes back.
    if (Host::EditTextDialog(label, field, FieldSize, 2000, returnEndsDialog) != 1) {
        return false;
    }
    Strings::Assign(text, field);
    return true;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Strings::Init();
    Tone::Init();
    Cursor::Init();
    FileUtil::Init();
    NumberText::Init();
    NumberScan::Init();
    TextNumber::Init();
    InOut::Init();
    ANSITerm::Init();
    ShellGlobals::Init();
    LineBreak[0] = '\r';
    LineBreak[1] = '\0';
    TabString[0] = '\t';
    TabString[1] = '\0';
}

} // namespace Alerts
