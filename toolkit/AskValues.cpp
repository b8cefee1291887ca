// Value dialogs.
#include "toolkit/AskValues.h"

#include "host/HostDialogs.h"
#include "runtime/Strings.h"
#include "toolkit/Alerts.h"

namespace AskValues {

namespace {

bool initialised = false;

} // namespace

void Reset() {}

// The arguments are checked before the host is called, so a refused call shows nothing. Texts are
// copied into local buffers because the host takes plain char pointers, while the value addresses
// go through unchanged.
bool NumberDialog(ConstCharArray title, const ConstCharArray labels[4], std::int32_t count,
                  void* const values[4], const std::int32_t types[4]) {
    // The arrays hold four entries; a count of 5 would make the loops below read past labels[3]
    // and values[3].
    if (count < 1 || count > 4) {
        return false;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        if (values[i] == nullptr) {
            return false;
        }
    }
    char titleText[256];
    char labelTexts[4][256];
    const char* labelAddresses[4];
    Strings::Assign(titleText, title);
    for (std::int32_t i = 0; i < 4; ++i) {
        // Slots past count get an empty text, so all four label addresses point at a string. With
        // count 2, labels[2] and labels[3] are not read.
        Strings::Assign(labelTexts[i], i < count ? labels[i] : ConstCharArray(""));
        labelAddresses[i] = labelTexts[i];
    }
    // The caller's entries past count are not passed on; those slots stay null with type 0.
    void* shownValues[4] = {nullptr, nullptr, nullptr, nullptr};
    std::int32_t shownTypes[4] = {0, 0, 0, 0};
    for (std::int32_t i = 0; i < count; ++i) {
        shownValues[i] = values[i];
        shownTypes[i] = types[i];
    }
    // A named local, so it lives until the host's dialog has returned; a temporary would end
    // before the dialog opened.
    Alerts::QuestionFrame frame;
    return Host::NumberDialog(titleText, labelAddresses, count, shownValues, shownTypes);
}

bool AskValue(ConstCharArray title, ConstCharArray label, void* value, std::int32_t type) {
    const ConstCharArray labels[4] = {label, "", "", ""};
    void* const values[4] = {value, nullptr, nullptr, nullptr};
    const std::int32_t types[4] = {type, 0, 0, 0};
    // The null padding does no harm: with count 1 only values[0] is tested.
    return NumberDialog(title, labels, 1, values, types);
}

bool AskValues2(ConstCharArray title, ConstCharArray label1, void* value1, std::int32_t type1,
                ConstCharArray label2, void* value2, std::int32_t type2) {
    const ConstCharArray labels[4] = {label1, label2, "", ""};
    void* const values[4] = {value1, value2, nullptr, nullptr};
    const std::int32_t types[4] = {type1, type2, 0, 0};
    return NumberDialog(title, labels, 2, values, types);
}

bool AskValues3(ConstCharArray title, ConstCharArray label1, void* value1, std::int32_t type1,
                ConstCharArray label2, void* value2, std::int32_t type2, ConstCharArray label3,
                void* value3, std::int32_t type3) {
    const ConstCharArray labels[4] = {label1, label2, label3, ""};
    void* const values[4] = {value1, value2, value3, nullptr};
    const std::int32_t types[4] = {type1, type2, type3, 0};
    return NumberDialog(title, labels, 3, values, types);
}

bool AskValues4(ConstCharArray title, ConstCharArray label1, void* value1, std::int32_t type1,
                ConstCharArray label2, void* value2, std::int32_t type2, ConstCharArray label3,
                void* value3, std::int32_t type3, ConstCharArray label4, void* value4,
                std::int32_t type4) {
    const ConstCharArray labels[4] = {label1, label2, label3, label4};
    void* const values[4] = {value1, value2, value3, value4};
    const std::int32_t types[4] = {type1, type2, type3, type4};
    return NumberDialog(title, labels, 4, values, types);
}

std::int32_t AskMacroChoice() {
    // As in NumberDialog, the frame must outlive the host call.
    Alerts::QuestionFrame frame(false);
    return Host::PlainDialog();
}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the other Init calls, so a call that comes back here through them returns at
    // once.
    initialised = true;
    Strings::Init();
    Alerts::Init();
}

} // namespace AskValues
