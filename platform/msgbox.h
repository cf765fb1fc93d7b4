// Modal message boxes and the warning beep.
#pragma once

namespace plat {

// Shows a warning box with an OK button and waits for the user. Where no box can be shown (no
// display), writes "caption: text" to standard error instead.
void ShowWarningBox(const char* caption, const char* text);
void Beep();

} // namespace plat
