// Temporary line tables kept beside the buffers, until the real tables land.
#include <map>
#include <string>
#include <vector>

#include "runtime/TextLines.h"

namespace TextLines {

namespace {

// Keeps the lines of each buffer as a vector of strings in one map keyed by handle, apart from the
// buffer itself. AppendLine and InsertLines make a buffer's entry; the calls that read, replace or
// delete a line first check its number against LineCount, so they index only entries that exist. A
// line limit and a modified flag are not kept here.
std::map<Buffer::Handle, std::vector<std::string>>& Tables() {
    static std::map<Buffer::Handle, std::vector<std::string>> tables;
    return tables;
}

std::string Text(ConstCharArray s) {
    std::string text;
    // The bound is tested first, so a full array without NUL is not read past its end.
    for (std::int32_t i = 0; i <= s.high && s[i] != '\0'; ++i) {
        text += s[i];
    }
    return text;
}

} // namespace

void Init() {}

std::int32_t LineCount(Buffer::Handle buffer) {
    // find, unlike [], adds no entry for a buffer that is merely asked about.
    auto it = Tables().find(buffer);
    return it == Tables().end() ? 0 : static_cast<std::int32_t>(it->second.size());
}

void GetLine(Buffer::Handle buffer, std::int32_t n, CharArray s) {
    s[0] = '\0';
    if (n < 1 || n > LineCount(buffer)) {
        return;
    }
    const std::string& line = Tables()[buffer][n - 1];
    std::int32_t i = 0;
    for (; i < static_cast<std::int32_t>(line.size()) && i <= s.high; ++i) {
        s[i] = line[i];
    }
    if (i <= s.high) {
        s[i] = '\0';
    }
}

std::int32_t LineLength(Buffer::Handle buffer, std::int32_t n) {
    if (n < 1 || n > LineCount(buffer)) {
        return 0;
    }
    return static_cast<std::int32_t>(Tables()[buffer][n - 1].size());
}

bool SetLine(Buffer::Handle buffer, std::int32_t n, ConstCharArray s) {
    if (n < 1 || n > LineCount(buffer)) {
        return false;
    }
    Tables()[buffer][n - 1] = Text(s);
    return true;
}

bool InsertLines(Buffer::Handle buffer, std::int32_t before, std::int32_t n) {
    // nil needs its own test: its count is 0, so before = 1 would otherwise pass and make an entry
    // for it.
    if (buffer == nullptr || before < 1 || before > LineCount(buffer) + 1) {
        return false;
    }
    if (n >= 1) {
        auto& lines = Tables()[buffer];
        // before = count + 1 gives the vector's end, so the new lines go last.
        lines.insert(lines.begin() + (before - 1), static_cast<std::size_t>(n), std::string());
    }
    return true;
}

void DeleteLines(Buffer::Handle buffer, std::int32_t from, std::int32_t n) {
    std::int32_t count = LineCount(buffer);
    if (from < 1 || from > count || n < 1) {
        return;
    }
    // With 5 lines, from 4 and n 10, n becomes 2; the erase range would otherwise run past the
    // end.
    if (n > count - from + 1) {
        n = count - from + 1;
    }
    auto& lines = Tables()[buffer];
    lines.erase(lines.begin() + (from - 1), lines.begin() + (from - 1 + n));
}

void AppendLine(Buffer::Handle buffer, ConstCharArray s) {
    if (buffer != nullptr) {
        Tables()[buffer].push_back(Text(s));
    }
}

void SetMaxLines(Buffer::Handle, std::int32_t) {}

std::int32_t GetMaxLines(Buffer::Handle) {
    return NoLimit;
}

void SetModified(Buffer::Handle, bool) {}

bool IsModified(Buffer::Handle) {
    return false;
}

} // namespace TextLines
