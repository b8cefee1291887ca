// Inside the host layer only: state shared by the default directory and the file dialogs.
#pragma once

#include <cstdint>

namespace Host {

// The filter index of the file dialogs: 1 after the default directory is set, afterwards the
// filter the user chose last.
extern std::int32_t FileDialogFilterIndex;

} // namespace Host
