// Alerts and modal questions; answers 1 Yes, 2 Cancel, 3 No.
#include "toolkit/Alerts.h"

#include "host/HostDialogs.h"
#include "host/HostSystem.h"
#include "host/RuntimeSupport.h"
#include "runtime/Strings.h"
#include "runtime/Tone.h"
#include "toolkit/Cursor.h"

namespace Alerts {

namespace {

bool initialised = false;

} // namespace

char LineBreak[2] = "\r";
char TabString[2] = "\t";

namespace {

// The frame of every question: cursor kind kept, tone stopped, arrow shown while asking.
struct QuestionFrame {
    std::int32_t kind;
    QuestionFrame() : kind(Cursor::CursorKind()) {
        Tone::ToneOff();
        Cursor::Arrow();
    }
    ~QuestionFrame() { Cursor::SetCursorKind(kind); }
};

std::int32_t AskHost(ConstCharArray text, std::int32_t alertId) {
    QuestionFrame frame;
    LengthPrefixedString message;
    Host::CToLengthPrefixed(message, text);
    Host::SetAlertText(&message, nullptr, nullptr, nullptr);
    return Host::Alert(alertId, 0);
}

} // namespace

void Beep() {
    Tone::ToneOff();
    Host::SysBeep(1);
}

void BeepKind(double, std::int32_t kind) {
    Tone::ToneOff();
    Host::SysBeep(kind);
}

void NoteAlert(ConstCharArray text) {
    AskHost(text, 131);
}

bool AskYesNo(ConstCharArray text, bool defaultYes) {
    std::int32_t answer = AskHost(text, defaultYes ? 133 : 132);
    return defaultYes ? answer == 1 : answer == 2;
}

std::int32_t YesNoCancel(ConstCharArray text, std::int32_t defaultButton) {
    switch (defaultButton) {
    case 1:
        return AskHost(text, 134);
    case 3: {
        std::int32_t answer = AskHost(text, 135); // Yes 3, Cancel 2, No 1
        return answer == 3 ? 1 : (answer == 1 ? 3 : answer);
    }
    default: {
        std::int32_t answer = AskHost(text, 136); // Yes 3, Cancel 1, No 2
        return answer == 3 ? 1 : (answer == 1 ? 2 : (answer == 2 ? 3 : answer));
    }
    }
}

std::int32_t Alert3(ConstCharArray message, ConstCharArray label1, ConstCharArray label2,
                    ConstCharArray label3, std::int32_t defaultButton) {
    char text[256];
    char labels[3][64];
    Strings::Assign(text, message);
    Strings::Assign(labels[0], label1);
    Strings::Assign(labels[1], label2);
    Strings::Assign(labels[2], label3);
    bool shown = defaultButton >= 1 && defaultButton <= 3 && labels[defaultButton - 1][0] != '\0';
    QuestionFrame frame;
    return Host::ChoiceDialog(text, labels[0], labels[1], labels[2], 137,
                              shown ? defaultButton : 0);
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Strings::Init();
    Tone::Init();
    Cursor::Init();
    LineBreak[0] = '\r';
    LineBreak[1] = '\0';
    TabString[0] = '\t';
    TabString[1] = '\0';
}

} // namespace Alerts
