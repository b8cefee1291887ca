// The test executables' application module.
#include "tests/support/TestApp.h"

#include "runtime/Strings.h"
#include "toolkit/Application.h"

namespace TestApp {

// Plays the application for the host code: SetUp copies the values a test has put here into
// Application's variables, so changes made after it have no effect there. The hooks are optional
// and run when they are set.
const char* Title = "Test Application";
bool UseFiles = false;
Host::Procedure MainProc = nullptr;
Host::Procedure SetUpHook = nullptr;
Host::Procedure SettingsDefaultsHook = nullptr;
int SetUpCalls = 0;

namespace {

bool initialised = false;

void EmptyMain() {}

} // namespace

} // namespace TestApp

namespace AppModule {

void Init() {
    if (TestApp::initialised) {
        return;
    }
    // Set before the call, so that a nested Init returns at once.
    TestApp::initialised = true;
    Strings::Init();
}

void SetUp() {
    ++TestApp::SetUpCalls;
    Strings::Assign(Application::AppName, "TestApp");
    Strings::Assign(Application::AppTitle, FromCString(TestApp::Title));
    Strings::Assign(Application::FileCode, "TEST");
    Application::UseFiles = TestApp::UseFiles;
    Application::MainProc = TestApp::MainProc != nullptr ? TestApp::MainProc : TestApp::EmptyMain;
    // Runs last, so the hook can replace the values assigned above.
    if (TestApp::SetUpHook != nullptr) {
        TestApp::SetUpHook();
    }
}

void SettingsDefaults() {
    if (TestApp::SettingsDefaultsHook != nullptr) {
        TestApp::SettingsDefaultsHook();
    }
}

} // namespace AppModule
