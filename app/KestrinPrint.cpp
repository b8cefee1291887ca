// Kestrin's printing: File > Page Setup..., Print Options... and Print... on the edited buffer
// or its selection, and the Notebook menu's Print... on the Notebook.
#include "app/KestrinPrint.h"

#include <cstdint>

#include "shell/EditBuffers.h"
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

void PageSetupItem() {
    Print::PageSetup();
}

void PrintOptionsItem() {
    Print::MarginsDialog();
}

// The select range when there is one, else the whole edited buffer.
void PrintItem() {
    Buffer::Handle buffer = EditBuffers::EditedBuffer;
    if (!EditBuffers::Editor.selectActive) {
        PrintWhole(buffer);
        return;
    }
    std::int32_t line1 = 0, column1 = 0, line2 = 0, column2 = 0;
    EditBuffers::GetSelection(line1, column1, line2, column2);
    if (AskJob()) {
        Print::PrintRange(buffer, line1, column1, line2, column2, Settings::Prefs.printFont,
                          Settings::Prefs.printTextSize);
    }
    Print::ReleasePrintJob();
}

void PrintNotebookItem() {
    PrintWhole(ShellGlobals::ListBuffer);
}

void AddItem(const char* text, Menus::Procedure proc) {
    Menus::AddMenuEntry(Menus::FileMenu, FromCString(text));
    Menus::SetMenuEntryProc(Menus::FileMenu, Menus::MenuEntryCount(Menus::FileMenu), proc);
}

} // namespace

void AddFileItems() {
    Print::Init();
    Menus::AddMenuEntry(Menus::FileMenu, "-");
    AddItem("Page Setup...", PageSetupItem);
    AddItem("Print Options...", PrintOptionsItem);
    AddItem("Print...", PrintItem);
}

void HookNotebookMenu() {
    if (Notebook::Menu != 0) {
        Menus::SetMenuEntryProc(Notebook::Menu, NotebookPrintItem, PrintNotebookItem);
    }
}

} // namespace KestrinPrint
