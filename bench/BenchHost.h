// Start-up of the host for the benchmarks that open windows: the instance, the command line,
// the frame, and the messages its creation left.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "host/HostEntry.h"
#include "host/HostWindows.h"
#include "runtime/Buffer.h"
#include "shell/EditScroll.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Wind.h"

inline void StartBenchHost() {
    Host::KeepInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
    Host::CopyCommandLine();
    Host::HostInit();
    Host::DrainMessages();
}

// A window at the bounds with a terminal in it, the terminal heap made first. NIL, with the
// reason printed, when either cannot be made.
inline ANSITerm::TermRec* OpenBenchTerminal(Wind::WindowBounds& bounds, const char* title,
                                            bool wholeWindow, Graf::GrafPort*& port) {
    Wind::Init();
    Buffer::Create("/Shell", Buffer::Directory);
    port = nullptr;
    if (!ANSITerm::StartUp()) {
        std::printf("no terminal heap\n");
        return nullptr;
    }
    port = Wind::OpenWind(0, bounds, 8, FromCString(title), true, true, true);
    ANSITerm::TermRec* term = port != nullptr ? ANSITerm::NewTerminal(wholeWindow, port) : nullptr;
    if (term == nullptr) {
        std::printf("no window\n");
    }
    return term;
}

// A bench terminal just large enough for columns x rows cells, the status band and the
// scroll-bar strips, with the editor's scroll bars in them and no caret. NIL as
// OpenBenchTerminal.
inline ANSITerm::TermRec* OpenEditorBenchTerminal(std::int32_t columns, std::int32_t rows,
                                                  const char* title, Graf::GrafPort*& port) {
    Wind::WindowBounds bounds = {10, 10, 700, 500, 22, 12};
    ANSITerm::TermRec* term = OpenBenchTerminal(bounds, title, true, port);
    if (term == nullptr) {
        return nullptr;
    }
    const std::int32_t bar = Host::ScrollBarWidth();
    bounds.right = bounds.left + columns * term->charWidth + 5 + 2 + bar + 2;
    bounds.bottom = bounds.top + rows * term->lineHeight + 3 + bar + 1;
    Wind::SetWindBounds(port, bounds);
    EditScroll::CreateScrollBars(term);
    Host::DrainMessages();
    ANSITerm::DisableCaret(term);
    return term;
}
