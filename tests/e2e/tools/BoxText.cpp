// Prints the texts of the questions on the screen: for every visible top-level window without
// a title (the boxes Kestrin asks with), its visible static texts joined by " | ", one box a
// line, line breaks shown as blanks. The end-to-end scripts read a question with it as a user
// reads it, and answer it with real input.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

BOOL CALLBACK AddStaticText(HWND control, LPARAM into) {
    char kind[32] = "";
    GetClassNameA(control, kind, sizeof kind);
    if (lstrcmpiA(kind, "Static") != 0 || !IsWindowVisible(control)) {
        return TRUE;
    }
    char text[1024] = "";
    GetWindowTextA(control, text, sizeof text);
    if (text[0] != '\0') {
        std::string& line = *reinterpret_cast<std::string*>(into);
        line += line.empty() ? "" : " | ";
        line += text;
    }
    return TRUE;
}

BOOL CALLBACK PrintBox(HWND window, LPARAM) {
    if (!IsWindowVisible(window) || GetWindowTextLengthA(window) != 0) {
        return TRUE;
    }
    std::string line;
    EnumChildWindows(window, AddStaticText, reinterpret_cast<LPARAM>(&line));
    if (!line.empty()) {
        for (char& ch : line) {
            ch = ch == '\r' || ch == '\n' ? ' ' : ch;
        }
        std::printf("%s\n", line.c_str());
    }
    return TRUE;
}

} // namespace

int main() {
    EnumWindows(PrintBox, 0);
    return 0;
}
