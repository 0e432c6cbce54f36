#pragma once

#include "presentation/widgets/overlays/root_overlay.h"
#include "presentation/widgets/overlays/snack_bar_type.h"

#include <QPointer>
#include <QQueue>
#include <QWidget>

class QLabel;
class QTimer;

// The one snack-bar overlay of the root view. It outlives page changes and
// is found without a page through install()/instance().
class SnackBarHost : public RootOverlay
{
    Q_OBJECT
public:
    // Set true on a navigation bar the snack bars must not cover.
    static constexpr const char *kNavigationProperty = "kitNavigation";

    static constexpr int kDurationMs = 1600;
    static constexpr int kForbiddenDurationMs = 4000;

    // Creates the host over rootView (once; a second call moves it).
    static SnackBarHost *install(QWidget *rootView);
    static SnackBarHost *instance();

    // Replaces whatever is shown or waiting with this message.
    void showReplacing(const QString &message, SnackBarType type);
    // Shows in the default style after the one on screen.
    void enqueue(const QString &message, int durationMs);

    QString currentMessage() const;
    bool isShowing() const;
    QColor currentBackground() const;
    // Hides the snack bar on screen, as a downward swipe does.
    void dismiss();

signals:
    void shown(const QString &message, SnackBarType type);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    explicit SnackBarHost(QWidget *rootView);
    struct Pending
    {
        QString message;
        int durationMs;
        QColor background;
        SnackBarType type;
    };
    void present(const Pending &p);
    void showNext();
    void place() override;

    static QPointer<SnackBarHost> s_instance;
    QLabel *m_label;
    QTimer *m_timer;
    QColor m_background;
    QQueue<Pending> m_waiting;
    QPoint m_pressPos;
};
