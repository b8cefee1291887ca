// The font chooser.
#include "toolkit/FontDialog.h"

#include "host/HostDialogs.h"
#include "toolkit/Alerts.h"

namespace FontDialog {

namespace {

// Runs the host font chooser inside an alert question frame and hands the chosen font and size
// back to the caller.
bool initialised = false;

} // namespace

void ChooseFont(std::int16_t& font, std::int16_t& size, std::int32_t, std::int32_t, std::int32_t) {
    // Wider copies: the host call takes 32-bit values, the caller holds 16-bit ones.
    std::int32_t fontNumber = font;
    std::int32_t points = size;
    Alerts::QuestionFrame frame;
    if (Host::ChooseFontDialog(fontNumber, points)) {
        font = static_cast<std::int16_t>(fontNumber);
        size = static_cast<std::int16_t>(points);
    }
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Alerts::Init();
}

} // namespace FontDialog
