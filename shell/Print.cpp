// Printing of Text buffers: the print job, the margins and the page layout.
#include "shell/Print.h"

namespace Print {

namespace {

bool initialised = false;

} // namespace

bool MarginsConfirmed = false;

bool AskPrintJob() {
    return false;
}

bool MarginsDialog() {
    return false;
}

void PageSetup() {}

void PrintRange(Buffer::Handle, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                std::int32_t, std::int32_t) {}

void PrintBuffer(Buffer::Handle, std::int32_t, std::int32_t) {}

void ReleasePrintJob() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    MarginsConfirmed = false;
}

} // namespace Print
