#pragma once

// Whether a download is read back and checked ("&Verify After Download"),
// remembered between runs in the user's settings of the program. On until
// the user turns it off.
namespace VerifySetting {

bool isOn();
void set(bool on);

} // namespace VerifySetting
