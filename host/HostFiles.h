// Host files: plain functions over Windows file handles and names that give a result code, a
// line reader, directory walks, free disk space, result texts and the standard file dialogs.
//
// Every function that gives a std::int32_t gives a result code: 0 on success, else minus the
// Windows error code (-38 at the end of the file for `ReadFileLine`). Names are NUL-terminated.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace Host {

// A Windows file handle as a pointer-sized value; `NoFile` while closed.
using FileHandle = std::intptr_t;
constexpr FileHandle NoFile = -1;

// Open flags of `OpenFileByName`.
constexpr std::int16_t FileRead = 1;
constexpr std::int16_t FileWrite = 2;             // 1 + 2: read and write
constexpr std::int16_t FileAppend = 4;            // the position moves to the end after opening
constexpr std::int16_t FileCreate = 8;            // creates the file, replacing an existing one
constexpr std::int16_t FileTruncate = 16;         // an existing file is cut to length 0 (without 8)
constexpr std::int16_t FileShareWrite = 32;       // others may read and write while we write
constexpr std::int16_t FileWriteThrough = -32768; // the sign bit: writes go straight to the disk

// TRUE when the file exists and Windows reports it read-only.
bool IsReadOnlyFile(const char* name);
// TRUE when the name is that of an existing folder.
bool IsFolderName(const char* name);

// Without 8 and 16 the file must exist. Write access without 32 opens exclusively; every
// other open shares reading and writing. Write access to a read-only file is refused (access
// denied), as Windows refuses it.
std::int32_t OpenFileByName(const char* name, FileHandle& handle, std::int16_t flags);
// Creates the file with write access, exclusively and writing through, replacing an existing
// one only when `overwrite` (never a read-only one: access denied); then closes it.
std::int32_t CreateFileByName(const char* name, bool overwrite);
std::int32_t CloseFileHandle(FileHandle handle);
// Writes what was written to the existing, closed file out to the disk (opening it for writing,
// shared for reading, for the flush); the file must exist.
std::int32_t FlushFileByName(const char* name);

// Reads up to count bytes; count := the number read (0 at the end of the file, result 0).
std::int32_t ReadFileBytes(FileHandle handle, std::int32_t& count, void* buffer);
// Writes count bytes; count := the number written. Fewer bytes written than asked give minus
// ERROR_DISK_FULL.
std::int32_t WriteFileBytes(FileHandle handle, std::int32_t& count, const void* buffer);
// Reads one line of at most count bytes (count: the buffer's size on entry, the line's length
// after). The line end (CR, LF, CR LF or LF CR) is consumed and not stored; a NUL follows the
// line when it fits. -38 when no byte is left.
std::int32_t ReadFileLine(FileHandle handle, char* buffer, std::int32_t& count);

// Positions and lengths in bytes. Seek modes: 0 from the start, 1 from the current position,
// 2 from the end, any other value from the start. Sizes above 2147483647 read as 2147483647.
std::int32_t GetFileHandlePos(FileHandle handle, std::int32_t& position);
std::int32_t SeekFileHandle(FileHandle handle, std::int32_t mode, std::int32_t offset);
std::int32_t GetFileHandleSize(FileHandle handle, std::int32_t& size);
// Moves to length and ends the file there (cutting or extending it).
std::int32_t SetFileHandleSize(FileHandle handle, std::int32_t length);

// Opens the existing file shared for reading and reads its size.
std::int32_t GetFileSizeByName(const char* name, std::int32_t& size);

std::int32_t DeleteFileByName(const char* name);
// The running process's id, which keeps its temporary files' names apart from another's.
unsigned long ProcessId();
// TRUE while a process of that id runs (also one of another user, which may not be opened).
bool ProcessRunning(unsigned long id);
// Fails when `newName` exists.
std::int32_t MoveFileByName(const char* oldName, const char* newName);
// Moves `source` over `target`, replacing it when it exists, in one step of the file system;
// a read-only target is refused (access denied) and left as it is.
std::int32_t ReplaceFileByName(const char* source, const char* target);
// Fails when the target exists.
std::int32_t CopyFileByName(const char* source, const char* target);
std::int32_t CreateDir(const char* name);
std::int32_t ChangeCurrentDir(const char* name);

// The start-up directory with a backslash appended; "" when Windows could not report it.
// Also resets the file dialogs' filter index to 1.
void SetDefaultDirectory(ConstCharArray text);
// -1 when `size` is smaller than the text's length; otherwise the text is copied (without a
// NUL when it exactly fills the buffer) and the result is 0.
std::int32_t GetDefaultDirectory(char* buffer, std::int32_t size);
// The process's current directory with a backslash appended; the buffer must hold it, the
// backslash and a NUL, else the result is minus ERROR_INSUFFICIENT_BUFFER.
std::int32_t GetCurrentDir(char* buffer, std::int32_t size);

// Called for every entry of the current directory matching "*.*" ("." and ".." included), in
// the order Windows lists them: the name in an array of `size` (260) characters, and 16 for a
// directory, 0 otherwise.
using FileEntryProc = void (*)(const char* name, std::int32_t size, std::int32_t directory);
std::int32_t ForEachFile(FileEntryProc procedure);
// Called for every file (not folder) whose name matches the pattern, a path whose last part may
// hold "*" and "?": the name without its folder, and the context given.
using MatchingFileProc = void (*)(const char* name, void* context);
std::int32_t ForEachMatchingFile(const char* pattern, MatchingFileProc procedure, void* context);

// Free bytes of the current drive: free clusters x sectors per cluster x bytes per sector.
std::int32_t FreeDiskSpace(double& bytes);

// The text of a result code, cut to fit `size` characters with its NUL: "No error", "User
// error", "No such volume", "Not open", "Set position error", else the system's message for the
// Windows error -code in the user's default language, "unknown error" when there is none.
void FileResultText(std::int32_t code, char* buffer, std::int32_t size);

// Flags of `StandardFileDialog`.
constexpr std::int32_t DialogOpen = 1;      // the chosen file must exist
constexpr std::int32_t DialogSave = 2;      // replacing an existing file needs confirmation
constexpr std::int32_t DialogDirectory = 4; // a save dialog choosing a folder

// The open or save dialog, owned by the frame, starting in `initialDirectory` with `name`
// (a buffer of `size` characters) proposed, a filter for `pattern` (unless it is empty, "*.*"
// or "*") and "All Files (*.*)", the remembered filter index and the title. TRUE with the
// chosen full path in `name`; FALSE when cancelled.
bool StandardFileDialog(char* name, std::int32_t size, const char* initialDirectory,
                        const char* pattern, std::int32_t flags, const char* title);

} // namespace Host
