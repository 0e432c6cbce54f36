#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace dialog_answer {

// Acts on the visible top-level widget of type D that matches, once it has
// shown on two polls in a row (10 ms apart), so a dialog that opens late is
// still answered and one that is still being built is left alone.
template<typename D>
void whenShown(std::function<void(D *)> act, std::function<bool(D *)> matches = {})
{
    auto *poll = new QTimer;
    poll->setInterval(10);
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
