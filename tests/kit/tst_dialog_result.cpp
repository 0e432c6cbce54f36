// A sheet's answer as a task: the result code it closed with, and a rejection
// when it goes without one together with its window, so the waiting task ends
// instead of staying suspended.
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QtTest>

#include <memory>

namespace {
QCoro::Task<void> runSheet(TitledSheet *sheet, int *result, bool *ended)
{
    *result = co_await TitledSheet::run(sheet);
    *ended = true;
}
} // namespace

class TestDialogResult : public QObject
{
    Q_OBJECT
private slots:
    void sheetAnswers_data();
    void sheetAnswers();
};

void TestDialogResult::sheetAnswers_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<int>("expected");
    QTest::newRow("accepted") << QStringLiteral("accept") << int(QDialog::Accepted);
    QTest::newRow("dismissed with Escape") << QStringLiteral("escape") << int(QDialog::Rejected);
    QTest::newRow("its window closed") << QStringLiteral("close window") << int(QDialog::Rejected);
}

void TestDialogResult::sheetAnswers()
{
    QFETCH(QString, ending);
    QFETCH(int, expected);
    auto window = std::make_unique<QWidget>();
    window->resize(800, 600);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QPointer<TitledSheet> sheet = new TitledSheet(QStringLiteral("Pick"), 0.5, window.get());

    int result = -1;
    bool ended = false;
    QCoro::Task<void> task = runSheet(sheet, &result, &ended);
    QTRY_VERIFY(sheet && sheet->isVisible());
    if (ending == u"accept")
        sheet->accept();
    else if (ending == u"escape")
        QTest::keyClick(sheet, Qt::Key_Escape);
    else
        window.reset();

    QTRY_VERIFY(ended);
    QCOMPARE(result, expected);
    // The sheet goes once it has answered.
    QTRY_VERIFY(!sheet);
}

QTEST_MAIN(TestDialogResult)
#include "tst_dialog_result.moc"
