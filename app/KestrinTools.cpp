// Kestrin's command line for the Shell's tool commands and its External module "Out".
#include "app/KestrinTools.h"

#include <cstdint>
#include <cstring>

#include "host/HostCode.h"
#include "runtime/Buffer.h"
#include "runtime/Strings.h"
#include "shell/FunctionKeys.h"
#include "shell/Modules.h"
#include "shell/ShellCommands.h"
#include "shell/ShellStart.h"
#include "shell/ShellTools.h"
#include "toolkit/Alerts.h"
#include "toolkit/Menus.h"
#include "toolkit/TerminalInput.h"

namespace KestrinTools {

namespace {

// The Tools menu's item after the Shell's sixteen and a separator.
constexpr std::int32_t ToolCommandItem = 18;
// Room for a word of 255 characters and its closing zero.
constexpr std::int32_t WordSize = 256;

using OneArgument = void (*)(ConstCharArray);
using TwoArguments = void (*)(ConstCharArray, ConstCharArray);

// A tool command and its procedure. Each row sets exactly one of the two pointers, and RunToolLine
// tells the kinds apart by whether `two` is null.
struct Command {
    const char* word;
    OneArgument one;
    TwoArguments two;
};

const Command Commands[] = {
    {"cd", ShellTools::ChangeDiskDir, nullptr},     {"ldir", ShellTools::LdirCmd, nullptr},
    {"cdir", ShellTools::CdirCmd, nullptr},         {"sdir", ShellTools::SdirCmd, nullptr},
    {"del", ShellTools::DelCmd, nullptr},           {"rename", nullptr, ShellTools::RenameCmd},
    {"store", ShellTools::StoreCmd, nullptr},       {"tload", ShellTools::TloadCmd, nullptr},
    {"bload", ShellTools::BloadCmd, nullptr},       {"comp", ShellTools::CompCmd, nullptr},
    {"execute", ShellTools::ExecuteCmd, nullptr},   {"ssymbol", ShellTools::SsymbolCmd, nullptr},
    {"sobject", ShellTools::SobjectCmd, nullptr},   {"slib", ShellTools::SlibCmd, nullptr},
    {"libinfo", ShellTools::LibinfoCmd, nullptr},   {"libload", ShellTools::LibloadCmd, nullptr},
    {"libuload", ShellTools::LibuloadCmd, nullptr},
};

// The next blank-separated word from `at`, cut to the array; at moves past it.
void NextWord(ConstCharArray line, std::int32_t& at, CharArray word) {
    // At the end of the line the word comes back empty, which is how RunToolLine sees a missing
    // argument. In "rename a b" the calls leave `at` at 6, 8 and 10.
    const std::int32_t length = Strings::Length(line);
    while (at < length && line[at] == ' ') {
        ++at;
    }
    std::int32_t n = 0;
    while (at < length && line[at] != ' ') {
        // Stops one short of the last index to keep a place for the closing zero. The characters
        // beyond are still passed over, so the tail of a long word does not turn up as the next
        // one.
        if (n < word.high) {
            word[n++] = line[at];
        }
        ++at;
    }
    word[n] = '\0';
}

// --- The External module "Out": word 0 its (empty) body, word 1 "Hello" into the List ---------

void OutBody() {}

void WriteHello() {
    ShellStart::WriteList("Hello");
}

// Builds the module by hand in one block: a header of ModuleHeaderSize bytes, then one 4-byte word
// for each procedure. The order of `procedures` gives the word numbers, so WriteHello is word 1,
// at offset 4 of the link area.
void RegisterOut() {
    static bool registered = false;
    if (registered) {
        return;
    }
    // Set before the block is asked for, so a failed allocation is not tried again on a later
    // call.
    registered = true;
    void (*const procedures[])() = {OutBody, WriteHello};
    constexpr std::int32_t Words = sizeof procedures / sizeof procedures[0];
    auto* block =
        static_cast<std::uint8_t*>(Host::NewLowBlock(Modules::ModuleHeaderSize + 4 * Words));
    if (block == nullptr) {
        return;
    }
    std::memcpy(block + 4, "Out", 3);
    std::uint8_t* linkArea = block + Modules::ModuleHeaderSize;
    for (std::int32_t k = 0; k < Words; ++k) {
        void* jump = Host::NewLowJump(procedures[k]);
        // Keeps only the low 32 bits of the address, so the entry must lie below 4 GB; that is why
        // the word holds a low jump and not the procedure's own address.
        const auto word = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(jump));
        std::memcpy(linkArea + 4 * k, &word, sizeof word);
    }
    // Registration gets the link area, not the start of the block; the header lies just below that
    // pointer. The block is not released here.
    Modules::RegisterExternal(Buffer::Find("/SystemLibrary"), linkArea);
}

} // namespace

// Splits the line into a command and up to two arguments; further words are ignored, and a blank
// line does nothing.
void RunToolLine(ConstCharArray line) {
    std::int32_t at = 0;
    char word[WordSize];
    char first[WordSize];
    char second[WordSize];
    NextWord(line, at, word);
    NextWord(line, at, first);
    NextWord(line, at, second);
    if (word[0] == '\0') {
        return;
    }
    for (const Command& command : Commands) {
        if (!Strings::Equal(word, FromCString(command.word))) {
            continue;
        }
        // "rename a" has a first argument but no second, so it gets the message for two arguments,
        // while "del a" runs.
        const bool missing = first[0] == '\0' || (command.two != nullptr && second[0] == '\0');
        if (missing) {
            char text[WordSize + 32];
            Strings::Assign(text, word);
            if (command.two != nullptr) {
                Strings::Append(text, " - Two arguments needed.");
            } else {
                Strings::Append(text, " - Argument needed.");
            }
            ShellStart::ListMessage(text);
        } else if (command.two != nullptr) {
            command.two(ConstCharArray(first), ConstCharArray(second));
        } else {
            command.one(ConstCharArray(first));
        }
        return;
    }
    char text[WordSize + 32] = "Unknown tool command: ";
    Strings::Append(text, word);
    ShellStart::ListMessage(text);
}

void AskToolLine() {
    // Static, so the text of the last call is still there when AskString is handed the line again.
    static char line[WordSize] = "";
    if (!Alerts::AskString("Tool command (for example ldir /Shell):", line)) {
        return;
    }
    RunToolLine(line);
    // RunToolLine's own messages go out through ListMessage, so the List is called up even when
    // the command was unknown or lacked an argument; a cancelled dialog skips this.
    FunctionKeys::FunctionKey(TerminalInput::KeyF1 + 6, 1); // F7: the List
}

// ToolsMenu must already be defined with its eighteen items, as DefineOthersAndBind does before
// calling this.
void Install() {
    RegisterOut();
    Menus::SetMenuEntryProc(ShellCommands::ToolsMenu, ToolCommandItem, AskToolLine);
}

} // namespace KestrinTools
