#include "main_window.h"

#include "generated_plugin_registrant.h"

#include <QTimer>
#include <QVBoxLayout>

MainWindow::MainWindow(AppEntry entry, Registrant registrant, QWidget *parent)
    : QMainWindow(parent)
    , m_entry(std::move(entry))
    , m_registrant(registrant ? std::move(registrant) : Registrant(&RegisterGeneratedPlugins))
{
    setWindowTitle(QStringLiteral("Norvalt"));
    resize(1024, 700);
    awakeFromNib();
}

void MainWindow::awakeFromNib()
{
    // The App's root view replaces the window's content, the window keeps its frame.
    m_rootView = new QWidget(this);
    m_rootView->setObjectName(QStringLiteral("rootView"));
    auto *layout = new QVBoxLayout(m_rootView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const QRect frame = geometry();
    setCentralWidget(m_rootView);
    setGeometry(frame);

    m_registrant(m_registry, this);

    // The App starts once the event loop runs, as the engine would start it.
    QTimer::singleShot(0, this, [this] {
        if (m_entry)
            m_entry(m_registry, m_rootView);
    });
}
