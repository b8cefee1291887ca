// The settings file and the key-macro file of the application.
#include "toolkit/Settings.h"

#include "toolkit/Application.h"
#include "toolkit/GraphicsSetup.h"

namespace Settings {

namespace {

bool initialised = false;

} // namespace

void ResetSettings() {
    Application::SettingsRead = false;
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
