// Graphics ports backed by an offscreen bitmap that is copied onto their window.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"
#include "toolkit/Graf.h"

namespace OffscreenWindows {

void Init();

// A sub-port over the port's pixel rectangle whose drawing goes into a bitmap of the size of
// the port's clip rectangle, filled with the back colour; NIL for NIL, a port without clip
// region, or no memory for the sub-port or the bitmap.
Graf::GrafPort* NewOffscreenWindow(Graf::GrafPort* port);
// Copies src's rectangle onto dst's with the port transfer mode (0 copy, 1 OR, 2 AND,
// 3 not-xor, others copy); nothing for NIL or src = dst.
void CopyPort(Graf::GrafPort* src, Graf::GrafPort* dst, std::uint8_t mode);
// An offscreen port onto its parent with its transfer mode; other ports are ignored.
void CopyToParent(Graf::GrafPort* port);
void SetTransferMode(Graf::GrafPort* port, std::uint8_t mode);
// NIL for NIL.
Graf::GrafPort* OffscreenParent(Graf::GrafPort* port);
void ClearOffscreenFields(Graf::GrafPort* port);
// Frees an offscreen port's bitmap and clears its offscreen fields.
void DisposeOffscreen(Graf::GrafPort* port);
// An offscreen port: saved := the current host port, its bitmap port made current; FALSE
// without bitmap. Other ports: TRUE, nothing done. NIL: saved := NIL, FALSE.
bool FocusOffscreen(Graf::GrafPort* port, Host::PortRecord*& saved);
// Makes saved current again and clears it, when both are given.
void UnfocusOffscreen(Graf::GrafPort* port, Host::PortRecord*& saved);
// Called when an offscreen port is moved; the bitmap keeps its size and contents.
void MoveOffscreen(Graf::GrafPort* port);

} // namespace OffscreenWindows
