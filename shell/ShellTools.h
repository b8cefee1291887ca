// The Shell's tool commands on the buffer tree and the listings its menus show. Each command
// takes its arguments as open-array strings and reports a failure as one line in the List and
// on the message line, with its command word in front.
#pragma once

#include <cstdint>

#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"

namespace ShellTools {

void Init();

// sdir: the Directory buffer at the path becomes the current buffer directory.
// "sdir - No such directory.", "sdir - Buffer is not a directory."
void SdirCmd(ConstCharArray path);

// An empty line, "kbytes:  allocated    free", then "  Buffer " with the kilobytes of all the
// zones' system blocks and of the host's free memory (less 256000 bytes), 8 columns each.
void MemoryReport();
// An empty line, "Current Buffer listing:", then the current buffer directory's entries.
void ListCurrentBuffers();
// One line per entry in name order, or "        directory is empty.".
void ListDirectory(Buffer::Handle directory);
// The zone's kilobytes ("kb  ") or 10 blanks, the kind (with the free kilobytes of a Heap and
// the line count of a Text buffer) in 23 columns, the full path, and for a Text buffer with a
// file path that path from column 57.
void ListEntry(Buffer::Handle buffer);

} // namespace ShellTools
