// Tool-tip help for dialog items: tips loaded from a help file, shown in a small "Help" window
// beside the mouse while tip mode is on; with Control held, the item under the mouse.
#include "dialogs/HelpFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/DialShared.h"
#include "dialogs/MacroDefs.h"
#include "host/HostPorts.h"
#include "host/HostText.h"
#include "host/HostWindows.h"
#include "runtime/Buffer.h"
#include "runtime/BufferLoad.h"
#include "runtime/Clock.h"
#include "runtime/Files.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Alerts.h"
#include "toolkit/Application.h"
#include "toolkit/Cursor.h"
#include "toolkit/Graf.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace HelpFile {

namespace {

using DialDef::DialogItem;
using DialDef::DialogRecord;

bool initialised = false;

constexpr char BufferName[] = "HelpFileBuffer";
// The file being read lives here until it has given tips; the tips of the last load stay
// meanwhile.
constexpr char LoadingName[] = "HelpFileLoading";
constexpr std::int32_t FontSize = 10;
constexpr std::int32_t DefaultHeight = 28;
constexpr std::int32_t DefaultWidth = 96;
// A text up to this wide (with its margins) widens its tip; a wider one is wrapped.
constexpr std::int32_t WideText = 144;
constexpr std::int32_t MaxTipSize = 400;
constexpr double ShowSeconds = 10.0;

// One tip: title and text point into the file's buffer, which lives as long as the row.
struct ToolTipRow {
    const char* title;
    const char* text;
    std::int32_t height;
    std::int32_t width;
    // Where the tip goes; only used while loading.
    DialogRecord* dialog;
    std::int16_t item;
};

// Row 0 holds the default size; rows 1 to the tip count the tips of the buffer.
std::vector<ToolTipRow> rows(1);
Buffer::Handle buffer = nullptr;

bool tipMode = false;
bool loaded = false;
bool controlHeld = false;
bool defaultSizeSet = false;
char fontName[40] = "Arial";
std::int32_t fontNumber = -1;
char title[128] = "empty";
char text[512] = "empty";
Host::Point lastPoint = {-1, -1};
DialogRecord* lastDialog = nullptr;
std::int16_t lastItem = 0;
double hideTime = 0;

DialogRecord helpDialog;
// Items 0 to 2: the window, the title and the text.
DialogItem* helpItems[3];

// --- The Help window -------------------------------------------------------------------------

void DefineHelpItems() {
    constexpr std::uint16_t WhiteComponent = 65535;
    DialDef::DefineItemEx(helpDialog, 1, DialDef::TextItem, "Title", false, "", 0, 14, 400, 14, 3,
                          FontSize + 1, fontNumber, FontSize, 1, 0, false, WhiteComponent,
                          WhiteComponent, WhiteComponent);
    DialDef::DefineItemEx(helpDialog, 2, DialDef::TextItem, "Text", false, "", 0, 400, 400, 387, 3,
                          FontSize + 1, fontNumber, FontSize, 0, 0, false, WhiteComponent,
                          WhiteComponent, WhiteComponent);
}

void GetTipFont() {
    fontNumber = Graf::GetFontNumber(fontName);
}

void DefaultTipSize() {
    if (defaultSizeSet) {
        return;
    }
    defaultSizeSet = true;
    rows[0].height = Application::ScaleToScreen(DefaultHeight);
    rows[0].width = Application::ScaleToScreen(DefaultWidth);
}

// The Help window, not shown, at the default size.
bool CreateHelpWindow() {
    if (Dial::IsOpen(&helpDialog)) {
        return true;
    }
    if (fontNumber < 0) {
        GetTipFont();
    }
    DefaultTipSize();
    const std::int32_t w = rows[0].width;
    const std::int32_t h = rows[0].height;
    if (!DialDef::NewDialog(helpDialog, helpItems, false, false, "Help", "Help", fontNumber,
                            FontSize, 2, 1, h + 1, w, h, 0)) {
        return false;
    }
    if (!Dial::OpenDialog(helpDialog, 2, DefineHelpItems, nullptr, false, false, false, false,
                          false)) {
        return false;
    }
    // Opening gave the items their own texts: now they show the tip's.
    DialDef::SetItemTextVar(helpDialog, 1, title, sizeof title - 1);
    DialDef::SetItemTextVar(helpDialog, 2, text, sizeof text - 1);
    return true;
}

void ForgetMouse() {
    lastPoint = {-1, -1};
    lastDialog = nullptr;
    lastItem = 0;
}

bool HelpShown() {
    return Dial::IsOpen(&helpDialog) && helpDialog.shown;
}

// Hidden by an event: the tip comes back only once the mouse has moved from here.
void HideAt(const Host::Point& point) {
    HideTip();
    lastPoint = point;
}

// Item k of an open dialog, or NIL.
DialogItem* ItemOf(DialogRecord* dialog, std::int32_t k) {
    return Dial::IsOpen(dialog) ? DialDef::Item(*dialog, k) : nullptr;
}

const ToolTipRow* RowOf(const DialogItem* item) {
    if (item == nullptr || item->tipIndex <= 0 ||
        item->tipIndex >= static_cast<std::int32_t>(rows.size())) {
        return nullptr;
    }
    return &rows[static_cast<std::size_t>(item->tipIndex)];
}

// Every item of every open dialog loses its tip.
void ClearTipIndexes() {
    for (DialogRecord* d = Dial::EmptyDialog.next; d != nullptr && d != &Dial::EmptyDialog;
         d = d->next) {
        for (std::int32_t k = 0; k <= d->itemCount; ++k) {
            if (DialogItem* item = ItemOf(d, k)) {
                item->tipIndex = 0;
            }
        }
    }
}

// The first shown item of a shown dialog that holds the point and has a tip (any item with
// control held); the Help window itself is passed over.
bool TipItemAt(const Host::Point& point, bool anyItem, DialogRecord*& dialog, std::int16_t& item,
               Host::Point& local) {
    for (DialogRecord* d = Dial::EmptyDialog.next; d != nullptr && d != &Dial::EmptyDialog;
         d = d->next) {
        if (d == &helpDialog || !d->shown || !Dial::IsPointInDialog(d, point, local)) {
            continue;
        }
        for (std::int32_t k = 1; k <= d->itemCount; ++k) {
            const DialogItem* it = DialDef::Item(*d, k);
            if (it == nullptr || !Dial::IsItemShown(d, k) || (!anyItem && it->tipIndex <= 0)) {
                continue;
            }
            const DialDef::ItemRect& r = it->rect;
            if (local.x >= r.left && local.x < r.right && local.y >= r.top && local.y < r.bottom) {
                dialog = d;
                item = static_cast<std::int16_t>(k);
                return true;
            }
        }
    }
    return false;
}

void SetTipTexts(DialogRecord* dialog, std::int16_t k, const Host::Point& local) {
    const DialogItem* item = DialDef::Item(*dialog, k);
    if (controlHeld) {
        const char id[3] = {Strings::Cap(dialog->idChar), ' ', '\0'};
        Strings::Assign(title, id);
        Strings::Append(title, ConstCharArray(item->name));
        Strings::Append(title, " (");
        NumberText::AppendInt(k, title, 0);
        Strings::Append(title, ")");
        Strings::Assign(text, "x = ");
        NumberText::AppendInt(local.x, text, 0);
        Strings::Append(text, ",  y = ");
        NumberText::AppendInt(local.y, text, 0);
        return;
    }
    const ToolTipRow* row = RowOf(item);
    Strings::Assign(title, row != nullptr ? FromCString(row->title) : FromCString(""));
    Strings::Assign(text, row != nullptr ? FromCString(row->text) : FromCString(""));
}

void ShowTip(const Host::Point& point, DialogRecord* dialog, std::int16_t k) {
    const ToolTipRow* row = loaded && !controlHeld ? RowOf(DialDef::Item(*dialog, k)) : nullptr;
    if (row == nullptr) {
        row = &rows[0];
    }
    const std::int32_t width = row->width;
    const std::int32_t height = row->height;
    Wind::WindowBounds screen = {-1000000, -1000000, 1000000, 1000000, 12, 12};
    Wind::ClampWindBounds(screen);
    std::int32_t left = point.x + 18;
    std::int32_t edge = point.y + 4;
    if (point.x + width + 18 > screen.right) {
        left -= width + 22;
    }
    if (point.y + height + 4 > screen.bottom) {
        edge -= height + 8;
    }
    if (!Dial::IsOpen(&helpDialog) && !CreateHelpWindow()) {
        return;
    }
    Dial::HideDialog(&helpDialog);
    Wind::WindowBounds bounds = {left,
                                 edge,
                                 left + width,
                                 edge + height,
                                 static_cast<std::int16_t>(std::max(fontNumber, 0)),
                                 FontSize};
    Wind::SetWindBounds(helpDialog.port, bounds);
    // In front of the dialogs but not active: the keys stay with the dialog under the mouse.
    Dial::ShowDialog(&helpDialog);
    Host::RaiseWindow(helpDialog.window);
    Dial::DrawDialog(&helpDialog);
    hideTime = Clock::Now() + ShowSeconds;
}

// --- Reading the file --------------------------------------------------------------------------

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The start of the line after the one at p (CR, LF, CR LF or LF CR end a line).
std::int32_t NextLine(const char* data, std::int32_t p) {
    while (data[p] != '\0' && !IsLineEnd(data[p])) {
        ++p;
    }
    if (data[p] == '\0') {
        return p;
    }
    const char first = data[p++];
    if ((data[p] == '\r' || data[p] == '\n') && data[p] != first) {
        ++p;
    }
    return p;
}

// The field at p up to a ";" (when stopAtSemicolon) or the line end, closed with NUL; p goes
// past the field's end, and ended tells whether a ";" ended it.
const char* NextField(char* data, std::int32_t& p, bool stopAtSemicolon, bool& ended) {
    const char* field = data + p;
    while (data[p] != '\0' && !IsLineEnd(data[p]) && !(stopAtSemicolon && data[p] == ';')) {
        ++p;
    }
    ended = data[p] == ';';
    if (ended) {
        data[p++] = '\0';
        return field;
    }
    const std::int32_t next = NextLine(data, p);
    data[p] = '\0';
    p = next;
    return field;
}

// The word at p: up to the next blank, with one leading blank. Its end.
std::int32_t NextWord(const char* s, std::int32_t p) {
    if (s[p] == ' ') {
        ++p;
    }
    while (s[p] != '\0' && s[p] != ' ') {
        ++p;
    }
    return p;
}

std::int32_t TextWidth6(const char* s, std::int32_t from, std::int32_t count) {
    return Host::TextWidth(s, from, count) + 6;
}

// A text too wide for its tip: the tip widens by quarters toward the limit while the text
// would take more than one line more than the widenings so far, then blanks become line
// breaks where the next word would pass the width. A word wider than the tip on its own keeps
// a line to itself and widens the tip to it, up to the limit.
void WrapText(ToolTipRow& row, char* s, std::int32_t w, std::int32_t titleWidth,
              std::int32_t limit) {
    for (std::int32_t c = 1; c + 1 < (w - 1) / row.width + 1; ++c) {
        const std::int32_t wider = row.width * 5 / 4;
        if (wider > limit) {
            row.width = limit;
            break;
        }
        row.width = wider;
    }
    std::int32_t lines = 1;
    std::int32_t widest = titleWidth;
    std::int32_t lineStart = 0;
    std::int32_t p = 0;
    const std::int32_t length = static_cast<std::int32_t>(std::strlen(s));
    while (p < length) {
        const std::int32_t end = NextWord(s, p);
        const std::int32_t lineWidth = TextWidth6(s, lineStart, end - lineStart);
        if (lineWidth > row.width && p > lineStart && s[p] == ' ') {
            widest = std::max(widest, TextWidth6(s, lineStart, p - lineStart));
            s[p] = '\r';
            lineStart = p + 1;
            ++lines;
            continue; // the word again, at the start of its line
        }
        p = end;
    }
    widest = std::max(widest, TextWidth6(s, lineStart, length - lineStart));
    row.width = widest < row.width ? widest : std::min(widest, limit);
    row.height = std::min((lines - 1) * DialDef::LineHeight(FontSize) + 32, MaxTipSize);
}

// The size of a tip as its texts need it, measured in the focused Help window's port.
void SizeTip(ToolTipRow& row, char* s, DialogRecord* dialog) {
    row.height = DefaultHeight;
    row.width = DefaultWidth;
    Host::SetTextFace(1);
    const std::int32_t titleWidth =
        TextWidth6(row.title, 0, static_cast<std::int32_t>(std::strlen(row.title)));
    Host::SetTextFace(0);
    row.width = std::max(row.width, titleWidth);
    const std::int32_t w = TextWidth6(s, 0, static_cast<std::int32_t>(std::strlen(s)));
    if (row.width < w && w <= WideText) {
        row.width = w;
    }
    if (row.width < w) {
        const DialogItem* frame = DialDef::Item(*dialog, 0);
        const std::int32_t right = frame != nullptr ? frame->rect.right : MaxTipSize;
        WrapText(row, s, w, titleWidth, std::clamp(right - 18, 1, MaxTipSize));
        return;
    }
    // A title wider than the Help window's items would only widen the tip by blank room, up to
    // beyond the screen: it is cut at the items' width.
    row.width = Application::ScaleToScreen(std::min(row.width, MaxTipSize));
    row.height = Application::ScaleToScreen(row.height);
}

// The records of the file text into table (rows 1 on), up to the tip limit.
void ReadRecords(char* data, std::vector<ToolTipRow>& table) {
    std::int32_t p = 0;
    while (data[p] != '\0' && !IsLineEnd(data[p])) {
        char line[256];
        std::int32_t n = 0;
        while (n < 255 && data[p + n] != '\0' && !IsLineEnd(data[p + n])) {
            line[n] = data[p + n];
            ++n;
        }
        line[n] = '\0';
        DialogRecord* dialog = nullptr;
        DialDef::MacroEntry step;
        bool ended = false;
        std::int32_t q = p;
        if (line[0] == '@' || !MacroDefs::ParseItemReference(line, 0, dialog, step) ||
            dialog == nullptr || step.item < 1) {
            p = NextLine(data, p);
            continue;
        }
        NextField(data, q, true, ended);
        if (!ended) {
            p = q; // a reference without title or text
            continue;
        }
        if (static_cast<std::int32_t>(table.size()) > MaxTips) {
            Alerts::ShellNote(" ## Error: too many tool tips ## ");
            return;
        }
        ToolTipRow row = {};
        row.title = NextField(data, q, true, ended);
        // A title without a second ";" takes the next line as its text.
        row.text = NextField(data, q, false, ended);
        row.dialog = dialog;
        row.item = step.item;
        SizeTip(row, const_cast<char*>(row.text), dialog);
        table.push_back(row);
        p = q;
    }
}

// "Loading", the file's name in quotes, and after it a reason, or the file layer's error.
void LoadNote(ConstCharArray name, const char* reason) {
    char fileName[256];
    Files::GetFileName(name, fileName);
    char message[400] = "Loading \"";
    Strings::Append(message, fileName);
    Strings::Append(message, "\"");
    if (reason == nullptr) {
        Alerts::FileErrorAlert(message);
        return;
    }
    Strings::Append(message, FromCString(reason));
    Alerts::NoteAlert(message);
}

// The file text in a buffer of its own, its last byte NUL; NIL, after its note, on failure.
char* ReadFile(ConstCharArray name, Buffer::Handle& loading) {
    loading = Buffer::Create(LoadingName, Buffer::Block);
    if (loading == nullptr) {
        Alerts::NoteAlert("HelpFile - Unable to create output buffer.");
        return nullptr;
    }
    if (BufferLoad::LoadBinary(name, nullptr, loading) != 0) {
        LoadNote(name, nullptr);
        return nullptr;
    }
    Buffer::Kind kind = Buffer::Block;
    void* data = nullptr;
    std::int32_t size = 0;
    Buffer::GetData(loading, kind, data, size);
    if (size <= 0) {
        Alerts::NoteAlert("HelpFile - file is empty.");
        return nullptr;
    }
    if (data == nullptr) {
        Alerts::NoteAlert("HelpFile - Unable to address output buffer.");
        return nullptr;
    }
    char* text = static_cast<char*>(data);
    text[size - 1] = '\0';
    return text;
}

// A first line "FONT: name" (any case) within the file's first 39 bytes names the tip font.
void ReadFontLine(const char* data) {
    constexpr char Word[] = "FONT:";
    for (std::int32_t i = 0; i < 5; ++i) {
        if (Strings::Cap(data[i]) != Word[i]) {
            return; // a shorter file ends at its NUL, which matches nothing
        }
    }
    std::int32_t p = 5;
    while (p < 39 && data[p] == ' ') {
        ++p;
    }
    std::int32_t n = 0;
    char name[sizeof fontName] = "";
    while (p < 39 && data[p] != '\0' && !IsLineEnd(data[p]) &&
           n < static_cast<std::int32_t>(sizeof name) - 1) {
        name[n++] = data[p++];
    }
    name[n] = '\0';
    if (n > 0 && Strings::Compare(name, fontName) != 0) {
        Strings::Assign(fontName, name);
        fontNumber = -1;
    }
}

void DeleteBuffer(Buffer::Handle& handle) {
    if (handle != nullptr) {
        Buffer::Delete(handle);
    }
}

} // namespace

