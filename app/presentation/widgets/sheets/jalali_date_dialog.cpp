/*
 * Picks a Jalali date from three combo boxes, with m_selection as the one state behind them. A
 * pick arrives through activated in one of the choose methods, which changes its part of
 * m_selection, keeps the day inside the month and calls rebuild(). The lists are filled from
 * m_selection and are not read back except for the picked item's data. Confirm and Cancel only
 * close the dialog, so the caller has to look at the dialog's result code before using the date.
 */
#include "presentation/widgets/sheets/jalali_date_dialog.h"

#include "l10n/app_localizations.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/keyboard_conventions.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The item text is for the eye; the plain number travels as item data, which the handlers read
// back. A selected value outside from..to is not found, and the list then shows no choice.
void fill(QComboBox *list, int from, int to, int selected)
{
    // Clearing and refilling would otherwise announce index changes that no user made.
    const QSignalBlocker block(list);
    list->clear();
    // In the language's digits, as every other figure.
    for (int n = from; n <= to; ++n)
        list->addItem(wholeNumberText(n), n);
    list->setCurrentIndex(list->findData(selected));
}
} // namespace

// An invalid initial date opens the dialog on today.
JalaliDateDialog::JalaliDateDialog(const QDate &initial, QWidget *parent)
    : QDialog(parent)
    , m_selection(JalaliDate::fromGregorian(initial.isValid() ? initial : QDate::currentDate()))
{
    KeyboardConventions::ensureInstalled();
    setObjectName(QStringLiteral("jalaliDateDialog"));
    setWindowTitle(AppLocalizations::of().sysCalendarJalali());
    setModal(true);
    auto *column = new QVBoxLayout(this);
    auto *title = new PlainLabel(AppLocalizations::of().sysCalendarJalali(), this);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700;"));
    column->addWidget(title);
    auto *row = new QHBoxLayout;
    m_year = new QComboBox(this);
    m_year->setObjectName(QStringLiteral("jalaliYear"));
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("jalaliMonth"));
    m_day = new QComboBox(this);
    m_day->setObjectName(QStringLiteral("jalaliDay"));
    for (QComboBox *list : {m_year, m_month, m_day})
        row->addWidget(list);
    column->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(AppLocalizations::of().cancel(), this);
    m_confirm = new QPushButton(AppLocalizations::of().confirm(), this);
    for (QPushButton *b : {m_cancel, m_confirm}) {
        b->setProperty("kitButton", QStringLiteral("text"));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    // Enter in the day lists takes the date shown.
    m_confirm->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    // activated comes from the user's choice only, so the index set in rebuild() cannot call back
    // into here.
    connect(m_year, &QComboBox::activated, this, [this](int i) { chooseYear(m_year->itemData(i).toInt()); });
    connect(m_month, &QComboBox::activated, this, [this](int i) { chooseMonth(m_month->itemData(i).toInt()); });
    connect(m_day, &QComboBox::activated, this, [this](int i) { chooseDay(m_day->itemData(i).toInt()); });
    rebuild();
}

void JalaliDateDialog::chooseYear(int year)
{
    m_selection.year = year;
    // Day 30 of month 12 in a leap year becomes 29 when the new year is a common one.
    m_selection.day = qMin(m_selection.day, JalaliDate::daysInMonth(year, m_selection.month));
    rebuild();
}

void JalaliDateDialog::chooseMonth(int month)
{
    m_selection.month = month;
    // Day 31 of month 6 becomes 30 when month 7 is chosen, since that month has no 31.
    m_selection.day = qMin(m_selection.day, JalaliDate::daysInMonth(m_selection.year, month));
    rebuild();
}

void JalaliDateDialog::chooseDay(int day)
{
    m_selection.day = qBound(1, day, JalaliDate::daysInMonth(m_selection.year, m_selection.month));
    rebuild();
}

// For the year 1403 the year list runs from 1383 to 1423. The day list gets as many rows as the
// month has days, so the day must be clamped before this runs.
void JalaliDateDialog::rebuild()
{
    // The year list is centred on the selection again after every change.
    fill(m_year, m_selection.year - 20, m_selection.year + 20, m_selection.year);
    fill(m_month, 1, 12, m_selection.month);
    fill(m_day, 1, JalaliDate::daysInMonth(m_selection.year, m_selection.month), m_selection.day);
}
