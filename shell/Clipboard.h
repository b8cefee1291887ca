// Exchange of text and pictures with the Windows clipboard.
#pragma once

namespace Clipboard {

void Init();

// Called when picture recording for the clipboard stops. The clipboard exchange comes with
// the Shell's editor; until then nothing is put on the clipboard.
void CopyPictureToClipboard();

} // namespace Clipboard
