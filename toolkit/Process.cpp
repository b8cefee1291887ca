// Procedures run before and after user processes and at termination.
#include "toolkit/Process.h"

#include "runtime/FileUtil.h"

namespace Process {

namespace {

bool initialised = false;

} // namespace

bool Running = false;

void Reset() {
    Running = false;
}

void RunTermProcs() {
    FileUtil::CleanUp();
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    FileUtil::Init();
    Running = false;
}

} // namespace Process
