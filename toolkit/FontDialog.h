// The font chooser.
#pragma once

#include <cstdint>

namespace FontDialog {

void Init();

// The host font chooser starting from the font number and size; on OK both are replaced, on
// Cancel both stay. The three further parameters are not used.
void ChooseFont(std::int16_t& font, std::int16_t& size, std::int32_t unused1 = 0,
                std::int32_t unused2 = 0, std::int32_t unused3 = 0);

} // namespace FontDialog
