#pragma once
// The keyboard's lock states, as the windowing system tells them.

// Whether the lock of a status-bar indicator (59137 Caps, 59138 Num, 59139 Scroll, 59142 Kana)
// is on; false where the windowing system does not say.
bool IsKeyLockOn(unsigned indicatorId);
