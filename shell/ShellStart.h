// The Shell's start-up, its entry and the List output of the Shell's tools.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"
#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"

namespace ShellStart {

void Init();

// A data block handed to the start-up as a Block buffer: `data` points at the block's size (a
// 32-bit unsigned number) followed by its bytes; `name` is the buffer's path. A list of them
// ends with an entry whose data is NIL.
struct PresetBufferEntry {
    const void* data;
    char name[40];
};

// The Shell's start-up: buffer tree, Shell window, command template, the linked modules'
// areas (a list of pointers ended by NIL), the preset buffers (a list of PresetBufferEntry),
// the compiler, the module support and the editor reset, and an empty line in "/Shell/List".
// Both lists may be NIL. Nothing after the tree happens when the tree cannot be made.
void StartShell(void* linkAreas, void* presetBuffers);
// "/Shell" with "Command", "List" and "ScratchHeap" in the directory current at the call;
// "SystemLibrary", "Object", "Symbol" and "User" there too, "User" left current. FALSE at the
// first buffer that cannot be made.
bool MakeBufferTree();
// The Shell window for "/Shell/Command", hidden, with its terminal, at the settings' main
// window bounds when the settings were read (the List buffer then takes the settings' List
// window bounds), else at fixed bounds. The program stops with a message when graphics, the
// terminals or the window cannot be made.
void MakeShellWindow();
// The command buffer's text: the file "Command" of the current directory with its first two
// lines replaced by the header lines, or, without that file, the header lines, the import and
// an empty body.
void CommandTemplate();
// Makes the first two lines of a Text buffer the two header lines; a buffer of fewer lines
// gets empty lines up to two first.
void PutHeaderLines(Buffer::Handle buffer);
// Registers each pointer of a list ended by NIL as the link area of a module linked into the
// program, in the current library. NIL does nothing.
void RegisterLinkAreas(void* const* list);
// A Block buffer for each entry until a NIL data pointer, relative to the current directory,
// pointing at the entry's bytes (nothing copied). An entry whose buffer cannot be made is
// skipped. NIL does nothing.
void MakePresetBuffers(const PresetBufferEntry* entries);

// --- List output: each line goes to the end of "/Shell/List" and, while the List has a window
// of its own, to that window's terminal as well ------------------------------------------------

// Lines of these procedures are cut to this many characters.
constexpr std::int32_t ListLineLength = 160;

void WriteList(ConstCharArray text);
// The text directly followed by the number.
void WriteListInt(ConstCharArray text, std::int32_t n);
// The text followed by the number in a field of 14.
void WriteListReal(ConstCharArray text, float x);
// Also shown as the editor's message.
void ListMessage(ConstCharArray text);
void ListMessageInt(ConstCharArray text, std::int32_t n);
// The text on a new line of the List window's terminal, if open; the current port is kept.
void ShowListLine(ConstCharArray text);
// Deletes every line of "/Shell/List" and appends one empty line; an open List window shows
// the buffer at its end.
void ClearList();

// Keeps the main procedure and runs it from the editor's command buffer.
void EnterShell(Host::Procedure mainProc);

} // namespace ShellStart
