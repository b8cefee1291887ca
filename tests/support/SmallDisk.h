// A small file system of its own for tests of a full disk: a Linux tmpfs of a few kilobytes,
// mounted through /bin/sh when the tests run as root and unmounted when the SmallDisk goes.
#pragma once

#include <string>

namespace TestSupport {

class SmallDisk {
  public:
    // Mounts a tmpfs of that many kilobytes; `Why` says why when it could not.
    explicit SmallDisk(int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted; }
    const std::string& Why() const { return why; }
    // The Windows path of the disk's root folder, ending with a backslash.
    std::string Path() const { return windowsPath; }
    std::string File(const std::string& name) const { return windowsPath + name; }

  private:
    std::string unixPath;
    std::string windowsPath;
    std::string why;
    bool mounted = false;
};

// Runs a command line through the Linux shell (/bin/sh -c) and waits for it; its exit code,
// -1 when it could not be started or did not end within two minutes.
int RunUnixShell(const std::string& command);

} // namespace TestSupport
