#pragma once

#include "presentation/widgets/overlays/root_overlay.h"

#include <QPointer>

class QLabel;
class QProgressBar;
class QTimer;

// The progress of downloads that take longer than a moment, shown over the
// root view just above the snack bar. A known length shows a percentage and
// the bytes so far; an unknown one an indeterminate bar.
class DownloadProgressStrip : public RootOverlay
{
    Q_OBJECT
public:
    // A download shorter than this never shows the strip.
    static constexpr int kShowAfterMs = 400;

    // Creates the strip over rootView (once; a second call moves it).
    static DownloadProgressStrip *install(QWidget *rootView);
    static DownloadProgressStrip *instance();

    QString text() const;
    QProgressBar *bar() const { return m_bar; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    explicit DownloadProgressStrip(QWidget *rootView);
    void refresh();
    void place() override;

    static QPointer<DownloadProgressStrip> s_instance;
    QLabel *m_label;
    QProgressBar *m_bar;
    QTimer *m_delay;
};
