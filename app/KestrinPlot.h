// Kestrin's plot window: a picture in world coordinates with a dense trace of 100,000 samples
// and a sparse one with markers, which Trace > Run streams in again from the idle time.
#pragma once

#include "host/HostTypes.h"

namespace KestrinPlot {

// Opens the window with its picture; Close closes it.
void Open();
void Close();
// Brings the window to the front (its close box only hides it); Show also logs it.
void Select();
void Show();
void Hide();
// Whether the host window is the plot's.
bool IsPlot(Host::WindowRecord* window);
// The whole picture again, the dense trace as far as it has come.
void Draw();
// Starts the dense trace again from its first sample; the idle time appends the rest.
void Run();
// Appends the samples that are due since the last call while a run goes on.
void Idle();

} // namespace KestrinPlot
