// The Windows clipboard: text read and put, the last closed picture put, and a change counter.
#pragma once

#include <cstdint>

namespace Host {

// A clipboard type: four characters, the first in the high byte.
constexpr std::uint32_t ClipboardType(const char (&name)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[3]));
}
constexpr std::uint32_t ClipboardText = ClipboardType("TEXT");
constexpr std::uint32_t ClipboardPicture = ClipboardType("PICT");

// Opens the clipboard for the frame window; TRUE when it could.
bool OpenClipboardHost();
void CloseClipboardHost();
// Counts a change, then empties the clipboard, which the frame window then owns.
void EmptyClipboardHost();
// Counts a change whenever the frame window does not own the clipboard; the counter (0 at
// start, wrapping). A caller that remembers it sees a change while another program owns it.
std::uint32_t ClipboardChangeCount();

// With the clipboard open: when it holds text, `block` := a new zero-filled block
// (Host::NewBlock; the caller disposes of it) of the size of the clipboard's text block with a
// copy of it, and that size is the result. The text ends with a NUL only when its owner put
// one: read it no further than the size. 0 and nil without text or memory; when text is
// announced but no data comes, the clipboard is closed here as well.
std::int32_t GetClipboardText(void*& block);

// With the clipboard open and emptied: "TEXT" puts the `size` bytes of `data` as text;
// "PICT" puts a copy of the last closed picture (size and data unused) as a metafile picture
// of its frame. 1 when nothing could be put (no memory, size < 1, no closed picture, or the
// clipboard refused it), otherwise 0; other types put nothing and give 0.
std::int32_t PutClipboard(std::int32_t size, std::uint32_t type, const void* data);

} // namespace Host
