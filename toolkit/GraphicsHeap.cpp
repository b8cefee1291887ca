// The heap buffer of window records, graphics ports and trace stores.
#include "toolkit/GraphicsHeap.h"

#include "host/HostPorts.h"
#include "toolkit/Graf.h"

namespace GraphicsHeap {

namespace {

bool initialised = false;

constexpr char HeapPath[] = "/Shell/Graphics.Heap";

} // namespace

Buffer::Handle OpenGraphicsHeap() {
    return Buffer::Open(HeapPath, Buffer::Heap);
}

void PortRect(const Host::PortRecord* hostPort, Host::Rect& r) {
    Host::GetPortBounds(hostPort, r);
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Buffer::Init();
    Graf::Init();
}

} // namespace GraphicsHeap
