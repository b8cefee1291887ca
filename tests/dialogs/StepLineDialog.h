// A dialog with an item of every kind that a step line names and of every value type, number
// format, unit and scale that its value is written in; opened on the screen with a given ID
// character. Header only: the fuzz executable opens it too.
#pragma once

#include <cstdint>
#include <cstring>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "tests/dialogs/DialogEngine.h"

namespace StepLineDialog {

enum : std::int16_t {
    Ok = 1,    // button: stands by name alone
    Switch,    // BOOLEAN
    Radio,     // BOOLEAN
    Check,     // BOOLEAN
    Multi,     // 16-bit set in binary, three boxes
    HexSet,    // 16-bit set in hexadecimal
    Real,      // LONGREAL fixed, unit " V"
    Scaled,    // LONGREAL fixed, scale 1000, unit " mV"
    Float,     // REAL fixed
    Sci,       // LONGREAL scientific
    Eng,       // LONGREAL engineering, unit " m" (the milli prefix letter too)
    Whole,     // LONGREAL integer format, scale 10
    HexReal,   // LONGREAL hexadecimal
    Count,     // LONGINT
    HexInt,    // LONGINT hexadecimal
    Short,     // INTEGER, unit " dB"
    Byte,      // byte drag number
    Edit,      // string
    Secret,    // string, hidden text
    List,      // "one", a separator, "three", "four"
    Marks,     // list keeping marks from entry 3 on
    Pane,      // BOOLEAN
    Label,     // framed text: stands by name alone
    TwoWords,  // "two words": a check box named with a blank
    Plain,     // a check box without the macro flag
    CursorUp,  // a check box named like a key
    TrueFalse, // byte: "FALSE" and "TRUE"
    HighLow,   // byte: "LOW" and "HIGH"
    ItemCount = HighLow
};

struct Values {
    char edit[40];
    char secret[20];
};

struct Dialog {
    DialDef::DialogRecord dialog = {};
    DialDef::DialogItem* items[ItemCount + 1] = {};
    Values values = {};
    DialDef::DialogItem& At(std::int32_t k) { return *items[k]; }
};

inline Dialog*& Defining() {
    static Dialog* defining = nullptr;
    return defining;
}

inline void Define() {
    using namespace DialDef;
    DialogRecord& d = Defining()->dialog;
    struct Def {
        std::int16_t k;
        std::uint8_t kind;
        const char* name;
    };
    static const Def defs[] = {
        {Ok, ButtonItem, "ok"},
        {Switch, SwitchItem, "switch"},
        {Radio, RadioButtonItem, "radio"},
        {Check, CheckBoxItem, "check"},
        {Multi, MultiCheckItem, "multi"},
        {HexSet, MultiCheckItem, "hexset"},
        {Real, DragItem, "real"},
        {Scaled, DragItem, "scaled"},
        {Float, DragItem, "float"},
        {Sci, DragItem, "sci"},
        {Eng, DragItem, "eng"},
        {Whole, DragItem, "whole"},
        {HexReal, DragItem, "hexreal"},
        {Count, DragItem, "count"},
        {HexInt, DragItem, "hexint"},
        {Short, DragItem, "short"},
        {Byte, DragItem, "byte"},
        {Edit, EditTextItem, "edit"},
        {Secret, EditTextItem, "secret"},
        {List, ListItem, "list"},
        {Marks, ListItem, "marks"},
        {Pane, PaneItem, "pane"},
        {Label, FramedTextItem, "label"},
        {TwoWords, CheckBoxItem, "two words"},
        {Plain, CheckBoxItem, "plain"},
        {CursorUp, CheckBoxItem, "CursorUp"},
        {TrueFalse, TrueFalseItem, "tf"},
        {HighLow, HighLowItem, "hl"},
    };
    for (const Def& def : defs) {
        const std::int32_t row = (def.k - 1) / 4;
        const std::int32_t column = (def.k - 1) % 4;
        DefineItem(d, def.k, def.kind, FromCString(def.name), def.k != Plain, "", 10 + column * 70,
                   30 + row * 24, 64, 20);
    }
}

inline void SetUpItems() {
    using namespace DialDef;
    DialogRecord& d = Defining()->dialog;
    SetItemNumber(d, Real, " V", FixedFormat, LongRealValue, 8, 2, 1, -1e9, 1e9, 1, false, 0);
    SetItemNumber(d, Scaled, " mV", FixedFormat, LongRealValue, 8, 3, 1, -1e9, 1e9, 1000, false, 0);
    SetItemNumber(d, Float, "", FixedFormat, RealValue, 8, 2, 1, -1e9, 1e9, 1, false, 0);
    SetItemNumber(d, Sci, "", ScientificFormat, LongRealValue, 12, 12, 1, -1e30, 1e30, 1, false, 0);
    SetItemNumber(d, Eng, " m", EngineeringFormat, LongRealValue, 10, 10, 1, -1e9, 1e9, 1, false,
                  0);
    SetItemNumber(d, Whole, "", IntegerFormat, LongRealValue, 6, 0, 1, -1e9, 1e9, 10, false, 0);
    SetItemNumber(d, HexReal, "", HexFormat, LongRealValue, 6, 6, 1, 0, 1e9, 1, false, 0);
    SetItemNumber(d, Count, "", IntegerFormat, LongIntValue, 11, 0, 1, -1e10, 1e10, 1, false, 0);
    SetItemNumber(d, HexInt, "", HexFormat, LongIntValue, 8, 8, 1, -1e10, 1e10, 1, false, 0);
    SetItemNumber(d, Short, " dB", IntegerFormat, IntegerValue, 6, 0, 1, -32768, 32767, 1, false,
                  0);
    SetItemNumber(d, Byte, "", IntegerFormat, ByteValue, 3, 0, 1, 0, 255, 1, false, 0);
    NewItemList(d, List, 0, "");
    NewItemList(d, Marks, 0, "");
    for (const char* entry : {"one", "-", "three", "four"}) {
        AppendListEntry(d, List, FromCString(entry));
    }
    for (const char* entry : {"a", "b", "m0", "m1", "m2"}) {
        AppendListEntry(d, Marks, FromCString(entry));
    }
}

// Opens the dialog (visible, at x) with the ID character id; the edit texts get variables, the
// secret "hunter2".
inline bool Open(Dialog& t, const char* name, char id, std::int32_t x) {
    using namespace DialDef;
    InitDialogRecord(t.dialog);
    if (!NewDialog(t.dialog, t.items, false, false, FromCString(name), FromCString(name), 0, 12,
                   ItemCount, x, 300, 290, 200, 1)) {
        return false;
    }
    Defining() = &t;
    if (!Dial::OpenDialog(t.dialog, 8, Define, SetUpItems, false, true, false, true, false)) {
        return false;
    }
    t.values = {};
    std::strcpy(t.values.edit, "abc");
    std::strcpy(t.values.secret, "hunter2");
    SetItemTextVar(t.dialog, Edit, t.values.edit, sizeof t.values.edit - 1);
    SetItemTextVar(t.dialog, Secret, t.values.secret, sizeof t.values.secret - 1);
    t.At(Secret).hiddenText = true;
    t.At(Multi).digits = 3;
    t.At(HexSet).format = HexFormat;
    t.At(Marks).tail.list.firstMarkEntry = 3;
    Dial::SetDialogProcs(t.dialog, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, id);
    return true;
}

inline void Close(Dialog& t) {
    DialogTests::CloseOrRelease(t.dialog);
}

} // namespace StepLineDialog
