// The start-up benchmark's baseline: a bare Qt Widgets window in a program of
// its own, linking nothing but Qt Widgets. Prints the marker bench_startup
// waits for, with its resident memory, once the window has painted. With
// --text the window shows one line of text in the default font.

#include "resident_memory.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, [] {
                std::printf("FIRST_FRAME rss_kib=%ld\n", residentKiB());
                std::fflush(stdout);
                // Ends at once: the teardown is not measured, nor counted
                // under callgrind.
                std::_Exit(0);
            });
        }
        return false;
    }
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FirstPaint marker;
    QWidget window;
    window.resize(1024, 700);
    if (QApplication::arguments().contains(QStringLiteral("--text")))
        (new QVBoxLayout(&window))->addWidget(new QLabel(QStringLiteral("Norvalt")), 0, Qt::AlignCenter);
    window.installEventFilter(&marker);
    window.show();
    return app.exec();
}
