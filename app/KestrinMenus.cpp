// Kestrin's menus: About, File with Quit, Edit, and Terminal for the Shell window's terminal.
#include "app/KestrinMenus.h"

#include <cstdint>

#include "host/HostMenus.h"
#include "runtime/Strings.h"
#include "shell/ShellGlobals.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/Menus.h"

namespace KestrinMenus {

namespace {

// The host's About menu: its one item opens the about box.
constexpr std::int32_t AboutMenuNumber = 1;

std::int32_t terminalMenu = 0;
constexpr std::int32_t ClearItem = 1;
constexpr std::int32_t CaretItem = 3;

void ClearScreen() {
    if (ShellGlobals::ShellTerminal != nullptr) {
        ANSITerm::ClearScreen(ShellGlobals::ShellTerminal);
    }
}

void ToggleCaret() {
    bool blinking = !Menus::GetMenuEntryMark(terminalMenu, CaretItem);
    Menus::SetMenuEntryMark(terminalMenu, CaretItem, blinking);
    if (ShellGlobals::ShellTerminal == nullptr) {
        return;
    }
    if (blinking) {
        ANSITerm::EnableCaret(ShellGlobals::ShellTerminal);
    } else {
        ANSITerm::DisableCaret(ShellGlobals::ShellTerminal);
    }
}

void InstallAboutMenu() {
    LengthPrefixedString title;
    Strings::ToLengthPrefixed("About", title);
    Host::MenuRecord* about = Host::NewMenu(AboutMenuNumber, &title);
    if (about == nullptr) {
        return;
    }
    char item[80] = "About ";
    Strings::Append(item, Application::AppTitle);
    Strings::Append(item, "...");
    Host::AppendMenuItemC(about, item);
    Host::InsertMenuInBar(about, 1);
}

} // namespace

void Install() {
    Menus::DiscardAllMenus();
    InstallAboutMenu();
    Menus::DefineMenu(Menus::FileMenu, "File");
    Menus::AddMenuEntry(Menus::FileMenu, "Quit");
    Menus::AddMenuToBar(Menus::FileMenu);
    Menus::InstallQuitItem(Application::DefaultQuit, Application::DefaultQuit);
    Menus::DefineEditMenu();

    Menus::DefineMenu(terminalMenu, "Terminal");
    Menus::AddMenuEntry(terminalMenu, "Clear Screen");
    Menus::AddMenuEntry(terminalMenu, "-");
    Menus::AddMenuEntry(terminalMenu, "Blinking Caret");
    Menus::SetMenuEntryKey(terminalMenu, ClearItem, 'L');
    Menus::SetMenuEntryMark(terminalMenu, CaretItem, true);
    Menus::AddMenuToBar(terminalMenu);
    Menus::SetMenuEntryProc(terminalMenu, ClearItem, ClearScreen);
    Menus::SetMenuEntryProc(terminalMenu, CaretItem, ToggleCaret);
    Menus::UpdateMenus(true);
}

} // namespace KestrinMenus
