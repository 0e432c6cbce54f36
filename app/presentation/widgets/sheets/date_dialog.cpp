/*
 * Lets the user pick one Gregorian day from a month grid, with menus to jump to a year or month.
 * m_state holds the truth: the month on display and the chosen day, which may be empty and need
 * not lie in that month. Menus change the month through showMonthOf(), the grid and its keys
 * change the day through select(), and refresh() then writes the chips and the footer from
 * m_state. apply() accepts the dialog only while a day is chosen, and the caller reads the result
 * from state().
 */
#include "presentation/widgets/sheets/date_dialog.h"

#include "presentation/theme/app_colors.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/keyboard_conventions.h"

#include <QCalendar>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

// Both ends can be chosen. The grid and select() use the same two limits.
const QDate DateDialog::kFirstSelectable(1900, 1, 1);
const QDate DateDialog::kLastSelectable(2100, 12, 31);

namespace {
QToolButton *chip(QWidget *parent, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    // InstantPopup opens the menu on a press, so the chips need no click handler of their own.
    b->setPopupMode(QToolButton::InstantPopup);
    b->setFixedHeight(44);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setStyleSheet(QStringLiteral("QToolButton { background: white; border: none; border-radius: 14px;"
                                    " color: %1; font-size: 16px; font-weight: 800; padding: 0 12px; }"
                                    " QToolButton::menu-indicator { subcontrol-position: right center; }")
                         .arg(AppColors::css(AppColors::darkTeal))
                     + AppThemes::focusRing(QStringLiteral("QToolButton"), 14));
    return b;
}
} // namespace

// Both ends are included: for a day in 2025 the list runs from 2022 to 2032.
QList<int> DateDialog::yearChoices(const QDate &today)
{
    QList<int> years;
    for (int y = today.year() - 3; y <= today.year() + 7; ++y)
        years << y;
    return years;
}

DateDialog::DateDialog(const QDate &initial, QWidget *parent)
    : QDialog(parent)
{
    KeyboardConventions::ensureInstalled();
    setObjectName(QStringLiteral("dateDialog"));
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog#dateDialog { background: white; border-radius: 18px; }"));
    // An invalid initial date is replaced by today, so the dialog opens with a day chosen and
    // Apply works at once.
    const QDate start = initial.isValid() ? initial : QDate::currentDate();
    m_state.selected = start;
    m_state.displayedMonth = QDate(start.year(), start.month(), 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);

    auto *header = new QWidget(this);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("background: %1; border-radius: 16px;").arg(AppColors::css(AppColors::cream)));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(6, 6, 6, 6);
    m_yearChip = chip(header, QStringLiteral("yearChip"));
    m_monthChip = chip(header, QStringLiteral("monthChip"));
    headerRow->addWidget(m_yearChip);
    headerRow->addWidget(m_monthChip);
    column->addWidget(header);

    auto *yearMenu = new QMenu(m_yearChip);
    // The menu is filled once. The grid can reach years outside it, and the year chip shows those
    // as well, since its text comes from the displayed month.
    for (int year : yearChoices())
        yearMenu->addAction(wholeNumberText(year), this, [this, year] { showYear(year); });
    m_yearChip->setMenu(yearMenu);
    auto *monthMenu = new QMenu(m_monthChip);
    const QLocale locale;
    // Only the month's name is used, so the year 2001 has no effect on the text.
    for (int month = 1; month <= 12; ++month)
        monthMenu->addAction(locale.toString(QDate(2001, month, 1), QStringLiteral("MMM")), this,
                             [this, month] { showMonth(month); });
    m_monthChip->setMenu(monthMenu);

    auto *weekdays = new QWidget(this);
    weekdays->setAttribute(Qt::WA_StyledBackground);
    weekdays->setStyleSheet(QStringLiteral("background: %1; border-radius: 14px;").arg(AppColors::css(AppColors::cream)));
    auto *weekRow = new QHBoxLayout(weekdays);
    // These letters stand in for the grid's own header, which is hidden below. They begin with
    // Monday and have to agree with setFirstDayOfWeek().
    for (const char *letter : {"M", "T", "W", "T", "F", "S", "S"}) {
        auto *l = new PlainLabel(QString::fromLatin1(letter), weekdays);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; background: transparent;")
                             .arg(AppColors::css(AppColors::greyGreen)));
        weekRow->addWidget(l);
    }
    column->addWidget(weekdays);

    m_grid = new QCalendarWidget(this);
    m_grid->setObjectName(QStringLiteral("monthGrid"));
    // The year and month that the grid reports are then Gregorian, as the QDate built from them in
    // the page handler requires.
    m_grid->setCalendar(QCalendar(QCalendar::System::Gregorian));
    m_grid->setNavigationBarVisible(false);
    m_grid->setHorizontalHeaderFormat(QCalendarWidget::NoHorizontalHeader);
    m_grid->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_grid->setFirstDayOfWeek(Qt::Monday);
    m_grid->setGridVisible(false);
    m_grid->setDateRange(kFirstSelectable, kLastSelectable);
    m_grid->setStyleSheet(QStringLiteral("QCalendarWidget QAbstractItemView { background: white; color: %1;"
                                         " font-weight: 600; selection-background-color: %2;"
                                         " selection-color: black; border-radius: 14px; }")
                              .arg(AppColors::css(AppColors::darkTeal), AppColors::css(AppColors::amber)));
    // QCalendarWidget paints weekends in red by default; this gives them the colour of the other
    // days.
    QTextCharFormat weekend;
    weekend.setForeground(AppColors::color(AppColors::darkTeal));
    m_grid->setWeekdayTextFormat(Qt::Saturday, weekend);
    m_grid->setWeekdayTextFormat(Qt::Sunday, weekend);
    QTextCharFormat today;
    today.setFontWeight(QFont::Bold);
    m_grid->setDateTextFormat(QDate::currentDate(), today);
    column->addWidget(m_grid);
    // After clear() the grid still holds its old date, so a click on that same day brings no
    // selectionChanged. The clicked signal is what chooses it again.
    connect(m_grid, &QCalendarWidget::clicked, this, &DateDialog::select);
    // A day reached with the arrow keys is the day chosen, as a click is.
    connect(m_grid, &QCalendarWidget::selectionChanged, this, [this] { select(m_grid->selectedDate()); });
    // Enter on a day (or a double click) takes it.
    connect(m_grid, &QCalendarWidget::activated, this, [this](const QDate &date) {
        // select() has to run first: after clear() nothing is chosen, and apply() alone would
        // leave the dialog open.
        select(date);
        apply();
    });
    // The grid also turns pages by itself, for instance when the arrow keys cross the end of a
    // month. The chips follow through this handler.
    connect(m_grid, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        m_state.displayedMonth = QDate(year, month, 1);
        refresh();
    });

    auto *footerRow = new QHBoxLayout;
    m_footer = new PlainLabel(this);
    m_footer->setObjectName(QStringLiteral("selectedDate"));
    m_footer->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(AppColors::css(AppColors::greyGreen)));
    footerRow->addWidget(m_footer, 1);
    m_clear = new QPushButton(QStringLiteral("Clear"), this);
    m_clear->setProperty("kitButton", QStringLiteral("text"));
    footerRow->addWidget(m_clear);
    column->addLayout(footerRow);
    auto *buttons = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid %1; border-radius: 12px;"
                                           " padding: 10px; color: %2; }")
                                .arg(AppColors::css(AppColors::beige), AppColors::css(AppColors::darkTeal)));
    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    m_apply->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 12px;"
                                          " padding: 10px; color: white; }")
                               .arg(AppColors::css(AppColors::darkTeal)));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them instead of taking the day.
    for (QPushButton *b : {m_clear, m_cancel, m_apply})
        b->setAutoDefault(false);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_apply, 1);
    column->addLayout(buttons);
    connect(m_clear, &QPushButton::clicked, this, &DateDialog::clear);
    // Cancelling does not put m_state back, so state() is a result only when the dialog was
    // accepted.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, &DateDialog::apply);

    // For today's date the grid may already have this selection and send no signal. The
    // showMonthOf() call after it refreshes the chips and the footer in either case.
    m_grid->setSelectedDate(start);
    showMonthOf(m_state.displayedMonth);
    // The dialog opens on the days: the arrows move the day at once.
    m_grid->setFocus();
}

