// Host printing: the printer device context of the process, the print, print-setup and
// page-setup dialogs, and print jobs drawn page by page through the printer port.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace Host {

// A printer device context, as an opaque handle.
struct NativeDevice;
using DeviceHandle = NativeDevice*;

// Start-up: no printer context yet. Shut-down: the context deleted, the dialog's device
// blocks freed.
void InitPrinting();
void ReleasePrinting();

// A context for the default printer's driver, device and port (no device settings), asked of
// the print dialog without showing it; nil when there is no printer. The caller owns it.
DeviceHandle DefaultPrinterDC();
// TRUE when a printer context exists, made from the default printer when needed.
bool EnsurePrinterDC();
DeviceHandle GetPrinterDC();

// Need a printer context (FALSE otherwise). On OK the context the dialog returns replaces the
// old one; the device chosen stays preselected in the next dialog.
bool PrintSetupDialog();
bool PrintDialog();

// The "Set Margins" dialog: template 2003, 2004 with the extra height, 2005 with rows and
// columns, 2006 with both. A check box with an empty caption is hidden. The values are
// written back only on OK; the fields refuse a negative or unreadable real, rows or columns
// below 1, and margins that leave no room for a character or a line of the print font on the
// printer's page (its context made for the default printer when there is none yet). Without a
// printer OK is refused with a message.
struct PageSetupValues {
    bool check1;
    bool check2;
    std::int32_t rows;
    std::int32_t columns;
    std::int32_t fontNumber;
    std::int32_t size;
    double left;
    double right;
    double top;
    double bottom;
    double extra;
};
bool PageSetupDialog(bool rowsAndColumns, bool extraHeight, ConstCharArray caption1,
                     ConstCharArray caption2, PageSetupValues& values);

// The printer port: kind 1 on the printer context, (0, 0, page width, page height) in device
// pixels while a job runs.
PortRecord* GetPrinterPort();

// The printer's horizontal pixels per inch div 72.
std::int32_t PrintScale(std::int32_t pixelsPerInch);

// Starts a document of one page on the printer port with the modeless "Printing" abort
// dialog up and the frame disabled; scale := PrintScale of the printer. FALSE when there is
// no printer context or a step fails (after the port switch the printer port stays current).
bool StartPrintJob(std::int32_t& scale);
// Ends the page and starts the next; FALSE when the user cancelled or either step failed (the
// abort dialog then goes and the frame is enabled again).
bool NextPrintPage();
// The port current before the job made current again, the page and the document ended (a
// cancelled job is aborted and deleted, so that none of it comes out), the frame enabled, the
// abort dialog gone, the floating-point unit reset. Does nothing when no job runs.
void EndPrintJob();
// Whether a job runs (from StartPrintJob to EndPrintJob) and whether its user cancelled it.
bool PrintJobRunning();
bool PrintCancelled();
// The abort dialog's window while a job runs; nil otherwise.
WindowHandle AbortDialogWindow();

} // namespace Host
