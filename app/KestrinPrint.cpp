// Kestrin's printing of the Notebook: the Notebook menu's Print... prints its text. The File
// menu's print items are the Shell's.
#include "app/KestrinPrint.h"

#include <cstdint>

#include "shell/Print.h"
#include "shell/ShellGlobals.h"
#include "toolkit/Menus.h"
#include "toolkit/Notebook.h"
#include "toolkit/Settings.h"

namespace KestrinPrint {

namespace {

// The Notebook menu's item "Print...".
constexpr std::int32_t NotebookPrintItem = 4;

// A print job asked for, after the margins dialog when the margins were never confirmed.
bool AskJob() {
    if (!Print::MarginsConfirmed && !Print::MarginsDialog()) {
        return false;
    }
    return Print::AskPrintJob();
}

void PrintWhole(Buffer::Handle buffer) {
    if (AskJob()) {
        Print::PrintBuffer(buffer, Settings::Prefs.printFont, Settings::Prefs.printTextSize);
    }
    Print::ReleasePrintJob();
}

void PrintNotebookItem() {
    PrintWhole(ShellGlobals::ListBuffer);
}

} // namespace

void HookNotebookMenu() {
    if (Notebook::Menu != 0) {
        Menus::SetMenuEntryProc(Notebook::Menu, NotebookPrintItem, PrintNotebookItem);
    }
}

} // namespace KestrinPrint
