// Variables shared by the Shell's modules.
#pragma once

#include "host/HostTypes.h"
#include "runtime/Buffer.h"
#include "toolkit/ANSITerm.h"
#include <cstdint>

namespace ShellGlobals {

void Init();

// "/Shell/Command", "/Shell/List" (the tools' reports) and "/Shell/ScratchHeap".
extern Buffer::Handle CommandBuffer;
extern Buffer::Handle ListBuffer;
extern Buffer::Handle ScratchHeap;
// The title of the List buffer's window.
extern char ListName[32];
// The Library buffer modules are loaded into; "/SystemLibrary" at start.
extern Buffer::Handle CurrentLibrary;
// "/Object" and "/Symbol" at start.
extern Buffer::Handle ObjectDir;
extern Buffer::Handle SymbolDir;

// The Shell window's root port and terminal; NIL until the Shell window exists.
extern Graf::GrafPort* ShellWindow;
extern ANSITerm::Terminal* ShellTerminal;
// The window and terminal the keypad editor works in; the Shell window's at first.
extern Graf::GrafPort* EditorWindow;
extern ANSITerm::Terminal* EditorTerminal;
// The terminal of the List buffer's own window while it is open, else NIL.
extern ANSITerm::Terminal* ListTerminal;
// The Shell window's host window, to recognise it in host events.
extern Host::WindowRecord* ShellHostWindow;
// The application's main procedure, kept by the Shell's entry.
extern Host::Procedure ShellMainProc;

} // namespace ShellGlobals
