// Exchange of text and pictures with the Windows clipboard.
#pragma once

#include <cstdint>

#include "runtime/Buffer.h"

namespace Clipboard {

void Init();

// Empties the host clipboard.
void ZeroClipboard();
// The lines of the paste buffer "/Shell/Edit.Paste" (none without it) on the host clipboard as
// text: joined by CR LF, one NUL after the last. A clipboard that cannot be opened stays as it
// is; without memory for the text it is left empty.
void PasteBufferToClipboard();
// The paste buffer made anew from the clipboard's text (AppendClipboardLines). A clipboard that
// cannot be opened, or holds no text, leaves the paste buffer empty; nothing happens when the
// paste buffer cannot be made.
void ClipboardToPasteBuffer();
// The lines of clipboard text appended to the buffer: CR ends a line, LF is dropped, a line
// that holds 256 characters ends before the next character, and the last line is always
// appended. The text ends at its first NUL or after `size` bytes; empty text adds no line.
// TRUE when a line was ended at 256 characters rather than by a CR.
bool AppendClipboardLines(Buffer::Handle buffer, const char* text, std::int32_t size);
// TRUE when the last ClipboardToPasteBuffer ended a line at 256 characters.
extern bool LinesCut;

// The current picture (Graf::CurrentPicture) on the emptied clipboard; called when recording
// to the clipboard stops. Without one the clipboard is only emptied.
void CopyPictureToClipboard();

} // namespace Clipboard
