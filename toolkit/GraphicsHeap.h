// The heap buffer of window records, graphics ports and trace stores.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"
#include "runtime/Buffer.h"

namespace GraphicsHeap {

void Init();

// The Heap buffer "/Shell/Graphics.Heap", made when missing; NIL when the path holds a buffer
// of another kind or the buffer cannot be made.
Buffer::Handle OpenGraphicsHeap();

// The host port's rectangle: a window's client area from (0, 0), an offscreen bitmap's size, a
// printer page or a picture frame.
void PortRect(const Host::PortRecord* hostPort, Host::Rect& r);

} // namespace GraphicsHeap
