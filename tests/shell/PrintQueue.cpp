// The PDF print queue read back with lpstat and poppler, run as Unix commands from the test.
#include "tests/shell/PrintQueue.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace PrintQueue {

namespace {

// Wine shows the Unix root as drive Z:, so "/tmp/a" becomes "Z:\tmp\a". Paths stay in Unix form
// everywhere else, because the shell commands need them so, and are converted only at a Windows or
// stream call.
std::string WindowsPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// A file that cannot be opened reads as "". Binary mode leaves the bytes as they are, which the
// pixel data read by InkBox depends on.
std::string ReadWhole(const std::string& unixPath) {
    std::ifstream in(WindowsPath(unixPath), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The process id keeps test processes running side by side out of each other's files. Creating the
// folder again just fails, and that result is ignored, so every caller can ask for it afresh.
std::string WorkFolder() {
    std::string folder = "/tmp/talquin-print-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(WindowsPath(folder).c_str(), nullptr);
    return folder;
}

// Keeps the shell from splitting or expanding s; s itself must hold no single quote.
std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

std::string Attribute(const std::string& tag, const std::string& name) {
    std::size_t at = tag.find(name + "=\"");
    if (at == std::string::npos) {
        return "";
    }
    // Steps over the name, the equals sign and the opening quote: 4 + 2 characters for xMin, so
    // xMin="72.5" gives 72.5.
    at += name.size() + 2;
    return tag.substr(at, tag.find('"', at) - at);
}

} // namespace

std::string Shell(const std::string& command) {
    // Wine does not wait for a Unix program it started: the script marks its end with a file
    // of its own, and each call has files of its own.
    static int calls = 0;
    const std::string base = WorkFolder() + "/command-" + std::to_string(++calls);
    const std::string output = base + ".out";
    const std::string done = base + ".done";
    {
        std::ofstream out(WindowsPath(base + ".sh"), std::ios::binary);
        // The parentheses put the output of a compound command, such as InkBox's "rm ...; pdftoppm
        // ...", into the one file. The touch stands on its own line, so it runs after the command
        // whether that succeeded or failed. The enclosing block closes the script before it is
        // started.
        out << "(" << command << ") >" << Quoted(output) << " 2>&1\ntouch " << Quoted(done) << "\n";
    }
    std::string line = "/bin/sh " + base + ".sh";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return "";
    }
    // The handles can go at once, since the end is told by the done file and not by the process.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // 6000 rounds of 10 ms make up the minute.
    for (int round = 0; round < 6000; ++round) {
        if (GetFileAttributesA(WindowsPath(done).c_str()) != INVALID_FILE_ATTRIBUTES) {
            std::string text = ReadWhole(output);
            DeleteFileA(WindowsPath(base + ".sh").c_str());
            DeleteFileA(WindowsPath(output).c_str());
            DeleteFileA(WindowsPath(done).c_str());
            return text;
        }
        Sleep(10);
    }
    return "";
}

std::string OutputFolder() {
    std::istringstream conf(ReadWhole("/etc/cups/cups-pdf.conf"));
    std::string line;
    while (std::getline(conf, line)) {
        // The blank after the key and the match at position 0 pass over longer keys and commented
        // lines. "Out /var/pdf" gives "/var/pdf", and the first match wins.
        if (line.rfind("Out ", 0) == 0) {
            return line.substr(4);
        }
    }
    return "";
}

std::vector<std::string> Pdfs() {
    std::vector<std::string> names;
    const std::string folder = OutputFolder();
    // Without this check an empty folder would turn the search into "Z:\*.pdf", the root of the
    // file system.
    if (folder.empty()) {
        return names;
    }
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((WindowsPath(folder) + "\\*.pdf").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        names.push_back(folder + "/" + found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

std::string NewPdf(const std::vector<std::string>& before, int seconds) {
    // Wine hands the job to CUPS a while after it ended the document, and cups-pdf writes the
    // file before the job leaves the queue: a new PDF with the queue empty is complete.
    for (int round = 0; round < seconds * 4; ++round) {
        std::string newest;
        FILETIME newestTime = {};
        for (const std::string& pdf : Pdfs()) {
            if (std::find(before.begin(), before.end(), pdf) != before.end()) {
                continue;
            }
            WIN32_FILE_ATTRIBUTE_DATA data;
            // A file whose attributes cannot be read is skipped. The first candidate is taken
            // whatever its time, later ones only when strictly newer.
            if (GetFileAttributesExA(WindowsPath(pdf).c_str(), GetFileExInfoStandard, &data) &&
                (newest.empty() || CompareFileTime(&data.ftLastWriteTime, &newestTime) > 0)) {
                newest = pdf;
                newestTime = data.ftLastWriteTime;
            }
        }
        // The queue is asked only once there is a candidate. Shell returns the error stream too,
        // so a complaint from lpstat counts as a queue that is not empty, and the wait goes on.
        if (!newest.empty() && Shell("lpstat -o").empty()) {
            return newest;
        }
        Sleep(250);
    }
    return "";
}

std::vector<std::vector<std::string>> PageTexts(const std::string& pdf) {
    std::string text = Shell("pdftotext -layout -enc UTF-8 " + Quoted(pdf) + " -");
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        std::size_t feed;
        // The feed comes right before the next page's first line, so getline delivers "\fbeta": a
        // page is opened and "beta" remains. Two feeds in a row leave an empty page between them.
        while ((feed = line.find('\f')) != std::string::npos) {
            pages.emplace_back();
            line.erase(0, feed + 1);
        }
        std::size_t first = line.find_first_not_of(" \r");
        if (first != std::string::npos) {
            pages.back().push_back(line.substr(first, line.find_last_not_of(" \r") - first + 1));
        }
    }
    // pdftotext ends every page with a form feed.
    if (pages.back().empty()) {
        // Only one page is dropped, so a blank last page of the PDF still counts. Empty output
        // leaves no pages at all.
        pages.pop_back();
    }
    return pages;
}

std::string Info(const std::string& pdf, const std::string& field) {
    std::istringstream in(Shell("pdfinfo " + Quoted(pdf)));
    std::string line;
    while (std::getline(in, line)) {
        // The colon keeps "Page" from matching "Pages:". For "Pages:   4" the search for the value
        // starts at index 6, just after the colon.
        if (line.rfind(field + ":", 0) == 0) {
            std::size_t value = line.find_first_not_of(' ', field.size() + 1);
            return value == std::string::npos ? "" : line.substr(value);
        }
    }
    return "";
}

std::vector<Word> Words(const std::string& pdf, int page) {
    std::string html = Shell("pdftotext -bbox -f " + std::to_string(page) + " -l " +
                             std::to_string(page) + " " + Quoted(pdf) + " -");
    std::vector<Word> words;
    for (std::size_t at = 0; (at = html.find("<word ", at)) != std::string::npos;) {
        std::size_t close = html.find('>', at);
        std::size_t end = html.find("</word>", close);
        if (close == std::string::npos || end == std::string::npos) {
            break;
        }
        std::string tag = html.substr(at, close - at);
        Word word;
        word.xMin = std::atof(Attribute(tag, "xMin").c_str());
        word.yMin = std::atof(Attribute(tag, "yMin").c_str());
        word.xMax = std::atof(Attribute(tag, "xMax").c_str());
        word.yMax = std::atof(Attribute(tag, "yMax").c_str());
        // The text is taken as the markup holds it, with entities such as &amp; left undecoded.
        word.text = html.substr(close + 1, end - close - 1);
        words.push_back(word);
        at = end;
    }
    return words;
}

Ink InkBox(const std::string& pdf, int page, int dpi) {
    const std::string base = WorkFolder() + "/page";
    // Removing the old image first keeps a failed rendering from being answered with the previous
    // call's page. The star stands outside the quotes so that the shell expands it, and
    // -singlefile keeps the page number out of the file name.
    Shell("rm -f " + Quoted(base) + "*; pdftoppm -gray -singlefile -r " + std::to_string(dpi) +
          " -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + Quoted(pdf) + " " +
          Quoted(base));
    std::string image = ReadWhole(base + ".pgm");
    Ink ink;
    int maxValue = 0;
    int consumed = 0;
    if (std::sscanf(image.c_str(), "P5 %d %d %d%n", &ink.width, &ink.height, &maxValue,
                    &consumed) != 3) {
        return ink;
    }
    // One whitespace byte separates the header from the pixels: after "P5\n620 877\n255" consumed
    // is 14, and the pixels start at 15.
    const std::size_t start = static_cast<std::size_t>(consumed) + 1;
    if (image.size() < start + static_cast<std::size_t>(ink.width) * ink.height) {
        return ink;
    }
    for (int y = 0; y < ink.height; ++y) {
        for (int x = 0; x < ink.width; ++x) {
            // Where char is signed, a light pixel of 200 would read as -56 and pass for ink
            // without the cast.
            auto value = static_cast<unsigned char>(image[start + y * ink.width + x]);
            if (value < 128) {
                // Rows run downwards, so the first dark row fixes the top and the last one seen is
                // the bottom; left and right can still widen in any row.
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = ink.top < 0 ? y : ink.top;
                ink.bottom = y;
            }
        }
    }
    return ink;
}

} // namespace PrintQueue
