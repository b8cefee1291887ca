// Typing into the keypad editor and deleting it all again: characters through
// `KeypadEditor::EditorKey` into the edited buffer of an 80 x 25 editor terminal, a RETURN
// every 60 keys, then as many Backspaces. The baseline does the same edits on a table of
// `std::string` lines and draws what each one changes on the same device context: the rest of
// the line from the cursor with `TextOut`, and for a line break that moves the view a
// `ScrollDC` of the grid by one row and the row that appears. The same again with ten times
// fewer keys shows that the cost per key does not grow with the text. Both sides run as many
// rounds, one after the other, timed in stretches of keys (see `Stretches`).
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "bench/BenchTimer.h"
#include "host/HostPorts.h"
#include "host/HostText.h"
#include "host/HostWindows.h"
#include "host/PortRecord.h"
#include "runtime/Buffer.h"
#include "runtime/TextLines.h"
#include "shell/EditBuffers.h"
#include "shell/EditView.h"
#include "shell/KeypadEditor.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellStart.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Graf.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace {

constexpr int Rows = 25;
constexpr int Columns = 80;
constexpr int LineKeys = 60; // every 60th key is a RETURN
// Each pattern runs this many keys on each side, in rounds of its own key count: the shorter
// pattern gets ten times the rounds, so that each of its stretches has as many tries.
constexpr int KeysPerPattern = 400000;

char KeyAt(int k) {
    return k % LineKeys == LineKeys - 1 ? '\r' : static_cast<char>('a' + k % 26);
}

void Key(std::uint8_t code, char ch) {
    std::uint8_t modifiers = 0;
    KeypadEditor::EditorKey(code, ch, modifiers);
}

// The edited buffer emptied and drawn, with the cursor at its start.
void StartEmpty(Buffer::Handle buffer) {
    EditBuffers::EmptyBuffer(buffer);
    EditBuffers::ResetPosition();
    EditView::RedrawAll();
    Host::DrawPending();
}

// The text table of the baseline and the rows it draws, as the editor view keeps them: the
// cursor kept a line margin away from the view's edges.
struct PlainEditor {
    HDC dc;
    int left;
    int top;
    int charWidth;
    int lineHeight;
    RECT grid;
    int margin;
    std::vector<std::string> lines{std::string()};
    std::size_t line = 0; // 0-based
    std::size_t column = 0;
    std::size_t topLine = 0;

    void DrawFrom(std::size_t row, std::size_t from, const std::string& text, int blanks) {
        std::string shown = text.substr(std::min(from, text.size()));
        shown.append(static_cast<std::size_t>(blanks), ' ');
        TextOutA(dc, left + static_cast<int>(from) * charWidth,
                 top + static_cast<int>(row) * lineHeight, shown.c_str(),
                 static_cast<int>(shown.size()));
    }

    std::size_t Row() const { return line - topLine; }

    void Type(char ch) {
        if (ch != '\r') {
            lines[line].insert(column, 1, ch);
            DrawFrom(Row(), column, lines[line], 0);
            ++column;
            return;
        }
        std::string rest = lines[line].substr(column);
        lines[line].resize(column);
        DrawFrom(Row(), column, lines[line], static_cast<int>(rest.size()));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(line) + 1, rest);
        ++line;
        column = 0;
        if (Row() > static_cast<std::size_t>(Rows - 1 - margin)) {
            ScrollDC(dc, 0, -lineHeight, &grid, &grid, nullptr, nullptr);
            ++topLine;
        }
        DrawFrom(Row(), 0, lines[line], 0);
    }

    void Backspace() {
        if (column > 0) {
            --column;
            lines[line].erase(column, 1);
            DrawFrom(Row(), column, lines[line], 1);
            return;
        }
        if (line == 0) {
            return;
        }
        column = lines[line - 1].size();
        lines[line - 1] += lines[line];
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line));
        --line;
        if (line < topLine + static_cast<std::size_t>(margin) && topLine > 0) {
            ScrollDC(dc, 0, lineHeight, &grid, &grid, nullptr, nullptr);
            --topLine;
            DrawFrom(0, 0, lines[topLine], 0);
        }
        DrawFrom(Row(), column, lines[line], 0);
        // The row the joined line left is blank now.
        DrawFrom(Row() + 1, 0, std::string(), Columns);
    }
};

// Keys timed on their own, one stretch after the other. On a machine busy with other work a
// run longer than a time slice is interrupted in every round, one shorter than that often not:
// the baseline's short pattern fits in a slice where the editor's does not. Each stretch counts
// with its fastest round, on both sides alike, so that neither side's figure holds the time
// the machine gave to others.
constexpr int Stretch = 1000;

struct Stretches {
    std::vector<double> fastest;
    explicit Stretches(int keys)
        : fastest(static_cast<std::size_t>((keys + Stretch - 1) / Stretch), 1e30) {}
    // Runs `key(k)` for every key in stretches, `finish()` at the end of the last one.
    template <typename Key, typename Finish>
    void Run(int keys, Key key, Finish finish) {
        for (int from = 0; from < keys; from += Stretch) {
            const int to = std::min(keys, from + Stretch);
            const double t = Timed([&] {
                for (int k = from; k < to; ++k) {
                    key(k);
                }
                if (to == keys) {
                    finish();
                }
            });
            double& best = fastest[static_cast<std::size_t>(from / Stretch)];
            best = std::min(best, t);
        }
    }
    double Seconds() const {
        double sum = 0;
        for (double t : fastest) {
            sum += t;
        }
        return sum;
    }
};

