// Kestrin's settings: the frame's rectangle in the second window bounds record, the Notebook's
// bounds from the List's, and the Save Settings item.
#include "app/KestrinSettings.h"

#include "app/KestrinLog.h"
#include "host/HostWindows.h"
#include "runtime/FileUtil.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "toolkit/Alerts.h"
#include "toolkit/Application.h"
#include "toolkit/Settings.h"

namespace KestrinSettings {

namespace {

// The frame's normal outer rectangle in screen pixels; font 0 and size 0 (or MaximisedMark for
// a frame that was maximised) tell it from the copy of the List's bounds that the framework's
// defaults (and files of earlier versions) hold there, whose size is never below 6.
Wind::WindowBounds& FrameRecord(Settings::PrefRecord& record) {
    return record.otherBounds[0];
}

constexpr std::int16_t MaximisedMark = 1;

bool HoldsFrame(const Wind::WindowBounds& b) {
    return b.font == 0 && (b.size == 0 || b.size == MaximisedMark) && b.right > b.left &&
           b.bottom > b.top;
}

// Why the last reading of a settings file that is there did not take it; "" when it did or
// there was none.
char refusal[160] = "";

bool ReadSettings(Settings::PrefRecord& record) {
    refusal[0] = '\0';
    Files::LastResult = 0;
    if (!Settings::ReadSettingsFile(record)) {
        const std::int32_t code = Files::LastResult;
        if (code == 0) {
            Strings::Assign(refusal, "not a settings file of this version");
        } else if (!Files::IsAbsent(code)) {
            FileUtil::FileErrorText(code, refusal);
        }
        return false;
    }
    const Wind::WindowBounds& frame = FrameRecord(record);
    if (HoldsFrame(frame)) {
        Host::SetFrameRect({frame.left, frame.top, frame.right, frame.bottom});
        if (frame.size == MaximisedMark) {
            Host::SetFrameMaximized(true);
        }
    }
    return true;
}

} // namespace

void NoteStartupReading() {
    if (refusal[0] == '\0') {
        return;
    }
    char line[300];
    Strings::Assign(line, Application::AppName);
    Strings::Append(line, ".Settings could not be used (");
    Strings::Append(line, refusal);
    Strings::Append(line, "): defaults used");
    KestrinLog::Line(line);
}

void SetUp() {
    Settings::ReadSettingsProc = ReadSettings;
}

void Save() {
    Host::Rect frame;
    bool maximised = false;
    Host::GetFramePlacement(frame, maximised);
    FrameRecord(Settings::Prefs) = {frame.left,  frame.top,
                                    frame.right, frame.bottom,
                                    0,           maximised ? MaximisedMark : std::int16_t{0}};
    if (Settings::SaveSettings()) {
        KestrinLog::Line("Settings saved");
        return;
    }
    char text[400];
    Settings::StoreFailureText(false, text);
    KestrinLog::Line(text);
    Alerts::NoteAlert(text);
}

Wind::WindowBounds NotebookBounds(const Wind::WindowBounds& defaults) {
    Wind::WindowBounds bounds = defaults;
    if (Application::SettingsRead) {
        bounds = Settings::Prefs.listBounds;
        Wind::ClampWindBounds(bounds);
    }
    return bounds;
}

} // namespace KestrinSettings
