#pragma once

#include <thread>

// Reads the system's font list on a thread of its own, so the list is ready
// by the time the first page measures text; until then the window is made and
// the App starts on the GUI thread. Qt's font database takes a lock around
// its list: text measured sooner waits for the thread, it never reads the
// list twice. Construct after the QApplication and let it go before it (it
// waits for the thread).
class FontPreloader
{
public:
    FontPreloader();
    ~FontPreloader();
    FontPreloader(const FontPreloader &) = delete;
    FontPreloader &operator=(const FontPreloader &) = delete;

private:
    std::thread m_thread;
};
