// The file layer: the current directory, full paths from Windows, Unix and Mac style names,
// file records, the last result and the start-up directory's block files.
#pragma once

#include <cstdint>

#include "host/HostFiles.h"
#include "runtime/OpenArray.h"

namespace Files {

void Init();

// Path separator, end of line (0 CR, 1 CR LF, 2 LF, any other value writes CR) and the
// four-letter type code of new files ("????": the opener chooses).
extern char Separator;
extern std::int32_t EndOfLine;
extern char TypeCode[4];
// The end of line of the setting: "\r\n" for 1, "\n" for 2, "\r" for any other value (HIGH
// is its length).
ConstCharArray EndOfLineText();
// The file layer's current directory, a full host path ending with the separator.
extern char CurrentDirectory[261];
// The result code of the last file operation: 0 success, negative on failure (see
// FileUtil::FileErrorText for the codes).
extern std::int32_t LastResult;

// Open flags of `Open`, as the host takes them.
constexpr std::int16_t OpenRead = Host::FileRead;
constexpr std::int16_t OpenWrite = Host::FileWrite;
constexpr std::int16_t OpenAppend = Host::FileAppend;
constexpr std::int16_t OpenCreate = Host::FileCreate;
constexpr std::int16_t OpenTruncate = Host::FileTruncate;
constexpr std::int16_t OpenShareWrite = Host::FileShareWrite;
constexpr std::int16_t OpenWriteThrough = Host::FileWriteThrough;

// Result codes of the file layer's own.
constexpr std::int32_t UserError = -1;
constexpr std::int32_t EndOfFile = -38;
constexpr std::int32_t DiskFull = -112;
constexpr std::int32_t BadName = -123;
constexpr std::int32_t NotOpen = -1000038;
constexpr std::int32_t PositionError = -1000040;
// A name that Windows takes for a device ("nul.txt", "COM1"), and one of a folder.
constexpr std::int32_t DeviceName = -1000101;
constexpr std::int32_t FolderName = -1000102;

// The results that say a file is not there (Windows' "file not found" and "path not found"),
// as against one that is there but cannot be read (held, refused, damaged).
constexpr bool IsAbsent(std::int32_t result) {
    return result == -2 || result == -3;
}

// An open file: its host handle (`Host::NoFile` while closed), the cipher context (NIL for
// plain files), the flags it was opened with.
struct FileRec {
    Host::FileHandle handle = Host::NoFile;
    void* cipher = nullptr;
    std::int16_t mode = 0;
    bool open = false;
};

// Paths. Every search for a separator uses `Separator`.

// Turns ":", "/" and "\" into the separator ("::" at the start becomes ".." and a separator; a
// drive's colon stays); changed := TRUE when the path held any of them. Paths of HIGH below 2
// are left alone. Result: the index where the scan stopped.
std::int32_t NormalizePath(CharArray path, bool& changed);
// The full host path of a name, relative names taken from the current directory. FALSE with
// full := "" and LastResult := BadName when the name or its full path does not fit (the full
// path into 255 characters, or into the array for `FullPath`).
bool MakeFullPath(ConstCharArray name, char (&full)[256]);
bool FullPath(ConstCharArray name, CharArray full);
// The part after the last separator and its index; without a separator the whole path and -1.
std::int32_t GetFileName(ConstCharArray path, CharArray name);
// name as GetFileName; dir := the path up to and including the last separator ("" when there
// is none or it does not fit).
void SplitPath(ConstCharArray path, CharArray dir, CharArray name);
// dir := the path up to and including its last separator, result its length; "" and 0 without
// a separator; "" and -1 when it does not fit.
std::int32_t GetDirectory(ConstCharArray path, CharArray dir);
// Cuts at the last "." after the last separator, unless that "." is the name's first character.
void RemoveExtension(CharArray name);
// ext := the characters after that "."; result the index after the "." (-1 without an
// extension, 0 for a leading ".").
std::int32_t GetExtension(ConstCharArray name, CharArray ext);
// -1 unless the name's extension matches the pattern ("?" any character or the end; compared
// in capitals unless exact); else the extension's index.
std::int32_t MatchExtension(ConstCharArray name, ConstCharArray pattern, bool exact);

// Directories and files.

// Start-up: separator "\", CR LF, type "????", the start-up directory as current directory.
std::int32_t SetDefaults();
// Changes the current directory ("" the start-up directory; "..\" the parent; a leading
// separator relative to the current directory; else relative to the host's current
// directory); -3 and nothing changed when it cannot be entered.
std::int32_t SetDirectory(ConstCharArray path);
bool GetFileSize(ConstCharArray name, std::int32_t& size);
// Calls the procedure for every entry of the host's current directory ("*.*"), with a non-zero
// flag for directories.
using EntryProc = void (*)(ConstCharArray name, bool isDirectory);
void ScanDirectory(EntryProc procedure);

// The type code a file is opened with: the opener's own code while the file layer's is "????".
ConstCharArray TypeCodeFor(ConstCharArray openerCode);

// DeviceName when the last part of a full path is a name Windows reserves for a device (CON,
// PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any case, with any extension); FolderName
// when it names an existing folder; else 0. Open and every store refuse such names.
std::int32_t NotAFile(const char* full);

// Opens the named file into rec (see the open flags). Flags without read or write, or create or
// truncate without write, give UserError. With a cipher context (CryptFiles) a file opened
// for writing is opened for reading too. The type code is not recorded: files on this host
// carry no type.
bool Open(ConstCharArray name, void* cipher, ConstCharArray typeCode, std::int16_t flags,
          FileRec& rec);
// NotOpen when rec is not open; on a failed close the record stays open with its handle, so
// the close can be retried. The cipher context is not disposed of.
bool Close(FileRec& rec);

// Block files of the start-up directory (the settings files). WriteFileBlock creates or
// replaces the file there with count bytes, through a temporary file (FileReplacement), so
// that a failed write leaves the previous file whole; ReadFileBlock reads the name as given,
// else in the start-up directory, up to count bytes (count := bytes read).
bool WriteFileBlock(ConstCharArray name, std::int32_t& count, const void* adr);
bool ReadFileBlock(ConstCharArray name, std::int32_t& count, void* adr);
// path := the name's full path in the start-up directory; FALSE with "" when it has none.
bool StartupFilePath(ConstCharArray name, CharArray path);
std::int32_t DeleteStartupFile(ConstCharArray name);

bool Available();
// LastResult := UserError; FALSE.
bool Unsupported();

} // namespace Files
