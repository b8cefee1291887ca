// The harness: halting, pumping, input messages, pixel capture and the modal answerer.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/HostEntry.h"
#include "host/HostPorts.h"
#include "host/HostPrinting.h"
#include "host/MenuState.h"
#include "host/Win32.h"

namespace TestSupport {

// Drives a windowed program from inside its own thread: key and mouse messages are posted, the
// queue is pumped until it falls quiet, client pixels are read back through GDI, and modal boxes
// are answered from a timer. The posting functions change nothing by themselves; a message loop or
// PumpUntilIdle has to run before the window sees the input. The answerer keeps its state in one
// static record, which StartAnswering resets and AnswerTimer reads and updates at each tick. The
// tick is dispatched by whichever loop the thread is in, so it also arrives while a box's modal
// loop holds the test's own code.
HWND Frame() {
    return Host::ToHwnd(Host::FrameWindowHandle);
}

bool RunUntilHalt(void (*body)()) {
    return Host::CallWithHaltReturn(body);
}

// Two clocks run here: lastActivity restarts the quiet period with each message that counts, start
// bounds the whole call. With quietMs 50, a key message handled 30 ms in moves the earliest return
// to about 80 ms.
void PumpUntilIdle(int quietMs) {
    Host::DrawPending();
    const ULONGLONG start = GetTickCount64();
    ULONGLONG lastActivity = start;
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // PM_REMOVE has already taken the quit message, so it is posted anew with the same
                // exit code for the loop outside this one.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            // Timer messages are dispatched but don't restart the quiet period. Otherwise a
            // repeating timer, such as the answerer's 20 ms one, would keep a 50 ms pump going
            // until the two-second limit.
            if (msg.message != WM_TIMER) {
                lastActivity = GetTickCount64();
            }
            Host::DispatchWithAccelerators(msg);
        }
        ULONGLONG now = GetTickCount64();
        // Both limits are tested each time the queue has been emptied, not between two messages.
        if (now - lastActivity >= static_cast<ULONGLONG>(quietMs) || now - start >= 2000) {
            return;
        }
        // The return above guarantees now - lastActivity < quietMs, so this unsigned difference is
        // at least 1 and can't wrap. Last activity at 1000, quietMs 50 and now 1020 give a wait of
        // 30 ms; new input ends the wait sooner.
        auto wait = static_cast<DWORD>(lastActivity + quietMs - now);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
    }
}

namespace {

// Builds the lParam of a key message: repeat count 1 in the low word, scan code in bits 16 to 23,
// extended flag in bit 24. A key-up also sets bit 30 (key was down before) and bit 31 (being
// released). Scan code 0x1C gives 0x001C0001 for down and 0xC01C0001 for up.
LPARAM KeyLParam(UINT virtualKey, bool extended, bool up) {
    UINT scan = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC) & 0xFF;
    auto bits = static_cast<std::uint32_t>(1 | (scan << 16) | (extended ? 1u << 24 : 0));
    if (up) {
        bits |= 1u << 30 | 1u << 31;
    }
    // The value is still unsigned here, so on 64-bit Windows bit 31 of a key-up isn't extended
    // into the upper half.
    return static_cast<LPARAM>(bits);
}

// The message pair of one button, with the MK_ bit that its down message carries.
struct MouseButton {
    UINT down;
    UINT up;
    WPARAM flag;
};

// Numbers other than 2 and 3 give the left button.
MouseButton ButtonOf(int button) {
    switch (button) {
    case 2:
        return {WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON};
    case 3:
        return {WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON};
    default:
        return {WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON};
    }
}

// GetKeyState is negative while a key is down, as far as this thread has taken the key's messages.
// Posted key messages don't change that state: SendKeyDown with VK_SHIFT adds no MK_SHIFT to a
// later click, while PressKeyWithSendInput does.
WPARAM ModifierFlags() {
    WPARAM flags = 0;
    if (GetKeyState(VK_SHIFT) < 0) {
        flags |= MK_SHIFT;
    }
    if (GetKeyState(VK_CONTROL) < 0) {
        flags |= MK_CONTROL;
    }
    return flags;
}

} // namespace

void SendKeyDown(HWND window, UINT virtualKey, bool extended) {
    PostMessageA(window, WM_KEYDOWN, virtualKey, KeyLParam(virtualKey, extended, false));
}

