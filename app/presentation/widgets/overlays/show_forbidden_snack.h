#pragma once

// The fixed "Forbidden" refusal, 4 s, queued behind a snack bar on screen.
void showForbiddenSnack();
