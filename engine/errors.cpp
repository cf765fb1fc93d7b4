// Error reports and the one shutdown.
#include "engine/draw.h"
#include "engine/sound.h"
#include "engine/system.h"
#include "platform/instance.h"
#include "platform/msgbox.h"
#include "platform/window.h"

#include <cstdio>

namespace {
// Set by the first Shutdown so that later calls return at once. ResetShutdownFlag clears it.
int shutdownDone = 0;
}

namespace qeSystem {

int ShowError(const char* operation, const char* message, int /*code*/) {
    char text[256];
    // Text longer than the 256-byte buffer is cut short by snprintf.
    std::snprintf(text, sizeof text, "%s : %s", operation, message);
    // Leaves exclusive full screen first so that the message box can show.
    qeDraw::FlipToGdiSurface();
    ErrorBeep();
    plat::ShowWarningBox("エラー発生", text);
    return 0;
}

void ErrorBeep() {
    plat::Beep();
}

int Shutdown() {
    if (shutdownDone)
        return 1;
    shutdownDone = 1;
    ReleaseCursorClip();
    qeDraw::FreeFontBlock();
    qeSound::ReleaseSound();
    qeDraw::ReleaseScreen();
    if (instanceMutex) {
        plat::ReleaseInstanceLock();
        instanceMutex = 0;
    }
    // A close message is posted only while quitState is 0. quitState is set to 2 either way.
    if (quitState == 0)
        plat::PostMessage(WM_CLOSE, 0, 0);
    quitState = 2;
    return 1;
}

void ResetShutdownFlag() {
    shutdownDone = 0;
}

} // namespace qeSystem
