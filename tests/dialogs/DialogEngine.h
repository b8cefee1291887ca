// What every dialog test starts from: the buffers with "/Shell", the dialog engine, the
// terminal heap and the engine's reset.
#pragma once

#include "dialogs/Dial.h"
#include "runtime/Buffer.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"

namespace DialogTests {

// FALSE when the terminals could not start.
inline bool StartDialogEngine() {
    Buffer::Init();
    Dial::Init();
    if (Buffer::Find("/Shell") == nullptr) {
        Buffer::Create("/Shell", Buffer::Directory);
    }
    if (!ANSITerm::StartUp()) {
        return false;
    }
    Dial::Reset();
    return true;
}

// Closes the dialog, or releases the items of one set up but never opened.
inline void CloseOrRelease(DialDef::DialogRecord& dialog) {
    Dial::CloseDialog(&dialog);
    if (dialog.itemBuffer != nullptr) {
        Buffer::Delete(dialog.itemBuffer);
    }
}

// The screen and font factors a test runs at, put back as they were by `Restore` (or at the
// end of the holder's life).
class ScreenFactors {
  public:
    ScreenFactors() = default;
    ScreenFactors(const ScreenFactors&) = delete;
    ScreenFactors& operator=(const ScreenFactors&) = delete;
    ~ScreenFactors() { Restore(); }

    void Set(double screen, double font) {
        if (!held) {
            savedScreen = Application::ScreenFactor;
            savedFont = Application::FontFactor;
            held = true;
        }
        Application::ScreenFactor = screen;
        Application::FontFactor = font;
    }
    void Restore() {
        if (held) {
            Application::ScreenFactor = savedScreen;
            Application::FontFactor = savedFont;
            held = false;
        }
    }

  private:
    bool held = false;
    double savedScreen = 1.0;
    double savedFont = 1.0;
};

} // namespace DialogTests
