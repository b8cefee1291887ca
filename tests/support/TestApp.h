// The application module of the test executables: what start-up asks of an application,
// settable by each test.
#pragma once

#include "host/HostTypes.h"

namespace TestApp {

// Set before the host runs the main module; copied by the application's set-up.
extern const char* Title;
extern bool UseFiles;
extern Host::Procedure MainProc;
// Called at the end of the set-up when set: what an application may do there.
extern Host::Procedure SetUpHook;
// Called by the settings defaults when set; writes into `Settings::Prefs`.
extern Host::Procedure SettingsDefaultsHook;
// Counts of the protocol's calls.
extern int SetUpCalls;

} // namespace TestApp
