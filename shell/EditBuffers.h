// Edit buffers and their windows.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"
#include "runtime/Buffer.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Wind.h"

namespace EditBuffers {

void Init();

// Redraws the edit buffer shown in that terminal window; FALSE when it shows none.
bool UpdateBufferWindow(Host::WindowRecord* window);

// Opens a window for the buffer at the bounds (Wind.OpenWind with first, kind, visible, inFront
// and closeBox) with a whole-window terminal whose owner value and user value are set; FALSE,
// with nothing kept, when either cannot be made. Edit states and scroll bars come with the
// editor: until then the bounds are used as given and the window has no bars.
bool OpenBufferWindow(Buffer::Handle buffer, std::int32_t first, Wind::WindowBounds& bounds,
                      std::int32_t kind, bool visible, bool inFront, bool closeBox,
                      Graf::GrafPort*& window, ANSITerm::TermRec*& terminal);
// "Command" for "/Shell/Command", the List buffer's name for "/Shell/List", else the buffer's
// own name.
void WindowTitle(Buffer::Handle buffer, CharArray title);

} // namespace EditBuffers
