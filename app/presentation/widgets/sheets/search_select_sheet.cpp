/*
 * Shows a list of items that typing narrows down, and closes with one of them, a clear marker or
 * nothing. refilter() rebuilds the rows from m_items on each change of the search text, and each
 * row carries the index of its item. Clicks go straight to take(), while Enter, and Space in the
 * list, reach it through eventFilter() and takeHighlighted(). take() stores the item in m_result
 * before it accepts; a cancel leaves m_result invalid.
 */
#include "presentation/widgets/list/line_text_delegate.h"
#include "presentation/widgets/sheets/search_select_sheet.h"

#include "core/calendar/calendar_prefs.h"
#include "l10n/app_localizations.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/keyboard_conventions.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/sheets/bottom_sheet.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// current marks the matching row and does not preselect it. Without an itemLabel the items show
// their own string form.
SearchSelectSheet::SearchSelectSheet(const QString &title, const QVariantList &items,
                                     const QVariant &current, ItemLabel itemLabel, bool allowClear,
                                     QWidget *parent)
    : QDialog(parent)
    , m_items(items)
    , m_current(current)
    , m_itemLabel(std::move(itemLabel))
{
    KeyboardConventions::ensureInstalled();
    setObjectName(QStringLiteral("searchSelectSheet"));
    setWindowFlag(Qt::FramelessWindowHint);
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog#searchSelectSheet { background: white; border-top-left-radius: 18px;"
                                 " border-top-right-radius: 18px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 12);

    auto *handle = new QFrame(this);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(AppColors::css(AppColors::paleGrey)));
    column->addWidget(handle, 0, Qt::AlignHCenter);

    auto *titleLabel = new PlainLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("sheetTitle"));
    titleLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 17px; font-weight: 800;")
                                  .arg(AppColors::css(AppColors::darkText)));
    column->addWidget(titleLabel);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("sheetSearch"));
    m_search->setPlaceholderText(AppLocalizations::of().search());
    m_search->setClearButtonEnabled(false);
    column->addWidget(m_search);

    if (allowClear) {
        m_clear = new QPushButton(AppIcons::icon(QStringLiteral("close"), AppColors::primaryBlue), AppLocalizations::of().dcClear(), this);
        m_clear->setObjectName(QStringLiteral("sheetClear"));
        m_clear->setProperty("kitButton", QStringLiteral("text"));
        // Enter in the search box chooses a row; it never presses a button
        // the focus is not on.
        m_clear->setAutoDefault(false);
        column->addWidget(m_clear, 0, Qt::AlignLeading);
        connect(m_clear, &QPushButton::clicked, this, [this] {
            // Stored before accept(), which emits finished, so a listener that reads result() at
            // once finds the answer. The clear button exists only with allowClear; otherwise
            // m_clear stays null.
            m_result = QString::fromLatin1(kClearResult);
            accept();
        });
    }
    auto *divider = new QFrame(this);
    divider->setProperty("kitDivider", true);
    column->addWidget(divider);

    m_list = new QListWidget(this);
    LineTextDelegate::install(m_list);
    m_list->setObjectName(QStringLiteral("sheetList"));
    m_list->setStyleSheet(QStringLiteral("QListWidget { border: none; background: white; }"
                                         " QListWidget::item { border-bottom: 1px solid %1; padding: 10px 4px; }")
                              .arg(AppColors::css(AppColors::outlineVariant)));
    column->addWidget(m_list, 1);
    m_empty = new PlainLabel(AppLocalizations::of().emptyList(), this);
    m_empty->setObjectName(QStringLiteral("sheetEmpty"));
    m_empty->setProperty("kitText", QStringLiteral("muted"));
    m_empty->setAlignment(Qt::AlignCenter);
    column->addWidget(m_empty, 1);

    m_cancel = new QPushButton(AppLocalizations::of().cancel(), this);
    m_cancel->setObjectName(QStringLiteral("sheetCancel"));
    m_cancel->setProperty("kitButton", QStringLiteral("outlined"));
    m_cancel->setAutoDefault(false);
    column->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    connect(m_search, &QLineEdit::textChanged, this, &SearchSelectSheet::refilter);
    connect(m_list, &QListWidget::itemClicked, this, &SearchSelectSheet::take);
    // Both widgets are watched, since the arrow keys move the focus between them and Enter must
    // work in either.
    m_search->installEventFilter(this);
    m_list->installEventFilter(this);
    // Needs the list and the empty label, so it runs after both are built.
    refilter();
    m_search->setFocus();
}

void SearchSelectSheet::take(QListWidgetItem *row)
{
    // Once the sheet is accepted the first answer stands, and a further click changes nothing. The
    // base class is named because result() of this class returns the chosen item, not the dialog
    // code.
    if (!row || QDialog::result() == QDialog::Accepted)
        return;
    // The stored index is used because the row's position shifts with the filter: if only the
    // third item is shown, it sits in row 0 but carries 2.
    m_result = m_items.value(row->data(Qt::UserRole).toInt());
    accept();
}

