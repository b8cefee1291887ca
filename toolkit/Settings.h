// The settings file and the key-macro file of the application.
#pragma once

#include <cstdint>

#include "toolkit/Wind.h"

namespace Settings {

void Init();

// The application's settings in memory. Only the fields read so far are here; the settings
// file, its other fields and their readers come with the settings files.
struct PrefRecord {
    std::int32_t mainLeft; // the main window's client rectangle in frame-client pixels
    std::int32_t mainTop;
    std::int32_t mainRight;
    std::int32_t mainBottom;
    std::int32_t editorLineMargin; // lines kept visible around the editor's cursor
    std::int32_t textFont;         // font number and size of editor windows
    std::int32_t textSize;
    std::int32_t tabWidth;         // the editor's TAB width
    std::uint8_t tabMode;          // the editor's TAB mode: 0 align, else fixed
    std::uint8_t multipleWindows;  // edited buffers get windows of their own
    std::uint8_t keypadLayout;     // 0: the keypad's -, +, / and * keys are remapped
    std::uint8_t wholeFileMode;    // text buffers load and store through one whole-file image
    std::uint8_t lineWrapMode;     // with it: long lines wrap at the editor's width on loading
    Wind::WindowBounds listBounds; // the "List" window (the Notebook)
};

extern PrefRecord Prefs;

// The defaults: main window 20, 46, 536, 472; line margin 3; "Courier New" at 10 points; TAB
// width 3, align mode; multiple windows on; keypad layout 1; whole-file mode on, line wrap
// off; the List window at the main window's rectangle in the text font and size.
void DefaultSettings(PrefRecord& record);

// Start-up: not read yet, the settings defaults into `Prefs`.
void ResetSettings();
// Reads the key-macro and settings files when the application uses files; TRUE when the
// settings file was read (also kept in `Application::SettingsRead`).
bool LoadStartupFiles();

} // namespace Settings
