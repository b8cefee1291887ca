// Replace All of a 6-character text across 100 Text buffers (1% of their lines hold it),
// against the same replacement done with std::boyer_moore_horspool_searcher over the same lines
// held as std::strings, listing the same hits, in the same run. The text is replaced there and
// back in turns, so that every round finds the same hits. Two buffer sizes 10x apart show how
// the cost grows.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "bench/BenchTimer.h"
#include "runtime/Buffer.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/ShellGlobals.h"
#include "shell/TextTools.h"

namespace {

constexpr int Buffers = 100;
constexpr int Rounds = 10; // an even number: the texts are as they were after the rounds
constexpr int Listed = 19;
const char Needle[] = "needle";
const char Thread[] = "thread";

using Texts = std::vector<std::vector<std::string>>;

// Line n of a buffer: program-like text, every hundredth line holding the needle.
std::string SampleLine(int buffer, int n) {
    std::string line = "    Strings::Append(text" + std::to_string(buffer) + ", value" +
                       std::to_string(n) + "); (* step " + std::to_string(n * 7) + " *)";
    if (n % 100 == 37) {
        line.insert(line.size() / 2, Needle);
    }
    return line;
}

// One round on the strings: every hit replaced, the buffers with hits counted, the first line
// entries of each buffer listed as Replace All lists them.
int ReplaceInStrings(Texts& texts, const std::string& from, const std::string& to,
                     std::vector<std::string>& list) {
    const std::boyer_moore_horspool_searcher searcher(from.begin(), from.end());
    int found = 0;
    for (std::size_t b = 0; b < texts.size(); ++b) {
        int hits = 0;
        for (std::size_t n = 0; n < texts[b].size(); ++n) {
            std::string& line = texts[b][n];
            std::size_t at = 0;
            for (;;) {
                auto hit = std::search(line.begin() + static_cast<std::ptrdiff_t>(at), line.end(),
                                       searcher);
                if (hit == line.end()) {
                    break;
                }
                if (++hits == 1) {
                    list.push_back("/Bench/buffer" + std::to_string(b));
                    ++found;
                }
                if (hits <= Listed) {
                    list.push_back("   line: " + std::to_string(n + 1));
                } else if (hits == Listed + 1) {
                    list.push_back("   and more... ");
                }
                at = static_cast<std::size_t>(hit - line.begin());
                line.replace(at, from.size(), to);
                at += to.size();
                if (at > line.size()) {
                    break;
                }
            }
        }
    }
    return found;
}

int ReplaceInBuffers(Buffer::Handle directory, const char* from, const char* to) {
    Strings::Assign(TextTools::SearchText, FromCString(from));
    Strings::Assign(TextTools::ReplaceText, FromCString(to));
    TextTools::SearchLength = Strings::Length(TextTools::SearchText);
    TextTools::Replacing = true;
    TextTools::FoundCount = 0;
    Buffer::ForEachEntry(directory, TextTools::SearchBuffer);
    return TextTools::FoundCount;
}

double worst = 0.0;

bool Compare(int lines) {
    Texts texts(Buffers);
    Buffer::Handle directory = Buffer::Create("/Bench", Buffer::Directory);
    for (int b = 0; b < Buffers; ++b) {
        char name[40];
        std::snprintf(name, sizeof name, "/Bench/buffer%02d", b);
        Buffer::Handle buffer = Buffer::Create(FromCString(name), Buffer::Text);
        for (int n = 1; n <= lines; ++n) {
            texts[b].push_back(SampleLine(b, n));
            TextLines::AppendLine(buffer, FromCString(texts[b].back().c_str()));
        }
    }
    double bareBest = 1e9;
    double toolBest = 1e9;
    int bareFound = 0;
    int toolFound = 0;
    std::size_t listed = 0;
    for (int round = 0; round < Rounds; ++round) {
        const char* from = round % 2 == 0 ? Needle : Thread;
        const char* to = round % 2 == 0 ? Thread : Needle;
        std::vector<std::string> list;
        bareBest =
            std::min(bareBest, Timed([&] { bareFound = ReplaceInStrings(texts, from, to, list); }));
        listed = list.size();
        TextLines::DeleteLines(ShellGlobals::ListBuffer, 1,
                               TextLines::LineCount(ShellGlobals::ListBuffer));
        toolBest =
            std::min(toolBest, Timed([&] { toolFound = ReplaceInBuffers(directory, from, to); }));
    }
    bool same = bareFound == toolFound && bareFound == Buffers &&
                listed == static_cast<std::size_t>(TextLines::LineCount(ShellGlobals::ListBuffer));
    for (int b = 0; b < Buffers && same; ++b) {
        char name[40];
        std::snprintf(name, sizeof name, "/Bench/buffer%02d", b);
        Buffer::Handle buffer = Buffer::Find(FromCString(name));
        for (int n = 1; n <= lines && same; ++n) {
            const char* text = TextLines::LineText(buffer, n);
            same = texts[b][n - 1] == (text != nullptr ? text : "") &&
                   texts[b][n - 1] == SampleLine(b, n);
        }
    }
    for (int b = 0; b < Buffers; ++b) {
        char name[40];
        std::snprintf(name, sizeof name, "/Bench/buffer%02d", b);
        Buffer::Handle buffer = Buffer::Find(FromCString(name));
        Buffer::Delete(buffer);
    }
    Buffer::Delete(directory);
    if (!same) {
        std::printf("%d lines: the two replacements differ\n", lines);
        return false;
    }
    const double ratio = toolBest / bareBest;
    std::printf("%d buffers of %d lines, %d hits a round: strings %.2f ms, Replace All %.2f ms, "
                "ratio %.2f\n",
                Buffers, lines, Buffers * (lines / 100), bareBest * 1e3, toolBest * 1e3, ratio);
    worst = std::max(worst, ratio);
    return true;
}

} // namespace

int main() {
    StartBenchHost();
    TextTools::Init();
    Buffer::Create("/Shell", Buffer::Directory);
    ShellGlobals::ListBuffer = Buffer::Create("/Shell/List", Buffer::Text);
    bool ok = true;
    for (int lines : {2000, 20000}) {
        ok = ok && Compare(lines);
    }
    if (!ok) {
        return 1;
    }
    std::printf("ratio: %.2f\n", worst);
    return 0;
}
