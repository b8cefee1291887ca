// Kestrin: the application module linked with the framework.
#include "runtime/Strings.h"
#include "toolkit/Application.h"

namespace {

bool initialised = false;

// Until the event loop runs, Kestrin's main procedure has nothing to show and returns.
void KestrinMain() {}

} // namespace

namespace AppModule {

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Strings::Init();
}

void SetUp() {
    Strings::Assign(Application::AppName, "Kestrin");
    Strings::Assign(Application::AppTitle, "Kestrin");
    Strings::Assign(Application::FileCode, "KSTR");
    Application::UseFiles = true;
    Application::MainProc = KestrinMain;
}

void SettingsDefaults() {}

} // namespace AppModule
