// The PDF print queue as a user would look at it: Unix commands run from the test (Wine starts
// Unix programs), cups-pdf's output folder, and the PDF of the last job read back with poppler.
#pragma once

#include <string>
#include <vector>

namespace PrintQueue {

// Runs the command line with /bin/sh and returns what it wrote (both streams); "" when it has
// not ended after a minute.
std::string Shell(const std::string& command);
// cups-pdf's output folder ("Out" in its configuration), as a Unix path; "" when unknown.
std::string OutputFolder();
// The PDFs in the output folder now.
std::vector<std::string> Pdfs();
// Waits (at most `seconds`) for a PDF that is not among `before` with the queue holding no job,
// and gives the newest such; "" when none came.
std::string NewPdf(const std::vector<std::string>& before, int seconds = 60);
// The PDF's pages as `pdftotext -layout` gives them: each page's lines without the blanks
// around them, empty lines left out, in UTF-8.
std::vector<std::vector<std::string>> PageTexts(const std::string& pdf);
// pdfinfo's value of a field ("Title", "Pages"), "" when missing.
std::string Info(const std::string& pdf, const std::string& field);

// The first word of a page with its box in points from the page's top left (pdftotext -bbox).
struct Word {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};
std::vector<Word> Words(const std::string& pdf, int page);

// The box of the dark pixels of a page rendered at `dpi` (pdftoppm, grey); all -1 when the
// page holds no ink. Pixels from the page's top left.
struct Ink {
    int left = -1, top = -1, right = -1, bottom = -1;
    int width = 0, height = 0; // of the rendered page
};
Ink InkBox(const std::string& pdf, int page, int dpi);

} // namespace PrintQueue
