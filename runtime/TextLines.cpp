// The text of a Text buffer as a table of lines numbered from 1.
#include "runtime/TextLines.h"

#include <cstring>

#include "runtime/Strings.h"

namespace TextLines {

namespace {

bool initialised = false;

constexpr std::int32_t PointerSize = static_cast<std::int32_t>(sizeof(char*));
// The largest array whose size in bytes a zone can be asked for.
constexpr std::int32_t MaxCapacity = 0x7FFFFFFF / PointerSize / Growth * Growth;

// The table of a Text buffer; nil for nil, other kinds and a buffer without table.
LineTable* TableOf(Buffer::Handle buffer) {
    if (buffer == nullptr) {
        return nullptr;
    }
    Buffer::Kind kind = Buffer::Heap;
    void* data = nullptr;
    std::int32_t size = 0;
    Buffer::GetData(buffer, kind, data, size);
    return kind == Buffer::Text ? static_cast<LineTable*>(data) : nullptr;
}

// The table, made when the Text buffer has none; nil for other buffers or without memory.
LineTable* MakeTable(Buffer::Handle buffer) {
    if (Buffer::GetKind(buffer) != Buffer::Text) {
        return nullptr;
    }
    LineTable* table = TableOf(buffer);
    if (table != nullptr) {
        return table;
    }
    void* adr = nullptr;
    Buffer::Allocate(buffer, sizeof(LineTable), adr);
    if (adr == nullptr) {
        return nullptr;
    }
    table = static_cast<LineTable*>(adr);
    table->lines = nullptr;
    table->capacity = 0;
    table->used = 0;
    table->limit = NoLimit;
    table->modified = false;
    Buffer::SetData(buffer, table, sizeof(LineTable));
    return table;
}

// Room for `needed` lines: the array grows by the missing lines rounded up to `Growth`.
bool Reserve(Buffer::Handle buffer, LineTable* table, std::int32_t needed) {
    if (needed <= table->capacity) {
        return true;
    }
    std::int32_t missing = needed - table->capacity;
    if (missing > MaxCapacity - table->capacity) {
        return false;
    }
    std::int32_t capacity = table->capacity + (missing + Growth - 1) / Growth * Growth;
    void* adr = nullptr;
    Buffer::Allocate(buffer, capacity * PointerSize, adr);
    if (adr == nullptr) {
        return false;
    }
    char** lines = static_cast<char**>(adr);
    Buffer::Move(table->lines, lines, table->used * PointerSize);
    void* old = table->lines;
    Buffer::Deallocate(buffer, table->capacity * PointerSize, old);
    table->lines = lines;
    table->capacity = capacity;
    table->modified = true;
    return true;
}

// A copy of s in the zone, nil for "". FALSE without memory.
bool CopyText(Buffer::Handle buffer, ConstCharArray s, char*& copy) {
    copy = nullptr;
    std::int32_t length = Strings::Length(s);
    if (length == 0) {
        return true;
    }
    void* adr = nullptr;
    Buffer::Allocate(buffer, length + 1, adr);
    if (adr == nullptr) {
        return false;
    }
    copy = static_cast<char*>(adr);
    Buffer::Move(s.chars, copy, length);
    copy[length] = '\0';
    return true;
}

void FreeText(Buffer::Handle buffer, char* text) {
    if (text != nullptr) {
        void* adr = text;
        Buffer::Deallocate(buffer, static_cast<std::int32_t>(std::strlen(text)) + 1, adr);
    }
}

// The n oldest lines leave a table at its limit; the modified flag stays as it was.
void DropOldest(Buffer::Handle buffer, LineTable* table, std::int32_t n) {
    const bool modified = table->modified;
    DeleteLines(buffer, 1, n);
    table->modified = modified;
}

} // namespace

const char* LineText(Buffer::Handle buffer, std::int32_t n) {
    LineTable* table = TableOf(buffer);
    if (table == nullptr || n < 1 || n > table->used) {
        return nullptr;
    }
    return table->lines[n - 1];
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Buffer::Init();
    Strings::Init();
}

std::int32_t LineCount(Buffer::Handle buffer) {
    Buffer::Kind kind = Buffer::Heap;
    void* data = nullptr;
    std::int32_t size = 0;
    Buffer::GetData(buffer, kind, data, size);
    if (kind != Buffer::Text || data == nullptr) {
        return 0;
    }
    return static_cast<LineTable*>(data)->used;
}

void GetLine(Buffer::Handle buffer, std::int32_t n, CharArray s) {
    if (s.high < 0) {
        return;
    }
    const char* text = LineText(buffer, n);
    std::int32_t length = text == nullptr ? 0 : static_cast<std::int32_t>(std::strlen(text));
    if (length > s.high) {
        Buffer::Move(text, s.chars, s.high + 1);
        return;
    }
    Buffer::Move(text, s.chars, length);
    s[length] = '\0';
}

std::int32_t LineLength(Buffer::Handle buffer, std::int32_t n) {
    const char* text = LineText(buffer, n);
    return text == nullptr ? 0 : static_cast<std::int32_t>(std::strlen(text));
}

bool SetLine(Buffer::Handle buffer, std::int32_t n, ConstCharArray s) {
    LineTable* table = TableOf(buffer);
    if (table == nullptr || n < 1 || n > table->used) {
        return false;
    }
    char* copy = nullptr;
    if (!CopyText(buffer, s, copy)) {
        return false;
    }
    FreeText(buffer, table->lines[n - 1]);
    table->lines[n - 1] = copy;
    table->modified = true;
    return true;
}

bool InsertLines(Buffer::Handle buffer, std::int32_t before, std::int32_t n) {
    if (Buffer::GetKind(buffer) != Buffer::Text) {
        return false;
    }
    std::int32_t count = LineCount(buffer);
    if (before < 1 || before > count + 1) {
        return false;
    }
    if (n < 1) {
        return true;
    }
    LineTable* table = MakeTable(buffer);
    if (table == nullptr) {
        return false;
    }
    if (table->used > table->limit - n) {
        // The dropped lines must all lie above `before`; the new lines then still go in
        // before the line they were asked to precede.
        if (before - 1 <= n) {
            return false;
        }
        DropOldest(buffer, table, n);
        before -= n;
    }
    if (!Reserve(buffer, table, table->used + n)) {
        return false;
    }
    char** at = table->lines + (before - 1);
    Buffer::Move(at, at + n, (table->used - (before - 1)) * PointerSize);
    std::memset(at, 0, static_cast<std::size_t>(n) * sizeof(char*));
    table->used += n;
    return true;
}

void DeleteLines(Buffer::Handle buffer, std::int32_t from, std::int32_t n) {
    LineTable* table = TableOf(buffer);
    if (table == nullptr || from < 1 || n < 1 || from > table->used) {
        return;
    }
    if (n > table->used - from + 1) {
        n = table->used - from + 1;
    }
    char** at = table->lines + (from - 1);
    for (std::int32_t i = 0; i < n; ++i) {
        FreeText(buffer, at[i]);
    }
    Buffer::Move(at + n, at, (table->used - (from - 1) - n) * PointerSize);
    table->used -= n;
    table->modified = true;
}

void AppendLine(Buffer::Handle buffer, ConstCharArray s) {
    LineTable* table = MakeTable(buffer);
    if (table == nullptr) {
        return;
    }
    // The copy is made first, so that a failure leaves every line as it was.
    char* copy = nullptr;
    if (!CopyText(buffer, s, copy)) {
        return;
    }
    if (table->used > table->limit - 1) {
        DropOldest(buffer, table, 1);
    }
    if (!Reserve(buffer, table, table->used + 1)) {
        FreeText(buffer, copy);
        return;
    }
    table->lines[table->used] = copy;
    ++table->used;
}

void SetMaxLines(Buffer::Handle buffer, std::int32_t n) {
    LineTable* table = MakeTable(buffer);
    if (table == nullptr) {
        return;
    }
    table->limit = n < 2 || n > NoLimit ? NoLimit : n;
    if (table->used > table->limit) {
        DeleteLines(buffer, 1, table->used - table->limit);
    }
}

std::int32_t GetMaxLines(Buffer::Handle buffer) {
    LineTable* table = TableOf(buffer);
    return table == nullptr ? 0 : table->limit;
}

void SetModified(Buffer::Handle buffer, bool flag) {
    LineTable* table = TableOf(buffer);
    if (table != nullptr) {
        table->modified = flag;
    }
}

bool IsModified(Buffer::Handle buffer) {
    LineTable* table = TableOf(buffer);
    return table != nullptr && table->modified;
}

} // namespace TextLines
