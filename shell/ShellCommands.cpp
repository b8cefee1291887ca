// The procedures of the Shell's menus.
#include "shell/ShellCommands.h"

#include "shell/EditBuffers.h"
#include "shell/EditView.h"

namespace ShellCommands {

namespace {

bool initialised = false;

void CloseWindowOfEntry(Buffer::Handle entry) {
    if (entry == ExcludedBuffer || Buffer::GetKind(entry) != Buffer::Text) {
        return;
    }
    std::int32_t blockBytes = 0;
    std::int32_t blockCount = 0;
    std::int32_t freeBytes = 0;
    std::int32_t freeCount = 0;
    Buffer::GetZoneInfo(entry, blockBytes, blockCount, freeBytes, freeCount);
    if (blockCount >= 1) {
        EditBuffers::CloseBufferWindow(entry);
    }
}

} // namespace

std::int32_t BufferMenu = 0;
Buffer::Handle ExcludedBuffer = nullptr;

void SetUpShellMenus() {}

bool UserProcessRunning = false;

void SetUserProcessRunning(bool running) {
    UserProcessRunning = running;
}

void Undo() {}
void Cut() {}
void Copy() {}
void Paste() {}
void Clear() {}
void SelectAll() {}
void Find() {}
void FindSame() {}
void FindSelection() {}
void Replace() {}
void ReplaceSame() {}
void SelectBufferItem() {}

void RestoreEditWindow() {
    EditBuffers::ZoomEditWindow(EditBuffers::EditedBuffer, false);
}

void MaximizeEditWindow() {
    EditBuffers::ZoomEditWindow(EditBuffers::EditedBuffer, true);
}

void CloseBufferWindows() {
    ExcludedBuffer = nullptr;
    CloseWindowsWalk();
}

void CloseWindowsWalk() {
    EditView::ClearMessage();
    Buffer::ForEachEntry(Buffer::CurrentDir(), CloseWindowOfEntry);
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    EditBuffers::Init();
    EditView::Init();
    BufferMenu = 0;
    ExcludedBuffer = nullptr;
}

} // namespace ShellCommands