// Only the page moves; the chosen day stays. From March 2025, showYear(2027) shows March 2027
// while the footer keeps its date.
void DateDialog::showYear(int year)
{
    showMonthOf(QDate(year, m_state.displayedMonth.month(), 1));
}

// Building on day 1 gives a valid date in every month, where a day such as 31 would fail in
// February.
void DateDialog::showMonth(int month)
{
    showMonthOf(QDate(m_state.displayedMonth.year(), month, 1));
}

void DateDialog::showMonthOf(const QDate &firstOfMonth)
{
    m_state.displayedMonth = firstOfMonth;
    // If the page really changes, the grid calls back through currentPageChanged, which stores the
    // same month again. If it is already on that page no signal comes, so refresh() is called here
    // too.
    m_grid->setCurrentPage(firstOfMonth.year(), firstOfMonth.month());
    refresh();
}

void DateDialog::select(const QDate &date)
{
    // An invalid or out-of-range date is ignored and the earlier choice stays.
    if (!date.isValid() || date < kFirstSelectable || date > kLastSelectable)
        return;
    m_state.selected = date;
    // setSelectedDate() sends selectionChanged, which calls select() again with the same date.
    // That inner call finds the dates equal and goes no deeper.
    if (m_grid->selectedDate() != date)
        m_grid->setSelectedDate(date);
    refresh();
}

// Only m_state is emptied; the grid keeps its own date. The footer goes back to its prompt, and
// apply() does nothing until a day is chosen again.
void DateDialog::clear()
{
    m_state.selected.reset();
    refresh();
}

void DateDialog::apply()
{
    // Nothing selected: the dialog stays open.
    if (!m_state.selected)
        return;
    accept();
}

// Needed after each change to m_state, as the labels do not follow it by themselves. It leaves the
// grid alone, so it can run inside the grid's signal handlers without starting another round. With
// March 2025 on display and 20 February 2025 chosen, the chips show March and 2025 while the
// footer still shows the February day.
void DateDialog::refresh()
{
    const QLocale locale;
    m_yearChip->setText(wholeNumberText(m_state.displayedMonth.year()));
    m_monthChip->setText(locale.toString(m_state.displayedMonth, QStringLiteral("MMM")));
    m_footer->setText(m_state.selected ? locale.toString(*m_state.selected, QStringLiteral("d MMM yyyy"))
                                       : QStringLiteral("Select date"));
}