bool Load(ConstCharArray name) {
    loaded = false;
    Buffer::Handle loading = nullptr;
    char* data = ReadFile(name, loading);
    if (data == nullptr) {
        DeleteBuffer(loading);
        return false;
    }
    ReadFontLine(data);
    if (!Dial::IsOpen(&helpDialog)) {
        GetTipFont();
        if (!CreateHelpWindow()) {
            DeleteBuffer(loading);
            Alerts::NoteAlert("HelpFile - window could not be created.");
            return false;
        }
    }
    Host::PortRecord* saved = nullptr;
    if (!Graf::Focus(helpDialog.port, saved)) {
        DeleteBuffer(loading);
        Alerts::NoteAlert("HelpFile - unexpected error.");
        return false;
    }
    std::vector<ToolTipRow> table(1, rows[0]);
    ReadRecords(data, table);
    Host::SetTextFace(helpDialog.port->face);
    Graf::Unfocus(helpDialog.port, saved);
    if (table.size() <= 1) {
        DeleteBuffer(loading);
        LoadNote(name, ": file is empty.");
        return false;
    }
    // The new tips replace the old ones only now: no item keeps the row of a freed text.
    HideTip();
    ClearTipIndexes();
    rows.swap(table);
    DeleteBuffer(buffer);
    buffer = Buffer::Rename(loading, BufferName);
    for (std::size_t t = 1; t < rows.size(); ++t) {
        if (DialogItem* item = ItemOf(rows[t].dialog, rows[t].item)) {
            item->tipIndex = static_cast<std::int32_t>(t);
        }
        rows[t].dialog = nullptr;
    }
    loaded = true;
    return true;
}

