// Jump scrolling for ANSITerm: held line feeds and text, drawn in one go.
#include "toolkit/ANSITermJump.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostText.h"
#include "toolkit/Graf.h"
#include "toolkit/Wind.h"

namespace ANSITerm::Jump {

namespace {

enum class Kind : std::uint8_t { Text, Strip, Mode };

// One held drawing, in the order it happened. A line of the region counts the line feeds held
// before it: `line` is its row plus that number, so that after all `lines` held line feeds it
// lies on row line - lines (scrolled away when that is negative). Text on rows outside the
// region does not move.
struct Entry {
    Kind kind;
    bool inRegion;       // text: on a row of the region
    std::int32_t line;   // text in the region and strips: as above; other text: its row
    std::int32_t x;      // text: pixel left of its first cell
    std::int32_t count;  // text: characters
    std::int32_t mode;   // mode: the text mode taken
    Host::RGBColor back; // mode: the back colour set with it
    char text[sizeof(TermRec::lineBuffer)];
};

// Entries held at most; a terminal whose entries do not shrink to half of it when compacted
// (text that does not scroll away) is drawn instead.
constexpr std::size_t MaxEntries = 1024;
constexpr std::int32_t MaxLines = 1 << 30;
// Text further right is drawn at once (its cell's pixel would not fit).
constexpr std::int64_t MaxLeft = 1 << 30;

struct Held {
    TermRec* term = nullptr; // nil when nothing is held
    std::int32_t lines = 0;  // line feeds folded into the one move
    std::vector<Entry> entries;
    // The text held last, with `line` the row it was drawn on: the pen ends after it.
    bool penMoved = false;
    Entry pen;
};

Held held;

void Forget() {
    held.term = nullptr;
    held.lines = 0;
    held.entries.clear();
    held.penMoved = false;
}

// Removes what has scrolled away and mode changes that a later one overrides before anything
// drew with them; FALSE when the entries stay too many.
bool MakeRoom() {
    std::vector<Entry>& entries = held.entries;
    if (entries.size() < MaxEntries) {
        return true;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        bool moves = e.kind == Kind::Strip || (e.kind == Kind::Text && e.inRegion);
        if (moves && e.line < held.lines) {
            continue;
        }
        if (e.kind == Kind::Mode && kept > 0 && entries[kept - 1].kind == Kind::Mode) {
            --kept;
        }
        if (kept != i) {
            entries[kept] = e;
        }
        ++kept;
    }
    entries.resize(kept);
    return kept <= MaxEntries / 2;
}

void Replay(const TermRec* term) {
    const std::int32_t lineHeight = term->lineHeight;
    const Host::Rect& text = term->textRect;
    const std::int32_t lines = held.lines;
    // The one move erases what it uncovers in the settings of the start. Strips uncovered
    // after a change of text mode are erased again each in its own.
    bool eraseStrips = false;
    bool modeChanged = false;
    for (const Entry& e : held.entries) {
        modeChanged = modeChanged || e.kind == Kind::Mode;
        eraseStrips = eraseStrips || (modeChanged && e.kind == Kind::Strip && e.line >= lines);
    }
    if (lines >= term->regionBottom) {
        Host::EraseRectangle(text);
    } else if (lines > 0) {
        Host::ScrollRect(text, 0, -lines * lineHeight, nullptr);
    }
    for (const Entry& e : held.entries) {
        switch (e.kind) {
        case Kind::Mode:
            Host::SetPortTextMode(e.mode);
            Host::SetFillPattern(e.mode == 4 ? 4 : 5);
            Host::SetForeColorIndex(0);
            Host::SetBackColorRGB(e.back);
            break;
        case Kind::Strip:
            if (eraseStrips && e.line >= lines) {
                std::int32_t top = text.top + (e.line - lines) * lineHeight;
                Host::EraseRectangle({text.left, top, text.right, top + lineHeight});
            }
            break;
        case Kind::Text: {
            std::int32_t row = e.inRegion ? e.line - lines : e.line;
            if (e.inRegion && row < 0) {
                break;
            }
            Host::MovePenTo(e.x, term->topEdge + row * lineHeight + term->metrics.ascent);
            Host::DrawTextAt(e.text, 0, e.count);
            break;
        }
        }
    }
    if (held.penMoved) {
        const Entry& e = held.pen;
        Host::MovePenTo(e.x + Host::TextWidth(e.text, 0, e.count),
                        term->topEdge + e.line * lineHeight + term->metrics.ascent);
    }
}

// The host's pending drawing: the held scroll and text of the terminal, in its port.
void Draw() {
    TermRec* term = held.term;
    if (term == nullptr) {
        return;
    }
    held.term = nullptr;
    Host::PortRecord* current = nullptr;
    Host::GetPort(current);
    Host::PortRecord* saved = nullptr;
    if (IsTerminal(term) && Graf::Focus(term->grafPort, saved)) {
        Replay(term);
        Graf::Unfocus(term->grafPort, saved);
    }
    Host::SetPort(current);
    Forget();
}

// Starts holding the terminal's drawing, its port focused as for a scroll: only for a window
// port that takes the whole text rectangle, with its rows where the rectangle starts.
bool Begin(TermRec* term) {
    if (!JumpScroll || term->regionBottom < 1 || term->topEdge != term->textRect.top ||
        term->bandRect.right > term->bandRect.left) {
        return false;
    }
    Host::PortRecord* saved = nullptr;
    if (!FocusTerminal(term, saved)) {
        return false;
    }
    Host::PortRecord* current = nullptr;
    Host::GetPort(current);
    Host::Rect clip;
    Host::GetClipRect(clip);
    Graf::Unfocus(term->grafPort, saved);
    const Host::Rect& text = term->textRect;
    if (current != term->hostWindow || clip.left > text.left || clip.top > text.top ||
        clip.right < text.right || clip.bottom < text.bottom) {
        return false;
    }
    Forget();
    held.term = term;
    Host::HoldDrawing(term->hostWindow, Draw, Forget);
    return true;
}

} // namespace

bool HoldLineFeed(TermRec* term) {
    if (held.term != term && !Begin(term)) {
        return false;
    }
    if (held.lines >= MaxLines || !MakeRoom()) {
        return false;
    }
    ++held.lines;
    Entry& e = held.entries.emplace_back();
    e.kind = Kind::Strip;
    e.line = term->regionBottom - 1 + held.lines;
    return true;
}

bool HoldText(TermRec* term, std::int32_t column, std::int32_t first, std::int32_t count) {
    if (held.term != term || !MakeRoom()) {
        return false;
    }
    const std::int32_t n = count - first;
    const std::int64_t x = term->leftEdge + static_cast<std::int64_t>(column) * term->charWidth;
    const bool inRegion = term->row >= 0 && term->row < term->regionBottom;
    if (x > MaxLeft) {
        return false;
    }
    // Text in the region must stay inside the text rectangle, which alone moves.
    if (inRegion) {
        std::int64_t widest = std::max(term->charWidth, term->metrics.widestChar);
        if (x + n * widest > term->textRect.right &&
            x + Host::TextWidth(term->lineBuffer, first, n) > term->textRect.right) {
            return false;
        }
    }
    Entry& e = held.entries.emplace_back();
    e.kind = Kind::Text;
    e.inRegion = inRegion;
    e.line = inRegion ? term->row + held.lines : term->row;
    e.x = static_cast<std::int32_t>(x);
    e.count = n;
    std::memcpy(e.text, term->lineBuffer + first, static_cast<std::size_t>(n));
    held.pen = e;
    held.pen.line = term->row;
    held.penMoved = true;
    return true;
}

bool HoldTextMode(TermRec* term) {
    if (held.term != term || !MakeRoom()) {
        return false;
    }
    Entry& e = held.entries.emplace_back();
    e.kind = Kind::Mode;
    e.mode = term->textMode;
    e.back = term->grafPort->window->backColor;
    return true;
}

void Settle(const TermRec* term) {
    if (term != nullptr && held.term == term) {
        Host::DrawPending();
    }
}

} // namespace ANSITerm::Jump
