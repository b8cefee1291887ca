// Exchange of text and pictures with the Windows clipboard.
#include "shell/Clipboard.h"

namespace Clipboard {

namespace {

bool initialised = false;

} // namespace

void ZeroClipboard() {}
void PasteBufferToClipboard() {}
void ClipboardToPasteBuffer() {}

void CopyPictureToClipboard() {}

void Init() {
    initialised = true;
}

} // namespace Clipboard
