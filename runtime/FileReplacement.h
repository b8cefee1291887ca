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

class Replacement {
  public:
    // Makes the target's full path and reserves a temporary name in its folder by creating the
    // file (a file of that name is never replaced). The result code.
    std::int32_t Begin(ConstCharArray name);

    // The name the contents are written to.
    ConstCharArray Name() const { return FromCString(temporary); }

    // After a successful write (written 0) the temporary file is flushed to the disk and then
    // replaces the target; otherwise, or when the flush or the replacement fails, it is
    // deleted. The result code.
    std::int32_t End(std::int32_t written);

  private:
    char target[256] = "";
    char temporary[256] = "";
};

} // namespace FileReplacement
