// The Shell's start-up and its entry.
#pragma once

#include "host/HostTypes.h"
#include <cstdint>

namespace ShellStart {

void Init();

// The Shell's start-up: buffer tree, Shell window, command template, editor reset.
// Both lists may be NIL.
void StartShell(void* linkAreas, void* presetBuffers);
// "/Shell" with "Command", "List" and "ScratchHeap" in the directory current at the call;
// "SystemLibrary", "Object", "Symbol" and "User" there too, "User" left current. FALSE at the
// first buffer that cannot be made.
bool MakeBufferTree();
// The Shell window for "/Shell/Command", hidden, with its terminal; the program stops with a
// message when graphics, the terminals or the window cannot be made.
void MakeShellWindow();
// Appends the command template to "/Shell/Command": the module heading with the version line,
// the current directory's path line, the import and an empty body.
void CommandTemplate();
// Deletes every line of "/Shell/List" and appends one empty line; an open List window shows
// the buffer at its end.
void ClearList();
// Keeps the main procedure and runs it from the editor's command buffer.
void EnterShell(Host::Procedure mainProc);

} // namespace ShellStart
