/*
 * Drives the Jalali and the Gregorian date dialog, and checks the side on which a date field
 * stands. Some tests build a dialog on the stack and question it directly. Others call
 * pickPreferredDate, which picks the dialog from the stored "calendar_type" (0 Jalali, 1
 * Gregorian) and gives back a task with an optional date. Those need a fixed order: store the
 * setting, register the answer that will press a button or key, then wait on the task, since the
 * wait ends only once the dialog has been answered. init() renews the store and the locale before
 * each test row.
 */
#include "core/calendar/jalali_date.h"
#include "core/container/get_it.h"
#include "fake_plugins.h"
#include "presentation/widgets/sheets/date_dialog.h"
#include "presentation/widgets/fields/date_pickers.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/sheets/jalali_date_dialog.h"
#include "task_wait.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QCoro/QCoroTask>
#include <QtTest>

namespace {
// Reads the numbers kept as item data, not the texts shown, so a test can tell that the values
// behind a list were cut along with its rows.
QList<int> listValues(QComboBox *list)
{
    QList<int> out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemData(i).toInt();
    return out;
}
} // namespace

class TstDatePickers : public QObject
{
    Q_OBJECT
private:
    // Shared with the container, so a value a test writes here is the one the code under test
    // reads through getIt.
    std::shared_ptr<FakeSettingsStore> m_store;

private slots:
    // A date has no right-to-left letter; it still stands on the page's reading side.
    void dateFieldFollowsThePageSide_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<Qt::Alignment>("side");
        QTest::newRow("Persian form") << Qt::RightToLeft << Qt::Alignment(Qt::AlignRight);
        QTest::newRow("English form") << Qt::LeftToRight << Qt::Alignment(Qt::AlignLeft);
    }
    void dateFieldFollowsThePageSide()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(Qt::Alignment, side);
        QWidget page;
        // Set before the field is made: a child widget without a direction of its own takes its
        // parent's.
        page.setLayoutDirection(direction);
        auto *field = new SystemDateField(QStringLiteral("Date"), QStringLiteral("2024-02-29"), {}, true, &page);
        const Qt::Alignment shown = field->valueLabel()->alignment();
        // Without AlignAbsolute Qt mirrors left and right in a right-to-left widget, so AlignRight
        // would be drawn on the left.
        QVERIFY(shown & Qt::AlignAbsolute);
        // AlignHorizontal_Mask contains AlignAbsolute itself, so that bit is taken out before the
        // side is compared; the vertical flags fall away with the mask.
        QCOMPARE(shown & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute, side);
    }
    void init()
    {
        // The container outlives a single test, so the former store is dropped before a new one is
        // registered.
        getIt.reset();
        m_store = std::make_shared<FakeSettingsStore>();
        getIt.registerSingleton<SettingsStorePlugin>(m_store);
        // Month names and footers are compared as English text, and QLocale() in the tests reads
        // this default.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanupTestCase() { getIt.reset(); }

    void jalaliStartsAtInitialDate()
    {
        // 1403/01/01 is 2024-03-20, so four days later is 1403/01/05.
        JalaliDateDialog dialog(QDate(2024, 3, 24));
        QCOMPARE(dialog.selection(), (JalaliDate{1403, 1, 5}));
        // Twenty years on either side of the chosen one: 1403 - 20 = 1383 is the first entry, and
        // 20 + 1 + 20 makes 41.
        QCOMPARE(dialog.yearList()->count(), 41);
        QCOMPARE(dialog.yearList()->currentText(), QStringLiteral("1403"));
        QCOMPARE(dialog.yearList()->itemText(0), QStringLiteral("1383"));
        QCOMPARE(dialog.monthList()->currentText(), QStringLiteral("1"));
        QCOMPARE(dialog.dayList()->count(), 31);
        QCOMPARE(dialog.selectedDate(), QDate(2024, 3, 24));
    }

    void jalaliClampsDay_data()
    {
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<JalaliDate>("expected");
        QTest::addColumn<int>("days");
        // 1403/06/31 is 2024-09-21.
        QTest::newRow("31 into month 7") << QDate(2024, 9, 21) << 1403 << 7 << JalaliDate{1403, 7, 30} << 30;
        // Month 12 has 29 days in a common year such as 1402 and 30 in a leap year such as 1403;
        // months 1 to 6 have 31, and 7 to 11 have 30.
        QTest::newRow("month 12 of 1402") << QDate(2024, 9, 21) << 1402 << 12 << JalaliDate{1402, 12, 29} << 29;
        QTest::newRow("month 12 of 1403") << QDate(2024, 9, 21) << 1403 << 12 << JalaliDate{1403, 12, 30} << 30;
        QTest::newRow("month 2 keeps 31") << QDate(2024, 9, 21) << 1403 << 2 << JalaliDate{1403, 2, 31} << 31;
    }

    void jalaliClampsDay()
    {
        QFETCH(QDate, initial);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(JalaliDate, expected);
        QFETCH(int, days);
        JalaliDateDialog dialog(initial);
        QCOMPARE(dialog.selection(), (JalaliDate{1403, 6, 31}));
        // The month goes first, so the 1402 row passes through 1403/12, which has 30 days, before
        // the year brings it down to 29.
        dialog.chooseMonth(month);
        dialog.chooseYear(year);
        QCOMPARE(dialog.selection(), expected);
        QCOMPARE(dialog.dayList()->count(), days);
        QCOMPARE(dialog.dayList()->currentText(), QString::number(expected.day));
    }

    void jalaliClampThroughTheList()
    {
        JalaliDateDialog dialog(QDate(2024, 9, 21));
        dialog.show();
        QComboBox *month = dialog.monthList();
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // signal is sent by hand on the next line.
        month->setCurrentIndex(month->findData(7));
        emit month->activated(month->currentIndex());
        QCOMPARE(dialog.selection().day, 30);
        QCOMPARE(listValues(dialog.dayList()).constLast(), 30);
    }

    void yearListFollowsTheChoice()
    {
        JalaliDateDialog dialog(QDate(2024, 3, 20));
        dialog.chooseYear(1383);
        QCOMPARE(dialog.yearList()->itemText(0), QStringLiteral("1363"));
        // 1363 was not in the first list, which began at 1383. It can be reached only because
        // choosing 1383 built the list anew around that year.
        dialog.chooseYear(1363);
        QCOMPARE(dialog.selection().year, 1363);
    }

    void pickJalaliConfirmWithoutChange()
    {
        m_store->setValue(QStringLiteral("calendar_type"), 0);
        // Registered before the wait begins, as nothing after waitFor runs while the dialog is
        // open. Confirming untouched must bring 2024-05-17 back unchanged through its Jalali form,
        // 1403/02/28.
        dialog_answer::whenShown<JalaliDateDialog>([](JalaliDateDialog *d) { QTest::mouseClick(d->confirmButton(), Qt::LeftButton); });
        const auto picked = task_wait::waitFor(pickPreferredDate(nullptr, QDate(2024, 5, 17)));
        QCOMPARE(picked, std::optional<QDate>(QDate(2024, 5, 17)));
    }

    void pickJalaliEscapeGivesNone()
    {
        m_store->setValue(QStringLiteral("calendar_type"), 0);
        dialog_answer::whenShown<JalaliDateDialog>([](JalaliDateDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
        // Leaving with Escape gives an empty optional, not the initial date, so a caller can tell
        // it from a confirmed, unchanged choice.
        QVERIFY(!task_wait::waitFor(pickPreferredDate(nullptr, QDate(2024, 5, 17))).has_value());
    }

    void pickGregorianApply()
    {
        m_store->setValue(QStringLiteral("calendar_type"), 1);
        dialog_answer::whenShown<DateDialog>([](DateDialog *d) {
            d->select(QDate(2024, 5, 20));
            QTest::mouseClick(d->applyButton(), Qt::LeftButton);
        });
        const auto picked = task_wait::waitFor(pickPreferredDate(nullptr, QDate(2024, 5, 17)));
        QCOMPARE(picked, std::optional<QDate>(QDate(2024, 5, 20)));
    }

    // The dialog opens on the days; the arrow keys choose the day Apply takes.
    void gregorianPickByKeys_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("none") << QList<int>{} << QDate(2024, 5, 17);
        QTest::newRow("next day") << QList<int>{Qt::Key_Right} << QDate(2024, 5, 18);
        QTest::newRow("week back") << QList<int>{Qt::Key_Up} << QDate(2024, 5, 10);
        // The steps count from 17 May: 17 + 7 + 7 - 1 = 30. In the next row 17 + 21 = 38, which is
        // 7 June after the 31 days of May.
        QTest::newRow("two weeks on, a day back") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Left} << QDate(2024, 5, 30);
        QTest::newRow("across the month end")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << QDate(2024, 6, 7);
    }
    void gregorianPickByKeys()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QDate, expected);
        m_store->setValue(QStringLiteral("calendar_type"), 1);
        // Filled inside the answer and checked after the wait, because a failed QVERIFY in the
        // lambda would leave only the lambda, with the dialog still open.
        bool onTheDays = false;
        QString footer;
        dialog_answer::whenShown<DateDialog>([&](DateDialog *d) {
            QWidget *focus = d->focusWidget();
            // The calendar hands its focus to a view inside it, so a descendant of the grid counts
            // as well as the grid itself.
            onTheDays = focus && (focus == d->grid() || d->grid()->isAncestorOf(focus));
            // Escape closes the dialog so that the wait below can end and the failure is reported
            // there.
            if (!onTheDays)
                return QTest::keyClick(d, Qt::Key_Escape);
            for (int key : keys)
                QTest::keyClick(focus, Qt::Key(key));
            // Read before Apply closes the dialog.
            footer = d->footerLabel()->text();
            QTest::mouseClick(d->applyButton(), Qt::LeftButton);
        });
        const auto picked = task_wait::waitFor(pickPreferredDate(nullptr, QDate(2024, 5, 17)));
        QVERIFY2(onTheDays, "the dialog does not open on the day grid");
        QCOMPARE(footer, QLocale().toString(expected, QStringLiteral("d MMM yyyy")));
        QCOMPARE(picked, std::optional<QDate>(expected));
    }

    void gregorianDialogDimsTheWindow()
    {
        m_store->setValue(QStringLiteral("calendar_type"), 1);
        QWidget window;
        window.resize(800, 600);
        window.show();
        bool dimmed = false;
        dialog_answer::whenShown<DateDialog>([&](DateDialog *d) {
            auto *barrier = window.findChild<QWidget *>(QStringLiteral("dateDialogBarrier"));
            // isVisible() is true only under a shown window, hence window.show() above. The
            // barrier must be looked at here, while the dialog is still open.
            dimmed = barrier && barrier->isVisible() && barrier->geometry() == window.rect();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QVERIFY(!task_wait::waitFor(pickPreferredDate(&window, QDate(2024, 5, 17))).has_value());
        QVERIFY(dimmed);
        // Retried while events run, since the barrier may go a little after the task has ended.
        QTRY_VERIFY(!window.findChild<QWidget *>(QStringLiteral("dateDialogBarrier")));
    }

    void gregorianApplyAfterClearStaysOpen()
    {
        DateDialog dialog(QDate(2024, 5, 17));
        dialog.show();
        QCOMPARE(dialog.footerLabel()->text(), QStringLiteral("17 May 2024"));
        QTest::mouseClick(dialog.clearButton(), Qt::LeftButton);
        QCOMPARE(dialog.footerLabel()->text(), QStringLiteral("Select date"));
        QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        // A dialog that was never closed also reports Rejected, so this rules out an acceptance,
        // while isVisible() shows that it stayed open.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void gregorianCancelGivesNone()
    {
        m_store->setValue(QStringLiteral("calendar_type"), 1);
        dialog_answer::whenShown<DateDialog>([](DateDialog *d) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); });
        QVERIFY(!task_wait::waitFor(pickPreferredDate(nullptr, QDate(2024, 5, 17))).has_value());
    }

    void gregorianHeaderAndGrid()
    {
        DateDialog dialog(QDate(2024, 5, 17));
        // The displayed month is held as its first day, so 17 May becomes 1 May. Changing the year
        // keeps the month and changing the month keeps the year.
        QCOMPARE(dialog.state().displayedMonth, QDate(2024, 5, 1));
        QCOMPARE(dialog.yearChip()->text(), QStringLiteral("2024"));
        QCOMPARE(dialog.monthChip()->text(), QStringLiteral("May"));
        // The week starts on Monday even though the default locale set in init(), that of the
        // United States, starts it on Sunday.
        QCOMPARE(dialog.grid()->firstDayOfWeek(), Qt::Monday);
        QVERIFY(!dialog.grid()->isNavigationBarVisible());
        dialog.showYear(2030);
        QCOMPARE(dialog.state().displayedMonth, QDate(2030, 5, 1));
        dialog.showMonth(1);
        QCOMPARE(dialog.state().displayedMonth, QDate(2030, 1, 1));
        QCOMPARE(dialog.grid()->yearShown(), 2030);
        QCOMPARE(dialog.grid()->monthShown(), 1);
    }

    void yearChoicesCountFromToday()
    {
        const QList<int> years = DateDialog::yearChoices(QDate(2026, 6, 1));
        QCOMPARE(years.size(), 11);
        // Three years back and seven ahead of the given day: 2026 - 3 = 2023 and 2026 + 7 = 2033,
        // 11 with the year itself.
        QCOMPARE(years.constFirst(), 2023);
        QCOMPARE(years.constLast(), 2033);
        // A displayed year far away still shows on the chip.
        DateDialog dialog(QDate(2040, 2, 2));
        QCOMPARE(dialog.yearChip()->text(), QStringLiteral("2040"));
        QVERIFY(!DateDialog::yearChoices().contains(2040));
    }

    void selectableRange()
    {
        DateDialog dialog(QDate(2100, 12, 1));
        dialog.select(QDate(2100, 12, 31));
        QCOMPARE(dialog.state().selected, std::optional<QDate>(QDate(2100, 12, 31)));
        // One day past the last selectable date: the call leaves the earlier selection standing
        // and does not empty it.
        dialog.select(QDate(2101, 1, 1));
        QCOMPARE(dialog.state().selected, std::optional<QDate>(QDate(2100, 12, 31)));
        QCOMPARE(dialog.grid()->maximumDate(), QDate(2100, 12, 31));
        QCOMPARE(dialog.grid()->minimumDate(), QDate(1900, 1, 1));
    }
};

QTEST_MAIN(TstDatePickers)
#include "tst_date_pickers.moc"