void SendKeyUp(HWND window, UINT virtualKey, bool extended) {
    PostMessageA(window, WM_KEYUP, virtualKey, KeyLParam(virtualKey, extended, true));
}

// Posts the character message directly, with no key-down before it. The mask drops the shift state
// that VkKeyScanA returns in its high byte.
void SendChar(HWND window, char ch) {
    UINT virtualKey = static_cast<UINT>(VkKeyScanA(ch) & 0xFF);
    // Going through unsigned char keeps characters above 127 from being sign-extended: 0xE9 stays
    // 0xE9.
    PostMessageA(window, WM_CHAR, static_cast<unsigned char>(ch),
                 KeyLParam(virtualKey, false, false));
}

void SendMouseDown(HWND window, int x, int y, int button) {
    MouseButton b = ButtonOf(button);
    PostMessageA(window, b.down, b.flag | ModifierFlags(), MAKELPARAM(x, y));
}

void SendMouseUp(HWND window, int x, int y, int button) {
    MouseButton b = ButtonOf(button);
    // An up message describes the buttons after the release, so the released button's own flag is
    // left out.
    PostMessageA(window, b.up, ModifierFlags(), MAKELPARAM(x, y));
}

// SendInput goes through the system's input queue, so it does change the key state, unlike the
// posted messages above. The function pumps messages itself and returns after two seconds at the
// latest, whether or not the state has changed.
void PressKeyWithSendInput(WORD virtualKey, bool down) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
    // The thread's key state follows when the key's message is taken from the queue.
    const ULONGLONG start = GetTickCount64();
    while ((GetKeyState(virtualKey) < 0) != down && GetTickCount64() - start < 2000) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            Host::DispatchWithAccelerators(msg);
        }
        // Tested again after the queue is drained, because the key's message may just have been
        // taken; then the 10 ms wait is skipped.
        if ((GetKeyState(virtualKey) < 0) != down) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
}

// Grows a bounding box over the indexes that differ, comparing as far as the shorter vector
// reaches. With width 320, index 645 is x 5, y 2. Equal input leaves the inverted starting values
// in the text (1073741824 for left and top, -1 for right and bottom), so the result means
// something only once a difference is known.
std::string DifferingPixels(const std::vector<std::uint32_t>& a,
                            const std::vector<std::uint32_t>& b, int width) {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            int x = static_cast<int>(i) % width;
            int y = static_cast<int>(i) / width;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return "pixels " + std::to_string(left) + "," + std::to_string(top) + " to " +
           std::to_string(right) + "," + std::to_string(bottom);
}

// Copies the client area into a DIB section whose memory can be read directly. A window without a
// client area gives an Image of size 0 by 0 with no pixels.
Image CaptureClient(HWND window) {
    Host::DrawPending();
    Image image;
    RECT client;
    if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) {
        return image;
    }
    image.width = client.right;
    image.height = client.bottom;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    // At 32 bits per pixel a row has no padding, so the bitmap can be copied as one run and
    // indexed as y * width + x.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC windowDc = GetDC(window);
    HDC memoryDc = CreateCompatibleDC(windowDc);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memoryDc, dib);
    BitBlt(memoryDc, 0, 0, image.width, image.height, windowDc, 0, 0, SRCCOPY);
    // GDI may batch its calls; the flush makes sure that the BitBlt has been carried out before
    // the bits are read.
    GdiFlush();
    const auto* source = static_cast<const std::uint32_t*>(bits);
    // Copied out because the memory behind bits goes away with the bitmap.
    image.pixels.assign(source, source + static_cast<size_t>(image.width) * image.height);
    for (std::uint32_t& pixel : image.pixels) {
        // The top byte of a BI_RGB pixel carries no colour. Clearing it lets pixels be compared as
        // plain numbers and keeps them distinct from ReadPixel's 0xFFFFFFFF.
        pixel &= 0x00FFFFFF;
    }
    // The bitmap has to be out of the device context before it can be deleted.
    SelectObject(memoryDc, old);
    DeleteObject(dib);
    DeleteDC(memoryDc);
    ReleaseDC(window, windowDc);
    return image;
}

