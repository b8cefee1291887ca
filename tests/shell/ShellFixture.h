// The Shell's buffers and window for the editor's tests: made once per test executable, in a
// directory of their own, and shared by every test. `ShellEditorTest` starts each test with
// the Command buffer in the Shell window and nothing edited, and deletes the buffers it made.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"
#include "toolkit/Graf.h"

namespace ShellFixture {

using Lines = std::vector<std::string>;

// The tree's "User" directory, current while a `ShellEditorTest` runs.
constexpr char UserDir[] = "/ShellTest/User";

// The buffer tree, the Shell window and its terminal; once.
void EnsureShell();

ConstCharArray Text(const std::string& s);
// Every line of the buffer, whole.
Lines LinesOf(Buffer::Handle buffer);
std::string NameOf(Buffer::Handle buffer);
// The title of the window of a root port.
std::string TitleOf(Graf::GrafPort* window);

class ShellEditorTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { EnsureShell(); }
    void SetUp() override;
    void TearDown() override;

    // A Text buffer in the tree's "User" with these lines, deleted after the test.
    Buffer::Handle Make(const std::string& name, const Lines& lines = {});
    // A buffer at an absolute path, deleted after the test (by path: a rename gives a buffer a
    // new handle).
    void DeleteAfterTest(const std::string& path);
    // The buffer edited in the Shell window, drawn, with the cursor at (line, column) placed
    // in view.
    void Edit(Buffer::Handle buffer, std::int32_t line, std::int32_t column);
    // The edited buffer's lines.
    Lines Edited() const;
    // A select range from the anchor (line1, col1) to the cursor (line2, col2).
    static void Select(std::int32_t line1, std::int32_t col1, std::int32_t line2,
                       std::int32_t col2);

    std::vector<std::string> paths;
    Buffer::Handle formerDirectory = nullptr;
};

// A ShellEditorTest that starts and ends with an empty List.
class ListTest : public ShellEditorTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The List's lines after the empty line that clearing it leaves.
    static Lines List();
    // The status line's message; "" when none is shown.
    static std::string Message();
};

} // namespace ShellFixture
