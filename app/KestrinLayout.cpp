// Kestrin's dialog layout, stored and loaded from the Windows menu. The dialog loads the file at
// start when it exists (it is opened with its stored layout).
#include "app/KestrinLayout.h"

#include "app/KestrinDialog.h"
#include "app/KestrinLog.h"
#include "dialogs/Dial.h"
#include "dialogs/DialConfig.h"
#include "dialogs/DialogFiles.h"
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

} // namespace

void AddMenuItems(std::int32_t menu, std::int32_t store) {
    Menus::AddMenuEntry(menu, "Store Layout");
    Menus::AddMenuEntry(menu, "Load Layout");
    Menus::SetMenuEntryProc(menu, store, Store);
    Menus::SetMenuEntryProc(menu, store + 1, Load);
}

void Store() {
    char name[261] = "";
    if (DialogFiles::StoreDialogFile(KestrinDialog::Record(), name)) {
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
    if (!DialogFiles::LoadDialogFile(dialog, name, true)) {
        LogWithName("Layout not loaded from ", name);
        return;
    }
    if (dialog.open) {
        Wind::EraseWind(dialog.port);
        Dial::DrawDialog(&dialog);
    }
    LogWithName("Layout loaded from ", name);
}

} // namespace KestrinLayout