// Captures the whole client area for one pixel; to read many, take one CaptureClient and use At. A
// capture that came back empty also ends in the out-of-range value.
std::uint32_t ReadPixel(HWND window, int x, int y) {
    Image image = CaptureClient(window);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        return 0xFFFFFFFF;
    }
    return image.At(x, y);
}

// An empty result can mean an empty field as well as a missing one. If an id occurs twice, the
// first in z-order counts.
std::string BoxSnapshot::Field(int id) const {
    for (const auto& [fieldId, text] : fields) {
        if (fieldId == id) {
            return text;
        }
    }
    return "";
}

std::string BoxSnapshot::Static(int id) const {
    for (const auto& [staticId, text] : statics) {
        if (staticId == id) {
            return text;
        }
    }
    return "";
}

// The pointer leads into this snapshot's own vector and is valid no longer than the snapshot.
const BoxSnapshot::ComboBox* BoxSnapshot::Combo(int id) const {
    for (const ComboBox& combo : comboBoxes) {
        if (combo.id == id) {
            return &combo;
        }
    }
    return nullptr;
}

// The ending stays at its default, Button, and the answer has no picks and no typed characters.
BoxAnswer PressButton(const char* text, std::vector<std::pair<int, std::string>> fields,
                      std::vector<int> clicks, bool again) {
    BoxAnswer answer;
    answer.fields = std::move(fields);
    answer.clicks = std::move(clicks);
    answer.button = text;
    answer.again = again;
    return answer;
}