struct Figures {
    double typeEditor = 0;
    double typeBase = 0;
    double deleteEditor = 0;
    double deleteBase = 0;
};

Figures Measure(int keys, Buffer::Handle buffer, ANSITerm::TermRec* term, HDC dc) {
    Stretches typeEditor(keys);
    Stretches deleteEditor(keys);
    Stretches typeBase(keys);
    Stretches deleteBase(keys);
    const int lineCount = keys / LineKeys + 1;
    const int rounds = std::max(2, KeysPerPattern / keys);
    auto drawn = [] {
        Host::DrawPending();
        GdiFlush();
    };
    for (int round = 0; round < rounds; ++round) {
        StartEmpty(buffer);
        typeEditor.Run(
            keys, [](int k) { Key(TerminalInput::KeyCharacter, KeyAt(k)); }, drawn);
        if (TextLines::LineCount(buffer) != lineCount) {
            std::printf("typed %d lines, not %d\n", TextLines::LineCount(buffer), lineCount);
        }
        deleteEditor.Run(
            keys, [](int) { Key(TerminalInput::KeyBackspace, '\0'); }, drawn);
        if (TextLines::LineCount(buffer) > 1 || TextLines::LineLength(buffer, 1) != 0) {
            std::printf("the text is not all deleted\n");
        }

        // The port's text alignment updates the current position, which TextOut would draw at
        // instead of the row: the baseline draws at its rows' tops.
        StartEmpty(buffer);
        const UINT align = SetTextAlign(dc, TA_TOP | TA_NOUPDATECP);
        PlainEditor plain{
            dc,
            term->leftEdge,
            term->topEdge,
            term->charWidth,
            term->lineHeight,
            {term->textRect.left, term->textRect.top, term->textRect.right, term->textRect.bottom},
            EditBuffers::Editor.lineMargin};
        typeBase.Run(
            keys, [&plain](int k) { plain.Type(KeyAt(k)); }, [] { GdiFlush(); });
        if (static_cast<int>(plain.lines.size()) != lineCount) {
            std::printf("the baseline typed %zu lines, not %d\n", plain.lines.size(), lineCount);
        }
        deleteBase.Run(
            keys, [&plain](int) { plain.Backspace(); }, [] { GdiFlush(); });
        SetTextAlign(dc, align);
    }
    return {typeEditor.Seconds(), typeBase.Seconds(), deleteEditor.Seconds(), deleteBase.Seconds()};
}

} // namespace

int main() {
    StartBenchHost();
    ShellStart::Init();
    KeypadEditor::Init();
    // The Shell's buffers first: the bench terminal's heap goes into its "/Shell".
    if (!ShellStart::MakeBufferTree()) {
        std::printf("no Shell buffers\n");
        return 1;
    }
    Graf::GrafPort* port = nullptr;
    ANSITerm::TermRec* term = OpenEditorBenchTerminal(Columns, Rows, "Keypad", port);
    if (term == nullptr) {
        return 1;
    }
    ShellGlobals::ShellWindow = port;
    ShellGlobals::ShellTerminal = term;
    ShellGlobals::EditorWindow = port;
    ShellGlobals::EditorTerminal = term;
    ShellGlobals::ShellHostWindow = term->hostWindow;
    KeypadEditor::ResetEditor();

    Buffer::Handle buffer = Buffer::Create("/User/Bench", Buffer::Text);
    EditBuffers::EditBuffer(buffer, true, false, true);
    if (EditBuffers::Editor.screenRows != Rows || EditBuffers::Editor.screenWidth < Columns) {
        std::printf("the grid is %d x %d\n", EditBuffers::Editor.screenRows,
                    EditBuffers::Editor.screenWidth);
        return 1;
    }
    Host::PortRecord* saved = nullptr;
    Graf::Focus(port, saved);
    Host::RealizeFont();
    HDC dc = port->hostPort->dc;

    double worst = 0;
    for (int keys : {100000, 10000}) {
        Figures f = Measure(keys, buffer, term, dc);
        const double n = keys;
        std::printf("%d keys, typing: TextOut %.2f us/key, keypad editor %.2f us/key, "
                    "ratio %.2f\n",
                    keys, f.typeBase / n * 1e6, f.typeEditor / n * 1e6, f.typeEditor / f.typeBase);
        std::printf("%d keys, deleting: TextOut %.2f us/key, keypad editor %.2f us/key, "
                    "ratio %.2f\n",
                    keys, f.deleteBase / n * 1e6, f.deleteEditor / n * 1e6,
                    f.deleteEditor / f.deleteBase);
        worst = std::max({worst, f.typeEditor / f.typeBase, f.deleteEditor / f.deleteBase});
    }
    std::printf("ratio: %.2f\n", worst);
    return 0;
}
