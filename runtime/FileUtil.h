// File utilities: directories, file operations by name, free space, result codes and texts,
// the type code of new files.
#pragma once

#include <cstdint>

#include "runtime/Files.h"
#include "runtime/OpenArray.h"

namespace FileUtil {

void Init();

// Files::NormalizePath without the flag.
void NormalizePath(CharArray path);
// The current directory's characters up to the first NUL, "/" or ":" (the drive letter);
// result: their number.
std::int32_t GetVolumeName(CharArray name);

// Files::SetDirectory; TRUE when it gave 0.
bool SetCurrentDirectory(ConstCharArray path);
// path := the current directory; TRUE.
bool GetCurrentDirectory(CharArray path);

// Every name below is made a full path first; TRUE when the host gave 0.
bool GetFileSize(ConstCharArray name, std::int32_t& size);
bool Exists(ConstCharArray name);
bool DeleteFile(ConstCharArray name);
bool Delete(ConstCharArray name);
bool RenameFile(ConstCharArray oldName, ConstCharArray newName);
// Fails when the destination exists; the result code.
std::int32_t CopyFile(ConstCharArray source, ConstCharArray destination);
bool Copy(ConstCharArray source, ConstCharArray destination);
// CopyFile, then the source deleted when the copy succeeded.
bool MoveByCopy(ConstCharArray source, ConstCharArray destination);
bool MakeDirectory(ConstCharArray name);
// Free bytes of the host's current drive (empty path) or of the drive holding the path.
bool FreeSpace(double& bytes, ConstCharArray path);
void ScanDirectory(Files::EntryProc procedure);

// The file layer's last result code.
std::int32_t FileResult();
// s := the text of a result code, cut to the array; a code without a text gives
// "unknown error (" followed by the code in decimal and ")".
void FileErrorText(std::int32_t code, CharArray s);

// code := the type code (four characters, no NUL added).
void GetFileType(CharArray code);
// The type code := code's first four characters.
void SetFileType(ConstCharArray code);

// The clean-up run after user processes and termination procedures; does nothing.
void CleanUp();

} // namespace FileUtil