void Event(TerminalInput::KeyCode code, char, TerminalInput::ModifierSet) {
    if (!tipMode) {
        return;
    }
    const Host::Point point = {TerminalInput::HostEvent.x, TerminalInput::HostEvent.y};
    if (Application::InBackground) {
        HideAt(point);
        return;
    }
    if (code == TerminalInput::KeyNone) {
        const bool control = (ANSITerm::GetModifiers() & TerminalInput::control) != 0;
        if (point.x == lastPoint.x && point.y == lastPoint.y && control == controlHeld) {
            if (HelpShown() && Clock::Now() >= hideTime) {
                HideAt(point);
            }
            return;
        }
        controlHeld = control;
        DialogRecord* dialog = nullptr;
        std::int16_t item = 0;
        Host::Point local = {0, 0};
        if (!TipItemAt(point, controlHeld, dialog, item, local)) {
            HideAt(point);
            return;
        }
        SetTipTexts(dialog, item, local);
        ShowTip(point, dialog, item);
        lastPoint = point;
        lastDialog = dialog;
        lastItem = item;
        return;
    }
    if (code == TerminalInput::KeyConsumed || code == TerminalInput::KeyDeactivate ||
        code == TerminalInput::KeyActivate || code == TerminalInput::KeyUpdate) {
        return;
    }
    HideAt(point);
}

