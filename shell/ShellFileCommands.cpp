// The Shell's file and buffer commands: buffer names, create, open, load all, save, save as,
// revert, rename, the sets of module buffers and the current directory.
#include <algorithm>

#include "runtime/BufferLoad.h"
#include "runtime/BufferStore.h"
#include "runtime/FileOrigin.h"
#include "runtime/FileSelect.h"
#include "runtime/FileUtil.h"
#include "runtime/Files.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/EditBuffers.h"
#include "shell/EditUndo.h"
#include "shell/EditView.h"
#include "shell/ShellCommands.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellStart.h"
#include "shell/ShellTools.h"
#include "shell/TextTools.h"
#include "toolkit/Alerts.h"
#include "toolkit/Cursor.h"
#include "toolkit/InOut.h"
#include "toolkit/Notebook.h"
#include "toolkit/Settings.h"
#include "toolkit/TerminalInput.h"

namespace ShellCommands {

namespace {

// Longest buffer name, without its closing NUL. LoadEntry cuts file names to this length before
// checking them, and CheckBufferName cuts a longer name to it before asking again.
constexpr std::int32_t NameLimit = 31;
using Path = char[261];
using Text = char[600];

// The commands that repeat read this once, before their first dialog, and keep the answer. Letting
// go of Shift later does not end the repetition; cancelling a dialog does.
bool ShiftHeld() {
    return (TerminalInput::GetModifiers() & TerminalInput::shift) != 0;
}

bool HasSeparator(ConstCharArray name) {
    for (std::int32_t i = 0; i < Strings::Length(name); ++i) {
        const char ch = name.chars[i];
        if (ch == '/' || ch == ':' || ch == '\\') {
            return true;
        }
    }
    return false;
}

// The file error text of a result code, cut to 40 characters.
void AppendFileError(CharArray text, std::int32_t code) {
    char error[41] = "";
    FileUtil::FileErrorText(code, error);
    Strings::Append(text, error);
}

// FindShellBuffer's result is ignored: it tells only whether the name is a Shell buffer's, while
// the handle is filled in either way. NULL means that no such buffer was found.
Buffer::Handle FindBuffer(ConstCharArray name) {
    Buffer::Handle buffer = nullptr;
    FindShellBuffer(name, buffer);
    return buffer;
}

// The name is cleared first, so a null buffer gives an empty name instead of leaving old text in
// the caller's array.
void NameOf(Buffer::Handle buffer, CharArray name) {
    Strings::Clear(name);
    if (buffer != nullptr) {
        Buffer::GetName(buffer, name);
    }
}

// The start of Save As and Rename: the message cleared, then the edited buffer and its name;
// FALSE when nothing is edited.
bool BeginEditedBufferCommand(Buffer::Handle& buffer, CharArray name) {
    EditView::ClearMessage();
    buffer = EditBuffers::EditedBuffer;
    if (buffer == nullptr) {
        return false;
    }
    NameOf(buffer, name);
    return true;
}

// Gives the folder part only. Callers append the buffer's name directly, with no separator put
// between, so the stored path has to end in one already.
void PathOf(Buffer::Handle buffer, CharArray path) {
    Strings::Clear(path);
    if (buffer != nullptr) {
        Buffer::GetPath(buffer, path);
    }
}

// A Text buffer with the file loaded into it; the result code of the load, or 1 when the buffer
// cannot be made.
std::int32_t LoadNewBuffer(ConstCharArray bufferName, ConstCharArray file) {
    // Callers tell a result of 1, no buffer made, from the other nonzero codes, which they pass to
    // AppendFileError. On every nonzero result the new buffer is gone, so nothing half loaded
    // stays behind.
    Buffer::Handle buffer = Buffer::Create(bufferName, Buffer::Text);
    if (buffer == nullptr) {
        return 1;
    }
    const std::int32_t result = BufferLoad::LoadText(file, nullptr, buffer);
    if (result != 0) {
        // What FileOrigin holds for this buffer is dropped while the handle is still valid; the
        // next call deletes the buffer.
        FileOrigin::Forget(buffer);
        EditBuffers::DeleteEditBuffer(buffer);
    } else {
        ReportUnkeptBytes(buffer, file);
    }
    return result;
}

// The file between double quotes, a line break, then the text.
void FileQuestion(CharArray question, ConstCharArray file, const char* text) {
    // Assign discards what the question held, so MayReplace can use one array for several
    // questions in turn. The file must not be the same array as the question, as it is appended
    // after that overwrite.
    Strings::Assign(question, "\"");
    Strings::Append(question, file);
    Strings::Append(question, "\"");
    Strings::Append(question, Alerts::LineBreak);
    Strings::Append(question, FromCString(text));
}

// The questions before a store replaces the file (a plain one, or an encrypted one into the
// file the text came from): FALSE when the user keeps the file.
bool MayReplace(Buffer::Handle buffer, ConstCharArray file, bool plain) {
    // The hazards are gathered once and then handled in order: an unread file is refused outright,
    // and each of the others needs its own Yes. One store can therefore ask up to three questions,
    // and the first No ends it with nothing written.
    const FileOrigin::Hazards hazards = FileOrigin::Check(buffer, file);
    Text question = "";
    if (hazards.unread) {
        FileQuestion(question, file, "is there but could not be read (");
        AppendFileError(question, hazards.unreadCode);
        Strings::Append(question, "): it is not replaced by text that was never read from it. "
                                  "File > Revert To File... reads it.");
        Alerts::NoteAlert(question);
        return false;
    }
    // An encrypted store back into its source passes plain as false and skips this warning, since
    // the text stays encrypted. The later questions about changes on disk and dropped bytes apply
    // to both kinds of store.
    if (plain && hazards.encrypted) {
        Strings::Assign(question, "This text came from the encrypted file");
        Strings::Append(question, Alerts::LineBreak);
        Strings::Append(question, "\"");
        Strings::Append(question, hazards.encryptedFile);
        Strings::Append(question, "\".");
        Strings::Append(question, Alerts::LineBreak);
        Strings::Append(question, "It will be stored UNENCRYPTED in \"");
        Strings::Append(question, file);
        Strings::Append(question, "\". Store it?");
        if (!Alerts::AskYesNo(question, false)) {
            return false;
        }
    }
    if (hazards.changedOnDisk) {
        FileQuestion(question, file, "changed on disk since it was opened; replace it?");
        if (!Alerts::AskYesNo(question, false)) {
            return false;
        }
    }
    // The count is of bytes lost when the file was read. Storing now would make that loss
    // permanent in the file, hence the question even though the buffer's text itself is complete.
    if (hazards.droppedBytes > 0) {
        FileQuestion(question, file, "held ");
        NumberText::AppendInt(hazards.droppedBytes, question, 0);
        Strings::Append(question, " NUL bytes that Kestrin cannot keep; replace it without them?");
        if (!Alerts::AskYesNo(question, false)) {
            return false;
        }
    }
    return true;
}

// --- Load all ---------------------------------------------------------------------------------

struct LoadAllState {
    // ScanDirectory calls LoadEntry with only a name and a flag, so the counts and the folder
    // travel in this shared state. LoadAllCommand must set it before each scan. Attempts counts
    // files that reached the load; those skipped for their name or an existing buffer are not
    // included.
    std::int32_t attempts;
    std::int32_t failures;
    // Joined directly with each file name, so it has to end in a separator.
    Path directory;
} loadAll;

void Report(ConstCharArray text) {
    EditView::ShowMessage(text);
    ShellStart::WriteList(text);
}

// Called once for each directory entry. A file passes the name check, the Shell name check and the
// duplicate check before it counts as an attempt; the outcome goes to the List and, when something
// went wrong, to the message line as well.
void LoadEntry(ConstCharArray fileName, bool isDirectory) {
    if (isDirectory) {
        return;
    }
    char name[256] = "";
    // A file name of 40 characters offers its first 31 as the buffer name. The full name is still
    // used to open the file, and the report then reads "Load "long name" as "short name"".
    Strings::Copy(name, fileName, 0, std::min(Strings::Length(fileName), NameLimit));
    if (!CheckBufferName(name, true)) {
        return;
    }
    Text text = "Load \"";
    Strings::Append(text, fileName);
    Strings::Append(text, "\"");
    if (!Strings::Equal(name, fileName)) {
        Strings::Append(text, " as \"");
        Strings::Append(text, name);
        Strings::Append(text, "\"");
    }
    Strings::Append(text, " ");
    if (EditBuffers::ClassifyShellName(name) != 0) {
        Strings::Append(text, "- Cannot load a Shell buffer!");
        Report(text);
        return;
    }
    if (Buffer::Find(name) != nullptr) {
        Strings::Append(text, "- Buffer already exists.");
        Report(text);
        return;
    }
    // Shown before the load so the user sees which file is being read. The line goes to the List
    // only afterwards, once the outcome is known.
    EditView::ShowMessage(text);
    ++loadAll.attempts;
    Path file;
    Strings::Assign(file, loadAll.directory);
    Strings::Append(file, fileName);
    const std::int32_t result = LoadNewBuffer(name, file);
    if (result == 0) {
        ShellStart::WriteList(text);
        return;
    }
    ++loadAll.failures;
    if (result == 1) {
        Strings::Append(text, "- Unable to create text buffer.");
    } else {
        Strings::Append(text, "- Failed: ");
        AppendFileError(text, result);
    }
    Report(text);
}

// --- Saving sets of buffers -------------------------------------------------------------------

struct SaveState {
    // ForEachEntry hands StoreEntry nothing but the buffer, so the mode goes in and the counts
    // come out through this state. SaveModules resets it before each walk.
    std::int32_t mode;
    // Counts stores tried, failed ones included, so the number that succeeded is stores less
    // failures: 7 stores with 2 failures are reported as "only 5 out of 7".
    std::int32_t stores;
    std::int32_t failures;
    // Set when the user cancels at one buffer. The walk still visits the remaining entries, but
    // StoreEntry returns at once for each.
    bool cancelled;
    // Handed to ConfirmSave, the one place in the walk that can set it. The summary reads it to
    // avoid saying that no modified modules were found when nothing was stored.
    bool declined;
} saving;

// MatchExtension gives the extension's index, or -1 when the name has none that matches.
bool ExtensionIs(ConstCharArray name, const char* pattern) {
    return Files::MatchExtension(name, FromCString(pattern), false) >= 0;
}

// Filters one entry of the buffer directory by the mode, then stores it. Buffers that are not
// Text, have no lines, have no name or have a name ending in "_" are passed over in all modes.
void StoreEntry(Buffer::Handle entry) {
    if (saving.cancelled || Buffer::GetKind(entry) != Buffer::Text) {
        return;
    }
    char name[Buffer::NameLength + 1];
    Buffer::GetName(entry, name);
    const std::int32_t length = Strings::Length(name);
    if (TextLines::LineCount(entry) < 1 || length == 0 || name[length - 1] == '_') {
        return;
    }
    Path file;
    // The default target is the buffer's own path and name. Mode 3 replaces it below with the file
    // of that name in the current directory.
    PathOf(entry, file);
    Strings::Append(file, name);
    const bool definition = ExtensionIs(name, "DE?");
    const bool implementation = ExtensionIs(name, "MO?");
    switch (saving.mode) {
    case 0:
        if (!definition && !implementation) {
            return;
        }
        break;
    case 1:
        if (!definition) {
            return;
        }
        break;
    case 2:
        if (!implementation) {
            return;
        }
        break;
    // The extension is not looked at here: a buffer called NOTES.TXT is stored too, provided a
    // file of that name exists in the current directory.
    case 3: {
        Path existing;
        Strings::Assign(existing, Files::CurrentDirectory);
        Strings::Append(existing, name);
        if (!FileUtil::Exists(existing)) {
            return;
        }
        Strings::Assign(file, existing);
        break;
    }
    default: {
        // With the settings' checksum option, module sources are offered also when their
        // stored sum is wrong, and get a new header when taken.
        const bool checksum = Settings::Prefs.moduleSources != 0 &&
                              (definition || implementation || ExtensionIs(name, "BA?"));
        // Modes 4 and 5 both come here; the second argument is true for mode 4 alone, the mode
        // that asks for each buffer. Answer 2 skips this buffer, 3 ends the whole run, and other
        // answers go on to the store.
        const std::int32_t answer =
            TextTools::ConfirmSave(entry, saving.mode == 4, checksum, name, saving.declined);
        if (answer == 2) {
            return;
        }
        if (answer == 3) {
            saving.cancelled = true;
            return;
        }
        break;
    }
    }
    Text text = "store ";
    Strings::Append(text, file);
    EditView::ShowMessage(text);
    const std::int32_t result = BufferStore::StoreText(entry, file, nullptr);
    // Counted whether or not the store worked, as the summary subtracts the failures from this
    // number.
    ++saving.stores;
    if (result == 0) {
        ShellStart::WriteList(text);
    } else {
        Strings::Append(text, " - Failure: ");
        AppendFileError(text, result);
        Report(text);
        ++saving.failures;
    }
}

// Runs after the walk and picks one closing message from the counts. A failure is told in an
// alert, success on the message line. A run cancelled before the first store ends without a
// message.
void SaveModulesSummary() {
    const std::int32_t mode = saving.mode;
    if (saving.stores > 0) {
        Text text = "";
        if (saving.failures > 0) {
            Strings::Assign(text, "ERROR(s) while saving: only ");
            NumberText::AppendInt(saving.stores - saving.failures, text, 0);
            Strings::Append(text, " out of ");
            NumberText::AppendInt(saving.stores, text, 0);
        } else {
            // In mode 4 the user has answered for the buffers one by one, so a run without
            // failures needs no closing count.
            if (mode == 4) {
                return;
            }
            Strings::Assign(text, "All ");
            NumberText::AppendInt(saving.stores, text, 0);
        }
        // Indexed by the mode, which must be 0 to 5. The pieces join without further spaces: mode
        // 1 with three stores gives "All 3 DE?-modules saved.", and mode 3 gives "All 3 modules
        // saved."
        static const char* const kinds[] = {" DE?- and MO?-", " DE?-", " MO?-", " ", " ", " "};
        Strings::Append(text, FromCString(kinds[mode]));
        Strings::Append(text, "modules saved.");
        if (saving.failures > 0) {
            Alerts::NoteAlert(text);
        } else {
            EditView::ShowMessage(text);
        }
    } else if (!saving.cancelled) {
        if (mode <= 3) {
            EditView::ShowMessage("No matching modules found.");
        } else if (!saving.declined) {
            EditView::ShowMessage("No modified modules found.");
        }
    }
}

} // namespace

// While this is null, StoreBufferText takes the plain route even for text from an encrypted file,
// and MayReplace then warns that it will be stored unencrypted.
EncryptedStoreProc EncryptedStore = nullptr;

// Asks nothing itself: on the way through StoreBufferText, MayReplace has put its questions before
// EncryptedStore is called. The origin is noted only after success, so a failed store leaves the
// earlier record as it was.
std::int32_t StoreEncryptedText(Buffer::Handle buffer, ConstCharArray file, void* cipher) {
    const std::int32_t result = BufferStore::StoreText(buffer, file, cipher);
    if (result == 0) {
        FileOrigin::NoteStored(buffer, file, true);
    }
    return result;
}

// Chooses between two routes. Text from an encrypted file goes back to that file when an encrypted
// store is offered and the user has not picked a plain target; the rest is written plainly to the
// given file. Both routes pass MayReplace before anything is written.
std::int32_t StoreBufferText(Buffer::Handle buffer, CharArray file, bool plainChosen) {
    Path source = "";
    if (!plainChosen && EncryptedStore != nullptr && FileOrigin::EncryptedSource(buffer, source)) {
        // The caller's file name is replaced even if the store is then declined, so its message
        // names the file that was really meant.
        Strings::Assign(file, source);
        return MayReplace(buffer, source, false) ? EncryptedStore(buffer, ConstCharArray(source))
                                                 : StoreDeclined;
    }
    if (!MayReplace(buffer, file, true)) {
        return StoreDeclined;
    }
    const std::int32_t result = BufferStore::StoreText(buffer, file, nullptr);
    if (result == 0) {
        // The plain store replaces the record of where the text came from. After a Save As of
        // decrypted text, the next Save therefore compares against the new plain file.
        FileOrigin::NoteStored(buffer, file, false);
    }
    return result;
}

// Looks up the dropped bytes by buffer, so the origin record must already belong to this handle.
// RevertBuffer calls it after ReplaceLines has moved the record for that reason.
void ReportUnkeptBytes(Buffer::Handle buffer, ConstCharArray file) {
    const std::int32_t dropped = FileOrigin::DroppedBytes(buffer);
    if (dropped <= 0) {
        return;
    }
    char full[256];
    // If no full path can be made, the name is reported as it was given.
    if (!Files::MakeFullPath(file, full)) {
        Strings::Assign(full, file);
    }
    Text text = "\"";
    Strings::Append(text, full);
    Strings::Append(text, "\": ");
    NumberText::AppendInt(dropped, text, 0);
    Strings::Append(text, " NUL bytes left out (Kestrin cannot keep them)");
    InOut::WriteStringLn(text);
    Notebook::FlushNotebook();
    EditView::ShowMessage(text);
}

// --- Buffer names -----------------------------------------------------------------------------

bool CheckBufferName(CharArray name, bool interactive) {
    // Each new answer goes through the checks again from the top, since a reply to one complaint
    // can break another rule. The loop ends with a name that passes, a refused prompt, or an empty
    // name, which is not asked for again.
    for (;;) {
        const std::int32_t length = Strings::Length(name);
        if (length == 0) {
            Alerts::Beep();
            Alerts::NoteAlert("EMPTY NAME !");
            return false;
        }
        if (name.chars[0] == '.') {
            Alerts::Beep();
            if (!Alerts::AskString("Name cannot begin with \".\":", name)) {
                return false;
            }
            continue;
        }
        if (length > NameLimit) {
            // The cut is made in the caller's array, so the prompt opens with the first 31
            // characters as its suggestion: index 31 becomes the closing NUL of a longer name.
            name.chars[NameLimit] = '\0';
            Alerts::Beep();
            if (!Alerts::AskString("Too long: max 31 chars. New name:", name)) {
                return false;
            }
            continue;
        }
        // "\" separates paths as well as "/" and ":": a name holding any of them could place a
        // stored file outside the buffer's folder.
        if (!HasSeparator(name)) {
            return true;
        }
        Alerts::Beep();
        // The flag matters for separators alone. A leading period or too great a length is asked
        // about in both modes.
        if (!interactive) {
            Text text = "Illegal character(s) (\"/\", \":\") in name";
            Strings::Append(text, Alerts::LineBreak);
            Strings::Append(text, "\"");
            Strings::Append(text, name);
            Strings::Append(text, "\".");
            Alerts::NoteAlert(text);
            return false;
        }
        if (!Alerts::AskString("New Name (without \"/\" and \":\"):", name)) {
            return false;
        }
    }
}

bool FileDialogPath(ConstCharArray kind, CharArray name, CharArray directory,
                    ConstCharArray pattern, std::int32_t flags, ConstCharArray prompt) {
    // Name and directory are both input and output: joined they are the dialog's starting path,
    // and they are rewritten only when a file is chosen. After a cancel the caller still has its
    // old values.
    EditView::ClearMessage();
    // An empty kind leaves the dialog kind as it is, as SetDirectoryCommand does.
    if (Strings::Length(kind) > 0) {
        FileSelect::SetDialogKind(kind);
    }
    Path path;
    Strings::Assign(path, directory);
    Strings::Append(path, name);
    const bool chosen = FileSelect::FileDialog(path, pattern, flags, prompt);
    if (chosen) {
        Files::SplitPath(path, directory, name);
    }
    // Done after a cancel as well, so the path line in the command buffer is brought up to date in
    // both cases.
    EditBuffers::UpdateCommandPath();
    return chosen;
}

// --- Create -----------------------------------------------------------------------------------

void CreateBuffer(CharArray name) {
    if (!CheckBufferName(name, true)) {
        return;
    }
    // Looked up only after the check, because CheckBufferName may have changed the name.
    Buffer::Handle existing = Buffer::Find(name);
    if (existing != nullptr) {
        Text question = "\"";
        Strings::Append(question, name);
        Strings::Append(question, "\" already exists !");
        // Button 2 is Replace; any other answer keeps the existing buffer and creates nothing. The
        // old buffer has to go first so that its name is free for the new one.
        if (Alerts::Alert3(question, "", "Replace", "Cancel", 3) != 2) {
            return;
        }
        EditBuffers::DeleteEditBuffer(existing);
    }
    Buffer::Handle buffer = Buffer::Create(name, Buffer::Text);
    if (buffer == nullptr) {
        Text text = "Could not create buffer: ";
        Strings::Append(text, name);
        EditView::ShowMessage(text);
        return;
    }
    if (Files::CurrentDirectory[0] != '\0') {
        Buffer::SetPath(buffer, Files::CurrentDirectory);
    }
    TextLines::AppendLine(buffer, "");
    // Comes after the first line is appended, so a buffer with nothing typed in it yet does not
    // count as modified.
    TextLines::SetModified(buffer, false);
    ShowBufferByName(name);
}

void CreateFileCommand() {
    // With Shift held at the start, the dialog returns after each buffer, opening with an empty
    // name and directory, until it is cancelled. The chosen directory is not passed on:
    // CreateBuffer takes the path from Files::CurrentDirectory.
    const bool repeat = ShiftHeld();
    const char* prompt = repeat ? "CREATE File:" : "Create File:";
    do {
        char name[256] = "";
        Path directory = "";
        if (!FileDialogPath("Create", name, directory, "*.*",
                            FileSelect::SaveFile | FileSelect::MakeCurrent, FromCString(prompt))) {
            return;
        }
        CreateBuffer(name);
    } while (repeat);
}

// --- Open -------------------------------------------------------------------------------------

bool LoadFileAsBuffer(CharArray bufferName, ConstCharArray source, ConstCharArray directory) {
    // The checks work on a copy, so the caller's name is left alone when the check is given up.
    // From line to line below, the file name and the buffer name are kept apart for the same load.
    char name[256];
    Strings::Assign(name, bufferName);
    // The file is the one named, also when the buffer takes another name than the file's (one
    // too long for a buffer is asked anew).
    const bool hasSource = Strings::Length(source) > 0;
    char chosen[256];
    Strings::Assign(chosen, hasSource ? source : ConstCharArray(bufferName));
    if (!CheckBufferName(name, false)) {
        return false;
    }
    Strings::Assign(bufferName, name);
    // The text stays without its closing quote, which the endings added below bring along, as in
    // "Load 'a.txt' as 'b': Buffer already exists." After a successful load it is not shown.
    Text text = "Load '";
    if (hasSource || !Strings::Equal(chosen, name)) {
        Strings::Append(text, chosen);
        Strings::Append(text, "' as '");
    }
    Strings::Append(text, name);
    // Returns TRUE although nothing is loaded, as does the next case, an existing buffer. TRUE
    // tells the caller that it may show the buffer of that name, with the message explaining why
    // the file was not read.
    if (EditBuffers::ClassifyShellName(name) != 0) {
        EditView::ShowMessage("Cannot open a Shell buffer!");
        return true;
    }
    if (Buffer::Find(name) != nullptr) {
        Strings::Append(text, "': Buffer already exists.");
        EditView::ShowMessage(text);
        return true;
    }
    Path file;
    Strings::Assign(file, directory);
    // The directory is put directly before the name. OpenFile passes an empty one, leaving a bare
    // name for the current directory, while RevertCommand passes the folder from its dialog.
    Strings::Append(file, chosen);
    const std::int32_t result = LoadNewBuffer(name, file);
    if (result == 0) {
        return true;
    }
    if (result == 1) {
        Strings::Append(text, "': Unable to create text buffer.");
    } else {
        Strings::Append(text, "' - Failed: ");
        AppendFileError(text, result);
    }
    EditView::ShowMessage(text);
    return false;
}

void OpenFile(bool rename) {
    const bool repeat = ShiftHeld();
    char prompt[40] = "";
    Strings::Assign(prompt, repeat ? FromCString("OPEN File") : FromCString("Open File"));
    Strings::Append(prompt, rename ? FromCString(" and Rename:") : FromCString(":"));
    bool first = true;
    do {
        char name[256] = "";
        // The edited buffer's name is suggested in the first round, and in each round when
        // renaming. Later rounds of a plain repeated open start with an empty name.
        if (first || rename) {
            NameOf(EditBuffers::EditedBuffer, name);
        }
        first = false;
        Path directory = "";
        if (!FileDialogPath("Open", name, directory, "*.*",
                            FileSelect::OpenFile | FileSelect::MakeCurrent, prompt)) {
            return;
        }
        char bufferName[256];
        Strings::Assign(bufferName, name);
        if (rename) {
            Text question = "Open '";
            Strings::Append(question, name);
            Strings::Append(question, "' As:");
            bool answered = false;
            // An empty answer beeps and asks again; leaving the prompt ends the loop with no name.
            while (Alerts::AskString(question, bufferName)) {
                if (bufferName[0] != '\0') {
                    answered = true;
                    break;
                }
                Alerts::Beep();
            }
            if (!answered) {
                // In a do loop, continue goes to the test at the bottom: with Shift the next
                // dialog opens, without it the command ends. The failed load below uses the same
                // way out.
                continue;
            }
        }
        // The message state is saved around the load because showing the buffer can disturb the
        // message line. A message present after the load is put back afterwards; failing that, one
        // that was there before it.
        const bool messageBefore = EditView::MessageShown;
        char message[256];
        Strings::Assign(message, EditView::MessageText);
        if (!LoadFileAsBuffer(bufferName, rename ? ConstCharArray(name) : ConstCharArray(""), "")) {
            continue;
        }
        const bool shownNow = EditView::MessageShown;
        char shownText[256];
        Strings::Assign(shownText, EditView::MessageText);
        ShowBufferByName(bufferName);
        if (shownNow) {
            EditView::ShowMessage(shownText);
        } else if (messageBefore) {
            EditView::ShowMessage(message);
        }
        // A buffer named otherwise than its file (renamed, or a name too long cut) is stored
        // under its own name: modified, so that it is not left unstored.
        if (!Strings::Equal(bufferName, name)) {
            Buffer::Handle buffer = Buffer::Find(bufferName);
            // LoadFileAsBuffer also succeeds for Shell buffers, which keep their modified state
            // here.
            if (buffer != nullptr && Buffer::GetKind(buffer) == Buffer::Text &&
                EditBuffers::ClassifyShellName(bufferName) == 0) {
                TextLines::SetModified(buffer, true);
            }
        }
    } while (repeat);
}

void OpenFileCommand() {
    OpenFile(false);
}

void OpenRenameCommand() {
    OpenFile(true);
}

// --- Load all ---------------------------------------------------------------------------------

void LoadAllCommand() {
    loadAll.attempts = 0;
    loadAll.failures = 0;
    Path remembered;
    // The scan works in the chosen directory, so the current one is saved here and restored on
    // both ways out, the cancelled dialog included.
    Strings::Assign(remembered, Files::CurrentDirectory);
    char name[256] = "*.*";
    Path directory = "";
    if (!FileDialogPath("Load All", name, directory, "*.*",
                        FileSelect::ChooseDirectory | FileSelect::MakeCurrent,
                        "Directory from which to load:")) {
        Files::SetDirectory(remembered);
        return;
    }
    // Must be set before the scan starts, as LoadEntry builds its file paths from it.
    Strings::Assign(loadAll.directory, directory);
    Files::SetDirectory(directory);
    FileUtil::ScanDirectory(LoadEntry);
    // The figures leave out skipped files. Of ten files with two already in buffers and one that
    // fails, attempts is 8 and failures 1, giving "only 7 out of 8".
    if (loadAll.failures > 0) {
        Text text = "ERROR(s) while loading: only ";
        NumberText::AppendInt(loadAll.attempts - loadAll.failures, text, 0);
        Strings::Append(text, " out of ");
        NumberText::AppendInt(loadAll.attempts, text, 0);
        Strings::Append(text, " modules loaded.");
        ShellStart::WriteList(text);
        Alerts::NoteAlert(text);
    } else {
        Text text = "All ";
        NumberText::AppendInt(loadAll.attempts, text, 0);
        Strings::Append(text, " modules loaded.");
        EditView::ShowMessage(text);
    }
    Files::SetDirectory(remembered);
}

// --- Close, save, save as ---------------------------------------------------------------------

void CloseWindowCommand() {
    EditView::ClearMessage();
    EditBuffers::CloseFrontBufferWindow();
}

namespace {

// Stores the buffer into the file and says how it went: "Saved:" on the message line, a
// failure also in an alert, a store the user declined only on the message line.
bool StoreAndReport(Buffer::Handle buffer, ConstCharArray target, bool plainChosen) {
    // A copy, because StoreBufferText may rewrite the name to the encrypted source file. The
    // messages below then show where the text was really headed.
    Path file;
    Strings::Assign(file, target);
    const std::int32_t result = StoreBufferText(buffer, file, plainChosen);
    Text text = "";
    if (result == 0) {
        Strings::Assign(text, "Saved:   ");
        Strings::Append(text, file);
    } else {
        Strings::Assign(text, "Save:   ");
        Strings::Append(text, file);
        if (result == StoreDeclined) {
            Strings::Append(text, "   - not stored.");
        } else {
            Strings::Append(text, "   - Failure: ");
            AppendFileError(text, result);
            Alerts::Alert3(text, "OK", "", "", 1);
        }
    }
    EditView::ShowMessage(text);
    return result == 0;
}

} // namespace

bool SaveBuffer(ConstCharArray name) {
    EditView::ClearMessage();
    // A Shell name switches the current buffer directory to /Shell for the lookup. The function
    // has no early return, so the old directory is restored whether the store works, fails or
    // finds no buffer.
    Buffer::Handle remembered = Buffer::CurrentDir();
    if (EditBuffers::ClassifyShellName(name) != 0) {
        ShellTools::SdirCmd("/Shell");
    }
    Buffer::Handle buffer = FindBuffer(name);
    bool stored = false;
    if (buffer != nullptr) {
        Path file;
        PathOf(buffer, file);
        char bufferName[Buffer::NameLength + 1];
        // The file is named after the buffer found, not after the argument, which may be a full
        // buffer path such as that of a Shell buffer.
        Buffer::GetName(buffer, bufferName);
        Strings::Append(file, bufferName);
        stored = StoreAndReport(buffer, file, false);
    } else {
        Text text = "Save:   ";
        Strings::Append(text, name);
        Strings::Append(text, "   - buffer not found.");
        EditView::ShowMessage(text);
    }
    Buffer::SetCurrentDir(remembered);
    return stored;
}

void SaveCommand() {
    char name[Buffer::NameLength + 1];
    // With nothing edited this gives an empty name, and SaveBuffer looks that up like any other.
    NameOf(EditBuffers::EditedBuffer, name);
    SaveBuffer(name);
}

// Works in a fixed order: choose the path, settle a clash with another buffer, store, then rename,
// set the path and show the buffer again. The edited buffer's name and path change only once the
// store has succeeded.
void SaveAsCommand() {
    Buffer::Handle buffer = nullptr;
    char name[Buffer::NameLength + 1];
    if (!BeginEditedBufferCommand(buffer, name)) {
        return;
    }
    Path path;
    Strings::Assign(path, name);
    Text prompt = "SAVE '";
    Strings::Append(prompt, name);
    Strings::Append(prompt, "' AS:");
    const bool chosen =
        FileSelect::FileDialog(path, "*.*", FileSelect::SaveFile | FileSelect::MakeCurrent, prompt);
    EditBuffers::UpdateCommandPath();
    if (!chosen) {
        return;
    }
    Path directory;
    char fileName[256];
    Files::SplitPath(path, directory, fileName);
    // Shell buffers are written out as a copy. They return here, so they keep their name and path.
    if (buffer == ShellGlobals::CommandBuffer || buffer == ShellGlobals::ListBuffer) {
        if (StoreBufferText(buffer, path, true) != 0) {
            Text text = "Error saving \"";
            Strings::Append(text, path);
            Alerts::NoteAlert(text);
        }
        return;
    }
    const bool renaming = !Strings::Equal(fileName, name);
    // Another buffer may already hold the new name. If its file exists and it is unmodified, it
    // gives way without a question here, as its text is taken to be on disk; otherwise the user
    // must agree. It is deleted only after the store.
    Buffer::Handle other = renaming ? Buffer::Find(fileName) : nullptr;
    if (other != nullptr && other != buffer) {
        // A modified buffer is never replaced unasked, whether or not the file exists.
        const bool fileExists = FileUtil::Exists(path);
        if (!fileExists ||
            (Buffer::GetKind(other) == Buffer::Text && TextLines::IsModified(other))) {
            Text question = "Buffer '";
            Strings::Append(question, fileName);
            Strings::Append(question, "' already exists.  Replace it and continue?");
            if (!Alerts::AskYesNo(question, true)) {
                return;
            }
        }
    }
    // The text is stored first: a store that fails or is declined leaves the buffer's name,
    // file and window as they were.
    EditView::ClearMessage();
    if (!StoreAndReport(buffer, path, true)) {
        return;
    }
    if (renaming) {
        if (other != nullptr && other != buffer) {
            FileOrigin::Forget(other);
            EditBuffers::DeleteEditBuffer(other);
        }
        // The rename can return a different handle, so the old one is not used after this point.
        // By now the other buffer of this name has been deleted and the name is free.
        Buffer::Handle renamed = EditBuffers::RenameEditBuffer(buffer, fileName);
        if (renamed == nullptr) {
            Alerts::NoteAlert("Buffer NOT SAVED: could not rename!");
            return;
        }
        buffer = renamed;
        // The text is in the file: the rename does not make it modified.
        TextLines::SetModified(buffer, false);
        if (Settings::Prefs.multipleWindows != 0) {
            EditBuffers::ShowBufferWindow(buffer, true);
        }
    }
    Buffer::SetPath(buffer, directory);
    Text message;
    // Keeps the "Saved:" message across the call that edits the buffer again, then shows it once
    // more.
    Strings::Assign(message, EditView::MessageText);
    EditBuffers::EditBuffer(buffer, true, false, true);
    EditView::ShowMessage(message);
}

// --- Revert -----------------------------------------------------------------------------------

namespace {

// The lines of `from` become the text of `to`, whose handle, windows and edit state stay; the
// undo of the text replaced ends; the cursor is put on a place the new text has.
void ReplaceLines(Buffer::Handle to, Buffer::Handle from) {
    // The source buffer is only read and stays the caller's to delete. The two handles must
    // differ, since the target's lines are removed before the first one is copied.
    TextLines::DeleteLines(to, 1, TextLines::LineCount(to));
    const std::int32_t count = TextLines::LineCount(from);
    for (std::int32_t n = 1; n <= count; ++n) {
        const char* text = TextLines::LineText(from, n);
        TextLines::AppendLine(to, text != nullptr
                                      ? ConstCharArray(text, TextLines::LineLength(from, n))
                                      : ConstCharArray(""));
    }
    Path path;
    PathOf(from, path);
    Buffer::SetPath(to, path);
    // Follows the line changes, so the text just read counts as unmodified.
    TextLines::SetModified(to, false);
    // The record of the file goes with the text. Without it, later stores into this buffer would
    // be checked against what was known from the earlier read.
    FileOrigin::Move(from, to);
    // The undo state belongs to one buffer at a time. It is dropped if that is this buffer, as it
    // describes lines that no longer exist; another buffer's undo is left alone.
    if (EditUndo::IsOwner(to)) {
        EditUndo::ClearUndo();
        EditUndo::ResetUndo();
    }
}

// The cursor of the edited buffer on a line it has, at most one column past the line's end,
// and the view placed around it again.
void CursorOnText() {
    Buffer::Handle buffer = EditBuffers::EditedBuffer;
    // At least 1, so that the clamp below has a valid range even for a buffer without lines.
    const std::int32_t lines = std::max<std::int32_t>(TextLines::LineCount(buffer), 1);
    EditBuffers::EditPosition& editor = EditBuffers::Editor;
    const std::int32_t line = std::clamp<std::int32_t>(editor.cursorLine, 1, lines);
    const std::int32_t column =
        std::clamp<std::int32_t>(editor.cursorColumn, 1, TextLines::LineLength(buffer, line) + 1);
    // A selection made in the old text may point at lines or columns the new text lacks, so it is
    // ended.
    editor.selectActive = false;
    editor.cursorLine = line;
    editor.cursorColumn = column;
    editor.desiredColumn = column;
    // The nudge keeps the column it is asked to keep, past a shorter line's end too.
    EditView::NudgeCursor();
    EditView::GotoLineCol(line, column);
}

// Reads the file again into the existing buffer: asked first when its text is modified; read
// aside, so that a file that cannot be read leaves the text as it was. TRUE when reverted.
bool RevertBuffer(Buffer::Handle buffer, ConstCharArray name, ConstCharArray directory) {
    Path file;
    Strings::Assign(file, directory);
    Strings::Append(file, name);
    // The kind is tested before the buffer is asked whether it is modified. Other kinds are turned
    // down without a message.
    if (Buffer::GetKind(buffer) != Buffer::Text) {
        return false;
    }
    if (TextLines::IsModified(buffer)) {
        Text question = "";
        FileQuestion(question, name, "is modified: revert it to the file and lose the changes?");
        if (!Alerts::AskYesNo(question, false)) {
            return false;
        }
    }
    // The file is read into a temporary buffer, and the real one is touched only after the read
    // has succeeded. Both ways out after this point delete the temporary buffer.
    Buffer::Handle loaded = Buffer::Create("/Shell/Revert.tmp", Buffer::Text);
    if (loaded == nullptr) {
        EditView::ShowMessage("Revert: no room to read the file.");
        return false;
    }
    const std::int32_t result = BufferLoad::LoadText(file, nullptr, loaded);
    if (result != 0) {
        FileOrigin::Forget(loaded);
        Buffer::Delete(loaded);
        Text text = "Revert '";
        Strings::Append(text, file);
        Strings::Append(text, "' - Failed: ");
        AppendFileError(text, result);
        EditView::ShowMessage(text);
        Alerts::NoteAlert(text);
        return false;
    }
    // ReplaceLines also moves the file record to the real buffer, so nothing has to be forgotten
    // here before the temporary one is deleted, unlike after a failed read.
    ReplaceLines(buffer, loaded);
    Buffer::Delete(loaded);
    ReportUnkeptBytes(buffer, file);
    return true;
}

} // namespace

void RevertCommand() {
    // Comes first, before the dialog and before any text is replaced, so the position in the
    // edited buffer is on record.
    EditBuffers::SaveEditState();
    const bool repeat = ShiftHeld();
    const char* prompt = repeat ? "REVERT To File:" : "Revert To File:";
    EditView::ClearMessage();
    char name[256] = "";
    Path directory = "";
    // Set once before the loop, so a repeated revert opens with the file of the round before
    // rather than with the edited buffer's.
    NameOf(EditBuffers::EditedBuffer, name);
    PathOf(EditBuffers::EditedBuffer, directory);
    do {
        if (!FileDialogPath("Revert", name, directory, "*.*", FileSelect::OpenFile,
                            FromCString(prompt))) {
            return;
        }
        // A Shell name is treated as having no buffer to revert. It goes to LoadFileAsBuffer,
        // which refuses to load it and leaves its message. A name without a buffer is simply
        // loaded, so Revert can also open a file.
        Buffer::Handle old =
            EditBuffers::ClassifyShellName(name) == 0 ? Buffer::Find(name) : nullptr;
        bool reverted = false;
        if (old != nullptr) {
            reverted = RevertBuffer(old, name, directory);
        } else {
            reverted = LoadFileAsBuffer(name, "", directory);
        }
        if (reverted) {
            Text message = "";
            const bool shown = EditView::MessageShown;
            Strings::Assign(message, EditView::MessageText);
            // Needed before CursorOnText, which works on the edited buffer and not on a name. The
            // message is saved beforehand and shown again after both calls.
            ShowBufferByName(name);
            CursorOnText();
            if (shown) {
                EditView::ShowMessage(message);
            }
        } else {
            EditView::RedrawAll();
        }
    } while (repeat);
}

// --- Rename and the current directory ---------------------------------------------------------

void RenameCommand() {
    Buffer::Handle buffer = nullptr;
    char name[Buffer::NameLength + 1];
    if (!BeginEditedBufferCommand(buffer, name)) {
        return;
    }
    if (buffer == ShellGlobals::CommandBuffer || buffer == ShellGlobals::ListBuffer) {
        Alerts::NoteAlert("Shell buffers cannot be renamed!");
        return;
    }
    const bool repeat = ShiftHeld();
    do {
        Text question = "";
        Strings::Assign(question, repeat ? FromCString("RENAME: '") : FromCString("Rename: '"));
        Strings::Append(question, name);
        Strings::Append(question, "' to:");
        char newName[256];
        Strings::Assign(newName, name);
        if (!Alerts::AskString(question, newName)) {
            return;
        }
        if (!CheckBufferName(newName, true)) {
            return;
        }
        // Each round renames the buffer being edited at that moment; ShowBufferByName at the end
        // of the round makes that the buffer just renamed.
        Buffer::Handle renamed = EditBuffers::RenameEditBuffer(EditBuffers::EditedBuffer, newName);
        if (renamed == nullptr) {
            Alerts::NoteAlert("Buffer could not be renamed!");
            return;
        }
        // A handle that comes back is not proof of success, so the name the buffer has now is
        // compared with the one asked for.
        char now[Buffer::NameLength + 1];
        Buffer::GetName(renamed, now);
        if (renamed == buffer && !Strings::Equal(now, newName)) {
            // The buffer keeps its name: the new one is another buffer's.
            Text refusal = "Buffer could not be renamed: \"";
            Strings::Append(refusal, newName);
            Strings::Append(refusal, "\" already exists!");
            Alerts::NoteAlert(refusal);
            return;
        }
        // The name is read back so that the next round's question starts from the new one.
        Buffer::GetName(renamed, name);
        ShowBufferByName(name);
    } while (repeat);
}

void SetDirectoryCommand() {
    char name[256] = "*.*";
    Path directory = "";
    if (FileDialogPath("", name, directory, "*.*",
                       FileSelect::ChooseDirectory | FileSelect::MakeCurrent, "SET Directory:")) {
        Files::SetDirectory(directory);
        // FileDialogPath has already updated the path line, but before SetDirectory ran, so it is
        // done again for the new directory.
        EditBuffers::UpdateCommandPath();
    }
}

// --- Sets of buffers --------------------------------------------------------------------------

void SaveModules(std::int32_t mode) {
    EditView::ClearMessage();
    // Mode 4 asks for each modified buffer during the walk, so it skips the question for the whole
    // set.
    if (mode != 4) {
        Text question = "";
        switch (mode) {
        case 0:
            Strings::Assign(question, "SAVE DE?- and MO?-modules ?");
            break;
        case 1:
            Strings::Assign(question, "SAVE all DE?-modules ?");
            break;
        case 2:
            Strings::Assign(question, "SAVE all MO?-modules ?");
            break;
        case 3:
            Strings::Assign(question, "SAVE all modules EXISTING on:");
            Strings::Append(question, Alerts::LineBreak);
            Strings::Append(question, "\"");
            Strings::Append(question, Files::CurrentDirectory);
            Strings::Append(question, "\" ?");
            break;
        default:
            Strings::Assign(question, "SAVE all modified modules ?");
            break;
        }
        // Button 2 is Yes, and anything else leaves without storing.
        if (Alerts::Alert3(question, "", "Yes", "No", 2) != 2) {
            return;
        }
    }
    ShellStart::WriteList("");
    // Has to come before the walk: a cancelled flag left from an earlier run would make StoreEntry
    // skip everything.
    saving = {mode, 0, 0, false, false};
    // The cursor shape is remembered so that it can be put back after the busy one shown during
    // the walk.
    const std::int32_t kind = Cursor::CursorKind();
    Cursor::BusyA();
    Buffer::ForEachEntry(Buffer::CurrentDir(), StoreEntry);
    Cursor::SetCursorKind(kind);
    SaveModulesSummary();
}

void SaveDefAndModModules() {
    SaveModules(0);
}
void SaveDefModules() {
    SaveModules(1);
}
void SaveModModules() {
    SaveModules(2);
}
void SaveExistingModules() {
    SaveModules(3);
}
void SaveModifiedAsking() {
    SaveModules(4);
}
void SaveModifiedModules() {
    SaveModules(5);
}

} // namespace ShellCommands
