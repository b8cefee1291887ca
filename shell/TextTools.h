// The text tools on whole Text buffers: Find All and Replace All over the current directory,
// module-source checksums, storing and counting modified buffers, TAB and mark stripping, and
// the print commands of the Shell's File menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"

namespace TextTools {

void Init();

// Find All and Replace All list at most this many line entries per buffer, then
// "   and more... ".
constexpr std::int32_t ListedHits = 19;

// --- Find All and Replace All ---------------------------------------------------------------

// The running Find or Replace All: the texts, the length of the search text (0: nothing is
// searched), whether hits are replaced, and the buffers with hits so far.
extern char SearchText[256];
extern char ReplaceText[256];
extern std::int32_t SearchLength;
extern bool Replacing;
extern std::int32_t FoundCount;

// FindOrReplaceAll without and with replacing.
void FindAllCommand();
void ReplaceAllCommand();
// Asks for the search text (and the replacement), lists every hit in the Text buffers of the
// current directory (not its subdirectories) and, when replacing, replaces each; then every
// buffer of the directory that a window shows is drawn again. A cancelled dialog or an empty
// search text does nothing more. Only Replace All makes the replacement the paste buffer's one
// line and puts it on the clipboard; Find All leaves both as they were.
void FindOrReplaceAll(bool replace);
// The first place at or after `from` where the search text begins in the line; -1 when there
// is none. The line is read in aligned eight-byte words up to the
// word that holds its NUL: it must lie in memory that reaches the end of that word, as a line
// of a zone (which begins and ends on a granule) or a whole 8-aligned `EditBuffers::LineText`.
std::int32_t FindText(const char* line, std::int32_t from);
// The hits of one buffer under the running Find or Replace All; only Text buffers with data.
void SearchBuffer(Buffer::Handle buffer);

// --- Checksums --------------------------------------------------------------------------------

// Line 1 is at least 15 characters long and begins with "(* Checksum: ".
bool IsChecksumHeader(Buffer::Handle buffer);
// The sum written in the header; 0 without a header.
std::uint32_t StoredChecksum(Buffer::Handle buffer);
// The 32-bit sum over the lines after a header (all lines without one): for each line 13 plus
// its whole groups of four bytes read as little-endian words. NIL and buffers that are not
// Text give 0 and a message in the List and on the message line.
std::uint32_t CheckSum(Buffer::Handle buffer);
// Line 1 becomes a new header with the sum and the date, replacing an existing header; the
// buffer becomes modified. FALSE when the line cannot be inserted.
bool SetChecksumHeader(Buffer::Handle buffer, std::uint32_t sum);
// For a file of a directory scan (directories are skipped): its name with the sum of the
// buffer of that name (relative to the current directory), written to the text output; a
// changed sum also goes to the List and rewrites the buffer's header.
void ReportChecksum(ConstCharArray name, bool isDirectory);
// Asks for a folder, which becomes the current directory, and reports the checksum of every
// file in it.
void CheckSumDirectory();

// --- Storing modified buffers -----------------------------------------------------------------

// 1 store, 2 do not store, 3 cancel. Unmodified buffers (with `checksum`: unmodified and with
// a right stored sum) give 2 at once; with `ask` the user answers under `name`, else 1. With
// `checksum` a 1 rewrites the header; a 2 sets answeredNo.
std::int32_t ConfirmSave(Buffer::Handle buffer, bool ask, bool checksum, ConstCharArray name,
                         bool& answeredNo);
// Offers every modified Text buffer of the current directory for storing. The number of
// stores that failed; -1 when the user cancelled and nothing failed.
std::int32_t StoreModifiedBuffers();
// A store of StoreModifiedBuffers that failed: the file and the reason.
struct StoreFailure {
    std::string file;
    std::string reason;
};
// The stores that failed in the last StoreModifiedBuffers, in the order they were tried.
const std::vector<StoreFailure>& StoreFailures();
// One buffer of StoreModifiedBuffers; nothing once the user cancelled.
void StoreIfModified(Buffer::Handle buffer);
// Text buffers of the current directory whose modified flag is set.
std::int32_t CountModifiedBuffers();

// --- TABs and marks in the edited buffer -------------------------------------------------------

// Each TAB becomes blanks up to the next stop of the editor's TAB width (a width below 1 counts
// as 1), at least one blank, lines kept within 256 characters.
void StripTabs();
void StripMarks();
// The work of StripMarks on a buffer: mark characters deleted, trailing blanks removed, " ;"
// at the end of a line longer than 3 characters made ";". marks: the marks deleted; changed:
// some line changed. FALSE when a changed line could not be stored (the lines before stay
// changed).
bool RemoveMarks(Buffer::Handle buffer, std::int32_t& marks, bool& changed);

// --- Print commands of the File menu ---------------------------------------------------------

// Prints the buffer in the settings' print font and size: the select range when it is the
// edited buffer and a range is selected, else the whole of it. The print dialogs come first,
// then the margins dialog until margins were confirmed once; cancelling either prints nothing.
void PrintText(Buffer::Handle buffer);
// PrintText of the edited buffer (the File menu's Print...).
void PrintCommand();
void PageSetupCommand();
void PrintOptionsCommand();
// A menu item procedure that does nothing.
void EmptyCommand();

} // namespace TextTools
