// The Notebook: the application's log window. Its text is "/Shell/List", shown in that
// buffer's editor window; modules write into it through InOut with buffered output on.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"
#include "runtime/OpenArray.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Graf.h"
#include "toolkit/Wind.h"

namespace Notebook {

void Init();

// The Notebook window's terminal while it is open, else NIL.
extern ANSITerm::TermRec* Terminal;
// The window's root port while it is open, else NIL.
extern Graf::GrafPort* Window;
extern bool Shown;
// The window is the active one: its caret is on and the Edit menu enabled.
extern bool Active;
// The buffer's line count when the Notebook was last deactivated.
extern std::int32_t LineCountSeen;
// The Notebook menu and its "EndOfLine" submenu; 0 unless InstallMenu ran.
extern std::int32_t Menu;
extern std::int32_t EndOfLineMenu;
extern bool ClearWhenSaved;
// The file name of "Save"; empty at open.
extern char SaveName[260];
// The last merged file.
extern char MergeName[260];

// --- Opening and closing ----------------------------------------------------------------------

// Opens the Notebook on "/Shell/List" at the bounds, shown or hidden; output goes to it from
// now on. Does nothing while the Notebook menu exists or the Notebook is open.
void OpenNotebook(Wind::WindowBounds& bounds, bool visible);
// Gives "/Shell/List" back with its name, bounds and settings as before the open.
void CloseNotebook();
// Start-chain reset: closed.
void ResetNotebook();

// --- Events -----------------------------------------------------------------------------------

// The pending output, then the buffer drawn in its window when shown.
void FlushNotebook();
// One event of the Notebook's window.
void NotebookEvent(std::uint8_t& code, char& ch, std::uint8_t& modifiers);
// The line editor's key hook while the Notebook is open.
void EventFilter(std::uint8_t& code, char& ch, std::uint8_t& modifiers);
void Activate();
void Deactivate();
// The editor to the last line, column 1.
void ShowEnd();
void HideNotebook();
void EnableEditMenu(bool on);

// --- The Notebook menu ------------------------------------------------------------------------

void InstallMenu(bool withOpenItem, bool withFileFormat);
// Check marks and the text of "Set Length...".
void UpdateMenu();
void Save();
void SaveAs();
void SaveTo(ConstCharArray name);
void MergeItem();
bool MergeFile(ConstCharArray name, bool append);
void ClearNotebook();
void SetLengthItem();
void FontSizeItem();
// Prints the Notebook's text: its select range while the Notebook is edited with one, else the
// whole of it.
void PrintItem();
void OpenNotebookItem();
void ToggleBuffered();
void ToggleClearWhenSaved();
void ToggleLineNumbers();
void SetEndOfLineCR();
void SetEndOfLineCRLF();
void SetEndOfLineLF();
void BufferedOn();
void BufferedOff();
void SetClearWhenSaved(bool on);
// The display name and the window title.
void SetNotebookName(ConstCharArray name);
// "Notebook_" and today's date.
void MakeName(CharArray name);
void NewName();
void SetItemProc(std::int32_t item, Host::Procedure proc);

// A window rectangle inside the frame's client area: (x, y, x + width, y + height) scaled by
// the screen factor, kept at least the minimum width and height inside the usable area.
void PlaceWindow(Host::Rect& rect, std::int32_t x, std::int32_t y, std::int32_t minWidth,
                 std::int32_t width, std::int32_t minHeight, std::int32_t height);

} // namespace Notebook