bool SearchSelectSheet::takeHighlighted()
{
    QListWidgetItem *row = m_list->currentItem();
    // A list can have a current item that is not highlighted, for instance after merely gaining
    // focus. Enter must not take a row the user does not see marked.
    if (row && !row->isSelected())
        row = nullptr;
    if (!row && m_list->count() == 1)
        row = m_list->item(0);
    if (!row)
        return false;
    take(row);
    return true;
}

void SearchSelectSheet::enterList(int row)
{
    if (m_list->count() == 0)
        return;
    // The focus goes first, as a list that gains it without a current item may pick one itself;
    // the row set afterwards has the last word.
    m_list->setFocus(Qt::TabFocusReason);
    m_list->setCurrentRow(qBound(0, row, m_list->count() - 1));
}

// Returning true ends the key press here; returning false lets the watched widget handle it as
// usual.
bool SearchSelectSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || (watched != m_search && watched != m_list))
        return QDialog::eventFilter(watched, event);
    auto *press = static_cast<QKeyEvent *>(event);
    const int key = press->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || (watched == m_list && key == Qt::Key_Space)) {
        // Handled here either way: the event must not reach the dialog, whose
        // default button would close the sheet with nothing chosen.
        takeHighlighted();
        return true;
    }
    if (watched == m_search) {
        if (key == Qt::Key_Down || key == Qt::Key_PageDown) {
            enterList(0);
            return true;
        }
        if (key == Qt::Key_Up) {
            // The last row, so Up from the search box enters the list from below.
            enterList(m_list->count() - 1);
            return true;
        }
        return false;
    }
    // Covers the first row and also -1, when no row is current. The highlight is removed on the
    // way out, so that Enter in the search box does not take a row the user has left.
    if (key == Qt::Key_Up && m_list->currentRow() <= 0) {
        m_list->setCurrentRow(-1);
        m_search->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    // Typing in the list goes on filtering.
    const QString typed = press->text();
    // Keys with Ctrl or Alt stay with the list as shortcuts, and Backspace stays there too, since
    // its text is a control character and not printable. Space never gets this far, as it takes
    // the row above.
    if (!typed.isEmpty() && typed.at(0).isPrint() && !(press->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        m_search->setFocus(Qt::OtherFocusReason);
        // The same press now passes through this filter again with the search box as the watched
        // widget, which lets a printable key through to be inserted.
        QCoreApplication::sendEvent(m_search, event);
        return true;
    }
    return false;
}

// Both sides are converted, so digits typed in the language's form also find a label with Latin
// ones. Only the blank test trims: "ab " with its trailing space does not find the label "ab".
bool SearchSelectSheet::passes(const QString &label, const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return true;
    // A number shown in the language's digits is found by Latin ones too.
    return CalendarPrefs::latinDigits(label).toLower().contains(CalendarPrefs::latinDigits(typed).toLower());
}

// Clearing deletes the old rows along with any highlight, so no row pointer may be kept across a
// call.
void SearchSelectSheet::refilter()
{
    m_list->clear();
    const QString typed = m_search->text();
    for (int i = 0; i < m_items.size(); ++i) {
        const QString label = m_itemLabel ? m_itemLabel(m_items.at(i)) : m_items.at(i).toString();
        if (!passes(label, typed))
            continue;
        // Passing the list to the constructor appends the row. Its text may differ from the label
        // after isolation, so code that needs the label has to go back to m_items.
        auto *row = new QListWidgetItem(isolateLatin(label, m_list->layoutDirection()), m_list);
        row->setData(Qt::UserRole, i);
        QFont f = row->font();
        f.setPixelSize(15);
        // An invalid current value marks no row, and if several items equal it, each of them is
        // marked.
        const bool isCurrent = m_current.isValid() && m_items.at(i) == m_current;
        f.setWeight(isCurrent ? QFont::ExtraBold : QFont::DemiBold);
        row->setFont(f);
        if (isCurrent) {
            row->setIcon(AppIcons::icon(QStringLiteral("check"), AppColors::primaryBlue));
            row->setForeground(AppColors::color(AppColors::darkText));
            row->setBackground(AppColors::withOpacity(AppColors::lightBlue, 0.08));
        }
    }
    // Exactly one of the two is shown, and both have the same stretch, so the message takes the
    // place of the list.
    const bool none = m_list->count() == 0;
    m_list->setVisible(!none);
    m_empty->setVisible(none);
}

// Works the labels out again from m_items through the stored index, which gives them without the
// isolation added for display.
QStringList SearchSelectSheet::visibleLabels() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i) {
        const int index = m_list->item(i)->data(Qt::UserRole).toInt();
        out << (m_itemLabel ? m_itemLabel(m_items.at(index)) : m_items.at(index).toString());
    }
    return out;
}

void SearchSelectSheet::showEvent(QShowEvent *event)
{
    // Done on each show and not in the constructor, as the window may have changed its size in
    // between.
    anchor();
    QDialog::showEvent(event);
}

void SearchSelectSheet::anchor()
{
    BottomSheet::anchorToWindowBottom(this, 0.78);
}
