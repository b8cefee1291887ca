// Host dialogs and alerts: modal dialogs built from the program's dialog templates, the
// standard colour and font choosers, and alerts shown as message boxes owned by the frame.
// Every one runs Windows' modal loop, so the framework's redraws and timers run inside it.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace Host {

// --- Alerts -----------------------------------------------------------------------------------

// The alert text := each non-empty string followed by a line feed.
void SetAlertText(const LengthPrefixedString* s1, const LengthPrefixedString* s2,
                  const LengthPrefixedString* s3, const LengthPrefixedString* s4);
// 131 OK; 132 Yes/No (No default): Yes 2, No 1; 133 Yes/No (Yes default): Yes 1, No 2;
// 134, 135, 136 Yes/No/Cancel with the default on Yes, No, Cancel; 158 OK; 160 OK without
// icon. Any other id shows nothing and gives 0.
std::int32_t Alert(std::int32_t id, std::int32_t unused);
// OK and Yes 1, Cancel 2, No 3, anything else 0.
std::int32_t MapAlertButton(std::int32_t windowsButton);

// --- Template dialogs -------------------------------------------------------------------------

// Template 137: the message above buttons 2, 3 and 4 with the three texts (an empty text hides
// its button). Default 1 to 3 makes button default + 1 the default and focused one; 0 keeps the
// template's, and -1 leaves no default button. The result is the button id less one; Escape
// and the close box give 1.
std::int32_t ChoiceDialog(const char* message, const char* text1, const char* text2,
                          const char* text3, std::int32_t templateId, std::int32_t defaultButton);

// Templates 150 (one field) and 153 (two fields): label 5 := prompt1, field 3 := text1; with
// two fields label 6 := prompt2 and field 4 := text2. Field 3 starts selected and focused. OK
// copies the fields back (each at most its size less one characters) and gives TRUE; Cancel
// gives FALSE and leaves the texts.
bool TextEntryDialog(const char* prompt1, char* text1, std::int32_t size1, const char* prompt2,
                     char* text2, std::int32_t size2, bool twoFields, std::int32_t templateId);

// Template 2000: label 4 := prompt over the multi-line field 5 := text, selected and focused.
// With returnEndsDialog FALSE, Return starts a new line in the field. "Done" copies the field
// back (at most size less one characters) and gives 1; "Cancel" gives 0; "Undo" puts the
// starting text back, selected and focused.
std::int32_t EditTextDialog(const char* prompt, char* text, std::int32_t size,
                            std::int32_t templateId, bool returnEndsDialog);

// Template 2008, the macro choice: the id of the button pressed: 1 "Assign and name recorded
// macro" (also Return), 2 "Copy contents of macro", 3 "Record call to macro itself", 4
// "Cancel" (also Escape and the close box).
std::int32_t PlainDialog();

// Value types of NumberDialog's fields.
enum NumberType : std::int32_t {
    NumberInteger16 = 0,
    NumberInteger32 = 1,
    NumberReal32 = 2,
    NumberReal64 = 3,
};

// Template 2009 + count (count 1 to 4): label 7 := title, label 7 + i := labels[i - 1] and
// field 2 + i := the value at values[i - 1], typed by types[i - 1]: integers in decimal, reals
// as engineering text with an SI prefix letter. OK reads every field (an empty one keeps its
// value); the first field that is not a number in full, or a 16-bit field outside -32768 ..
// 32767, gets the focus with its text selected, the exclamation sound plays and the dialog
// stays. When all are valid the values are written back and the result is TRUE; Cancel gives
// FALSE and writes nothing.
bool NumberDialog(const char* title, const char* const labels[4], std::int32_t count,
                  void* const values[4], const std::int32_t types[4]);

// Templates 154 (replace form) and 155 (find form): field 7 := searchText, selected and
// focused; "Search Backwards" := NOT forward; in the find form "Search Line Number" := lineMode
// (label 6 "Line to Find:" or "Find:" following it); in the replace form field 9 :=
// replaceText. Buttons 1, 10 and 11 give their id with forward, lineMode and the texts copied
// back (in the find form's line mode only when the text is a decimal number above 0, else the
// dialog stays with a beep); Cancel and Escape give 2 and change nothing.
std::int32_t FindDialog(char* searchText, std::int32_t searchSize, char* replaceText,
                        std::int32_t replaceSize, bool replaceMode, bool& forward, bool& lineMode,
                        std::int32_t templateId);

// --- Choosers ---------------------------------------------------------------------------------

// The standard colour chooser, opened fully with `initial` selected; the 16 custom colours are
// kept for the run. TRUE with `chosen` (each byte times 256) on OK, else FALSE.
bool ChooseColorDialog(std::int32_t unused1, std::int32_t unused2, const RGBColor& initial,
                       RGBColor& chosen);

// The standard font chooser (screen fonts, scalable only) starting from the face of
// `fontNumber` at `size` points. On OK: size := the chosen point size, fontNumber := the face's
// number (a new face gets a new number), TRUE. Otherwise FALSE and nothing changes.
bool ChooseFontDialog(std::int32_t& fontNumber, std::int32_t& size);

} // namespace Host
