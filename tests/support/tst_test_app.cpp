// TestApp::run waits for a task, and at its deadline fails the test and
// closes the dialog the task is stuck on, instead of hanging the run; the
// watchdog does the same for a dialog no wait watches.

#include "test_app.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QtTest>

using namespace std::chrono_literals;

namespace {
QCoro::Task<int> answerAfter(std::chrono::milliseconds wait, int answer)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(wait);
    co_await timer;
    co_return answer;
}

// Asks a question nobody answers after a wait, as a controller that looks
// something up and then confirms before it writes does.
QCoro::Task<int> askNobody()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(10ms);
    co_await timer;
    QDialog question;
    question.setWindowTitle(QStringLiteral("Delete?"));
    co_return question.exec();
}

// Asks at once, before its first suspension.
QCoro::Task<int> askAtOnce()
{
    QDialog question;
    question.setWindowTitle(QStringLiteral("Now?"));
    co_return question.exec();
}

// Waits for a signal that never comes.
QCoro::Task<void> waitForNothing(QObject *never)
{
    auto renamed = qCoro(never, &QObject::objectNameChanged);
    co_await std::move(renamed);
}
} // namespace

class TstTestApp : public QObject
{
    Q_OBJECT
private slots:
    void runGivesTheTaskResult();
    void unansweredDialogEndsTheWaitAtTheDeadline();
    void stuckTaskEndsTheWaitAfterTheDeadline();
    void watchdogClosesADialogOpenedBeforeTheFirstWait();
    void watchdogClosesADialogOpenedByAClick();
    void watchdogLeavesAnAnsweredDialog();

private:
    // Should the watchdog not act, this closes the dialogs so the case ends
    // (and fails: the expected failure did not come).
    static void closeLateIfNeeded(QObject *context)
    {
        QTimer::singleShot(5000, context, [] { dialog_answer::closeModals(); });
    }

    // Never renamed: the stuck task stays parked on it.
    QObject m_never;
};

void TstTestApp::runGivesTheTaskResult()
{
    QCOMPARE(TestApp::run(answerAfter(10ms, 42)), 42);
}

void TstTestApp::unansweredDialogEndsTheWaitAtTheDeadline()
{
    QElapsedTimer clock;
    clock.start();
    QEXPECT_FAIL("", "nobody answers the dialog, so the wait fails at its deadline", Continue);
    const int answer = TestApp::run(askNobody(), 100ms);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(answer, int(QDialog::Rejected));
    QVERIFY(!QApplication::activeModalWidget());
}

void TstTestApp::stuckTaskEndsTheWaitAfterTheDeadline()
{
    QElapsedTimer clock;
    clock.start();
    QEXPECT_FAIL("", "the task never ends, so the wait fails at its deadline", Continue);
    TestApp::run(waitForNothing(&m_never), 100ms);
    QVERIFY2(clock.elapsed() < 100 + task_wait::kWindUp.count() + 3000, qPrintable(QString::number(clock.elapsed())));
}

void TstTestApp::watchdogClosesADialogOpenedBeforeTheFirstWait()
{
    task_wait::ModalWatchdog watchdog(100ms);
    QObject context;
    closeLateIfNeeded(&context);
    QElapsedTimer clock;
    clock.start();
    QEXPECT_FAIL("", "nobody answers the dialog, so the watchdog fails the test at its deadline", Continue);
    const int answer = TestApp::run(askAtOnce());
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(answer, int(QDialog::Rejected));
    QVERIFY(!QApplication::activeModalWidget());
}

void TstTestApp::watchdogClosesADialogOpenedByAClick()
{
    task_wait::ModalWatchdog watchdog(100ms);
    QObject context;
    closeLateIfNeeded(&context);
    QPushButton button(QStringLiteral("Ask"));
    int answer = -1;
    connect(&button, &QPushButton::clicked, &button, [&answer] {
        QDialog question;
        answer = question.exec();
    });
    button.show();
    QElapsedTimer clock;
    clock.start();
    QEXPECT_FAIL("", "nobody answers the dialog, so the watchdog fails the test at its deadline", Continue);
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(answer, int(QDialog::Rejected));
    QVERIFY(!QApplication::activeModalWidget());
}

void TstTestApp::watchdogLeavesAnAnsweredDialog()
{
    task_wait::ModalWatchdog watchdog(300ms);
    QDialog question;
    QTimer::singleShot(100ms, &question, &QDialog::accept);
    QCOMPARE(question.exec(), int(QDialog::Accepted));
}

QTEST_MAIN(TstTestApp)
#include "tst_test_app.moc"
