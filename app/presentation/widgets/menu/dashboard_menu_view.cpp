/*
 * Puts a search field above a grid of menu tiles and keeps the two in step. Sections flow from the
 * model through the filter into the grid; a tap goes the other way, from a grid index back to the
 * item whose callback runs. Typed text is only reported through the callback, and the filter
 * follows once setState() brings the text back, while clearing takes effect at once. The lists of
 * shown items and titles are read from the filter, so they hold what the query has left.
 */
#include "presentation/widgets/menu/dashboard_menu_view.h"

#include "l10n/app_localizations.h"
#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/menu/dashboard_menu_filter.h"
#include "presentation/widgets/menu/dashboard_menu_grid.h"
#include "presentation/widgets/menu/dashboard_menu_model.h"
#include "presentation/widgets/plain_label.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

DashboardMenuView::DashboardMenuView(QList<DashboardMenuSection> sections, QString searchHint,
                                     SearchChanged onSearchChanged, QString searchText, QString noMatchText,
                                     QWidget *header, QWidget *parent)
    : QWidget(parent)
    , m_onSearchChanged(std::move(onSearchChanged))
    , m_searchText(std::move(searchText))
{
    const AppDimens &d = AppDimens::current();
    auto *column = new QVBoxLayout(this);
    const int inset = qRound(d.space16);
    column->setContentsMargins(inset, inset, inset, 0);
    column->setSpacing(0);
    if (header) {
        header->setParent(this);
        column->addWidget(header);
        column->addSpacing(qRound(d.space12));
    }

    m_searchCtrl = new QLineEdit(m_searchText, this);
    m_searchCtrl->setObjectName(QStringLiteral("menuSearch"));
    m_searchCtrl->setPlaceholderText(searchHint);
    // The focused border is 1px wider and its padding 1px smaller (2 + 5 against 1 + 6), so the
    // text doesn't move when focus comes or goes.
    m_searchCtrl->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; border: 1px solid %1; border-radius: 8px; padding: 6px; }"
                       "QLineEdit:focus { border: 2px solid %2; padding: 5px; }")
            .arg(AppColors::css(AppColors::outlineVariant), AppColors::css(AppColors::primaryBlue)));
    m_searchCtrl->addAction(AppIcons::icon(QStringLiteral("search"), AppColors::mutedGrey), QLineEdit::LeadingPosition);
    m_clearAction = m_searchCtrl->addAction(AppIcons::icon(QStringLiteral("close"), AppColors::mutedGrey),
                                            QLineEdit::TrailingPosition);
    m_clearAction->setToolTip(AppLocalizations::of().homeSearchClear());
    // The initial text went in before textChanged was connected, so the first visibility is set by
    // hand.
    m_clearAction->setVisible(!m_searchText.isEmpty());
    connect(m_clearAction, &QAction::triggered, this, [this] { _clear(); });
    // The clear button follows the field's content, whoever changed it.
    connect(m_searchCtrl, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_clearAction->setVisible(!text.isEmpty()); });
    // textEdited fires for the user's edits but not for setText(), so text that setState() writes
    // into the field isn't reported back to the parent.
    connect(m_searchCtrl, &QLineEdit::textEdited, this, [this](const QString &text) { _onChanged(text); });
    column->addWidget(m_searchCtrl);
    column->addSpacing(qRound(d.space12));

    m_model = new DashboardMenuModel(this);
    m_model->setSections(std::move(sections));
    m_filter = new DashboardMenuFilter(this);
    m_filter->setSourceModel(m_model);
    m_content = new QStackedWidget(this);
    m_grid = new DashboardMenuGrid(m_content);
    m_grid->setModel(m_filter);
    connect(m_grid, &DashboardMenuGrid::tileTapped, this, &DashboardMenuView::tap);
    // Typing over the grid filters it: the keys go to the search field.
    connect(m_grid, &DashboardMenuGrid::searchKeyTyped, this,
            [this](int key, Qt::KeyboardModifiers modifiers, const QString &text) {
                // Focus moves first, so the keys that follow reach the field directly. The key
                // that started it was delivered to the grid and is sent again here, or the first
                // letter would be lost.
                m_searchCtrl->setFocus(Qt::OtherFocusReason);
                QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
                QCoreApplication::sendEvent(m_searchCtrl, &press);
            });
    m_searchCtrl->installEventFilter(this);
    m_noMatch = new PlainLabel(noMatchText, m_content);
    m_noMatch->setObjectName(QStringLiteral("noMatch"));
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_content->addWidget(m_grid);
    m_content->addWidget(m_noMatch);
    column->addWidget(m_content, 1);
    setTabOrder(m_searchCtrl, m_grid);
    // Comes last because it needs the filter and both pages of m_content.
    applyQuery();
}

