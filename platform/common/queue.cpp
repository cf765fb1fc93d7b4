/*
 * Holds the program's message queue: posted messages, input messages and one pending quit, handed
 * out in that order by PeekMessage after each event pump. Key messages update the key-state table
 * only as they are taken out, so IsKeyDown reports what has been read, not what is still waiting.
 * DispatchMessage forwards to the registered window procedure only while the main window exists.
 */
#include "platform/common/queue.h"

#include <array>
#include <cstddef>

namespace plat {
namespace {

// A fixed ring of messages; when it is full, new messages are dropped.
struct Ring {
    static constexpr size_t Capacity = 4096;
    std::array<Message, Capacity> items{};
    size_t head = 0;
    size_t count = 0;

    bool Push(const Message& m) {
        if (count == Capacity)
            return false;
        // Slots are counted from head modulo Capacity; with head 4095 and count 2, the next
        // message lands in slot 1.
        items[(head + count) % Capacity] = m;
        ++count;
        return true;
    }
    // Scans only the waiting messages for a match of message and wParam; lParam is ignored.
    bool Holds(uint32_t message, uintptr_t wParam) const {
        for (size_t i = 0; i < count; ++i) {
            const Message& m = items[(head + i) % Capacity];
            if (m.message == message && m.wParam == wParam)
                return true;
        }
        return false;
    }
    bool Pop(Message& out) {
        if (count == 0)
            return false;
        out = items[head];
        head = (head + 1) % Capacity;
        --count;
        return true;
    }
};

Ring posted;
Ring input;
bool quitPending = false;
int quitCode = 0;
WindowProcFn windowProc = nullptr;
std::array<bool, 256> keyDown{};

// Shift and Control are split into left and right by the scan code or the extended flag, and the
// shared entry stays down while either side is held.
void NoteKeyMessage(const Message& m) {
    bool down;
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN)
        down = true;
    else if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP)
        down = false;
    else
        return;
    int vk = int(m.wParam & 0xFF);
    if (vk == VK_SHIFT) {
        int scan = int((m.lParam >> 16) & 0xFF);
        keyDown[scan == SCAN_RSHIFT ? VK_RSHIFT : VK_LSHIFT] = down;
        keyDown[VK_SHIFT] = keyDown[VK_LSHIFT] || keyDown[VK_RSHIFT];
    } else if (vk == VK_CONTROL) {
        keyDown[(m.lParam & KEY_EXTENDED) ? VK_RCONTROL : VK_LCONTROL] = down;
        keyDown[VK_CONTROL] = keyDown[VK_LCONTROL] || keyDown[VK_RCONTROL];
    } else {
        keyDown[vk] = down;
    }
}

} // namespace

namespace detail {

void PushInput(const Message& m) {
    input.Push(m);
}
bool QueueEmpty() {
    return posted.count == 0 && input.count == 0 && !quitPending;
}
void SetWindowProc(WindowProcFn proc) {
    windowProc = proc;
}

intptr_t SendToWindow(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return windowProc ? windowProc(message, wParam, lParam) : 0;
}

void ResetQueue() {
    posted = Ring{};
    input = Ring{};
    quitPending = false;
    quitCode = 0;
    keyDown.fill(false);
}

} // namespace detail

bool PeekMessage(Message& out) {
    detail::PumpEvents(false);
    if (posted.Pop(out))
        return true;
    if (input.Pop(out)) {
        NoteKeyMessage(out);
        return true;
    }
    // The quit is reported only once both rings are empty, and only once.
    if (quitPending) {
        quitPending = false;
        out = Message{WM_QUIT, uintptr_t(quitCode), 0};
        return true;
    }
    return false;
}

void WaitMessage() {
    if (detail::QueueEmpty())
        detail::PumpEvents(true);
}

bool InputWaiting(uint32_t message, uintptr_t wParam) {
    detail::PumpEvents(false);
    return input.Holds(message, wParam);
}

void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    posted.Push(Message{message, wParam, lParam});
}

// A second call before the quit is read replaces the exit code; one WM_QUIT is delivered.
void PostQuitMessage(int exitCode) {
    quitPending = true;
    quitCode = exitCode;
}

intptr_t DispatchMessage(const Message& m) {
    if (!MainWindowExists())
        return 0;
    return detail::SendToWindow(m.message, m.wParam, m.lParam);
}

bool IsKeyDown(int vk) {
    return vk >= 0 && vk < 256 && keyDown[size_t(vk)];
}

} // namespace plat
