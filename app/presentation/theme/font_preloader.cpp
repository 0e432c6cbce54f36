/*
 * Two threads warm up the fonts: one loads the fontconfig configuration and opens a latch, the
 * other waits on that latch if given a preloader, then has Qt list its families. Each destructor
 * joins its thread. A shared pointer lets waitForRunning find the preloader constructed last.
 */
#include "presentation/theme/font_preloader.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <atomic>

#ifdef NORVALT_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {
std::atomic<const FontConfigPreloader *> runningConfig{nullptr};
} // namespace

FontConfigPreloader::FontConfigPreloader()
    : m_thread([this] {
#ifdef NORVALT_HAS_FONTCONFIG
        // Qt's font list builds on the configuration loaded here.
        FcInit();
#endif
        // Counted down without fontconfig too, or wait() would block forever.
        m_read.count_down();
    })
{
    runningConfig.store(this);
}

FontConfigPreloader::~FontConfigPreloader()
{
    // A failed exchange overwrites self, hence the local copy; a newer preloader's registration
    // stays.
    const FontConfigPreloader *self = this;
    runningConfig.compare_exchange_strong(self, nullptr);
    if (m_thread.joinable())
        m_thread.join();
}

void FontConfigPreloader::wait() const
{
    m_read.wait();
}

bool FontConfigPreloader::isRead() const
{
    return m_read.try_wait();
}

void FontConfigPreloader::waitForRunning()
{
    if (const FontConfigPreloader *config = runningConfig.load())
        config->wait();
}

FontPreloader::FontPreloader(const FontConfigPreloader *config)
{
    // Qt's font database needs the application's platform.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    m_thread = std::thread([config] {
        if (config)
            config->wait();
        QFontDatabase::families();
    });
}

FontPreloader::~FontPreloader()
{
    if (m_thread.joinable())
        m_thread.join();
}
