#pragma once

#include <QList>
#include <QRgb>
#include <QWidget>

class CustomButton;
class QPushButton;
class QScrollArea;
class SystemErrorBanner;

// An operation form: one fixed toolbar at the top (the voucher frame's header
// and the form's actions, at the end of the row), the sections scroll below
// it. It holds the frame's keyboard shortcuts (FrameShortcuts).
class OpsFormShell : public QWidget
{
    Q_OBJECT
public:
    OpsFormShell(const QList<QWidget *> &children, QWidget *actions, QWidget *parent = nullptr);
    OpsFormShell(QWidget *header, const QList<QWidget *> &children, QWidget *actions, QWidget *parent = nullptr);

    QScrollArea *scrollArea() const { return m_scroll; }
    // The fixed row above the sections: the header, then the actions.
    QWidget *toolbar() const { return m_toolbar; }
    // Under the toolbar, hidden until a load the form waits for (its
    // lookups) fails: the message and Retry.
    SystemErrorBanner *errorBanner() const { return m_errorBanner; }

    // Height of the toolbar's buttons.
    static constexpr int kToolbarButtonHeight = 34;
    // Makes a form button fit the toolbar: its text's width, the toolbar's height, no margin below.
    static void fitToToolbar(CustomButton *button);
    // Widgets side by side, for the actions' place in the toolbar.
    static QWidget *actionRow(const QList<QWidget *> &items);
    // An outlined toolbar button with an icon in the given colour.
    static QPushButton *outlinedButton(const QString &text, const QString &icon, const QString &name, QRgb color);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollArea *m_scroll;
    QWidget *m_toolbar;
    SystemErrorBanner *m_errorBanner;
};
