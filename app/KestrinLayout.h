// Kestrin's dialog layout: the Windows menu's Store Layout and Load Layout keep the dialog's
// items where the user put them with the configuration editor, in "Kestrin.dia".
#pragma once

#include <cstdint>

namespace KestrinLayout {

// Adds "Store Layout" and "Load Layout" at the end of the menu, as its items store and
// store + 1.
void AddMenuItems(std::int32_t menu, std::int32_t store);
// Writes the dialog's layout into "Kestrin.dia" of the start-up folder, and logs the outcome
// with the file's full name.
void Store();
// Reads "Kestrin.dia" of the start-up folder into the open dialog (a note when it cannot be
// read) and draws it.
void Load();
// Writes into the Notebook why the layout file the dialog's opening found could not be used
// (the defined layout used instead); nothing when there was none or it loaded.
void NoteStartupLoad();

} // namespace KestrinLayout
