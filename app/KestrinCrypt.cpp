// Kestrin's encrypted files: the editor's text saved and opened through a cipher context with
// a key the user types, and a tone played through the tone generator.
#include "app/KestrinCrypt.h"

#include <cstdint>
#include <cstring>

#include "app/KestrinEditor.h"
#include "app/KestrinLog.h"
#include "runtime/Buffer.h"
#include "runtime/BufferLoad.h"
#include "runtime/Clock.h"
#include "runtime/CryptFiles.h"
#include "runtime/FileOrigin.h"
#include "runtime/FileSelect.h"
#include "runtime/FileUtil.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "runtime/Tone.h"
#include "shell/EditBuffers.h"
#include "shell/EditUndo.h"
#include "shell/EditView.h"
#include "shell/ShellCommands.h"
#include "toolkit/Alerts.h"

namespace KestrinCrypt {

namespace {

// The buffer a file is read into before it replaces the text of the editor's buffer.
constexpr char LoadBuffer[] = "/User/Kestrin.Encrypted";
// The key cipher mode: every byte of the key counts.
constexpr std::int32_t KeyMode = 2;

char fileName[256] = "";

double toneEnds = 0.0;

// Asks for the key and makes a context of it; FALSE (nothing made) on Cancel or an empty key.
// The key's characters live only in this frame and are cleared before it returns.
bool MakeContext(void*& context) {
    context = nullptr;
    char key[256] = "";
    bool made = false;
    if (Alerts::AskHiddenString("Key:", key)) {
        made = CryptFiles::CreateCipher(key, Strings::Length(key), KeyMode, context);
        if (!made) {
            KestrinLog::Line(key[0] == '\0' ? FromCString("No key given")
                                            : FromCString("The key could not be used"));
        }
    }
    volatile char* wipe = key;
    for (std::size_t i = 0; i < sizeof key; ++i) {
        wipe[i] = '\0';
    }
    return made;
}

// The result in Kestrin's log; a failed store is also said in an alert, as every store's is.
void LogResult(const char* done, std::int32_t result, bool store) {
    char line[400] = "";
    if (result == 0) {
        Strings::Assign(line, FromCString(done));
        Strings::Append(line, fileName);
    } else {
        Strings::Assign(line, "Not ");
        Strings::Append(line, FromCString(done));
        Strings::Append(line, fileName);
        Strings::Append(line, ": ");
        char error[120] = "";
        FileUtil::FileErrorText(result, error);
        Strings::Append(line, error);
    }
    KestrinLog::Line(line);
    if (result != 0 && store) {
        Alerts::NoteAlert(line);
    }
}

// The lines of `from` become the editor's text, from line 1, the cursor at its start.
void ReplaceText(Buffer::Handle editor, Buffer::Handle from) {
    EditUndo::ClearUndo();
    TextLines::DeleteLines(editor, 1, TextLines::LineCount(editor));
    const std::int32_t count = TextLines::LineCount(from);
    for (std::int32_t n = 1; n <= count; ++n) {
        const char* text = TextLines::LineText(from, n);
        TextLines::AppendLine(editor, text != nullptr
                                          ? ConstCharArray(text, TextLines::LineLength(from, n))
                                          : ConstCharArray(""));
    }
    if (count == 0) {
        TextLines::AppendLine(editor, "");
    }
    TextLines::SetModified(editor, false);
    if (EditBuffers::EditedBuffer != editor) {
        EditBuffers::EditBuffer(editor, false, false, true);
    }
    EditBuffers::Editor.cursorLine = 1;
    EditBuffers::Editor.cursorColumn = 1;
    EditBuffers::Editor.selectActive = false;
    EditBuffers::ResetPosition();
    EditView::RedrawAll();
}

// Modified text is replaced only when the user agrees, as at Quit: Yes stores it in its file
// first (and a failed store keeps it), No gives it up, Cancel keeps it.
bool MayReplace(Buffer::Handle editor) {
    if (!TextLines::IsModified(editor)) {
        return true;
    }
    Alerts::Beep();
    switch (Alerts::YesNoCancel("Save Modified Text ?", 2)) {
    case 1:
        return ShellCommands::SaveBuffer(KestrinEditor::BufferPath);
    case 3:
        return true;
    default:
        return false;
    }
}

// The store of text read from or saved into an encrypted file: into that file, encrypted with
// the key the user types again; Cancel in the key's box keeps the file.
std::int32_t StoreEncryptedInto(Buffer::Handle buffer, ConstCharArray file) {
    void* context = nullptr;
    if (!MakeContext(context)) {
        return ShellCommands::StoreDeclined;
    }
    Strings::Assign(fileName, file);
    const std::int32_t result = ShellCommands::StoreEncryptedText(buffer, file, context);
    CryptFiles::DisposeCipher(context);
    LogResult("Saved encrypted: ", result, false);
    return result;
}

} // namespace

void SaveEncrypted() {
    Buffer::Handle editor = Buffer::Find(KestrinEditor::BufferPath);
    void* context = nullptr;
    if (editor == nullptr ||
        !FileSelect::FileDialog(fileName, "*.*", FileSelect::SaveFile, "Save Encrypted:") ||
        !MakeContext(context)) {
        return;
    }
    // Once stored, the text is stored only encrypted, into this file, unless the user chooses
    // otherwise.
    const std::int32_t result = ShellCommands::StoreEncryptedText(editor, fileName, context);
    CryptFiles::DisposeCipher(context);
    if (result == 0) {
        ShellCommands::EncryptedStore = StoreEncryptedInto;
    }
    LogResult("Saved encrypted: ", result, true);
}

void OpenEncrypted() {
    Buffer::Handle editor = Buffer::Find(KestrinEditor::BufferPath);
    void* context = nullptr;
    if (editor == nullptr || !MayReplace(editor) ||
        !FileSelect::FileDialog(fileName, "*.*", FileSelect::OpenFile, "Open Encrypted:") ||
        !MakeContext(context)) {
        return;
    }
    // Read aside first: a file that cannot be read leaves the editor's text as it was.
    Buffer::Handle loaded = Buffer::Create(LoadBuffer, Buffer::Text);
    const std::int32_t result =
        loaded == nullptr ? -1 : BufferLoad::LoadText(fileName, context, loaded);
    CryptFiles::DisposeCipher(context);
    if (result == 0) {
        ReplaceText(editor, loaded);
        // Its text is stored only encrypted, into this file, unless the user chooses otherwise.
        FileOrigin::Move(loaded, editor);
        ShellCommands::EncryptedStore = StoreEncryptedInto;
        ShellCommands::ReportUnkeptBytes(editor, fileName);
    } else {
        FileOrigin::Forget(loaded);
    }
    Buffer::Delete(loaded);
    LogResult("Opened encrypted: ", result, false);
}

void PlayTone() {
    Tone::ToneOn(440.0, 1.0);
    toneEnds = Clock::Now() + 0.5;
    KestrinLog::Line("Tone 440 Hz");
}

void Idle() {
    if (toneEnds != 0.0 && Clock::Now() >= toneEnds) {
        toneEnds = 0.0;
        Tone::ToneOff();
    }
}

} // namespace KestrinCrypt
