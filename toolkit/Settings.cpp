// The settings file and the key-macro file of the application.
#include "toolkit/Settings.h"

#include "host/HostText.h"
#include "toolkit/Application.h"
#include "toolkit/GraphicsSetup.h"

namespace Settings {

namespace {

bool initialised = false;

} // namespace

PrefRecord Prefs = {};

void DefaultSettings(PrefRecord& record) {
    record = {};
    record.mainLeft = 20;
    record.mainTop = 46;
    record.mainRight = 536;
    record.mainBottom = 472;
    record.editorLineMargin = 3;
    Host::FontNumberOf("Courier New", record.textFont);
    record.textSize = 10;
    record.tabWidth = 3;
    record.tabMode = 0;
    record.multipleWindows = 1;
    record.keypadLayout = 1;
    record.wholeFileMode = 1;
    record.lineWrapMode = 0;
    record.listBounds = {record.mainLeft,
                         record.mainTop,
                         record.mainRight,
                         record.mainBottom,
                         static_cast<std::int16_t>(record.textFont),
                         static_cast<std::int16_t>(record.textSize)};
}

void ResetSettings() {
    Application::SettingsRead = false;
    DefaultSettings(Prefs);
}

bool LoadStartupFiles() {
    Application::SettingsRead = false;
    return Application::SettingsRead;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    GraphicsSetup::Init();
}

} // namespace Settings
