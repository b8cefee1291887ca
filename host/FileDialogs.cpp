// The standard open and save dialogs, owned by the frame.
#include <string>
#include <vector>

#include "host/Win32.h" // before <commdlg.h>

#include <commdlg.h>

#include "host/HostFileDialogs.h"
#include "host/HostFiles.h"
#include "host/HostPorts.h"

namespace Host {

std::int32_t FileDialogFilterIndex = 1;

namespace {

bool IsEmpty(const char* text) {
    return text == nullptr || text[0] == '\0';
}

// Pairs of description and pattern, each ending with a NUL, the list with another one.
std::string FilterList(const char* pattern) {
    std::string list;
    if (!IsEmpty(pattern) && std::string(pattern) != "*.*" && std::string(pattern) != "*") {
        list.append(pattern).push_back('\0');
        list.append(pattern).push_back('\0');
    }
    list.append("All Files (*.*)").push_back('\0');
    list.append("*.*").push_back('\0');
    return list; // its own NUL ends the list
}

} // namespace

bool StandardFileDialog(char* name, std::int32_t size, const char* initialDirectory,
                        const char* pattern, std::int32_t flags, const char* title) {
    if (name == nullptr || size < 1) {
        return false;
    }
    const bool directory = (flags & DialogDirectory) != 0;
    const bool save = directory || (flags & DialogSave) != 0;
    // The dialog works in a buffer of its own, so that a cancel leaves the name alone.
    std::vector<char> chosen(static_cast<std::size_t>(size), '\0');
    CopyCut(directory ? "Select a path" : name, chosen.data(), size);
    const std::string filters = FilterList(pattern);

    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = FrameHwnd();
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = static_cast<DWORD>(FileDialogFilterIndex);
    dialog.lpstrFile = chosen.data();
    dialog.nMaxFile = static_cast<DWORD>(size);
    dialog.lpstrInitialDir = IsEmpty(initialDirectory) ? nullptr : initialDirectory;
    dialog.lpstrTitle = IsEmpty(title) ? nullptr : title;
    // The process's current directory stays the one the file layer set.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
    if (!save && (flags & DialogOpen) != 0) {
        dialog.Flags |= OFN_FILEMUSTEXIST;
    }
    if (save && !directory) {
        dialog.Flags |= OFN_OVERWRITEPROMPT;
    }
    DrawPending();
    BOOL accepted = save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
    if (!accepted) {
        return false;
    }
    FileDialogFilterIndex = static_cast<std::int32_t>(dialog.nFilterIndex);
    for (std::int32_t i = 0; i < size; ++i) {
        name[i] = chosen[static_cast<std::size_t>(i)];
    }
    return true;
}

} // namespace Host
