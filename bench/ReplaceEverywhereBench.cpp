// The Edit menu's Replace All over one 100,000-line Text buffer (every tenth line holds the
// text), against a plain loop over the same line table doing the same replacements: each line
// read where it lies, searched with std::string::find, and stored back when it changed. The
// text is replaced there and back in turns, so that every round finds the same hits.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "bench/BenchHost.h"
#include "bench/BenchTimer.h"
#include "runtime/Buffer.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/EditBuffers.h"

namespace {

constexpr int Lines = 100000;
constexpr int Rounds = 10; // an even number: the text is as it was after the rounds

std::string SampleLine(int n) {
    std::string line = "    Strings::Append(text, value" + std::to_string(n) + "); (* step " +
                       std::to_string(n * 7) + " *)";
    if (n % 10 == 3) {
        line.insert(line.size() / 2, "needle");
    }
    return line;
}

ConstCharArray View(const std::string& s) {
    return ConstCharArray(s.c_str(), static_cast<std::int32_t>(s.size()));
}

int ReplacePlainly(Buffer::Handle buffer, const std::string& from, const std::string& to) {
    int count = 0;
    const std::int32_t lines = TextLines::LineCount(buffer);
    for (std::int32_t n = 1; n <= lines; ++n) {
        const char* text = TextLines::LineText(buffer, n);
        if (text == nullptr) {
            continue;
        }
        std::string line(text);
        bool changed = false;
        for (std::size_t at = line.find(from); at != std::string::npos;
             at = line.find(from, at + to.size())) {
            line.replace(at, from.size(), to);
            ++count;
            changed = true;
        }
        if (changed) {
            TextLines::SetLine(buffer, n, View(line));
        }
    }
    return count;
}

int ReplaceEverywhere(Buffer::Handle buffer, const std::string& from, const std::string& to) {
    std::int32_t count = 0;
    std::int32_t toLine = TextLines::LineCount(buffer) + 1;
    std::int32_t toCol = 1;
    EditBuffers::ReplaceInRange(buffer, from, to, 1, 1, toLine, toCol, count);
    return count;
}

} // namespace

int main() {
    StartBenchHost();
    EditBuffers::Init();
    Buffer::Handle plain = Buffer::Create("/Plain", Buffer::Text);
    Buffer::Handle edited = Buffer::Create("/Edited", Buffer::Text);
    for (int n = 1; n <= Lines; ++n) {
        const std::string line = SampleLine(n);
        TextLines::AppendLine(plain, View(line));
        TextLines::AppendLine(edited, View(line));
    }
    double plainBest = 1e9;
    double toolBest = 1e9;
    int plainCount = 0;
    int toolCount = 0;
    for (int round = 0; round < Rounds; ++round) {
        const std::string from = round % 2 == 0 ? "needle" : "thread";
        const std::string to = round % 2 == 0 ? "thread" : "needle";
        plainBest =
            std::min(plainBest, Timed([&] { plainCount = ReplacePlainly(plain, from, to); }));
        toolBest =
            std::min(toolBest, Timed([&] { toolCount = ReplaceEverywhere(edited, from, to); }));
    }
    bool same = plainCount == toolCount && plainCount == Lines / 10;
    for (int n = 1; n <= Lines && same; ++n) {
        const char* a = TextLines::LineText(plain, n);
        const char* b = TextLines::LineText(edited, n);
        same =
            a != nullptr && b != nullptr && std::string(a) == b && std::string(a) == SampleLine(n);
    }
    if (!same) {
        std::printf("the two replacements differ (%d and %d hits)\n", plainCount, toolCount);
        return 1;
    }
    const double ratio = toolBest / plainBest;
    std::printf("%d lines, %d hits a round: plain loop %.2f ms, Replace All %.2f ms\n", Lines,
                toolCount, plainBest * 1e3, toolBest * 1e3);
    std::printf("ratio: %.2f\n", ratio);
    return 0;
}
