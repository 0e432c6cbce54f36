#pragma once

class QApplication;

// The application's answers to the platform, applied to the QApplication.
class AppDelegate
{
public:
    // Closing the main window ends the program.
    static bool applicationShouldTerminateAfterLastWindowClosed() { return true; }
    // Kept as the platform's answer; restorable window state has no meaning on Linux.
    static bool applicationSupportsSecureRestorableState() { return true; }

    static void install(QApplication &app);
};
