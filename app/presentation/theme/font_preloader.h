#pragma once

#include <latch>
#include <thread>

// Reads the system's font configuration on a thread of its own. It needs no
// Qt, so it is constructed before the QApplication and reads while Qt starts.
// Let it go after the application: it waits for its thread.
class FontConfigPreloader
{
public:
    FontConfigPreloader();
    ~FontConfigPreloader();
    FontConfigPreloader(const FontConfigPreloader &) = delete;
    FontConfigPreloader &operator=(const FontConfigPreloader &) = delete;

    // Until the configuration is read.
    void wait() const;
    bool isRead() const;

    // Waits for the configuration a running preloader still reads, if any.
    // Called before the GUI thread first measures text: Qt's font list would
    // otherwise read the whole configuration a second time beside it.
    static void waitForRunning();

private:
    mutable std::latch m_read{1};
    std::thread m_thread;
};

// Reads the system's font list on a thread of its own, so the list is ready
// by the time the first page measures text; until then the window is made and
// the App starts on the GUI thread. With a configuration preloader it starts
// once that one is through, and does not read the configuration twice. Qt's
// font database takes a lock around its list: text measured sooner waits for
// the thread, it never reads the list twice. Construct after the QApplication
// and let it go before it (it waits for the thread).
class FontPreloader
{
public:
    explicit FontPreloader(const FontConfigPreloader *config = nullptr);
    ~FontPreloader();
    FontPreloader(const FontPreloader &) = delete;
    FontPreloader &operator=(const FontPreloader &) = delete;

private:
    std::thread m_thread;
};
