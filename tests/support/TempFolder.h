// A fresh folder under the Windows temporary folder for tests on real files, removed with
// everything in it when the TempFolder goes; and helpers that write and read a file's bytes.
#pragma once

#include <string>

namespace TestSupport {

class TempFolder {
  public:
    // Makes a new, empty folder; a failure to make one fails the running test.
    TempFolder();
    // Removes the folder with its files and subfolders. A process whose current directory
    // lies inside it is moved to the temporary folder first.
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's full path, ending with a backslash.
    const std::string& Path() const { return path; }
    // The full path of a name inside the folder.
    std::string File(const std::string& name) const { return path + name; }
    // Writes the bytes as the named file's whole contents (created or replaced); TRUE on
    // success.
    bool Write(const std::string& name, const std::string& bytes) const;
    // The named file's whole contents; "" when it cannot be read.
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;

  private:
    std::string path;
};

// The same on full paths.
bool WriteFileContents(const std::string& fullPath, const std::string& bytes);
std::string ReadFileContents(const std::string& fullPath);

} // namespace TestSupport
