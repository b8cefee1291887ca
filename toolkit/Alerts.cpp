// Alerts and modal questions; answers 1 Yes, 2 Cancel, 3 No.
#include "toolkit/Alerts.h"

#include "host/HostDialogs.h"
#include "host/HostSystem.h"
#include "host/RuntimeSupport.h"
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
std::int32_t AskHost(ConstCharArray text, std::int32_t alertId) {
    std::int32_t kind = Cursor::CursorKind();
    Tone::ToneOff();
    Cursor::Arrow();
    LengthPrefixedString message;
    Host::CToLengthPrefixed(message, text);
    Host::SetAlertText(&message, nullptr, nullptr, nullptr);
    std::int32_t answer = Host::Alert(alertId, 0);
    Cursor::SetCursorKind(kind);
    return answer;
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

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Tone::Init();
    Cursor::Init();
    LineBreak[0] = '\r';
    LineBreak[1] = '\0';
    TabString[0] = '\t';
    TabString[1] = '\0';
}

} // namespace Alerts
