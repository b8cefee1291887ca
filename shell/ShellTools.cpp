// The Shell's tool commands on the buffer tree and the module manager, and the listings its
// menus show.
#include "shell/ShellTools.h"

#include <string>

#include "host/HostCode.h"
#include "host/RuntimeSupport.h"
#include "runtime/BufferLoad.h"
#include "runtime/BufferStore.h"
#include "runtime/FileUtil.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/Compiler.h"
#include "shell/EditBuffers.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellStart.h"
#include "toolkit/Application.h"
#include "toolkit/Process.h"

namespace ShellTools {

namespace {

// Carries out the Shell's tool commands: a command resolves its path or module name to a handle or
// descriptor, acts on it and reports trouble as a List message, mostly staying silent on success.
// The listings walk directories or modules through callbacks that write List lines. These
// callbacks take no context argument, so their progress is kept in variables of this namespace,
// which the starting command sets before the walk. The commands also share the handles in
// ShellGlobals: the set commands replace them, rename makes them follow a buffer, and del and
// bload refuse libraries in use.
bool initialised = false;

// No entry was listed yet by the running ListDirectory.
bool nothingListed = true;

// Column where the file path of a Text buffer's line starts, less the two blanks before it.
constexpr std::int32_t PathColumn = 54;

// Whole kilobytes, rounded down: 1023 gives 0 and 2048 gives 2. Zero and negative counts show as
// 0.
void AppendKilobytes(std::int32_t bytes, CharArray line, std::int32_t width) {
    NumberText::AppendInt(bytes > 0 ? bytes / 1024 : 0, line, width);
}

// The callback for ListDirectory; clearing the flag is how that procedure learns that the
// directory had an entry.
void ListOneEntry(Buffer::Handle entry) {
    nothingListed = false;
    ListEntry(entry);
}

// Messages of comp and execute are cut at this length, file failures at FailureLength.
constexpr std::int32_t NamedLength = 80;
// A prefix such as "tload - Failure: " takes 17 characters, which leaves 24 for the file layer's
// text.
constexpr std::int32_t FailureLength = 41;

// The text and the name, cut to `length` characters, as a List message.
void Report(ConstCharArray text, ConstCharArray name, std::int32_t length) {
    char line[Buffer::PathSize + 96] = "";
    Strings::Assign(line, text);
    Strings::Append(line, name);
    // Shorter lines are left as they are. The limit must stay inside the array; the largest one
    // passed is PathSize + 32.
    if (length < Strings::Length(line)) {
        line[length] = '\0';
    }
    ShellStart::ListMessage(line);
}

// The text and the file layer's text for the code.
void ReportFailure(ConstCharArray text, std::int32_t code) {
    char error[96] = "";
    FileUtil::FileErrorText(code, error);
    Report(text, error, FailureLength);
}

// The Directory buffer at the path, or NIL after the command's message.
Buffer::Handle FindDirectory(ConstCharArray path, ConstCharArray noSuch, ConstCharArray notOne) {
    // The caller supplies both messages because they carry its command name. A NIL result means
    // the message has been written, so the caller just stops.
    Buffer::Handle directory = Buffer::Find(path);
    if (directory == nullptr) {
        ShellStart::ListMessage(noSuch);
        return nullptr;
    }
    if (Buffer::GetKind(directory) != Buffer::Directory) {
        ShellStart::ListMessage(notOne);
        return nullptr;
    }
    return directory;
}

// The body that execute runs next, and how its run ended.
void* pendingEntry = nullptr;
// Written by RunPendingBody and read by ExecuteCmd once the process has ended.
std::uint32_t pendingOutcome = Host::Returned;

// RunProcess takes a procedure without arguments, so the entry address arrives through
// pendingEntry. The result is TRUE only for a body that returned normally; a halt or a fault gives
// FALSE, and the exact outcome stays in pendingOutcome.
bool RunPendingBody() {
    std::uintptr_t at = 0;
    pendingOutcome = Host::RunLoadedCode(pendingEntry, at);
    return pendingOutcome == Host::Returned;
}

// Returns a string of its own, so the name outlives the local array it was read into.
std::string NameOf(Modules::ModuleDescriptor* module) {
    char name[Modules::NameSize + 1];
    Modules::ModuleName(module, name);
    return name;
}

void WriteNamed(ConstCharArray text, Modules::ModuleDescriptor* module) {
    char line[64] = "";
    Strings::Assign(line, text);
    // The temporary string lives to the end of this statement, long enough for its characters to
    // be appended.
    Strings::Append(line, FromCString(NameOf(module).c_str()));
    ShellStart::WriteList(line);
}

// Indexed by the import state from 0 to 2, as is the table for importers; the order of the words
// must follow those values.
const char* const ImportWords[] = {
    "   Import    Known:   ", "   Import    Loaded:  ", "   Import    Linked:  "};
const char* const ImporterWords[] = {
    "   Importer  Known:   ", "   Importer  Loaded:  ", "   Importer  Linked:  "};

void ListImport(Modules::ModuleDescriptor*, Modules::ModuleDescriptor* imported,
                std::uint8_t state) {
    // A state above 2 falls back to the first word, so the index stays inside the table.
    WriteNamed(FromCString(ImportWords[state <= 2 ? state : 0]), imported);
}

void ListImporter(Modules::ModuleDescriptor* importer, Modules::ModuleDescriptor*,
                  std::uint8_t state) {
    // Names the importing module, where ListImport names the imported one; the fallback for large
    // states is the same.
    WriteNamed(FromCString(ImporterWords[state <= 2 ? state : 0]), importer);
}

// The conflicts listing's count of modules and imports; past this nothing more is written.
constexpr std::int32_t ConflictLimit = 101;
// Stays TRUE until a module is found that is loaded but not linked.
bool noConflicts = true;
std::int32_t conflictCount = 0;

// Counts the entry; TRUE while it may still be written.
bool CountConflict() {
    ++conflictCount;
    // The counts 1 to 100 are written. The 101st is only counted, and it makes ModuleConflictsCmd
    // add its closing line about too many.
    return conflictCount < ConflictLimit;
}

void ListConflictingImport(Modules::ModuleDescriptor*, Modules::ModuleDescriptor* imported,
                           std::uint8_t state) {
    // A linked import is in order and is not counted.
    if (state == Modules::ImportLinked) {
        return;
    }
    if (CountConflict()) {
        // Linked imports are gone by now, so every state other than NotLoaded is listed as a key
        // conflict.
        WriteNamed(state == Modules::NotLoaded ? "  Imported module not loaded:    "
                                               : "  Imported module key conflict:  ",
                   imported);
    }
}

void ListConflicts(Modules::ModuleDescriptor* module) {
    // Only the state Loaded is of interest; modules that are Known, Linked, Ready or External are
    // passed over, and so are their imports.
    if (Modules::StateOf(module) != Modules::Loaded) {
        return;
    }
    noConflicts = false;
    if (CountConflict()) {
        WriteNamed("  Module loaded but not linked:   ", module);
    }
    // The imports are visited even past the limit; they then only raise the count.
    Modules::ForEachImport(module, ListConflictingImport);
}

// The current library and "/SystemLibrary" are held by handle: deleting or re-kinding them
// would leave the Shell's commands with a dead one.
bool IsLibraryInUse(Buffer::Handle buffer) {
    // Callers rule out NIL first: were "/SystemLibrary" missing, Find would give NIL and a NIL
    // buffer would count as in use.
    return buffer == ShellGlobals::CurrentLibrary || buffer == Buffer::Find("/SystemLibrary");
}

} // namespace

void ChangeDiskDir(ConstCharArray path) {
    if (FileUtil::SetCurrentDirectory(path)) {
        return;
    }
    // Fetched directly after the failed call, before any other file operation is made.
    const std::int32_t code = FileUtil::FileResult();
    if (code == -3) {
        // The wider limit keeps the path whole: the prefix takes 21 characters, leaving PathSize +
        // 11 for the path.
        Report("directory not found: ", path, Buffer::PathSize + 32);
        return;
    }
    char error[41] = "";
    FileUtil::FileErrorText(code, error);
    Report("cd failed: ", error, NamedLength);
}

void LdirCmd(ConstCharArray path) {
    Buffer::Handle directory =
        FindDirectory(path, "ldir - No such directory.", "ldir - Buffer is not a directory.");
    if (directory != nullptr) {
        ListDirectory(directory);
    }
}

void CdirCmd(ConstCharArray path) {
    // The directory is not made current here; that takes sdir.
    if (Buffer::Open(path, Buffer::Directory) == nullptr) {
        ShellStart::ListMessage("cdir - Unable to create directory.");
    }
}

void SdirCmd(ConstCharArray path) {
    Buffer::Handle directory =
        FindDirectory(path, "sdir - No such directory.", "sdir - Buffer is not a directory.");
    if (directory != nullptr) {
        // Relative paths in later commands start from this directory.
        Buffer::SetCurrentDir(directory);
    }
}

void DelCmd(ConstCharArray path) {
    Buffer::Handle buffer = Buffer::Find(path);
    if (buffer == nullptr) {
        ShellStart::ListMessage("del - Buffer does not exist.");
        return;
    }
    // Tested before the editor is called, so a refused deletion changes nothing.
    if (IsLibraryInUse(buffer)) {
        ShellStart::ListMessage("del - Cannot delete a library in use.");
        return;
    }
    // Goes through the editor, which drops its own references to the buffer along with it.
    EditBuffers::DeleteEditBuffer(buffer);
}

void RenameCmd(ConstCharArray path, ConstCharArray newName) {
    Buffer::Handle buffer = Buffer::Find(path);
    if (buffer == nullptr) {
        ShellStart::ListMessage("rename - OldName buffer does not exist.");
        return;
    }
    Buffer::Handle renamed = EditBuffers::RenameEditBuffer(buffer, newName);
    if (renamed == nullptr) {
        ShellStart::ListMessage("rename - Buffer could not be renamed.");
        return;
    }
    // A renamed buffer has a new handle: the Shell's own follow it.
    for (Buffer::Handle* held :
         {&ShellGlobals::CurrentLibrary, &ShellGlobals::SymbolDir, &ShellGlobals::ObjectDir}) {
        // Only the value of the old handle is compared; the buffer behind it is not touched, as
        // the handle is no longer valid after the rename. Without this step comp and the library
        // commands would go on with the old handle.
        if (*held == buffer) {
            *held = renamed;
        }
    }
}

void StoreCmd(ConstCharArray path) {
    Buffer::Handle buffer = Buffer::Find(path);
    if (buffer == nullptr) {
        ShellStart::ListMessage("store - Input buffer not found.");
        return;
    }
    std::int32_t result = 0;
    // The kind picks both the file type and the way of storing. The type is set before the store
    // call, so that it applies to the file written next. Other kinds leave before any file is
    // touched.
    switch (Buffer::GetKind(buffer)) {
    case Buffer::Block:
        FileUtil::SetFileType("BINA");
        // The same path serves as the buffer's path and as the file name.
        result = BufferStore::StoreBinary(buffer, path, nullptr);
        break;
    case Buffer::Text:
        FileUtil::SetFileType("TEXT");
        result = BufferStore::StoreText(buffer, path, nullptr);
        break;
    default:
        ShellStart::ListMessage("store - Cannot store this type of buffer.");
        return;
    }
    if (result != 0) {
        ReportFailure("store - Failure: ", result);
    }
}

void TloadCmd(ConstCharArray path) {
    // An existing buffer is refused, so its text cannot be replaced by a load.
    if (Buffer::Find(path) != nullptr) {
        ShellStart::ListMessage("tload - Buffer already exists.");
        return;
    }
    Buffer::Handle buffer = Buffer::Create(path, Buffer::Text);
    if (buffer == nullptr) {
        ShellStart::ListMessage("tload - Unable to create output buffer.");
        return;
    }
    const std::int32_t result = BufferLoad::LoadText(path, nullptr, buffer);
    if (result != 0) {
        // The new buffer is removed again after a failed load; left in place, it would make the
        // next attempt stop with "Buffer already exists".
        Buffer::Delete(buffer);
        ReportFailure("tload - Failure: ", result);
    }
}

void BloadCmd(ConstCharArray path) {
    // The Shell's own text buffers, a buffer shown in a window of its own and the libraries in
    // use stay what they are: their output, their window's text or the Shell's handle would
    // else be lost.
    Buffer::Handle existing = Buffer::Find(path);
    // NIL is tested first, so a path without a buffer is never held, even if one of the compared
    // handles is NIL.
    const bool held =
        existing != nullptr &&
        (existing == ShellGlobals::ListBuffer || existing == ShellGlobals::CommandBuffer ||
         existing == EditBuffers::EditedBuffer || EditBuffers::HasOwnWindow(existing) ||
         IsLibraryInUse(existing));
    // A held buffer takes the same way out as a failed creation, with the same message. Unlike
    // tload, any other existing buffer is passed on to Create.
    Buffer::Handle buffer = held ? nullptr : Buffer::Create(path, Buffer::Block);
    if (buffer == nullptr) {
        ShellStart::ListMessage("bload - Unable to create output buffer.");
        return;
    }
    const std::int32_t result = BufferLoad::LoadBinary(path, nullptr, buffer);
    if (result != 0) {
        // Through the editor, which forgets the buffer as its last one and in its menus.
        EditBuffers::DeleteEditBuffer(buffer);
        ReportFailure("bload - Failure: ", result);
    }
}

void CompCmd(ConstCharArray path) {
    Buffer::Handle source = Buffer::Find(path);
    if (source == nullptr) {
        Report("comp - Source module does not exist: ", path, NamedLength);
        return;
    }
    Compiler::CompilerState& state = Compiler::State;
    if (!state.available) {
        ShellStart::ListMessage("comp - Compiler not available !");
        return;
    }
    // Set anew for each compilation, because ssymbol, sobject and rename can change both handles
    // between two runs.
    state.symbolDir = ShellGlobals::SymbolDir;
    state.objectDir = ShellGlobals::ObjectDir;
    if (!Compiler::Compile(source)) {
        Report("comp - Compilation errors detected: ", path, NamedLength);
        return;
    }
    // A compilation can succeed without leaving an object; then there is nothing to load and no
    // message. Otherwise the object goes into the current library, and only a failed load is
    // reported.
    if (state.object != nullptr &&
        Modules::LoadModule(ShellGlobals::CurrentLibrary, state.object) == nullptr) {
        Report("comp - Could not load module in system: ", path, NamedLength);
    }
}

void ExecuteCmd(ConstCharArray name) {
    // The search is in "/SystemLibrary" and not in the current library, so a module loaded after
    // slib chose another library is not found here.
    Modules::ModuleDescriptor* module = Modules::FindModule(Buffer::Find("/SystemLibrary"), name);
    if (module == nullptr) {
        Report("execute - Could not find module: ", name, NamedLength);
        return;
    }
    const std::uint8_t state = Modules::StateOf(module);
    void* entry = nullptr;
    // For every other state the entry stays NIL, and the test below reports the module as not
    // ready.
    if (state == Modules::Ready || state == Modules::External) {
        Modules::BodyAddress(module, entry);
    }
    if (entry == nullptr) {
        Report("execute - Module is not ready to run: ", name, NamedLength);
        return;
    }
    // A running body may lead to another execute, so the outer entry is kept and put back. The
    // outcome needs no saving: the outer RunPendingBody writes its own once its body has ended.
    void* const outerEntry = pendingEntry;
    pendingEntry = entry;
    // Reset, so that the outcome of an earlier run is not reported for this one.
    pendingOutcome = Host::Returned;
    Process::RunProcess(RunPendingBody);
    pendingEntry = outerEntry;
    // A halt is told apart from a fault; a normal return writes nothing.
    if (pendingOutcome == Host::Halted) {
        Report("execute - HALT in module: ", name, NamedLength);
    } else if (pendingOutcome != Host::Returned) {
        Report("execute - Fault in module: ", name, NamedLength);
    }
}

void SsymbolCmd(ConstCharArray path) {
    Buffer::Handle directory =
        FindDirectory(path, "ssymbol - No such directory.", "ssymbol - Buffer is not a directory.");
    if (directory != nullptr) {
        // Takes effect at the next comp, which passes the handle to the compiler.
        ShellGlobals::SymbolDir = directory;
    }
}

void SobjectCmd(ConstCharArray path) {
    Buffer::Handle directory =
        FindDirectory(path, "sobject - No such directory.", "sobject - Buffer is not a directory.");
    if (directory != nullptr) {
        // As with ssymbol, the next comp puts its objects here; a failed lookup keeps the
        // directory set before.
        ShellGlobals::ObjectDir = directory;
    }
}

void SlibCmd(ConstCharArray path) {
    Buffer::Handle existing = Buffer::Find(path);
    // A missing buffer passes this test, since Open below can make it; only an existing buffer of
    // another kind is refused.
    if (existing != nullptr && Buffer::GetKind(existing) != Buffer::Library) {
        ShellStart::ListMessage("slib - Specified buffer is not a library buffer.");
        return;
    }
    Buffer::Handle library = Buffer::Open(path, Buffer::Library);
    if (library == nullptr) {
        ShellStart::ListMessage("slib - Unable to create library buffer.");
        return;
    }
    // Assigned last, so that each failure above leaves the former library in use.
    ShellGlobals::CurrentLibrary = library;
}

void LibinfoCmd(ConstCharArray name) {
    Modules::ModuleDescriptor* module = Modules::FindModule(ShellGlobals::CurrentLibrary, name);
    if (module == nullptr) {
        Report("libinfo - Module not found: ", name, NamedLength);
        return;
    }
    // Lists both directions: first the modules this one imports, then those that import it.
    Modules::ForEachImport(module, ListImport);
    Modules::ForEachImporter(module, ListImporter);
}

void LibloadCmd(ConstCharArray path) {
    Buffer::Handle object = Buffer::Find(path);
    if (object == nullptr) {
        ShellStart::ListMessage("libload - Object module not found.");
        return;
    }
    if (Modules::LoadModule(ShellGlobals::CurrentLibrary, object) == nullptr) {
        ShellStart::ListMessage("libload - Module load failed.");
        return;
    }
    // The object buffer is given up only after a successful load; after a failure it remains for
    // another try. Comp, in contrast, leaves its object buffer in place.
    Buffer::Delete(object);
}

void LibuloadCmd(ConstCharArray name) {
    // Searches the current library, so a module in another library has to be reached through slib
    // first.
    Modules::ModuleDescriptor* module = Modules::FindModule(ShellGlobals::CurrentLibrary, name);
    if (module == nullptr) {
        ShellStart::ListMessage("libuload - Module not found in library.");
        return;
    }
    Modules::UnloadModule(module);
}

void MemoryReport() {
    std::int32_t total = 0;
    std::int32_t total2 = 0;
    std::int32_t hostFree = 0;
    // The call fills three numbers; the second is taken only because the call needs a place for
    // it.
    Buffer::GetMemoryInfo(total, total2, hostFree);
    ShellStart::WriteList("");
    ShellStart::WriteList("kbytes:  allocated    free");
    char line[40] = "  Buffer ";
    // Both fields fit: the largest 32-bit count gives 2097151 kilobytes, 7 digits in a width of 8.
    // With the 9 characters of the label the line has 25.
    AppendKilobytes(total, line, 8);
    AppendKilobytes(hostFree, line, 8);
    ShellStart::WriteList(line);
}

void ListCurrentBuffers() {
    ShellStart::WriteList("");
    ShellStart::WriteList("Current Buffer listing:");
    ListDirectory(Buffer::CurrentDir());
}

void ListDirectory(Buffer::Handle directory) {
    // The flag is shared, so its value is kept and put back at the end; a listing started during
    // another one then does not disturb the outer result.
    const bool outer = nothingListed;
    nothingListed = true;
    Buffer::ForEachEntry(directory, ListOneEntry);
    if (nothingListed) {
        ShellStart::WriteList("        directory is empty.");
    }
    nothingListed = outer;
}

void ListEntry(Buffer::Handle buffer) {
    std::int32_t blockBytes = 0;
    std::int32_t blockCount = 0;
    std::int32_t freeBytes = 0;
    std::int32_t freeCount = 0;
    Buffer::GetZoneInfo(buffer, blockBytes, blockCount, freeBytes, freeCount);
    char line[2 * Buffer::PathSize + 64] = "";
    // Both branches fill 10 columns, 6 for the number and 4 for the unit, so the kinds line up
    // whether or not the buffer has blocks.
    if (blockCount > 0) {
        AppendKilobytes(blockBytes, line, 6);
        Strings::Append(line, "kb  ");
    } else {
        Strings::Append(line, "          ");
    }
    const Buffer::Kind kind = Buffer::GetKind(buffer);
    // Each case adds 23 columns: Heap and Text use 6 for a number and 17 for words, the others pad
    // with blanks. Names thus start after 33 columns unless a number outgrows its field.
    switch (kind) {
    case Buffer::Block:
        Strings::Append(line, "                Block  ");
        break;
    case Buffer::Directory:
        Strings::Append(line, "            Directory  ");
        break;
    case Buffer::Heap:
        AppendKilobytes(freeBytes, line, 6);
        Strings::Append(line, "kb Free    Heap  ");
        break;
    case Buffer::Text:
        NumberText::AppendInt(TextLines::LineCount(buffer), line, 6);
        Strings::Append(line, " Lines     Text  ");
        break;
    case Buffer::Library:
        Strings::Append(line, "              Library  ");
        break;
    default:
        Strings::Append(line, "              Unknown  ");
        break;
    }
    char name[Buffer::PathSize];
    Buffer::GetFullName(buffer, name);
    Strings::Append(line, name);
    // Starts empty, so a buffer without a file path adds nothing to the line.
    char path[Buffer::PathSize + 1] = "";
    Buffer::GetPath(buffer, CharArray(path, Buffer::PathSize - 1));
    if (kind == Buffer::Text && path[0] != '\0') {
        // Pads to 54 columns, and the two blanks after the loop put the path behind column 56. As
        // 33 columns come before the name, one longer than 21 characters gets no padding, just the
        // two blanks.
        while (Strings::Length(line) < PathColumn) {
            Strings::Append(line, " ");
        }
        Strings::Append(line, "  ");
        Strings::Append(line, path);
    }
    ShellStart::WriteList(line);
}

void ModuleListCmd() {
    ShellStart::WriteList("");
    ShellStart::WriteList("Module list:");
    ShellStart::WriteList("  state       address  size  name");
    ShellStart::WriteList("  -----------|--------|-----|-----------");
    // ModuleLine serves as the callback and writes one line under these headings for each module
    // visited.
    Modules::ForEachModule(ShellGlobals::CurrentLibrary, ModuleLine);
}

void ModuleLine(Modules::ModuleDescriptor* module) {
    std::uint8_t state = 0;
    void* linkArea = nullptr;
    void* dataBlock = nullptr;
    void* codeBlock = nullptr;
    std::int32_t dataSize = 0, codeSize = 0, relocations = 0, slots = 0;
    Modules::ModuleInfo(module, state, linkArea, dataBlock, dataSize, codeBlock, codeSize,
                        relocations, slots);
    char line[64] = "";
    // The state words are padded to 12 columns. Address and size add 8 and 7, so names start after
    // 27; the Known case supplies that whole width itself because it shows neither number.
    switch (state) {
    case Modules::Known:
        Strings::Assign(line, "  Known                    ");
        break;
    case Modules::Loaded:
        Strings::Assign(line, "  Loaded    ");
        break;
    case Modules::Linked:
        Strings::Assign(line, "  Linked    ");
        break;
    case Modules::Ready:
        Strings::Assign(line, "  Ready     ");
        break;
    case Modules::External:
        Strings::Assign(line, "  External  ");
        break;
    default:
        // A state outside the five above is a case error, not an entry to be listed.
        Host::CaseErrorTrap();
    }
    if (state != Modules::Known) {
        // Link areas lie below 4 GB: their addresses fit the 8 columns whole.
        NumberText::AppendHex(
            static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(linkArea)), line, 8);
        // An external module shows its link area but blanks for the size; the other states show
        // code and data added together.
        if (state == Modules::External) {
            Strings::Append(line, "       ");
        } else {
            NumberText::AppendInt(codeSize + dataSize, line, 7);
        }
    }
    Strings::Append(line, "  ");
    Strings::Append(line, FromCString(NameOf(module).c_str()));
    ShellStart::WriteList(line);
}

