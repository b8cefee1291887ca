// File selection through the host file dialog; the wildcard match and the file-name check.
#include "runtime/FileSelect.h"

#include <vector>

#include "host/HostFiles.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"

namespace FileSelect {

namespace {

bool initialised = false;

// The host dialog's buffer for the chosen path, enough for any path Windows returns there.
constexpr std::int32_t ChosenSize = 1024;

bool Same(char a, char b, bool exact) {
    return exact ? a == b : Strings::Cap(a) == Strings::Cap(b);
}

// A NUL-terminated copy of an open-array text.
std::vector<char> Terminated(ConstCharArray text) {
    std::int32_t length = Strings::Length(text);
    std::vector<char> copy(text.chars, text.chars + length);
    copy.push_back('\0');
    return copy;
}

} // namespace

void Start() {}

bool FileDialog(CharArray name, ConstCharArray pattern, std::int32_t flags, ConstCharArray title) {
    char directory[ChosenSize];
    char chosen[ChosenSize];
    Files::SplitPath(name, directory, chosen);
    if (directory[0] == '\0') {
        Strings::Assign(directory, Files::CurrentDirectory);
    }
    if (!Host::StandardFileDialog(chosen, ChosenSize, directory, Terminated(pattern).data(), flags,
                                  Terminated(title).data())) {
        return false;
    }
    char chosenDirectory[ChosenSize];
    char chosenName[ChosenSize];
    Files::SplitPath(chosen, chosenDirectory, chosenName);
    ConstCharArray result =
        (flags & ChooseDirectory) != 0 ? ConstCharArray(chosenDirectory) : ConstCharArray(chosen);
    // A path cut to fit would name another file or folder: it is refused as a cancel is.
    if (Strings::Length(result) > name.high) {
        return false;
    }
    Strings::Assign(name, result);
    if ((flags & MakeCurrent) != 0) {
        Files::SetDirectory(chosenDirectory);
    }
    return true;
}

void SetDialogKind(ConstCharArray) {}

bool WildcardMatch(ConstCharArray name, std::int32_t nameLength, ConstCharArray pattern,
                   std::int32_t patternLength, bool exact) {
    // Never past either array.
    std::int32_t n = nameLength < name.Size() ? nameLength : name.Size();
    std::int32_t m = patternLength < pattern.Size() ? patternLength : pattern.Size();
    if (n < 1 || m < 1) {
        return false;
    }
    std::int32_t i = 0; // next name character
    std::int32_t j = 0; // next pattern character
    // After each step: the result once either side is used up, else -1 to go on.
    auto settled = [&]() -> int {
        if (j == m) {
            return i == n ? 1 : 0;
        }
        if (i == n) {
            return pattern[j] == '*' || pattern[j] == '?' ? 1 : 0;
        }
        return -1;
    };
    for (;;) {
        char p = pattern[j];
        if (p == '*') {
            if (j == m - 1) {
                return true;
            }
            ++j;
            while (pattern[j] == '?') {
                ++i;
                ++j;
                if (int result = settled(); result >= 0) {
                    return result == 1;
                }
            }
            while (!Same(name[i], pattern[j], exact) && name[i] != '.') {
                ++i;
                if (i == n) {
                    return false;
                }
            }
        } else if (p != '?' && !Same(name[i], p, exact)) {
            return false;
        }
        ++i;
        ++j;
        if (int result = settled(); result >= 0) {
            return result == 1;
        }
    }
}

bool CheckFileName(ConstCharArray name, CharArray message) {
    Strings::Clear(message);
    std::int32_t length = Strings::Length(name);
    for (std::int32_t i = length - 1; i >= 0; --i) {
        char c = name[i];
        if (c == '.' && i > 0 && name[i - 1] == '.') {
            Strings::Append(message, "Filename cannot contain two adjacent \".\" :");
        } else if (c == ':' || c == '/' || c == '\\') {
            Strings::Append(message, "Filename cannot contain path separators:");
            Strings::Append(message, "\r");
            Strings::Append(message, "   \":\" MacOS, \"/\" Unix, \"\\\" Windows");
        } else {
            continue;
        }
        Strings::Append(message, "\r");
        Strings::Append(message, "   ");
        Strings::Append(message, "\"");
        Strings::Append(message, name);
        Strings::Append(message, "\"");
        return false;
    }
    return true;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Files::Init();
    Strings::Init();
}

} // namespace FileSelect
