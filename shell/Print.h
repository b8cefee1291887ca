// Printing of Text buffers page by page: margins, print font and size, wrapping of long lines,
// form feeds, the "Set Margins" dialog and the print job record.
#pragma once

#include <cstdint>

#include "host/HostPrinting.h"
#include "runtime/Buffer.h"
#include "toolkit/Graf.h"
#include "toolkit/Wind.h"

namespace Host {
struct PortRecord;
}

namespace Print {

// One for the run, allocated in a Heap buffer of its own at the first print.
struct PrintJob {
    bool ready;                    // the printer-setup dialog was accepted for this record
    bool job;                      // the print dialog was accepted: a job may run
    Graf::GrafPort* pagePort;      // the page window's root port, while printing
    Host::PortRecord* printerPort; // the host's printer port, while printing
    Buffer::Handle heap;           // the graphics heap that holds the page window
    Wind::WindRec* pageWindow;     // while printing
    char name[32];                 // "PrJ" and a decimal number: the Heap buffer's name
    Buffer::Handle ownBuffer;      // that Heap buffer
};

// The job record or NIL; NIL at start.
extern PrintJob* CurrentJob;
// Set once the margins dialog was accepted.
extern bool MarginsConfirmed;

// The defaults of the print settings: margins as fractions of the page, font and size, and
// wrapping.
constexpr double DefaultTopMargin = 0.08;
constexpr double DefaultBottomMargin = 0.08;
constexpr double DefaultLeftMargin = 0.125;
constexpr double DefaultRightMargin = 0.1;
constexpr std::int32_t DefaultPrintSize = 12;
constexpr std::int32_t DefaultPrintFont = 22; // Courier New
constexpr std::int32_t SmallestPrintSize = 4;

void Init();

// A print size below 1 (settings never set) resets every print setting to its default; 1 to 3
// becomes 4.
void CheckPrintSettings();
// "Set Margins" on the print settings with the "Text Wrapping" check box; on OK the settings
// are written and the margins count as confirmed.
bool MarginsDialog();
// The host's page-setup dialog, forwarded.
bool PageSetupDialog(bool rowsAndColumns, bool extraHeight, ConstCharArray caption1,
                     ConstCharArray caption2, Host::PageSetupValues& values);

// The job record made when needed and the settings checked; FALSE with a beep and the note
// "Printer initialization failed." when there is no printer.
bool PreparePrinter();
// The printer-setup dialog for a record prepared anew, then released.
void PageSetup();
// The printer-setup dialog under the arrow cursor; not accepted: the job is released.
bool AskPrinterSetup();
// PreparePrinter, then AskPrintDialog.
bool AskPrintJob();
// The print dialog (after the printer-setup dialog while the record is not ready); FALSE
// releases the job.
bool AskPrintDialog();
// No job may run until the next print dialog; the record stays.
void ReleasePrintJob();

// The whole buffer, or from (line1, column1) up to but not including (line2, column2), in the
// font and size, wrapped as the settings say, each page within the margins. Nothing without a
// job record (AskPrintJob) or without a Text buffer.
void PrintBuffer(Buffer::Handle buffer, std::int32_t font, std::int32_t size);
void PrintRange(Buffer::Handle buffer, std::int32_t line1, std::int32_t column1, std::int32_t line2,
                std::int32_t column2, std::int32_t font, std::int32_t size);

// Lays out one page of the job's page port within the rectangle, beginning at (line, column),
// which advance to where the next page begins. FALSE without a job record or buffer, when no
// line fits or nothing is left to print.
bool PrintPage(Buffer::Handle buffer, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom, std::int32_t& line, std::int32_t& column, std::int32_t lastLine,
               std::int32_t lastColumn, std::int32_t font, std::int32_t size);
// The same within a port's pixel rectangle (any port, with or without a job); FALSE for a nil
// port or buffer.
bool PrintPageInPort(Graf::GrafPort* port, Buffer::Handle buffer, std::int32_t& line,
                     std::int32_t& column, std::int32_t lastLine, std::int32_t lastColumn,
                     std::int32_t font, std::int32_t size);
// The job's page port; NIL without a job record.
Graf::GrafPort* PrintPort();

} // namespace Print
