#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

namespace dialog_answer {

// How long whenShown looks for its dialog before it gives up.
inline constexpr std::chrono::milliseconds kLookFor{20000};

// Closes every open modal dialog, innermost first, so that a wait inside a
// dialog's exec() returns; says what it closed ("ConfirmDialog 'Delete?'").
inline QStringList closeModals()
{
    QStringList closed;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return closed;
    while (QWidget *modal = QApplication::activeModalWidget()) {
        closed << QStringLiteral("%1 '%2'").arg(QLatin1String(modal->metaObject()->className()),
                                                modal->windowTitle());
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            modal->hide();
        if (QApplication::activeModalWidget() == modal)
            break;
    }
    return closed;
}

// Acts on the visible top-level widget of type D that matches, once it has
// shown on two polls in a row (10 ms apart), so a dialog that opens late is
// still answered and one that is still being built is left alone. It stops
// looking after lookFor, so an answer that was never needed does not act on
// a later test's dialog.
template<typename D>
void whenShown(std::function<void(D *)> act, std::function<bool(D *)> matches = {},
               std::chrono::milliseconds lookFor = kLookFor)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QTimer::singleShot(lookFor, poll, [poll, lookFor] {
        qWarning("dialog_answer::whenShown: no %s showed within %lld ms", D::staticMetaObject.className(),
                 qlonglong(lookFor.count()));
        poll->deleteLater();
    });
    auto seen = std::make_shared<QPointer<D>>();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act, matches, seen] {
        D *shown = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<D *>(w); d && d->isVisible() && (!matches || matches(d)))
                shown = d;
        }
        if (!shown || shown != seen->data()) {
            *seen = shown;
            return;
        }
        poll->stop();
        poll->deleteLater();
        act(shown);
    });
    poll->start();
}

} // namespace dialog_answer
