// Temporary: the font chooser until it is built.
#include "toolkit/FontDialog.h"

namespace FontDialog {

void Init() {}

void ChooseFont(std::int16_t&, std::int16_t&, std::int32_t, std::int32_t, std::int32_t) {}

} // namespace FontDialog