void DashboardMenuView::setState(QList<DashboardMenuSection> sections, const QString &searchText)
{
    m_model->setSections(std::move(sections));
    const QString old = m_searchText;
    m_searchText = searchText;
    // A refresh that repeats the old searchText leaves the field alone: with "a" stored and "ab"
    // already typed, another "a" doesn't take the "b" away. Text that the field already shows is
    // not set again either, which keeps the user's cursor in place.
    if (searchText != old && searchText != m_searchCtrl->text()) {
        m_searchCtrl->setText(searchText);
        m_searchCtrl->setCursorPosition(int(searchText.size()));
    }
    applyQuery();
}

void DashboardMenuView::_onChanged(const QString &text)
{
    if (m_onSearchChanged)
        m_onSearchChanged(text);
}

// clear() doesn't emit textEdited, so the callback is called by hand. m_searchText is emptied
// before that, so a setState() made from inside the callback compares against the cleared text.
// applyQuery() runs afterwards and uses whatever text such a call has left.
void DashboardMenuView::_clear()
{
    m_searchCtrl->clear();
    m_searchText.clear();
    if (m_onSearchChanged)
        m_onSearchChanged(QString());
    applyQuery();
}

void DashboardMenuView::applyQuery()
{
    m_filter->setQuery(m_searchText);
    if (m_filter->rowCount() == 0)
        m_content->setCurrentWidget(m_noMatch);
    else
        m_content->setCurrentWidget(m_grid);
}

bool DashboardMenuView::eventFilter(QObject *watched, QEvent *event)
{
    // Down or Enter in the search field goes on to the first entry left.
    if (watched == m_searchCtrl && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // With the no-match label in front there is no entry to go to, so the key stays with the
        // field. Returning true below keeps the field from handling a key that has moved the
        // focus.
        if ((key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter)
            && m_content->currentWidget() == m_grid) {
            m_grid->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DashboardMenuView::tap(const QModelIndex &gridIndex)
{
    const DashboardMenuItem *item = itemAt(gridIndex);
    // Calling an empty std::function throws, so an entry without onTap is passed over like a
    // dimmed one.
    if (!item || !item->enabled || !item->onTap)
        return;
    // The tap may hand this view a new state: run a copy.
    const std::function<void()> onTap = item->onTap;
    onTap();
}

// The pointer leads into the model's own list, which setState() replaces. Use it before the next
// new state, or copy the item as tap() does with onTap.
const DashboardMenuItem *DashboardMenuView::itemAt(const QModelIndex &gridIndex) const
{
    // mapToSource() is meant for the filter's own indexes, so one taken from the source model
    // gives nullptr here.
    if (!gridIndex.isValid() || gridIndex.model() != m_filter)
        return nullptr;
    return m_model->item(m_filter->mapToSource(gridIndex));
}

// Returns copies, so the result stays usable after a later setState().
QList<DashboardMenuItem> DashboardMenuView::shownItems() const
{
    QList<DashboardMenuItem> items;
    for (int s = 0; s < m_filter->rowCount(); ++s) {
        const QModelIndex section = m_filter->index(s, 0);
        for (int i = 0; i < m_filter->rowCount(section); ++i) {
            if (const DashboardMenuItem *item = itemAt(m_filter->index(i, 0, section)))
                items << *item;
        }
    }
    return items;
}

QStringList DashboardMenuView::shownTitles() const
{
    QStringList titles;
    for (const DashboardMenuItem &item : shownItems())
        titles << item.title;
    return titles;
}

QStringList DashboardMenuView::shownSectionTitles() const
{
    QStringList titles;
    for (int s = 0; s < m_filter->rowCount(); ++s)
        titles << m_filter->index(s, 0).data(Qt::DisplayRole).toString();
    return titles;
}

// Takes the exact, case-sensitive title. If two sections show the same title, the tile in the
// upper section is returned.
QModelIndex DashboardMenuView::tileIndex(const QString &title) const
{
    for (int s = 0; s < m_filter->rowCount(); ++s) {
        const QModelIndex section = m_filter->index(s, 0);
        for (int i = 0; i < m_filter->rowCount(section); ++i) {
            const QModelIndex tile = m_filter->index(i, 0, section);
            if (tile.data(Qt::DisplayRole).toString() == title)
                return tile;
        }
    }
    return {};
}
