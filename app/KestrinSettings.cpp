// Kestrin's settings: the frame's rectangle in the second window bounds record, the Notebook's
// bounds from the List's, and the Save Settings item.
#include "app/KestrinSettings.h"

#include "app/KestrinLog.h"
#include "host/HostWindows.h"
#include "runtime/Strings.h"
#include "toolkit/Alerts.h"
#include "toolkit/Application.h"
#include "toolkit/Settings.h"

namespace KestrinSettings {

namespace {

// The frame's outer rectangle in screen pixels; font and size 0 tell it from the copy of the
// List's bounds that the framework's defaults (and files of earlier versions) hold there.
Wind::WindowBounds& FrameRecord(Settings::PrefRecord& record) {
    return record.otherBounds[0];
}

bool HoldsFrame(const Wind::WindowBounds& b) {
    return b.font == 0 && b.size == 0 && b.right > b.left && b.bottom > b.top;
}

bool ReadSettings(Settings::PrefRecord& record) {
    if (!Settings::ReadSettingsFile(record)) {
        return false;
    }
    const Wind::WindowBounds& frame = FrameRecord(record);
    if (HoldsFrame(frame)) {
        Host::SetFrameRect({frame.left, frame.top, frame.right, frame.bottom});
    }
    return true;
}

} // namespace

void SetUp() {
    Settings::ReadSettingsProc = ReadSettings;
}

void Save() {
    Host::Rect frame;
    Host::GetFrameRect(frame);
    FrameRecord(Settings::Prefs) = {frame.left, frame.top, frame.right, frame.bottom, 0, 0};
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
