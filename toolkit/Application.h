// The application frame: the application protocol, start-up, splash and about box, quitting.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"
#include "runtime/OpenArray.h"

// The application protocol: supplied by the one application module linked with the framework.
namespace AppModule {

// Module initialisation (called among `Application::Init`'s imports).
void Init();
// Called once by `Application::StartUp`, after the file and settings defaults and before the
// settings files are read. Must set AppName, AppTitle, FileCode, MainProc and UseFiles.
void SetUp();
// Writes the application's settings defaults straight into the settings record.
void SettingsDefaults();

} // namespace AppModule

namespace Application {

// Set by the application. AppName names the settings and key-macro files; AppTitle is shown
// in the splash, the about box and the quit question; FileCode has four characters, no NUL.
extern char AppName[40];
extern char AppTitle[40];
extern char FileCode[4];
extern bool UseFiles;
// Called with no test for NIL when the Shell starts it.
extern Host::Procedure MainProc;

// The quit command; `DefaultQuit` from start-up on.
extern Host::Procedure QuitProc;
extern bool SettingsRead;
// TRUE while the program is deactivated.
extern bool InBackground;
// Horizontal pixels per inch x 0.9 / 72 (1.2 at 96); text sizes are multiplied by FontFactor.
extern double ScreenFactor;
extern double FontFactor;
// The Shell window (NIL until the Shell's start-up) and the splash and about window (NIL
// when closed).
extern Host::WindowRecord* MainWindow;
extern Host::WindowRecord* LogoWindow;
// String resource 0: the application's name and version.
extern char VersionLine[80];
// The last splash message, kept for redraws.
extern char SplashMessage[80];
// Cleared before the application's set-up runs; the framework never reads them.
extern std::uint32_t AppWords[10];
// Called after every splash message and progress mark; empty by default.
extern Host::Procedure SplashHook;

void Init();

// The first start-up step after the tone.
void StartUp();
// Opens the logo window if needed and shows `text` in its message line.
void ShowStartupMessage(ConstCharArray text);
// Draws one mark character in the logo window, if open; only the latest mark is visible.
void ShowProgressMark(char ch);
void RedrawSplash();
// Opens the logo window at the scaled rectangle, or brings the open one to the front; TRUE
// when it is open afterwards.
bool OpenLogoWindow(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
void DrawLogoWindow();
void DrawAboutBox();
// The modal about box: closes on a key, a single click, a menu command or an OS switch.
void ShowAboutBox();
void CloseAboutBox();

// Never return: Terminate runs the termination procedures, then leaves like ExitProgram
// through the host's HALT return point.
[[noreturn]] void Terminate();
[[noreturn]] void ExitProgram();
// The fatal-error exit: a note with `text` (when not empty), then ExitProgram.
[[noreturn]] void HaltWithMessage(ConstCharArray text);

// A module that holds text of its own (text that is none of the user's buffers) asks about it
// before the quit offers the modified buffers. FALSE stops the quit: the user cancelled, or the
// text could not be stored and is kept.
using QuitCheck = bool (*)();
// Registers a check with the quit; checks run in the order they were registered, and one
// registered already is not added again.
void AddQuitCheck(QuitCheck check);
// Runs the registered checks in order; FALSE as soon as one stops the quit.
bool RunQuitChecks();

// Terminates unless a quit check stops it, or modified text is left and the user cancels the
// quit question (or a store failed and the user does not quit anyway).
void DefaultQuit();
void CallQuitProc();

// The blank- or comma-separated token of the command line in which `key` ends (found without
// regard to case), or the contents of a quoted token that ends exactly with it. FALSE, and
// `value` unchanged, when the key is not there.
bool GetCommandLineOption(CharArray value, ConstCharArray key);

// 2 Windows NT, 3 Windows 9x, 4 Win32s.
std::uint32_t OSKind();

// Centres the frame at width and height times ScreenFactor.
void CenterMainWindow(std::int32_t width, std::int32_t height);

// v rounded half away from zero, held to the 32-bit range (not a number gives 0).
std::int32_t RoundHalfAway(double v);

// A text size in points times FontFactor, rounded half away from zero.
std::int32_t ScaleText(std::int32_t points);

// v x ScreenFactor rounded half away from zero: logo units to pixels.
std::int32_t ScaleToScreen(double v);

} // namespace Application
