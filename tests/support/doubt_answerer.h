#pragma once

// Answers every question as it opens, as the user of a test would: a
// write's own question yes; the unknown outcome's with "Look it up" (or
// "Send again"); Stop's and the session end's yes, or "Keep waiting" while
// keepWaiting. Counts what was asked and keeps the questions' texts.

#include "presentation/widgets/sheets/system_confirm.h"

#include <QApplication>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

class DoubtAnswerer : public QObject
{
public:
    explicit DoubtAnswerer(bool sendAgain = false)
        : m_sendAgain(sendAgain)
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<ConfirmDialog *>(widget);
                if (!dialog || !dialog->isVisible() || m_pressed.contains(dialog))
                    continue;
                m_pressed << dialog;
                QStringList texts;
                for (QLabel *label : dialog->findChildren<QLabel *>())
                    texts << label->text();
                questions << texts.join(QLatin1Char('\n'));
                const QString name = dialog->objectName();
                // A record form's create in doubt asks the same question.
                const bool doubt = name == QStringLiteral("postInDoubtDialog")
                    || name == QStringLiteral("unansweredCreateDialog");
                const bool stop = name == QStringLiteral("writeStopDialog");
                const bool ending = name == QStringLiteral("sessionJobsDialog");
                doubtAsked += doubt ? 1 : 0;
                stopAsked += stop ? 1 : 0;
                endingAsked += ending ? 1 : 0;
                const bool no = (doubt && !m_sendAgain) || ((stop || ending) && keepWaiting);
                QTest::mouseClick(no ? dialog->cancelButton() : dialog->confirmButton(), Qt::LeftButton);
            }
        });
        m_timer.start();
    }

    bool keepWaiting = false;
    int doubtAsked = 0;
    int stopAsked = 0;
    int endingAsked = 0;
    QStringList questions;

private:
    QTimer m_timer;
    bool m_sendAgain;
    QList<QPointer<ConfirmDialog>> m_pressed;
};
