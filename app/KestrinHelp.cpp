// Kestrin's tool tips: the help file beside the program, loaded at start, and the Help menu
// that switches tip mode.
#include "app/KestrinHelp.h"

#include <cstdint>

#include "app/KestrinLog.h"
#include "dialogs/HelpFile.h"
#include "host/HostSystem.h"
#include "runtime/Strings.h"
#include "toolkit/Menus.h"

namespace KestrinHelp {

namespace {

std::int32_t helpMenu = 0;
constexpr std::int32_t TipsItem = 1;

void ToggleTips() {
    HelpFile::ToggleTips();
    const bool on = HelpFile::TipsOn();
    Menus::SetMenuEntryMark(helpMenu, TipsItem, on);
    KestrinLog::Line(on ? FromCString("Tool tips on") : FromCString("Tool tips off"));
}

void InstallMenu() {
    Menus::DefineMenu(helpMenu, "Help");
    Menus::AddMenuEntry(helpMenu, "Tool Tips");
    Menus::SetMenuEntryKey(helpMenu, TipsItem, 'Y');
    Menus::AddMenuToBar(helpMenu);
    Menus::SetMenuEntryProc(helpMenu, TipsItem, ToggleTips);
    Menus::UpdateMenus(true);
}

} // namespace

void Open() {
    InstallMenu();
    char path[256] = "";
    Host::ProgramFolder(path, sizeof path);
    Strings::Append(path, FileName);
    // The Notebook's start line stays alone: a failure has its note, success no line.
    HelpFile::Load(path);
}

void Event(TerminalInput::KeyCode code, char ch, TerminalInput::ModifierSet modifiers) {
    HelpFile::Event(code, ch, modifiers);
}

} // namespace KestrinHelp
