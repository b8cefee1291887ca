// Dialog layout files (".dia"): a dialog's bounds and the geometry, texts, keys, flags, number
// layout and colours of its items, stored and loaded again.
#pragma once

#include <cstdint>

#include "dialogs/DialDef.h"
#include "runtime/OpenArray.h"

namespace DialogFiles {

void Init();

// The 512-byte header and the 312-byte item record the files are written with.
constexpr std::int32_t HeaderLength = 512;
constexpr std::int32_t RecordLength = 312;

// name := the dialog's name followed by ".dia", blanks made "_" and "/", ":" and "\" left out.
void MakeFileName(const DialDef::DialogRecord& dialog, CharArray name);

// Writes the header and items 0..N, geometry divided by the screen factor, to a temporary file
// beside the target that replaces it only once written whole. An empty name is made from the
// dialog's name and returned. FALSE, with a note, for a dialog without items, one whose layout
// is not storable and a failed write (the file as it was before).
bool StoreDialogFile(DialDef::DialogRecord& dialog, CharArray name);

// Reads a layout into the dialog: the header's bounds, then each record into the item of its
// name (the first into item 0); items without a record keep their definition. Every field
// that indexes is held within its range. Geometry is taken in layout units; an open dialog
// gets it scaled by the screen factor and is placed at the loaded bounds. TRUE when the file
// does not exist and errors are not shown. The conflict questions always ask; other failures
// give a note only with showErrors.
bool LoadDialogFile(DialDef::DialogRecord& dialog, CharArray name, bool showErrors);

// Why the last LoadDialogFile did not take its file: the reader's words ("damaged record 3",
// "the file ends inside a record (cut short)", a file error's text); "" when it loaded or there
// was no file. The window's bounds a load takes are brought inside the frame.
void LastRefusal(CharArray reason);

// The host file dialog; flag 1 (open) announces a load dialog first. TRUE with the chosen name.
bool SelectFile(CharArray name, ConstCharArray filter, ConstCharArray prompt, std::int32_t flags);

} // namespace DialogFiles
