// The dialog engine: opening, showing and closing dialogs, its hooks, the empty dialog record
// and the answer to one event.
#include "dialogs/Dial.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "dialogs/DialArrays.h"
#include "dialogs/DialDraw.h"
#include "dialogs/DialEdit.h"
#include "dialogs/DialShared.h"
#include "dialogs/DialSupport.h"
#include "dialogs/DialogFiles.h"
#include "dialogs/DialogMouse.h"
#include "dialogs/DialogPopup.h"
#include "host/HostMenus.h"
#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostWindows.h"
#include "runtime/Buffer.h"
#include "runtime/Strings.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/Cursor.h"
#include "toolkit/Graf.h"
#include "toolkit/InOut.h"
#include "toolkit/Wind.h"

namespace Dial {

using DialDef::DialogItem;

// Head of the doubly linked list of open dialogs: OpenDialog links each new record directly after
// it and CloseDialog unlinks it. The first open dialog's previous pointer leads back here, and
// walks stop at null or on meeting this record again. It has no window, so the entry points here
// that could reach it turn it away by address or through IsOpen.
DialogRecord EmptyDialog = {};

namespace {

bool initialised = false;

// Cursor kind set while a dialog is being opened; each exit of OpenDialog after that puts back the
// kind it saved.
constexpr std::int32_t BusyA = 1;
// Width of the icon rectangle in layout units; OpenDialog multiplies it by the screen factor.
constexpr std::int32_t IconWidth = 136;

Host::Rect ToRect(const Wind::WindowBounds& b) {
    return {b.left, b.top, b.right, b.bottom};
}

// Writes the four edges only, so the font and size already stored in the bounds survive.
void SetEdges(Wind::WindowBounds& b, const Host::Rect& r) {
    b.left = r.left;
    b.top = r.top;
    b.right = r.right;
    b.bottom = r.bottom;
}

DialDef::ItemRect ToItemRect(const Host::Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

void ScaleRect(DialDef::ItemRect& r, double factor) {
    Host::Rect scaled = DialDraw::HostRect(r);
    DialEdit::ScaleRect(scaled, factor);
    r = ToItemRect(scaled);
}

// Exact comparison of the three components with no tolerance: a colour one step away from white
// counts as a colour of its own.
bool SameColor(const Graf::RGBColor& a, const Graf::RGBColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Kinds whose tail holds ports. SetUpItems prepares these and ReleaseItems must dispose of them,
// so both use this one test.
bool IsPortKind(std::uint8_t kind) {
    return kind == DialDef::OffscreenItem || kind == DialDef::GraphicsWindowItem;
}

} // namespace

// Multiplies in place, so a second call compounds: two calls with 1.5 enlarge the item by 2.25.
// The box part of the tail is touched for check-box kinds only, because other kinds keep lists,
// ports or an inner rectangle in their tail.
void ScaleItemGeometry(DialogItem& item, double factor) {
    ScaleRect(item.rect, factor);
    item.hInset = static_cast<std::int16_t>(DialEdit::ScaleLength(item.hInset, factor));
    item.vInset = static_cast<std::int16_t>(DialEdit::ScaleLength(item.vInset, factor));
    if (item.kind == DialDef::CheckBoxItem || item.kind == DialDef::MultiCheckItem) {
        ScaleRect(item.tail.box.rect, factor);
        // The pitch is cut toward zero so that repeated steps cannot outgrow the scaled total.
        // With pitch 15 and factor 1.25 the product 18.75 becomes 18; four steps take 72 pixels,
        // within the 75 that four unscaled steps scale to.
        item.tail.box.pitch = static_cast<std::int16_t>(std::trunc(item.tail.box.pitch * factor));
        item.tail.box.labelOffset =
            static_cast<std::int16_t>(DialEdit::ScaleLength(item.tail.box.labelOffset, factor));
    }
}

void ScaleItems(DialogRecord& dialog, double factor) {
    // Starts at 1: item 0 stands for the dialog itself, and its rectangle is taken from the
    // window, already in pixels.
    for (std::int32_t k = 1; k <= dialog.itemCount; ++k) {
        DialogItem* item = DialDef::Item(dialog, k);
        if (item == nullptr) {
            continue;
        }
        ScaleItemGeometry(*item, factor);
        // An inner rectangle of no height counts as unset and is left as it is.
        if (item->kind == DialDef::PaneItem && item->tail.inner.top != item->tail.inner.bottom) {
            ScaleRect(item->tail.inner, factor);
        }
    }
}

namespace {

// Prepares the items from the highest number down. SetupItem and SetupArray receive only an item
// number, so Engine.dialog must already be this dialog, and the rectangles must already be scaled
// because the text is placed in them.
void SetUpItems(DialogRecord& dialog) {
    for (std::int32_t k = dialog.itemCount; k >= 1; --k) {
        DialogItem* item = DialDef::Item(dialog, k);
        if (item == nullptr) {
            continue;
        }
        const auto kk = static_cast<std::int16_t>(k);
        DialSupport::SetupItem(kk); // also places the text (CenterItemText)
        if (DialDef::IsListKind(item->kind) && item->tail.list.menu != nullptr) {
            // The entry count is read from the host's menu, so it matches what the menu really
            // holds at opening.
            item->tail.list.entryCount =
                static_cast<std::int16_t>(Host::CountMenuItems(item->tail.list.menu));
        } else if (item->kind == DialDef::ArrayItem) {
            DialArrays::SetupArray(kk);
            // Later passes have lower numbers, so with several arrays the assignment made last is
            // the one for the lowest-numbered array: with arrays at items 9 and 4, first 9 and
            // then 4 is stored.
            dialog.current = kk;
        } else if (IsPortKind(item->kind)) {
            DialDef::InitItemPort(dialog, k);
        }
        // Counting down, the first item with a key code has the highest number, and lower ones
        // fail the comparison. With keys on items 3 and 7 of 10, the result is 7.
        if (item->keyCode != 0 && k > dialog.highestKey) {
            dialog.highestKey = kk;
        }
    }
}

// Frees what the items own beyond the item buffer: menus, arrays and ports. It must run while the
// item pointers are still valid, before CloseDialog clears them and deletes the buffer.
void ReleaseItems(DialogRecord& dialog) {
    for (std::int32_t k = dialog.itemCount; k >= 1; --k) {
        DialogItem* item = DialDef::Item(dialog, k);
        if (item == nullptr) {
            continue;
        }
        if (DialDef::IsListKind(item->kind) && item->tail.list.menu != nullptr) {
            Host::DisposeMenu(item->tail.list.menu);
            item->tail.list.menu = nullptr;
            item->tail.list.entryCount = 0;
        } else if (item->kind == DialDef::ArrayItem) {
            DialArrays::CloseArray(&dialog, static_cast<std::int16_t>(k));
        } else if (IsPortKind(item->kind)) {
            // The two ports are tested separately, since either one may be absent.
            if (item->tail.offscreenPort != nullptr) {
                Graf::DisposePort(item->tail.offscreenPort);
            }
            if (item->tail.itemPort != nullptr) {
                Graf::DisposePort(item->tail.itemPort);
            }
        }
    }
}

// Writes the refused character with the dialog's name, then lists every linked dialog that has an
// ID character, so the user can see which ones are taken.
void ReportTakenIdChar(const DialogRecord& dialog, char idChar) {
    char line[DialDef::TextSize + 48] = "IDchar \"";
    const char ch[2] = {idChar, '\0'};
    Strings::Append(line, ch);
    Strings::Append(line, "\" (");
    Strings::Append(line, dialog.name);
    Strings::Append(line, ") is already taken: ");
    InOut::WriteStringLn(line);
    for (DialogRecord* d = EmptyDialog.next; d != nullptr && d != &EmptyDialog; d = d->next) {
        if (d->idChar == '\0') {
            continue;
        }
        char entry[DialDef::TextSize + 16] = "   ";
        const char c[2] = {d->idChar, '\0'};
        Strings::Append(entry, c);
        Strings::Append(entry, " -> ");
        Strings::Append(entry, d->name);
        InOut::WriteStringLn(entry);
    }
}

} // namespace

// Builds the dialog in stages: record contents, window, focus, terminal, items, list entry. A
// failing stage undoes the earlier ones in reverse order, and the open flag is set only once
// window, focus and terminal exist. The record's address is stored in the window and in the list,
// so the record must stay where it is until CloseDialog.
bool OpenDialog(DialogRecord& dialog, std::int32_t kind, DefineProc define, DefineProc setUp,
                bool loadLayout, bool closeBox, bool inFront, bool visible, bool modal) {
    if (dialog.open) {
        return true;
    }
    DialogItem* item0 = DialDef::Item(dialog, 0);
    if (item0 == nullptr || dialog.itemBuffer == nullptr || &dialog == &EmptyDialog) {
        return false;
    }
    // Asking for the front implies being visible, even when visible is false.
    const bool shown = inFront || visible;
    if (define != nullptr) {
        define();
    }
    if (loadLayout) {
        char message[261] = "";
        // When no layout could be loaded, define runs a second time so that the defined values
        // hold again; it must therefore be repeatable. The message text is not passed on.
        if (!DialogFiles::LoadDialogFile(dialog, message, false) && define != nullptr) {
            define();
        }
    }
    // Runs after the layout is settled, so it works on the final values, still in layout units.
    if (setUp != nullptr) {
        setUp();
    }

    const std::int32_t cursorKind = Cursor::CursorKind();
    dialog.iconised = false;
    dialog.current = 0;
    dialog.currentGroup = 0;
    dialog.modal = modal;
    dialog.hasGrowBox = (kind == 0 || kind == 8);
    dialog.startValues.item = 0;
    Cursor::SetCursorKind(BusyA);

    Wind::WindowBounds& b = dialog.bounds;
    // Puts reversed vertical edges in order: top 300 and bottom 100 become top 100 and bottom 300.
    if (b.bottom < b.top) {
        std::swap(b.top, b.bottom);
    }
    b.font = item0->font;
    b.size = static_cast<std::int16_t>(DialEdit::ScaleLength(item0->size, Application::FontFactor));
    const double factor = Application::ScreenFactor;
    Host::Rect scaled = ToRect(b);
    DialEdit::ScaleItemRect(scaled, factor);
    SetEdges(b, scaled);
    // Copied after scaling, so left and top are already in pixels and only the width still needs
    // the factor.
    dialog.iconBounds = b;
    dialog.iconBounds.right = b.left + DialEdit::ScaleLength(IconWidth, factor);
    dialog.iconBounds.bottom = b.top + 1;

    Graf::GrafPort* port = Wind::OpenWind(0, b, kind, item0->text, inFront, closeBox, shown);
    if (port == nullptr) {
        Cursor::SetCursorKind(cursorKind);
        return false;
    }
    Host::WindowRecord* window = Wind::WindHost(port);
    Host::PortRecord* focusSaved = nullptr;
    // A successful Focus has to be paired with Unfocus using the same saved port, on the failure
    // path below as well as at the end.
    if (window == nullptr || !Graf::Focus(port, focusSaved)) {
        Wind::CloseWind(port);
        Cursor::SetCursorKind(cursorKind);
        return false;
    }
    // The content rectangle: the client area the window was given.
    item0->rect = ToItemRect(ToRect(b));
    DialDef::ToLocal(item0->rect);
    ANSITerm::TermRec* terminal = ANSITerm::NewTerminal(true, port);
    if (terminal == nullptr) {
        Graf::Unfocus(port, focusSaved);
        Wind::CloseWind(port);
        Cursor::SetCursorKind(cursorKind);
        return false;
    }
    ANSITerm::DisableCaret(terminal);
    dialog.port = port;
    dialog.window = window;
    dialog.terminal = terminal;
    dialog.clipRegion = Host::NewRegion();

    dialog.open = true;
    dialog.shown = shown;
    dialog.frameShown = false;
    dialog.closed = false;
    dialog.arrowsToItem = false;
    dialog.activated = false;
    dialog.redrawPending = shown;
    std::memcpy(dialog.tag, "DIAL\0\0\0", 8);

    // Has to precede SetUpItems, whose helpers find the dialog through the engine rather than
    // through a parameter. The new dialog stays the current one after opening.
    Engine.dialog = &dialog;
    dialog.front = Wind::IsFrontWind(port);

    // White in item 0 stands for the window's own background colour. The replacement is stored in
    // the item, so later readers of item 0 get the real colour.
    if (SameColor(item0->color, Graf::White) && port->window != nullptr) {
        item0->color = port->window->backColor;
    }
    Graf::SetBackRGB(port, item0->color);
    Wind::EraseWind(port);

    // Factors within 0.01 of 1 leave the items untouched: 1.005 does nothing, 1.25 scales them.
    if (std::fabs(factor - 1.0) > 0.01) {
        ScaleItems(dialog, factor);
    }
    SetUpItems(dialog);

    // Ties the host window to its record; CloseDialog resets the value to 0 before the window
    // goes.
    Host::SetWindowOwnerValue(window, reinterpret_cast<std::uintptr_t>(&dialog));
    Graf::Unfocus(port, focusSaved);
    Cursor::SetCursorKind(cursorKind);

    // Linking comes last, so list walks made by define, setUp or the item set-up do not meet the
    // half-built dialog.
    DialogRecord* head = EmptyDialog.next;
    if (head != nullptr) {
        head->previous = &dialog;
    }
    dialog.previous = &EmptyDialog;
    dialog.next = head;
    EmptyDialog.next = &dialog;
    return true;
}

void SetDialogProcs(DialogRecord& dialog, DialDef::ItemQueryProc itemFilter,
                    DialDef::ItemProc resize, DialDef::SlotProc activate,
                    DialDef::SlotProc deactivate, DialDef::EventSlotProc beforeEvent,
                    DialDef::EventSlotProc unhandledEvent, DialDef::EventSlotProc afterEvent,
                    DialDef::SlotProc drawBackground, DialDef::ItemQueryProc canClose,
                    DialDef::ItemQueryProc query, DialDef::ItemQueryProc itemAction, char idChar) {
    // A clash is only reported, once; the character is still stored below, so two open dialogs can
    // end up sharing it.
    if (idChar != '\0') {
        for (DialogRecord* d = EmptyDialog.next; d != nullptr && d != &EmptyDialog; d = d->next) {
            if (d->open && DialDef::Cap(d->idChar) == DialDef::Cap(idChar)) {
                ReportTakenIdChar(dialog, idChar);
                break;
            }
        }
    }
    // Empty slots get a default procedure, which lets callers such as CloseRequest and
    // AnyDialogRefuses call them without a null test. The defaults permit: closing, queries and
    // item actions answer TRUE, and the filter answers FALSE.
    dialog.ItemFilter = itemFilter != nullptr ? itemFilter : DialDef::AnswerFalse;
    dialog.Resize = resize != nullptr ? resize : DialDef::NoItemSlot;
    dialog.Activate = activate != nullptr ? activate : DialDef::NoSlot;
    dialog.Deactivate = deactivate != nullptr ? deactivate : DialDef::NoSlot;
    dialog.BeforeEvent = beforeEvent != nullptr ? beforeEvent : DialDef::NoEventSlot;
    dialog.UnhandledEvent = unhandledEvent != nullptr ? unhandledEvent : DialDef::NoEventSlot;
    dialog.AfterEvent = afterEvent != nullptr ? afterEvent : DialDef::NoEventSlot;
    dialog.DrawBackground = drawBackground != nullptr ? drawBackground : DialDef::NoSlot;
    dialog.CanClose = canClose != nullptr ? canClose : DialDef::AnswerTrue;
    dialog.Query = query != nullptr ? query : DialDef::AnswerTrue;
    dialog.ItemAction = itemAction != nullptr ? itemAction : DialDef::AnswerTrue;
    dialog.idChar = idChar;
}

// Takes apart what OpenDialog built. The dialog is hidden and unlinked first, then its items,
// terminal, window and buffer go, and the record is initialised last because the earlier steps
// still read it.
void CloseDialog(DialogRecord* dialog) {
    if (!IsOpen(dialog)) {
        return;
    }
    HideDialog(dialog);
    // CloseRequest clears this flag after calling Deactivate, so closing after an accepted request
    // does not run the slot a second time.
    if (dialog->activated) {
        dialog->Deactivate();
        dialog->activated = false;
    }
    if (dialog->previous != nullptr) {
        dialog->previous->next = dialog->next;
    } else {
        EmptyDialog.next = dialog->next;
    }
    if (dialog->next != nullptr) {
        dialog->next->previous = dialog->previous;
    }
    ReleaseItems(*dialog);
    if (dialog->window != nullptr) {
        Host::SetWindowOwnerValue(dialog->window, 0);
    }
    if (dialog->port != nullptr) {
        // The terminal was made on this port, so it is disposed of before the window is closed.
        ANSITerm::DisposeTerminal(dialog->terminal);
        Wind::CloseWind(dialog->port);
    }
    if (dialog->itemBuffer != nullptr) {
        if (dialog->items != nullptr) {
            // Runs from 0 through itemCount inclusive, since item 0 is stored in the same table.
            for (std::int32_t k = 0; k <= dialog->itemCount; ++k) {
                dialog->items[k] = nullptr;
            }
        }
        Buffer::Delete(dialog->itemBuffer);
    }
    if (dialog->clipRegion != nullptr) {
        Host::DisposeRegion(dialog->clipRegion);
    }
    DialDef::InitDialogRecord(*dialog);
    // The current dialog may have been the one just closed, so the engine is moved on to the head
    // of the list.
    Engine.dialog = HeadDialog();
}

bool CloseRequest(DialogRecord* dialog) {
    if (dialog == nullptr || dialog == &EmptyDialog) {
        return false;
    }
    // The answer is kept in a local because ItemHit may close the dialog; nothing reads the record
    // after that call.
    const bool answer = dialog->CanClose(0);
    if (answer) {
        dialog->Deactivate();
        // Cleared before ItemHit, so a handler that calls CloseDialog finds the dialog already
        // deactivated.
        dialog->front = false;
        dialog->activated = false;
        ItemHit(dialog, 0);
    }
    return answer;
}

void RequestClose(DialogRecord* dialog) {
    CloseRequest(dialog);
}

bool AnyDialogRefuses(std::int16_t arg) {
    // Query answers TRUE for consent, so the test is inverted to look for a refusal.
    return DialSupport::AnyDialog([arg](DialogRecord* d) { return !d->Query(arg); });
}

bool SelectDialog(DialogRecord* dialog) {
    return SelectDialogEx(dialog, true);
}

bool SelectDialogEx(DialogRecord* dialog, bool restore) {
    if (dialog == nullptr) {
        return false;
    }
    if (!IsOpen(dialog)) {
        return true;
    }
    if (restore) {
        RestoreIconised(dialog);
    }
    DialogRecord* front = nullptr;
    const bool dialogInFront = FrontDialog(front);
    // The dialog goes behind the front one only if that is an open, shown, modal dialog other than
    // itself and it is not modal too. A modal dialog can thus be opened over another, while a
    // plain one cannot cover it.
    if (!dialogInFront || !front->modal || !front->shown || front == dialog || dialog->modal) {
        Wind::SelectWind(dialog->port);
    } else {
        ShowDialog(dialog);
        SendBehind(dialog, front);
    }
    // Still iconised here means restore was FALSE, since RestoreIconised clears the flag.
    if (!dialog->iconised) {
        DialDef::StoreDialogBounds(dialog);
    }
    dialog->front = Wind::IsFrontWind(dialog->port);
    dialog->shown = true;
    dialog->frameShown = !dialog->iconised;
    dialog->closed = false;
    return true;
}

// The parameter is overwritten even when the result is FALSE and may then be null; callers must
// test the result before using it.
bool FrontDialog(DialogRecord*& dialog) {
    dialog = DialSupport::DialogOfWindow(Host::GetFrontWindow());
    return IsOpen(dialog);
}

bool ModalInFront() {
    DialogRecord* front = nullptr;
    return FrontDialog(front) && front->modal;
}

void SendBehind(DialogRecord* a, DialogRecord* b) {
    if (IsOpen(a) && IsOpen(b)) {
        Host::SendWindowBehind(a->window, b->window);
    }
}

// The flags are cleared for a closed record too, but the window is touched only while the dialog
// is open.
void HideDialog(DialogRecord* dialog) {
    if (dialog == nullptr || dialog == &EmptyDialog) {
        return;
    }
    dialog->shown = false;
    dialog->frameShown = false;
    dialog->redrawPending = false;
    if (dialog->open) {
        Wind::HideWind(dialog->port);
    }
}

void ShowDialog(DialogRecord* dialog) {
    if (dialog == nullptr || dialog == &EmptyDialog) {
        return;
    }
    // Without a window nothing can be shown, so the flags are forced to agree with that.
    if (!dialog->open) {
        dialog->shown = false;
        dialog->frameShown = false;
        return;
    }
    Wind::ShowWind(dialog->port);
    dialog->shown = true;
    dialog->frameShown = !dialog->iconised;
}

void IconiseDialog(DialogRecord* dialog) {
    if (!IsOpen(dialog)) {
        return;
    }
    Host::MinimizeWindow(dialog->window);
    // The shown flag is left alone, so RestoreIconised can tell whether the window has to
    // reappear. The iconised flag must be set before SetDialogTitle, which chooses the title by
    // it.
    dialog->iconised = true;
    dialog->frameShown = false;
    SetDialogTitle(dialog);
}

void RestoreIconised(DialogRecord* dialog) {
    if (!IsOpen(dialog) || !dialog->iconised) {
        return;
    }
    DialDef::StoreDialogBounds(dialog);
    if (dialog->shown) {
        // A window minimised by IconiseDialog is still minimised: bounds alone would only
        // become its restore position.
        Host::ShowWindowBehind(dialog->window);
    }
    Wind::WindowBounds bounds = dialog->bounds;
    Wind::SetWindBounds(dialog->port, bounds);
    // Cleared before SetDialogTitle, so the window gets item 0's text back instead of the name.
    dialog->iconised = false;
    dialog->frameShown = dialog->shown;
    dialog->redrawPending = true;
    SetDialogTitle(dialog);
}

void PlaceDialog(DialogRecord* dialog) {
    if (!IsOpen(dialog)) {
        return;
    }
    if (dialog->iconised) {
        Host::MinimizeWindow(dialog->window);
    } else {
        // The window call gets a copy, and the stored bounds are updated separately by
        // StoreDialogBounds afterwards.
        Wind::WindowBounds bounds = dialog->bounds;
        Wind::SetWindBounds(dialog->port, bounds);
    }
    SetDialogTitle(dialog);
    DialDef::StoreDialogBounds(dialog);
}

void SetDialogTitle(DialogRecord* dialog) {
    if (!IsOpen(dialog)) {
        return;
    }
    const DialogItem* item0 = DialDef::Item(*dialog, 0);
    // With equal texts the title is the same in both states, so no call is needed.
    if (item0 == nullptr || Strings::Equal(item0->text, dialog->name)) {
        return;
    }
    Wind::SetWindTitle(dialog->port, dialog->iconised ? ConstCharArray(dialog->name)
                                                      : ConstCharArray(item0->text));
}

void ResizeDialog(DialogRecord* dialog, std::int32_t height, std::int32_t width) {
    if (!IsOpen(dialog)) {
        return;
    }
    // Both flags are noted before hiding, because HideDialog clears shown and the dialog must
    // return to the state it had.
    const bool wasShown = dialog->shown;
    const bool wasFront = dialog->front;
    if (wasShown) {
        HideDialog(dialog);
    }
    const std::int32_t h = DialEdit::ScaleLength(height, Application::ScreenFactor);
    const std::int32_t w = DialEdit::ScaleLength(width, Application::ScreenFactor);
    // The bounds are stored before and after the change, so the record ends with the new size.
    // Only bottom and right are recomputed: with top 40 and a scaled height of 150, bottom becomes
    // 190.
    DialDef::StoreDialogBounds(dialog);
    Wind::WindowBounds bounds;
    Wind::GetWindBounds(dialog->port, bounds);
    bounds.bottom = bounds.top + h;
    bounds.right = bounds.left + w;
    Wind::SetWindBounds(dialog->port, bounds);
    DialDef::StoreDialogBounds(dialog);
    if (wasShown) {
        // Showing does not bring the dialog to the front, so one that was in front is selected
        // again as well.
        ShowDialog(dialog);
        if (wasFront) {
            SelectDialog(dialog);
        }
    }
}

// When the result is FALSE because the dialog is closed or hidden, local is not written.
bool IsPointInDialog(DialogRecord* dialog, const Host::Point& global, Host::Point& local) {
    if (!IsOpen(dialog) || !dialog->shown) {
        return false;
    }
    // The conversion and the visibility test work in the host's current port, so the dialog's
    // window is made current for them and the earlier port is put back afterwards.
    Host::PortRecord* previous = nullptr;
    Host::GetPort(previous);
    Host::SetPort(dialog->window);
    local = global;
    Host::GlobalToLocal(local);
    const bool visible = Host::IsPointVisible(local);
    Host::SetPort(previous);
    return visible;
}

bool IsItemVisible(DialogRecord* dialog, std::int32_t k) {
    if (!IsOpen(dialog) || !dialog->shown) {
        return false;
    }
    if (dialog->port->recordingMode == 2 || dialog->port->recordingMode == 3) {
        return false;
    }
    Host::Rect r;
    if (k < 1) {
        // The bounds are refreshed first and then moved to the window's origin: left 200 and right
        // 500 give a rectangle from 0 to 300.
        DialDef::StoreDialogBounds(dialog);
        r = {0, 0, dialog->bounds.right - dialog->bounds.left,
             dialog->bounds.bottom - dialog->bounds.top};
    } else {
        if (!IsItemShown(dialog, k)) {
            return false;
        }
        r = DialDraw::HostRect(DialDef::Item(*dialog, k)->rect);
    }
    Host::PortRecord* previous = nullptr;
    Host::GetPort(previous);
    Host::SetPort(dialog->window);
    const bool visible = Host::IsRectangleVisible(r);
    Host::SetPort(previous);
    return visible;
}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the other modules are initialised, so a nested call of Init returns at once
    // instead of recursing.
    initialised = true;
    DialDef::Init();
    DialEdit::Init();
    DialArrays::Init();
    DialogPopup::Init();
    DialogMouse::Init();
    Cursor::Init();
    InOut::Init();
    Wind::Init();
    ANSITerm::Init();
    Application::Init();
}

} // namespace Dial
