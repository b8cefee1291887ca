// Finding dialogs by ID character, the word rules of macro text and the function-key table.
#include "dialogs/MacroDefs.h"

#include <cstring>

#include "dialogs/Dial.h"
#include "dialogs/DialShared.h"
#include "runtime/Strings.h"

namespace MacroDefs {

namespace {

bool initialised = false;

constexpr std::int32_t PadWidth = 21;
constexpr std::int32_t PadThreshold = 19;

} // namespace

std::int32_t FunctionKeyTable[32] = {};

void ClearFunctionKeys() {
    std::memset(FunctionKeyTable, 0, sizeof FunctionKeyTable);
}

// Answers FALSE with dialog still at the list head, not null, so a caller must test the result
// rather than the pointer.
bool FindDialogByID(char id, DialDef::DialogRecord*& dialog) {
    dialog = Dial::EmptyDialog.next;
    if (dialog == &Dial::EmptyDialog) {
        dialog = nullptr;
    }
    // No search is made here, so with an empty list this answers TRUE with a null dialog.
    if (id == '@') {
        return true;
    }
    const char wanted = Strings::Cap(id);
    // The list closes on EmptyDialog, which serves as its end mark; the null test covers the empty
    // list set above.
    for (DialDef::DialogRecord* d = dialog; d != nullptr && d != &Dial::EmptyDialog; d = d->next) {
        if (d->open && Strings::Cap(d->idChar) == wanted) {
            dialog = d;
            return true;
        }
    }
    return false;
}

bool KeywordAt(ConstCharArray text, std::int32_t index, ConstCharArray keyword) {
    const std::int32_t length = Strings::Length(text);
    const std::int32_t n = Strings::Length(keyword);
    // An empty keyword never matches, and the length test keeps the loop below inside the text.
    if (index < 0 || n == 0 || index + n > length) {
        return false;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        if (Strings::Cap(text[index + i]) != Strings::Cap(keyword[i])) {
            return false;
        }
    }
    return true;
}

bool NextWord(ConstCharArray text, std::int32_t& index) {
    const std::int32_t length = Strings::Length(text);
    if (index >= length) {
        return false;
    }
    // The first character is passed unseen: in " ab c", index 0 moves to 'a', then over "ab" and
    // lands on 'c' at 4.
    ++index;
    while (index < length && text[index] != ' ') {
        ++index;
    }
    while (index < length && text[index] == ' ') {
        ++index;
    }
    return index < length;
}

std::int32_t SkipBlanks(ConstCharArray text, std::int32_t index) {
    const std::int32_t length = Strings::Length(text);
    std::int32_t i = index < 0 ? 0 : index;
    while (i < length && text[i] == ' ') {
        ++i;
    }
    return i;
}

bool IsDigitWord(ConstCharArray word) {
    const std::int32_t n = Strings::Length(word);
    for (std::int32_t i = 0; i < n; ++i) {
        if (word[i] < '0' || word[i] > '9') {
            return false;
        }
    }
    return n > 0;
}

bool IsDefinitionWord(ConstCharArray line, ConstCharArray keyword) {
    const std::int32_t length = Strings::Length(line);
    const std::int32_t i = SkipBlanks(line, 0);
    if (!KeywordAt(line, i, keyword)) {
        return false;
    }
    // For "  end x" and "END", i is 2 and after is 5, a blank, so it matches; "ENDING" fails on
    // its 'I'.
    const std::int32_t after = i + Strings::Length(keyword);
    return after >= length || line[after] == ' ';
}

void PadColumn(CharArray text) {
    std::int32_t length = Strings::Length(text);
    // At least two blanks follow the text: length 18 or 19 gives 21, length 20 gives 22.
    const std::int32_t target = length < PadThreshold ? PadWidth : length + 2;
    // Stopping at text.high leaves the last element for the NUL, so a short array gets fewer
    // blanks.
    while (length < target && length < text.high) {
        text[length++] = ' ';
    }
    if (length <= text.high) {
        text[length] = '\0';
    }
}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the calls below, so a nested call to Init returns at once.
    initialised = true;
    Strings::Init();
    Dial::Init();
}

} // namespace MacroDefs
