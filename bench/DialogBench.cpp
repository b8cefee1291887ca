// A dialog of a hundred items (buttons, check boxes, framed texts and framed numbers) redrawn a
// hundred times, against the same erases, frames and texts drawn with plain GDI calls on the
// same device context (each text at its item's place, each button erased as the round rectangle
// the dialog erases); the best of twenty rounds of each.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "bench/BenchTimer.h"
#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "host/HostEntry.h"
#include "host/HostWindows.h"
#include "host/PortRecord.h"
#include "host/Win32.h"
#include "runtime/Buffer.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/Graf.h"

namespace {

constexpr int Items = 100;
constexpr int Redraws = 100;
constexpr int Rounds = 20;
constexpr int Columns = 4;

DialDef::DialogRecord dialog;
DialDef::DialogItem* items[Items + 1];
std::int32_t numbers[Items + 1];

std::uint8_t KindOf(int k) {
    static const std::uint8_t kinds[Columns] = {DialDef::ButtonItem, DialDef::CheckBoxItem,
                                                DialDef::FramedTextItem, DialDef::FramedNumberItem};
    return kinds[(k - 1) % Columns];
}

// Four columns of 25 rows, 120 x 16 each.
void DefineItems() {
    for (int k = 1; k <= Items; ++k) {
        const int column = (k - 1) % Columns;
        const int row = (k - 1) / Columns;
        const std::string text = "Item " + std::to_string(k);
        DialDef::DefineItem(dialog, k, KindOf(k), "item", false,
                            {text.c_str(), static_cast<std::int32_t>(text.size())},
                            8 + column * 130, 24 + row * 20, 120, 16);
    }
}

void SetUpItems() {
    for (int k = 1; k <= Items; ++k) {
        if (KindOf(k) == DialDef::FramedNumberItem) {
            DialDef::SetItemNumber(dialog, k, " mV", DialDef::IntegerFormat, DialDef::LongIntValue,
                                   8, 5, 0, 0, 1000, 1, false, 0);
        }
    }
}

// What every item draws, taken from the items after a first drawing.
struct Plain {
    RECT rect;
    std::uint8_t kind;
    RECT box;
    int x, y;
    std::string text;
};

std::vector<Plain> PlainItems() {
    std::vector<Plain> plain;
    for (int k = 1; k <= Items; ++k) {
        const DialDef::DialogItem& item = *items[k];
        Plain p;
        p.rect = {item.rect.left, item.rect.top, item.rect.right, item.rect.bottom};
        p.kind = item.kind;
        p.box = {item.tail.box.rect.left, item.tail.box.rect.top, item.tail.box.rect.right,
                 item.tail.box.rect.bottom};
        const int offset = item.kind == DialDef::CheckBoxItem ? item.tail.box.labelOffset : 0;
        p.x = item.rect.left + item.hInset + offset;
        p.y = item.rect.top + item.vInset;
        p.text = item.kind == DialDef::ButtonItem ? item.tail.textPointer : item.text;
        plain.push_back(p);
    }
    return plain;
}

// The dialog's drawing in plain calls: the window erased, then each item erased in its colour
// (a round rectangle for a button), its text at its place on the baseline, its frame or box.
void DrawPlain(HDC dc, const RECT& client, const std::vector<Plain>& plain) {
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    HGDIOBJ whitePen = GetStockObject(WHITE_PEN);
    HGDIOBJ hollow = GetStockObject(NULL_BRUSH);
    FillRect(dc, &client, white);
    SetBkMode(dc, TRANSPARENT);
    const UINT align = SetTextAlign(dc, TA_BASELINE | TA_NOUPDATECP);
    for (const Plain& p : plain) {
        if (p.kind == DialDef::ButtonItem) {
            HGDIOBJ oldPen = SelectObject(dc, whitePen);
            HGDIOBJ oldBrush = SelectObject(dc, white);
            RoundRect(dc, p.rect.left, p.rect.top, p.rect.right, p.rect.bottom, 10, 10);
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
        } else {
            FillRect(dc, &p.rect, white);
        }
        TextOutA(dc, p.x, p.y, p.text.c_str(), static_cast<int>(p.text.size()));
        HGDIOBJ old = SelectObject(dc, hollow);
        switch (p.kind) {
        case DialDef::ButtonItem:
            RoundRect(dc, p.rect.left, p.rect.top, p.rect.right, p.rect.bottom, 10, 10);
            break;
        case DialDef::CheckBoxItem:
            Rectangle(dc, p.box.left, p.box.top, p.box.right, p.box.bottom);
            MoveToEx(dc, p.box.left, p.box.top, nullptr);
            LineTo(dc, p.box.right - 1, p.box.bottom - 1);
            MoveToEx(dc, p.box.left, p.box.bottom - 1, nullptr);
            LineTo(dc, p.box.right - 1, p.box.top);
            break;
        default:
            Rectangle(dc, p.rect.left - 1, p.rect.top - 1, p.rect.right + 1, p.rect.bottom + 1);
            break;
        }
        SelectObject(dc, old);
    }
    SetTextAlign(dc, align);
    SetBkMode(dc, OPAQUE);
}

} // namespace

int main() {
    StartBenchHost();
    Dial::Init();
    Buffer::Create("/Shell", Buffer::Directory);
    if (!ANSITerm::StartUp()) {
        std::printf("no terminal heap\n");
        return 1;
    }
    Dial::Reset();
    Application::ScreenFactor = 1.0;
    Application::FontFactor = 1.0;
    DialDef::InitDialogRecord(dialog);
    if (!DialDef::NewDialog(dialog, items, false, false, "Bench", "Bench", 0, 12, Items, 20, 560,
                            540, 540, 1) ||
        !Dial::OpenDialog(dialog, 8, DefineItems, SetUpItems, false, true, true, true, false)) {
        std::printf("no dialog\n");
        return 1;
    }
    for (int k = 1; k <= Items; ++k) {
        numbers[k] = k * 7;
        if (KindOf(k) == DialDef::FramedNumberItem) {
            items[k]->value = &numbers[k];
        } else if (KindOf(k) == DialDef::CheckBoxItem) {
            *static_cast<std::uint8_t*>(items[k]->value) = 1;
        }
    }
    Host::DrainMessages();
    Dial::DrawDialog(&dialog);
    const std::vector<Plain> plain = PlainItems();
    // The plain calls draw into the port's device context, current with the port focused.
    Host::PortRecord* saved = nullptr;
    Graf::Focus(dialog.port, saved);
    HDC dc = dialog.port->hostPort->dc;
    RECT client;
    GetClientRect(Host::ToHwnd(Host::WindowHandleOf(dialog.window)), &client);

    double plainBest = 1e30;
    double dialBest = 1e30;
    for (int round = 0; round < Rounds; ++round) {
        const double p = Timed([&] {
            for (int i = 0; i < Redraws; ++i) {
                DrawPlain(dc, client, plain);
            }
            GdiFlush();
        });
        const double d = Timed([&] {
            for (int i = 0; i < Redraws; ++i) {
                Dial::DrawDialog(&dialog);
            }
            GdiFlush();
        });
        plainBest = p < plainBest ? p : plainBest;
        dialBest = d < dialBest ? d : dialBest;
    }
    std::printf("plain GDI calls: %.1f dialogs/s\n", Redraws / plainBest);
    std::printf("Dial.DrawDialog: %.1f dialogs/s\n", Redraws / dialBest);
    std::printf("ratio: %.2f\n", dialBest / plainBest);

    Dial::CloseDialog(&dialog);
    Host::ShutDownHost();
    return 0;
}
