// Exchange of text and pictures with the Windows clipboard.
#pragma once

namespace Clipboard {

void Init();

// The paste buffer "/Shell/Edit.Paste" kept in step with the host clipboard. The exchange with
// the host comes later; until then the paste buffer is the framework's own and these leave
// both alone.
void ZeroClipboard();
void PasteBufferToClipboard();
void ClipboardToPasteBuffer();

// Called when picture recording for the clipboard stops. The clipboard exchange comes with
// the Shell's editor; until then nothing is put on the clipboard.
void CopyPictureToClipboard();

} // namespace Clipboard
