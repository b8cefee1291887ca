// The host event ring.
#include "host/HostEvents.h"

#include "host/HostEntry.h"
#include "host/Win32.h"

namespace Host {

bool ButtonDown = false;

namespace {

struct HostEventQueue {
    HostEventRecord* start;
    HostEventRecord* end;
    HostEventRecord* write;
    HostEventRecord* read;
};

HostEventQueue queue = {};

} // namespace

void NewEventQueue() {
    auto* entries = static_cast<HostEventRecord*>(HeapAlloc(
        GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(HostEventRecord) * EventQueueCapacity));
    if (entries == nullptr) {
        HostMessageBox(nullptr, "Out of memory.", MB_OK | MB_ICONEXCLAMATION);
        Halt();
    }
    queue.start = entries;
    queue.end = entries + EventQueueCapacity;
    queue.write = entries;
    queue.read = entries;
}

void DisposeEventQueue() {
    if (queue.start != nullptr) {
        HeapFree(GetProcessHeap(), 0, queue.start);
    }
    queue = {};
}

bool PumpOneMessage() {
    bool wasDown = ButtonDown;
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchWithAccelerators(msg);
    }
    return wasDown;
}

} // namespace Host
