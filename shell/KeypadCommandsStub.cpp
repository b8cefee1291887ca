// Temporary stand-in for the first half of the keypad commands while they are built on their
// own branch: the globals, MakeRoom and EndSelection. Deleted when they are merged.
#include "shell/KeypadCommands.h"

#include "shell/EditBuffers.h"
#include "shell/EditView.h"

namespace KeypadCommands {

char SearchString[256] = "";
char LineDeleteBuffer[256] = "";
bool LineDeleteBreak = false;
char WordDeleteBuffer[256] = "";
bool WordDeleteBreak = false;
char CharDeleteBuffer = '\0';
bool CharDeleteBreak = false;
std::int32_t TabWidth = 3;
bool TabFixed = false;

void Init() {}

bool MakeRoom(std::int32_t) {
    return false;
}

void EndSelection() {
    EditBuffers::Editor.selectActive = false;
    EditView::RedrawAll();
}

} // namespace KeypadCommands
