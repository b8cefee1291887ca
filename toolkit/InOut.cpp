// Sequential text output to the Shell terminal or the Notebook.
#include "toolkit/InOut.h"

namespace InOut {

namespace {

bool initialised = false;

} // namespace

void WriteString(ConstCharArray) {}

void WriteLn() {}

void WriteStringLn(ConstCharArray text) {
    WriteString(text);
    WriteLn();
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace InOut
