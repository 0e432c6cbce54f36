#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// The root view: puts the route table and its page stack into the window's
// root view, titles the window and themes the client per language.
class KovraApp : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kTitle = "Norvalt";

    explicit KovraApp(QWidget *rootView);

    // Opens the initial route; the shell follows the app controller's language.
    void build();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyShell(const QString &languageCode);
    void applyDeferredStyleSheet();
    void measureAfterFrame();

    QPointer<QWidget> m_rootView;
    // The first page draws itself: the style sheet waits until it has painted.
    bool m_styleSheetDeferred = false;
    QPointer<QWidget> m_firstPage;
};
