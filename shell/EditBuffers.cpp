// Edit buffers and their windows.
#include "shell/EditBuffers.h"

#include "host/HostWindows.h"
#include "runtime/Strings.h"
#include "shell/ShellGlobals.h"
#include "toolkit/GraphicsSetup.h"

namespace EditBuffers {

namespace {

bool initialised = false;

} // namespace

void WindowTitle(Buffer::Handle buffer, CharArray title) {
    Strings::Assign(title, "");
    if (buffer == nullptr) {
        return;
    }
    if (buffer == ShellGlobals::CommandBuffer) {
        Strings::Assign(title, "Command");
    } else if (buffer == ShellGlobals::ListBuffer) {
        Strings::Assign(title, ShellGlobals::ListName);
    } else {
        Buffer::GetName(buffer, title);
    }
}

bool OpenBufferWindow(Buffer::Handle buffer, std::int32_t first, Wind::WindowBounds& bounds,
                      std::int32_t kind, bool visible, bool inFront, bool closeBox,
                      Graf::GrafPort*& window, ANSITerm::TermRec*& terminal) {
    window = nullptr;
    terminal = nullptr;
    char title[261] = "";
    WindowTitle(buffer, title);
    Graf::GrafPort* port = Wind::OpenWind(first, bounds, kind, title, inFront, closeBox, visible);
    if (port == nullptr) {
        return false;
    }
    ANSITerm::TermRec* term = ANSITerm::NewTerminal(true, port);
    if (term == nullptr) {
        Wind::CloseWind(port);
        return false;
    }
    Host::SetWindowOwnerValue(term->hostWindow, reinterpret_cast<std::uintptr_t>(term));
    term->userValue = reinterpret_cast<std::uintptr_t>(buffer);
    window = port;
    terminal = term;
    return true;
}

bool UpdateBufferWindow(Host::WindowRecord*) {
    return false;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    GraphicsSetup::Init();
    Strings::Init();
    ShellGlobals::Init();
}

} // namespace EditBuffers
