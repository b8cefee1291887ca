// Replacing a file safely: new contents go to a temporary file beside the target, which
// replaces the target only once it has been written whole, so a failed write leaves the
// previous file as it was.
#pragma once

#include <cstdint>

#include "runtime/OpenArray.h"

namespace FileReplacement {

// Flushes a written, closed file by name (`Host::FlushFileByName`); tests may replace it to see
// the order of the steps or to make the flush fail.
using FileFlusher = std::int32_t (*)(const char* name);
extern FileFlusher FlushFile;

// Told when a store finds temporary files that unfinished stores of its target left behind
// (their program no longer runs): the first one's full name, the target's and how many there
// are. They are left where they are. NIL: nobody is told.
using LeftoverReporter = void (*)(const char* leftover, const char* target, std::int32_t count);
extern LeftoverReporter ReportLeftover;

class Replacement {
  public:
    // Makes the target's full path and reserves a temporary name in its folder by creating the
    // file (a file of that name is never replaced): "~" and the target's name (cut to keep the
    // path within 259 characters), ".", the process id, "-", a number, ".tmp". Leftovers of the
    // target are told to `ReportLeftover` first. The result code.
    std::int32_t Begin(ConstCharArray name);

    // The name the contents are written to.
    ConstCharArray Name() const { return FromCString(temporary); }

    // After a successful write (written 0) the temporary file is flushed to the disk and then
    // replaces the target; otherwise, or when the flush or the replacement fails, it is
    // deleted. The result code.
    std::int32_t End(std::int32_t written);

  private:
    char target[256] = "";
    char temporary[260] = "";
};

} // namespace FileReplacement