void ModuleConflictsCmd() {
    ShellStart::WriteList("");
    ShellStart::WriteList("State and Conflicts of Modules:");
    // Both values are reset before the walk, since the callbacks only clear the flag and raise the
    // count; results of an earlier listing would otherwise carry over.
    noConflicts = true;
    conflictCount = 0;
    Modules::ForEachModule(ShellGlobals::CurrentLibrary, ListConflicts);
    // The closing line about too many needs a count of at least 101, so exactly 100 entries are
    // all listed without it.
    if (noConflicts) {
        ShellStart::WriteList("   no conflicts.");
    } else if (conflictCount >= ConflictLimit) {
        ShellStart::WriteList("   too many conflicts!");
    }
}

void Quit() {
    Application::Terminate();
}

void Init() {
    if (initialised) {
        return;
    }
    // Set first, so that a call coming back here from one of the modules below ends at once.
    initialised = true;
    Buffer::Init();
    Strings::Init();
    NumberText::Init();
    TextLines::Init();
    ShellStart::Init();
    BufferLoad::Init();
    BufferStore::Init();
    FileUtil::Init();
    Compiler::Init();
    EditBuffers::Init();
    Modules::Init();
    Process::Init();
    Application::Init();
    nothingListed = true;
    noConflicts = true;
    conflictCount = 0;
}

} // namespace ShellTools
