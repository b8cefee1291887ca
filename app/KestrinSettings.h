// Kestrin's settings: the framework's settings file, with the frame's place and size kept in
// its second window bounds record, which the framework leaves to the application.
#pragma once

#include "toolkit/Wind.h"

namespace KestrinSettings {

// From the application's set-up on: every reading of a settings file that holds a frame
// rectangle puts the frame there, before the Shell's windows are made inside it.
void SetUp();
// File > Save Settings: the frame's rectangle, then the framework's settings, to the file; the
// log says whether it was written.
void Save();
// Writes into the Notebook why a settings file the start found could not be used (defaults
// used instead); nothing when there was none or it was read.
void NoteStartupReading();
// Where the Notebook opens: as it was saved, when the start read a settings file; else
// `defaults`.
Wind::WindowBounds NotebookBounds(const Wind::WindowBounds& defaults);

} // namespace KestrinSettings