namespace {

// The one live answerer's state; static, so that a skipped destructor leaves nothing dangling.
struct AnswererState {
    bool active = false;
    // 0 while no timer runs.
    UINT_PTR timer = 0;
    std::vector<BoxAnswer> answers; // never empty while active
    // Counted answers so far, which is also the index of the next answer; a repeated ending
    // doesn't raise it.
    int count = 0;
    std::vector<std::string> texts;
    std::vector<BoxSnapshot> snapshots;
    std::string text;
    std::string caption;
    HWND acted = nullptr; // the box the last answer acted on
    BoxAnswer last;       // that answer
    int repeats = 0;      // how often the answerer acted on that box since its first answer
};

// How often the answerer acts on one box that stays up after its answer (the ending given
// again, or further answers meant for it) before the box counts as one it cannot close.
constexpr int MostActsOnOneBox = 50;

// Survives the ModalAnswerer object: its destructor stops the timer but leaves the results, which
// the next StartAnswering clears.
AnswererState answerer;

// Texts longer than 1023 characters are cut.
std::string WindowText(HWND window) {
    char text[1024] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Drops each ampersand, doubled ones too, so "&Yes" becomes "Yes" and "A && B" becomes "A  B" with
// two spaces. Texts in an answer are compared in this bare form.
std::string WithoutAmpersands(const std::string& text) {
    std::string bare;
    for (char ch : text) {
        if (ch != '&') {
            bare += ch;
        }
    }
    return bare;
}

// A box waiting for an answer. The print job's "Printing" box is none: it stays up while the
// job runs and goes by itself, and a test that cancels a job presses its button itself.
BOOL CALLBACK FindBox(HWND window, LPARAM found) {
    // "#32770" is the window class of Windows dialogs and message boxes. A box that has opened
    // another modal box is disabled, so the enabled test leads to the inner one. Returning FALSE
    // ends the enumeration at the first match.
    if (IsWindowVisible(window) && IsWindowEnabled(window) && ClassOf(window) == "#32770" &&
        window != reinterpret_cast<HWND>(Host::AbortDialogWindow())) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

LONG_PTR StyleOf(HWND window) {
    return GetWindowLongPtrA(window, GWL_STYLE);
}

// Both kinds count because the dialog manager moves the default style from button to button along
// with the focus.
bool IsPushButton(HWND control) {
    LONG_PTR kind = StyleOf(control) & BS_TYPEMASK;
    return ClassOf(control) == "Button" && (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON);
}

bool IsCheckBox(HWND control) {
    LONG_PTR kind = StyleOf(control) & BS_TYPEMASK;
    return ClassOf(control) == "Button" && (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX ||
                                            kind == BS_3STATE || kind == BS_AUTO3STATE);
}

// The box's own controls in z-order.
std::vector<HWND> ControlsOf(HWND box) {
    std::vector<HWND> controls;
    for (HWND c = GetWindow(box, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        controls.push_back(c);
    }
    return controls;
}

BoxSnapshot::ComboBox ComboOf(HWND combo) {
    BoxSnapshot::ComboBox shot;
    shot.id = GetDlgCtrlID(combo);
    auto count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXTLEN gives -1 on an error, which the clamp below turns into 0. The buffer
        // holds at least one LPARAM and a terminating zero: on 64-bit Windows, length 3 gives 9
        // bytes and length 12 gives 13.
        auto length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        // An owner-drawn list without strings gives its item data instead.
        std::vector<char> text(
            std::max<std::size_t>(static_cast<std::size_t>(std::max<LRESULT>(length, 0)),
                                  sizeof(LPARAM)) +
                1,
            '\0');
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(text.data()));
        shot.items.emplace_back(text.data());
    }
    shot.selected = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    return shot;
}

// Sorts the controls by window class in one walk in z-order. Hidden statics, push buttons and
// combo boxes are left out, while edit fields and checked boxes are recorded even when hidden.
BoxSnapshot TakeSnapshot(HWND box) {
    BoxSnapshot shot;
    shot.caption = WindowText(box);
    HWND defaultButton = nullptr;
    for (HWND c : ControlsOf(box)) {
        std::string cls = ClassOf(c);
        std::string text = WindowText(c);
        int id = GetDlgCtrlID(c);
        bool visible = IsWindowVisible(c) != FALSE;
        if (cls == "Static" && visible) {
            shot.statics.emplace_back(id, text);
            if (!text.empty()) {
                // Empty statics add no blank line: "A", "" and "B" are joined as "A" and "B" with
                // one line feed between them.
                shot.text += shot.text.empty() ? text : "\n" + text;
            }
        } else if (cls == "Edit") {
            shot.fields.emplace_back(id, text);
            if ((StyleOf(c) & ES_MULTILINE) != 0) {
                shot.multiLineFields.push_back(id);
            }
        } else if (IsPushButton(c) && visible) {
            shot.buttons.push_back(WithoutAmpersands(text));
            if (defaultButton == nullptr && (StyleOf(c) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                defaultButton = c;
            }
        } else if (IsCheckBox(c) && SendMessageA(c, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            // A three-state box in its indeterminate state isn't listed, since that state isn't
            // BST_CHECKED.
            shot.checked.push_back(id);
        } else if (cls == "ComboBox" && visible) {
            shot.comboBoxes.push_back(ComboOf(c));
        }
    }
    // No visible button has the default style, so the dialog is asked: DM_GETDEFID returns the id
    // in the low word and DC_HASDEFID in the high word if there is one.
    if (defaultButton == nullptr) {
        auto defId = static_cast<DWORD>(SendMessageA(box, DM_GETDEFID, 0, 0));
        HWND byId = HIWORD(defId) == DC_HASDEFID ? GetDlgItem(box, LOWORD(defId)) : nullptr;
        if (byId != nullptr && IsPushButton(byId) && IsWindowVisible(byId)) {
            defaultButton = byId;
        }
    }
    if (defaultButton != nullptr) {
        shot.defaultButton = WithoutAmpersands(WindowText(defaultButton));
    }
    // The focus may lie in another window of this thread; shot.focus then stays 0.
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(box, focus)) {
        shot.focus = GetDlgCtrlID(focus);
        if (ClassOf(focus) == "Edit") {
            DWORD start = 0;
            DWORD end = 0;
            SendMessageA(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
            // The selection runs from start up to but not including end: 1 and 4 in "hello" give
            // "ell", and a bare caret gives an empty string.
            shot.selected = WindowText(focus).substr(start, end - start);
        }
    }
    return shot;
}

// Matches the whole text, case included, and accepts check boxes too, as they share the Button
// class.
HWND FindButton(HWND box, const std::string& text) {
    for (HWND c : ControlsOf(box)) {
        if (ClassOf(c) == "Button" && WithoutAmpersands(WindowText(c)) == text) {
            return c;
        }
    }
    return nullptr;
}

HWND FirstPushButton(HWND box) {
    for (HWND c : ControlsOf(box)) {
        if (IsPushButton(c)) {
            return c;
        }
    }
    return nullptr;
}

// A key pressed and released as the user types it: to the control with the focus, so that the
// dialog manager (or the control, where it wants the key) handles it.
void PressKey(HWND box, UINT virtualKey) {
    HWND focus = GetFocus();
    HWND target = focus != nullptr && IsChild(box, focus) ? focus : box;
    SendKeyDown(target, virtualKey);
    SendKeyUp(target, virtualKey);
}

// A missing button is recorded as a failure, yet the box is still ended: by its first push button
// or, if it has none, by WM_CLOSE. Otherwise the test would hang in the modal loop.
void PressButtonOf(HWND box, const BoxAnswer& answer, const BoxSnapshot& shot) {
    HWND button = FindButton(box, answer.button);
    if (button == nullptr) {
        ADD_FAILURE() << "no button \"" << answer.button << "\" in the box \"" << shot.text << "\"";
        button = FirstPushButton(box);
    }
    if (button != nullptr) {
        // The notification a clicked button sends to its parent. It is posted, so the box handles
        // it after the timer callback has returned and not inside it.
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
    } else {
        PostMessageA(box, WM_CLOSE, 0, 0);
    }
}

// The answer's ending: the button pressed, the key or the close box.
void End(HWND box, const BoxAnswer& answer, const BoxSnapshot& shot) {
    switch (answer.ending) {
    case BoxAnswer::Button:
        PressButtonOf(box, answer, shot);
        break;
    case BoxAnswer::Escape:
        PressKey(box, VK_ESCAPE);
        break;
    case BoxAnswer::Return:
        PressKey(box, VK_RETURN);
        break;
    case BoxAnswer::CloseBox:
        PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
}

// Fields, picks and clicks are sent and thus finished before the ending is posted; typed
// characters are posted and so queue up ahead of it. An id that the box doesn't have is recorded
// as a failure and skipped, and the remaining steps still run so that the box gets its ending.
void Act(HWND box, const BoxAnswer& answer, const BoxSnapshot& shot) {
    for (const auto& [id, text] : answer.fields) {
        HWND field = GetDlgItem(box, id);
        if (field == nullptr) {
            ADD_FAILURE() << "no field " << id << " in the box \"" << shot.text << "\"";
            continue;
        }
        SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    for (const auto& [id, index] : answer.picks) {
        HWND combo = GetDlgItem(box, id);
        if (combo == nullptr) {
            ADD_FAILURE() << "no combo box " << id << " in the box \"" << shot.text << "\"";
            continue;
        }
        // What the combo box does when the user picks an item: select it, tell the box.
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // CB_SETCURSEL by itself sends the parent no notification, so the box would not learn of
        // the new choice.
        for (WORD notification : {CBN_SELCHANGE, CBN_SELENDOK}) {
            SendMessageA(box, WM_COMMAND, MAKEWPARAM(id, notification),
                         reinterpret_cast<LPARAM>(combo));
        }
    }
    for (int id : answer.clicks) {
        HWND control = GetDlgItem(box, id);
        if (control == nullptr) {
            ADD_FAILURE() << "no control " << id << " in the box \"" << shot.text << "\"";
            continue;
        }
        // BM_CLICK acts like a mouse click, so an automatic check box toggles: one that is already
        // checked becomes unchecked.
        SendMessageA(control, BM_CLICK, 0, 0);
    }
    if (!answer.typed.empty()) {
        // Looked up after the clicks, because a click can move the focus.
        HWND focus = GetFocus();
        HWND target = focus != nullptr && IsChild(box, focus) ? focus : box;
        for (char ch : answer.typed) {
            SendChar(target, ch);
        }
    }
    End(box, answer, shot);
}

// Finds the box that waits and tells three cases apart: a new box gets the next answer, the same
// box gets the next answer if that one has `again` set, and otherwise it gets the last answer's
// ending once more.
void CALLBACK AnswerTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (!answerer.active) {
        return;
    }
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    if (box == nullptr) {
        return;
    }
    auto turn = static_cast<std::size_t>(answerer.count);
    // Past the end the last answer repeats: with 3 answers and a count of 5 the index is 2. The
    // list is never empty, so size() - 1 can't wrap. The answer is copied, so it stays valid even
    // if the state is replaced while Act runs.
    BoxAnswer answer = answerer.answers[std::min(turn, answerer.answers.size() - 1)];
    if (box == answerer.acted) {
        // A timer's message comes only when the queue holds no other: whatever the last answer
        // posted has been handled, and the box is still up.
        if (++answerer.repeats > MostActsOnOneBox) {
            const BoxSnapshot shot = TakeSnapshot(box);
            ADD_FAILURE() << "the box \"" << shot.text << "\" (\"" << shot.caption
                          << "\") stayed up after " << MostActsOnOneBox
                          << " answers; the answerer closes it";
            // Forgotten here so that the next box starts with a fresh count, even if Windows gives
            // it the same handle.
            answerer.acted = nullptr;
            EndDialog(box, IDCANCEL);
            return;
        }
        if (!answer.again) {
            // It did not take its answer's ending (a key that came before it could take it):
            // the ending again, without counting another answer.
            End(box, answerer.last, TakeSnapshot(box));
            return;
        }
    } else {
        answerer.repeats = 0;
    }
    BoxSnapshot shot = TakeSnapshot(box);
    answerer.texts.push_back(shot.text);
    // The state is brought up to date before Act, whose sent messages can open a further box. A
    // tick inside that box's loop then finds the next answer and the right `acted`.
    if (answerer.count++ == 0) {
        answerer.text = shot.text;
        answerer.caption = shot.caption;
    }
    answerer.snapshots.push_back(shot);
    answerer.acted = box;
    answerer.last = answer;
    Act(box, answer, shot);
}

// A timer can still be running if a halt skipped the last answerer's destructor; it is stopped
// before its id is overwritten. An empty list becomes one press of "OK", which keeps the rule that
// the answers aren't empty.
void StartAnswering(std::vector<BoxAnswer> answers) {
    if (answerer.timer != 0) {
        KillTimer(nullptr, answerer.timer);
    }
    answerer = AnswererState();
    answerer.active = true;
    answerer.answers = std::move(answers);
    if (answerer.answers.empty()) {
        answerer.answers.push_back(PressButton("OK"));
    }
    // Without a window the requested id is ignored and SetTimer returns a new one, which KillTimer
    // needs later.
    answerer.timer = SetTimer(nullptr, 0, 20, AnswerTimer);
}

} // namespace

// One text becomes a list of one, which then serves each box.
ModalAnswerer::ModalAnswerer(const char* buttonText) : ModalAnswerer({buttonText}) {}

ModalAnswerer::ModalAnswerer(std::initializer_list<const char*> buttonTexts) {
    std::vector<BoxAnswer> answers;
    for (const char* text : buttonTexts) {
        answers.push_back(PressButton(text));
    }
    StartAnswering(std::move(answers));
}

ModalAnswerer::ModalAnswerer(std::vector<BoxAnswer> answers) {
    StartAnswering(std::move(answers));
}

// KillTimer doesn't take back a timer message that is already queued, so `active` is cleared as
// well and AnswerTimer returns at once.
ModalAnswerer::~ModalAnswerer() {
    KillTimer(nullptr, answerer.timer);
    answerer.timer = 0;
    answerer.active = false;
}

bool ModalAnswerer::Answered() const {
    return answerer.count > 0;
}

int ModalAnswerer::Count() const {
    return answerer.count;
}

// The reference leads into the shared state, so its text changes when another answerer is started.
const std::string& ModalAnswerer::Text() const {
    return answerer.text;
}

const std::string& ModalAnswerer::Caption() const {
    return answerer.caption;
}

const std::vector<std::string>& ModalAnswerer::Texts() const {
    return answerer.texts;
}

const std::vector<BoxSnapshot>& ModalAnswerer::Snapshots() const {
    return answerer.snapshots;
}

std::vector<ACCEL> Accelerators() {
    std::vector<ACCEL> entries;
    if (Host::AccelTable != nullptr) {
        // With no buffer the first call returns the number of entries; the second fills the
        // vector.
        entries.resize(static_cast<size_t>(CopyAcceleratorTableA(Host::AccelTable, nullptr, 0)));
        CopyAcceleratorTableA(Host::AccelTable, entries.data(), static_cast<int>(entries.size()));
    }
    return entries;
}

} // namespace TestSupport
