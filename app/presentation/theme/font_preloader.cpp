#include "presentation/theme/font_preloader.h"

#include <QFontDatabase>
#include <QGuiApplication>

FontPreloader::FontPreloader()
{
    // Qt's font database needs the application's platform.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    m_thread = std::thread([] { QFontDatabase::families(); });
}

FontPreloader::~FontPreloader()
{
    if (m_thread.joinable())
        m_thread.join();
}
