// Kestrin's Shell menus and the file named on its command line.
#include "app/KestrinShellMenus.h"

#include <initializer_list>

#include "app/KestrinLog.h"
#include "app/KestrinTools.h"
#include "host/HostEntry.h"
#include "runtime/FileUtil.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "shell/ShellCommands.h"
#include "toolkit/Menus.h"

namespace KestrinShellMenus {

namespace {

// One menu entry as Define takes it. Its place in the list is its item number, separators counted,
// so a row put in or taken out renumbers those after it.
struct Item {
    const char* text; // "-": a separator
    char key;         // Ctrl plus the key; 0 none
};

// Adds the items in list order, counting from 1, because SetMenuEntryKey finds an item by that
// number: "Save" is the seventh row of the File list, so its S goes to item 7. The menu joins the
// bar only when its entries are in.
void Define(std::int32_t& menu, const char* title, std::initializer_list<Item> items) {
    Menus::DefineMenu(menu, FromCString(title));
    std::int32_t number = 0;
    for (const Item& item : items) {
        Menus::AddMenuEntry(menu, FromCString(item.text));
        ++number;
        if (item.key != '\0') {
            Menus::SetMenuEntryKey(menu, number, item.key);
        }
    }
    Menus::AddMenuToBar(menu);
}

} // namespace

std::int32_t DefineFileAndEdit() {
    Define(Menus::FileMenu, "File",
           {{"New...", 'N'},
            {"Open...", 'O'},
            {"Open As...", 0},
            {"Open All in Folder...", 0},
            {"-", 0},
            {"Close Window", 0},
            {"Save", 'S'},
            {"Save As...", 0},
            {"Revert...", 0},
            {"-", 0},
            {"Save DE Modules", 0},
            {"Save MO Modules", 0},
            {"Save DE and MO Modules", 0},
            {"Save Those in Folder", 0},
            {"Save Modified, Asking...", 0},
            {"Save All Modified", 0},
            {"-", 0},
            {"Set Folder...", 0},
            {"-", 0},
            {"Page Setup...", 0},
            {"Print Options...", 0},
            {"Print...", 0},
            {"-", 0},
            {"Save Settings", 0},
            {"Save Encrypted...", 0},
            {"Open Encrypted...", 0}});
    Menus::DefineEditMenu();
    // These six follow whatever DefineEditMenu has put in, so their numbers depend on its count.
    // With the last of them at 19 they are 14 to 19, and keys 7 and 9 below go to items
    // DefineEditMenu made.
    for (const char* text :
         {"-", "Strip Marks", "Strip TABs", "-", "Restore Window", "Maximize Window"}) {
        Menus::AddMenuEntry(Menus::EditMenu, FromCString(text));
    }
    Menus::SetMenuEntryKey(Menus::EditMenu, 7, 'A');
    Menus::SetMenuEntryKey(Menus::EditMenu, 9, 'F');
    // The place of "Save Settings" in the list above: 22 items, a separator at 23, then this one.
    // A row added before it must change this value too.
    return 24;
}

void DefineOthersAndBind() {
    Define(ShellCommands::ProgramMenu, "&Program",
           {{"Command Buffer (F5)", 0},
            {"List (F7)", 0},
            {"Last Edited Buffer (F8)", 0},
            {"-", 0},
            {"Compile (F12)", 0},
            {"-", 0},
            {"Clear Message", 0},
            {"-", 0},
            {"Rename Buffer...", 0},
            {"Close Other Windows", 0}});
    // Macro n is item n + 4, after three commands and a separator: "Macro 1" is 5 and "Macro 9" is
    // 13.
    Define(ShellCommands::MacroMenu, "E&ditor Macros",
           {{"Learn", 0},
            {"Stop Learning", 0},
            {"Run", 0},
            {"-", 0},
            {"Macro 1", 0},
            {"Macro 2", 0},
            {"Macro 3", 0},
            {"Macro 4", 0},
            {"Macro 5", 0},
            {"Macro 6", 0},
            {"Macro 7", 0},
            {"Macro 8", 0},
            {"Macro 9", 0},
            {"-", 0},
            {"Store Macro...", 0},
            {"Show Updates", 0}});
    // The two separators in a row are items 6 and 7 and both count: with one gone, "Tool
    // Command..." would move from 18 to 17, and KestrinTools::Install binds item 18.
    Define(ShellCommands::ToolsMenu, "T&ools",
           {{"Memory Report", 0},
            {"-", 0},
            {"List Buffers", 0},
            {"List Modules", 0},
            {"Module Conflicts", 0},
            {"-", 0},
            {"-", 0},
            {"Compiler...", 0},
            {"-", 0},
            {"Show Cursor Position", 0},
            {"Find All...", 0},
            {"Replace All...", 0},
            {"-", 0},
            {"Checksums...", 0},
            {"-", 0},
            {"Key Help", 0},
            {"-", 0},
            {"Tool Command...", 0}});
    Define(ShellCommands::BufferMenu, "&Buffers", {{"Command", 0}, {"List", 0}, {"-", 0}});
    ShellCommands::SetUpShellMenus();
    // Comes after the Define calls because it sets a procedure on an item of ToolsMenu.
    KestrinTools::Install();
}

void OpenCommandLineFile() {
    // The program's own name comes first, quoted or up to a blank.
    const char* line = Host::CommandLineBuffer;
    std::int32_t i = 0;
    if (line[i] == '"') {
        ++i;
        while (line[i] != '\0' && line[i] != '"') {
            ++i;
        }
        if (line[i] == '"') {
            ++i;
        }
    } else {
        while (line[i] != '\0' && line[i] != ' ') {
            ++i;
        }
    }
    while (line[i] == ' ') {
        ++i;
    }
    char path[261] = "";
    std::int32_t n = 0;
    // A quoted name ends at the next quote. An unquoted one takes the rest of the line, inner
    // blanks included, so a b.txt is one file and not two.
    const bool quoted = line[i] == '"';
    if (quoted) {
        ++i;
    }
    // At most 260 characters are kept, which leaves path[260] for the closing zero.
    while (line[i] != '\0' && n < 260 && (quoted ? line[i] != '"' : true)) {
        path[n++] = line[i++];
    }
    while (n > 0 && path[n - 1] == ' ') {
        --n;
    }
    path[n] = '\0';
    if (n == 0) {
        return;
    }
    char full[256];
    if (!Files::MakeFullPath(path, full)) {
        return;
    }
    char directory[261];
    char name[256];
    Files::SplitPath(full, directory, name);
    Files::SetDirectory(directory);
    // Cleared so that a code found after a failed load does not come from an earlier file call.
    Files::LastResult = 0;
    if (ShellCommands::LoadFileAsBuffer(name, "", directory)) {
        ShellCommands::ShowBufferByName(name);
        return;
    }
    // The message line says it until the next key; the Notebook keeps it, with the whole path.
    char note[400] = "Not opened: ";
    // The longest note fits the 400: 12 characters of lead, up to 255 of path, 3 of dash and up to
    // 119 of error text make 389, plus the closing zero.
    Strings::Append(note, full);
    // Zero here means the load failed without a file error code; the note then gives the path
    // alone.
    if (Files::LastResult != 0) {
        char error[120] = "";
        FileUtil::FileErrorText(Files::LastResult, error);
        Strings::Append(note, " - ");
        Strings::Append(note, error);
    }
    KestrinLog::Line(note);
}

} // namespace KestrinShellMenus
