// The sequential output captured in a Text buffer standing as the Shell's list buffer, read back
// one entry per line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"
#include "runtime/TextLines.h"
#include "shell/ShellGlobals.h"
#include "toolkit/InOut.h"

namespace DialogTests {

class ShellOutput {
  public:
    // The buffer named so becomes the list buffer, the output buffered into it.
    bool Begin(const char* name) {
        buffer = Buffer::Create(FromCString(name), Buffer::Text);
        ShellGlobals::ListBuffer = buffer;
        InOut::Buffered = true;
        return buffer != nullptr;
    }
    void End() {
        InOut::FlushOutput();
        InOut::Buffered = false;
        ShellGlobals::ListBuffer = nullptr;
        if (buffer != nullptr) {
            Buffer::Delete(buffer);
        }
        buffer = nullptr;
    }
    // Forgets what was written so far.
    void Clear() {
        InOut::FlushOutput();
        TextLines::DeleteLines(buffer, 1, TextLines::LineCount(buffer));
    }
    // The lines written since Begin or Clear; skipEmpty leaves the empty ones out.
    std::vector<std::string> Lines(bool skipEmpty = false) {
        InOut::FlushOutput();
        std::vector<std::string> lines;
        for (std::int32_t n = 1; n <= TextLines::LineCount(buffer); ++n) {
            const char* text = TextLines::LineText(buffer, n);
            const std::string line = text != nullptr ? text : "";
            if (!skipEmpty || !line.empty()) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    bool Wrote(const std::string& line) {
        for (const std::string& l : Lines()) {
            if (l == line) {
                return true;
            }
        }
        return false;
    }

    Buffer::Handle buffer = nullptr;
};

} // namespace DialogTests
