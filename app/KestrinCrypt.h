// Kestrin's encrypted files: the editor's text saved and opened through a cipher context with
// a key the user types, and a tone played through the tone generator.
#pragma once

namespace KestrinCrypt {

// File > Save Encrypted...: a name in the save dialog, then the key in a box that shows no
// typed character; the editor's text is written through a context of that key. From then on
// it is stored only encrypted into that file (Save and the quit ask for the key again) unless
// the user chooses a plain store (Save As..., which asks first).
void SaveEncrypted();
// File > Open Encrypted...: when the editor's text is modified, first "Save Modified Text ?"
// (Yes stores it, No gives it up, Cancel ends the command); then a name in the open dialog and
// the key; the file's text, read through a context of that key, replaces the editor's text (a
// wrong key gives garbage text).
void OpenEncrypted();

// Terminal > Play Tone: 440 Hz until Idle finds half a second gone.
void PlayTone();
// Called on every event step: stops the tone when its time is up.
void Idle();

} // namespace KestrinCrypt
