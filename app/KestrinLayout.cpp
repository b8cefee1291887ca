// Kestrin's dialog layout, stored and loaded from the Windows menu. The dialog loads the file at
// start when it exists (it is opened with its stored layout, while the current folder is still
// the start-up folder); the menu items use the same file there, whatever folder the file layer
// has moved to since (a file dialog, a command-line file).
#include "app/KestrinLayout.h"

#include "app/KestrinDialog.h"
#include "app/KestrinLog.h"
#include "dialogs/Dial.h"
#include "dialogs/DialConfig.h"
#include "dialogs/DialogFiles.h"
#include "host/HostFiles.h"
#include "runtime/Strings.h"
#include "toolkit/Menus.h"
#include "toolkit/Wind.h"

namespace KestrinLayout {

namespace {

// The log line: the lead and the file's name.
void LogWithName(ConstCharArray lead, ConstCharArray name) {
    char line[300];
    Strings::Assign(line, lead);
    Strings::Append(line, name);
    KestrinLog::Line(line);
}

// The layout file's full name: the start-up folder and "Kestrin.dia". FALSE when the path does
// not fit; the name is then the folder alone, for the log line.
bool LayoutFileName(CharArray name) {
    char folder[261] = "";
    if (Host::GetDefaultDirectory(folder, sizeof folder - 1) != 0) {
        folder[0] = '\0';
    }
    char file[DialDef::TextSize + 5] = "";
    DialogFiles::MakeFileName(KestrinDialog::Record(), file);
    Strings::Assign(name, folder);
    if (Strings::Length(folder) + Strings::Length(file) > name.high) {
        return false;
    }
    Strings::Append(name, file);
    return true;
}

} // namespace

void AddMenuItems(std::int32_t menu, std::int32_t store) {
    Menus::AddMenuEntry(menu, "Store Layout");
    Menus::AddMenuEntry(menu, "Load Layout");
    Menus::SetMenuEntryProc(menu, store, Store);
    Menus::SetMenuEntryProc(menu, store + 1, Load);
}

void Store() {
    char name[261] = "";
    if (LayoutFileName(name) && DialogFiles::StoreDialogFile(KestrinDialog::Record(), name)) {
        LogWithName("Layout stored in ", name);
    } else {
        LogWithName("Layout not stored in ", name);
    }
}

void Load() {
    DialDef::DialogRecord& dialog = KestrinDialog::Record();
    // The editor works on copies of the items: it is put away before they change.
    if (DialConfig::Target() == &dialog) {
        DialConfig::Close();
    }
    char name[261] = "";
    if (!LayoutFileName(name) || !DialogFiles::LoadDialogFile(dialog, name, true)) {
        LogWithName("Layout not loaded from ", name);
        return;
    }
    if (dialog.open) {
        Wind::EraseWind(dialog.port);
        Dial::DrawDialog(&dialog);
    }
    LogWithName("Layout loaded from ", name);
}

void NoteStartupLoad() {
    char reason[200] = "";
    DialogFiles::LastRefusal(reason);
    if (reason[0] == '\0') {
        return;
    }
    char name[261] = "";
    LayoutFileName(name);
    char line[500];
    Strings::Assign(line, name);
    Strings::Append(line, " could not be used (");
    Strings::Append(line, reason);
    Strings::Append(line, "): defaults used");
    KestrinLog::Line(line);
}

} // namespace KestrinLayout
