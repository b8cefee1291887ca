// The settings file and the key-macro file of the application.
#pragma once

#include <cstdint>

namespace Settings {

void Init();

// Start-up: not read yet, the default reader, settings and key-macro defaults.
void ResetSettings();
// Reads the key-macro and settings files when the application uses files; TRUE when the
// settings file was read (also kept in `Application::SettingsRead`).
bool LoadStartupFiles();

} // namespace Settings
