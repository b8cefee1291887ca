// Alerts and modal questions; answers 1 Yes, 2 Cancel, 3 No. Every question keeps the cursor
// kind, stops the tone and shows the arrow while it asks.
#pragma once

#include <cstdint>

#include "runtime/OpenArray.h"

namespace Alerts {

void Init();

// A carriage return, to break lines inside alert texts.
extern char LineBreak[2];
// A TAB.
extern char TabString[2];

// --- Beeps and notes --------------------------------------------------------------------------

// Stops the tone, then the standard beep.
void Beep();
// Stops the tone, then the beep of the kind (1 standard, 2 question, 3 hand, 4 exclamation,
// 5 asterisk); the duration is not used.
void BeepKind(double duration, std::int32_t kind);
// The text on a line of its own in inverse video in the sequential output, then a beep.
void ShellNote(ConstCharArray text);
// A note with an OK button.
void NoteAlert(ConstCharArray text);
// A beep, then a note of text + ": " + the text of the file layer's last result, cut at 127
// characters.
void FileErrorAlert(ConstCharArray text);
// A plain message with OK: each non-empty text on a line of its own.
void InfoAlert(ConstCharArray text1, ConstCharArray text2, ConstCharArray text3,
               ConstCharArray text4);

// --- Questions --------------------------------------------------------------------------------

// TRUE for Yes; the default button is Yes when `defaultYes`.
bool AskYesNo(ConstCharArray text, bool defaultYes);
// 1 Yes or 3 No; Yes is the default when `defaultButton` is 1, else No.
std::int32_t YesNo(ConstCharArray text, std::int32_t defaultButton);
// 1 Yes, 2 Cancel, 3 No; `defaultButton` in the same numbering (any other value: Cancel).
std::int32_t YesNoCancel(ConstCharArray text, std::int32_t defaultButton);
// The message above up to three buttons with the labels (an empty label shows no button); the
// number of the button pressed, 1 to 3. The default button is `defaultButton` only when its
// label is not empty; otherwise there is none.
std::int32_t Alert3(ConstCharArray message, ConstCharArray label1, ConstCharArray label2,
                    ConstCharArray label3, std::int32_t defaultButton);

// --- Text and number entry --------------------------------------------------------------------

// One field (template 150) or two (153), the first selected and focused; OK gives TRUE with
// the fields copied back (each at most 255 characters and the array), Cancel FALSE.
bool TextDialog(ConstCharArray prompt1, CharArray text1, ConstCharArray prompt2, CharArray text2,
                bool twoFields, std::int32_t templateId);
bool AskString(ConstCharArray prompt, CharArray text);
// As AskString, in a field that shows no typed character and starts empty; for keys.
bool AskHiddenString(ConstCharArray prompt, CharArray text);
bool AskTwoStrings(ConstCharArray prompt1, CharArray text1, ConstCharArray prompt2,
                   CharArray text2);
// The field starts with the default; the number typed when OK was pressed and the whole text is
// a number, otherwise the default.
std::int32_t AskInteger(ConstCharArray prompt, std::int32_t defaultValue);
// The default in scientific form in a width of 14; an SI prefix letter is accepted.
double AskReal(ConstCharArray prompt, double defaultValue);
// The default with `decimals` decimals in a width of 16.
double AskFixed(ConstCharArray prompt, double defaultValue, std::int32_t decimals);
// The multi-line text box with Done, Undo and Cancel; with returnEndsDialog FALSE Return starts
// a new line. TRUE on Done with the text copied back.
bool EditText(ConstCharArray prompt, CharArray text, bool returnEndsDialog);

// --- The frame of every question --------------------------------------------------------------

// While it lives: the cursor kind kept, the tone stopped (with stopTone) and the arrow shown;
// the kind is restored when it ends.
class QuestionFrame {
  public:
    explicit QuestionFrame(bool stopTone = true);
    ~QuestionFrame();
    QuestionFrame(const QuestionFrame&) = delete;
    QuestionFrame& operator=(const QuestionFrame&) = delete;

  private:
    std::int32_t kind;
};

} // namespace Alerts
