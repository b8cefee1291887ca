// The procedures of the Shell's menus.
#include "shell/ShellCommands.h"

#include "runtime/Strings.h"
#include "shell/EditBuffers.h"
#include "shell/EditView.h"
#include "toolkit/LineEdit.h"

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

char ExecuteName[80] = "";
bool ExecuteItemOn = false;

bool SetExecuteName(ConstCharArray path) {
    const std::int32_t length = Strings::Length(path);
    std::int32_t start = 0;
    bool extension = false;
    for (std::int32_t i = 0; i < length; ++i) {
        char ch = path.chars[i];
        if (ch == ':' || ch == '/' || ch == '\\') {
            start = i + 1;
            extension = false;
        } else if (ch == '.') {
            extension = true;
        }
    }
    Strings::Clear(ExecuteName);
    if (!extension) {
        Strings::Copy(ExecuteName, path, start, length - start);
    }
    SetExecuteItem(ExecuteName[0] != '\0');
    return ExecuteName[0] != '\0';
}

void SetExecuteItem(bool on) {
    ExecuteItemOn = on && ExecuteName[0] != '\0';
}

void Undo() {}
// While a line is edited, cut, copy and paste go to the line editor.
void Cut() {
    if (LineEdit::Editing) {
        LineEdit::SetPendingCut();
    }
}

void Copy() {
    if (LineEdit::Editing) {
        LineEdit::SetPendingCopy();
    }
}

void Paste() {
    if (LineEdit::Editing) {
        LineEdit::SetPendingPaste();
    }
}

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
    Strings::Init();
    EditBuffers::Init();
    EditView::Init();
    BufferMenu = 0;
    ExcludedBuffer = nullptr;
    Strings::Clear(ExecuteName);
    ExecuteItemOn = false;
}

} // namespace ShellCommands
