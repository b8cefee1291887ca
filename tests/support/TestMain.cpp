// main() of the test executables: the tests behind one host, or one probe on its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "host/HostEntry.h"
#include "host/Win32.h"
#include "tests/support/TestSupport.h"

namespace TestSupport {

namespace {

// Runs either all tests behind one host or, when the command line names one, a single probe whose
// result becomes the exit code. A test calls RunProbe, which starts this same executable again
// with the probe's name and a temporary output file; the child appends its lines there through
// ProbeOutput, and the parent reads them once the child has ended. Probes are registered by name
// in a map that is created on first use, so registration may happen during static initialisation
// in whatever order the files come.
std::map<std::string, ProbeFunction>& Probes() {
    static std::map<std::string, ProbeFunction> probes;
    return probes;
}

// Both are filled by main before a probe runs, and read by ProbeArgument and ProbeOutput.
std::vector<std::string> probeArguments;
std::string probeOutputPath;

constexpr DWORD ProbeTimeoutMs = 60000;

std::string ReadAndDelete(const char* path) {
    std::string text;
    if (std::FILE* file = std::fopen(path, "rb")) {
        char chunk[4096];
        size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
            text.append(chunk, n);
        }
        std::fclose(file);
    }
    DeleteFileA(path);
    return text;
}

// Waits for the child while keeping this thread's windows answering.
bool WaitPumping(HANDLE process) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        ULONGLONG elapsed = GetTickCount64() - start;
        if (elapsed >= ProbeTimeoutMs) {
            return false;
        }
        // Waits only for what is left of the limit, so a stream of messages cannot prolong it:
        // after 59000 ms it is at most 1000 ms more.
        DWORD woken = MsgWaitForMultipleObjects(
            1, &process, FALSE, static_cast<DWORD>(ProbeTimeoutMs - elapsed), QS_ALLINPUT);
        if (woken == WAIT_OBJECT_0) {
            return true;
        }
        MSG msg;
        // Empties the queue, because the next wait wakes for new input only, not for messages
        // already seen there.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            Host::DispatchWithAccelerators(msg);
        }
    }
}

// Starts as a failure and is replaced only when RUN_ALL_TESTS returns.
int RunAllTestsResult = 1;

char desktopName[64] = "";

// Wine keeps the key state, the pointer and the foreground window per desktop, for all
// processes of one wineserver: each test executable takes a desktop of its own, so that keys
// held and pointer moves in one never reach another running in parallel.
void UsePrivateDesktop() {
    std::snprintf(desktopName, sizeof desktopName, "talquin-tests-%lu", GetCurrentProcessId());
    HDESK desktop = CreateDesktopA(desktopName, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    // Without a desktop of its own the process stays on the current one, and the empty name makes
    // RunProbe leave lpDesktop unset.
    if (desktop == nullptr || !SetThreadDesktop(desktop)) {
        desktopName[0] = '\0';
    }
}

void RunAllTests() {
    RunAllTestsResult = RUN_ALL_TESTS();
}

} // namespace

// A name registered twice keeps its first function, and the second call returns false.
bool RegisterProbe(const char* name, ProbeFunction probe) {
    return Probes().emplace(name, probe).second;
}

std::string ProbeArgument(const char* key) {
    // The "=" belongs to the prefix, so the key "probe" does not match "--probe-output=". The
    // first match wins, and a missing argument looks the same as an empty one.
    std::string prefix = std::string("--") + key + "=";
    for (const std::string& argument : probeArguments) {
        if (argument.compare(0, prefix.size(), prefix) == 0) {
            return argument.substr(prefix.size());
        }
    }
    return "";
}

void ProbeOutput(const std::string& line) {
    if (probeOutputPath.empty()) {
        std::printf("%s\n", line.c_str());
        return;
    }
    // Written through at once: a probe may end its process without returning.
    if (std::FILE* file = std::fopen(probeOutputPath.c_str(), "ab")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

ProbeResult RunProbe(const char* name, const char* extraCommandLine) {
    ProbeResult result;
    // Stays in place when the probe cannot be started; a probe terminated for its time gets the
    // same code.
    result.exitCode = 0xFFFFFFFF;
    char exe[MAX_PATH] = "";
    char folder[MAX_PATH] = "";
    char outputFile[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    GetTempPathA(sizeof folder, folder);
    // The 0 makes Windows choose a unique name and create the empty file, which reserves it until
    // the child appends to it.
    if (GetTempFileNameA(folder, "prb", 0, outputFile) == 0) {
        ADD_FAILURE() << "no temporary file for probe " << name;
        return result;
    }
    std::string command =
        std::string("\"") + exe + "\" --probe=" + name + " --probe-output=\"" + outputFile + "\"";
    if (extraCommandLine != nullptr && extraCommandLine[0] != '\0') {
        command += std::string(" ") + extraCommandLine;
    }
    // CreateProcessA takes the command line as a writable buffer, hence the copy with its own
    // closing zero.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // Puts the child on the tests' private desktop, where its windows and keys stay apart from
    // other runs.
    if (desktopName[0] != '\0') {
        startup.lpDesktop = desktopName;
    }
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(exe, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        ADD_FAILURE() << "probe " << name << " could not start: error " << GetLastError();
        DeleteFileA(outputFile);
        return result;
    }
    CloseHandle(process.hThread);
    if (!WaitPumping(process.hProcess)) {
        TerminateProcess(process.hProcess, 0xFFFFFFFF);
        // Termination is not immediate; the wait gives the child time to end before its exit code
        // and output file are read.
        WaitForSingleObject(process.hProcess, 5000);
        ADD_FAILURE() << "probe " << name << " did not end within " << ProbeTimeoutMs / 1000
                      << " s and was terminated";
    }
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    CloseHandle(process.hProcess);
    result.output = ReadAndDelete(outputFile);
    return result;
}

} // namespace TestSupport

int main(int argc, char** argv) {
    using namespace TestSupport;
    std::string probe;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument.rfind("--probe=", 0) == 0) {
            probe = argument.substr(8);
        } else if (argument.rfind("--probe-output=", 0) == 0) {
            probeOutputPath = argument.substr(15);
        }
        probeArguments.push_back(argument);
    }
    // Decided before the host and GoogleTest are set up, so a probe starts in a bare process and
    // has to do its own set-up.
    if (!probe.empty()) {
        auto found = Probes().find(probe);
        if (found == Probes().end()) {
            std::fprintf(stderr, "no probe named %s\n", probe.c_str());
            return 99;
        }
        return found->second();
    }

    testing::InitGoogleTest(&argc, argv);
    // Has to precede the host's start, as SetThreadDesktop fails for a thread that already has
    // windows or hooks.
    UsePrivateDesktop();
    Host::KeepInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
    Host::CopyCommandLine();
    Host::HostInit();
    Host::DrainMessages();
    // A halt abandons the remaining tests, so the run counts as failed whatever had passed until
    // then.
    if (Host::CallWithHaltReturn(RunAllTests)) {
        std::fprintf(stderr, "Host::Halt was reached outside RunUntilHalt\n");
        RunAllTestsResult = 1;
    }
    Host::ShutDownHost();
    return RunAllTestsResult;
}