void ToggleTips() {
    tipMode = !tipMode;
    if (!tipMode) {
        HideTip();
    }
    Cursor::SetHelpMode(tipMode);
}

bool TipsOn() {
    return tipMode;
}

bool IsLoaded() {
    return loaded;
}

void HideTip() {
    if (Dial::IsOpen(&helpDialog)) {
        Dial::HideDialog(&helpDialog);
    }
    ForgetMouse();
}

void Reset() {
    DialDef::InitDialogRecord(helpDialog);
    tipMode = false;
    loaded = false;
    controlHeld = false;
    hideTime = 0;
    Strings::Assign(title, "empty");
    Strings::Assign(text, "empty");
    fontNumber = -1;
    buffer = nullptr;
    rows.assign(1, ToolTipRow{});
    defaultSizeSet = false;
    Strings::Assign(fontName, "Arial");
    ForgetMouse();
}

void Close() {
    ClearTipIndexes();
    rows.resize(1);
    DeleteBuffer(buffer);
    loaded = false;
    Dial::CloseDialog(&helpDialog);
    ForgetMouse();
    Cursor::SetHelpMode(false);
}

const char* TipTitle() {
    return title;
}

const char* TipText() {
    return text;
}

DialogRecord* HelpDialog() {
    return &helpDialog;
}

bool TipSize(std::int32_t row, std::int32_t& width, std::int32_t& height) {
    if (row < 0 || row >= static_cast<std::int32_t>(rows.size())) {
        return false;
    }
    width = rows[static_cast<std::size_t>(row)].width;
    height = rows[static_cast<std::size_t>(row)].height;
    return true;
}

const char* FontName() {
    return fontName;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Buffer::Init();
    Dial::Init();
    DialDef::Init();
    Graf::Init();
    Wind::Init();
    Clock::Init();
    Files::Init();
    ANSITerm::Init();
    Alerts::Init();
    Cursor::Init();
}

} // namespace HelpFile
