// The tests' box answerer: a box that lets its answer's key pass is answered again until it
// goes, and one that never goes is reported and ended, so that the test ends.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>

#include "host/Win32.h"
#include "tests/support/TestSupport.h"

namespace {

using TestSupport::BoxAnswer;
using TestSupport::ModalAnswerer;

// How many of its IDOK commands the box lets pass before it ends; -1: it never ends on one.
int passing = 0;
int commands = 0;

INT_PTR CALLBACK PassingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK && ++commands > passing && passing >= 0) {
            EndDialog(dialog, IDOK);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// A modal box from an in-memory template, no items: Return gives it IDOK. Its result.
INT_PTR RunBox(int passingCommands) {
    passing = passingCommands;
    commands = 0;
    alignas(4) WORD words[32] = {};
    DLGTEMPLATE header = {};
    header.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    header.cx = 120;
    header.cy = 60;
    std::memcpy(words, &header, sizeof header);
    WORD* tail = words + sizeof header / sizeof(WORD);
    *tail++ = 0; // no menu
    *tail++ = 0; // the standard dialog class
    for (const char* c = "Slow box"; *c != '\0'; ++c) {
        *tail++ = static_cast<WORD>(*c);
    }
    return DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<DLGTEMPLATE*>(words),
                                   TestSupport::Frame(), PassingProc, 0);
}

BoxAnswer ReturnKey() {
    BoxAnswer answer;
    answer.ending = BoxAnswer::Return;
    return answer;
}

TEST(ModalAnswerer, AnswersABoxAgainUntilItGoes) {
    for (int passes : {1, 3}) {
        SCOPED_TRACE(passes);
        ModalAnswerer answerer(std::vector<BoxAnswer>{ReturnKey()});
        EXPECT_EQ(RunBox(passes), IDOK);
        EXPECT_EQ(commands, passes + 1);
        EXPECT_EQ(answerer.Count(), 1) << "one box, one answer";
    }
}

INT_PTR stuckResult = 0;

void RunStuckBox() {
    ModalAnswerer answerer(std::vector<BoxAnswer>{ReturnKey()});
    stuckResult = RunBox(-1);
}

TEST(ModalAnswerer, ReportsAndEndsABoxThatNeverGoes) {
    EXPECT_NONFATAL_FAILURE(RunStuckBox(),
                            "the box \"\" (\"Slow box\") stayed up after 50 answers");
    EXPECT_EQ(stuckResult, IDCANCEL);
    EXPECT_EQ(commands, 51);
}

} // namespace
