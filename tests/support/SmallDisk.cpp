// Small tmpfs disks for tests of a full disk.
#include "tests/support/SmallDisk.h"

#include "host/Win32.h"

#include <cstdio>

namespace TestSupport {

int RunUnixShell(const std::string& command) {
    // Wine starts a Linux program named by its path on drive Z:, but gives no handle to wait
    // on: the shell leaves its exit code in a file, which is waited for.
    static unsigned serial = 0;
    char name[80];
    std::snprintf(name, sizeof name, "/tmp/talquin-sh-%lu-%u", GetCurrentProcessId(), ++serial);
    const std::string done = name;
    std::string line = "Z:\\bin\\sh -c \"(" + command + "); echo $? >" + done + ".part && mv " +
                       done + ".part " + done + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process)) {
        return -1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::string windowsDone = "Z:";
    for (char c : done) {
        windowsDone += c == '/' ? '\\' : c;
    }
    // At most two minutes, for a machine that is very busy.
    for (int wait = 0; wait < 2400; ++wait) {
        FILE* file = std::fopen(windowsDone.c_str(), "r");
        if (file != nullptr) {
            int code = -1;
            if (std::fscanf(file, "%d", &code) != 1) {
                code = -1;
            }
            std::fclose(file);
            DeleteFileA(windowsDone.c_str());
            return code;
        }
        Sleep(50);
    }
    return -1;
}

SmallDisk::SmallDisk(int kilobytes) {
    static unsigned serial = 0;
    char name[80];
    std::snprintf(name, sizeof name, "/tmp/talquin-disk-%lu-%u", GetCurrentProcessId(), ++serial);
    unixPath = name;
    if (RunUnixShell("test $(id -u) -eq 0") != 0) {
        why = "a tmpfs needs the tests to run as root";
        return;
    }
    const std::string mount = "mkdir -p " + unixPath +
                              " && mount -t tmpfs -o size=" + std::to_string(kilobytes) +
                              "k tmpfs " + unixPath;
    if (RunUnixShell(mount) != 0) {
        RunUnixShell("rmdir " + unixPath);
        why = "mount -t tmpfs failed";
        return;
    }
    mounted = true;
    windowsPath = "Z:";
    for (char c : unixPath) {
        windowsPath += c == '/' ? '\\' : c;
    }
    windowsPath += '\\';
}

SmallDisk::~SmallDisk() {
    if (mounted) {
        // Lazily: a handle Wine still holds does not keep the mount.
        RunUnixShell("umount -l " + unixPath + " && rmdir " + unixPath);
    }
}

} // namespace TestSupport
