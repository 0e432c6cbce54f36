/*
 * Lists the items with a tick icon each and gathers the choice in m_working, a set of ids begun
 * from the caller's selection. Each change of the search text runs showFiltered, which rebuilds
 * m_shown and the list rows in the same order, so a tapped row is an index into m_shown. Ticks
 * live in the set and not in the rows, so they survive a change of search.
 */
#include "presentation/pages/accounts/common/account_users_picker_sheet.h"

#include "l10n/app_localizations.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Keys of the row maps: showFiltered writes them and the card builder in the constructor reads
// them.
const QString kPickerIdKey = QStringLiteral("id");
const QString kPickerNameKey = QStringLiteral("name");
} // namespace

AccountUsersPickerSheet::AccountUsersPickerSheet(const QString &label, QList<AccountBoxUser> items,
                                                 const QList<qint64> &selectedIds, QWidget *parent)
    : TitledSheet(label, 0.75, parent)
    , m_items(std::move(items))
    , m_working(selectedIds.cbegin(), selectedIds.cend())
{
    setObjectName(QStringLiteral("accountUsersPickerSheet"));
    const AppLocalizations &loc = AppLocalizations::of();
    m_ok = new QPushButton(loc.dcOk(), this);
    m_ok->setObjectName(QStringLiteral("pickerOk"));
    m_ok->setProperty("kitButton", QStringLiteral("text"));
    m_ok->setAutoDefault(false);
    headerRow()->addWidget(m_ok);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("pickerSearch"));
    m_search->setPlaceholderText(loc.search());
    m_search->addAction(AppIcons::icon(QStringLiteral("search"), AppColors::slate700), QLineEdit::LeadingPosition);
    content()->addWidget(m_search);

    // A tick before each name; the row's own state is read from the working set.
    m_list = new RecordListArea([this](const QVariantMap &row) {
        RecordCard card;
        const bool ticked = m_working.contains(row.value(kPickerIdKey).toLongLong());
        card.title = row.value(kPickerNameKey).toString();
        card.leadingIcon = ticked ? QStringLiteral("check_box") : QStringLiteral("check_box_outline_blank");
        card.selected = ticked;
        return card;
    }, loc.emptyList(), false, this);
    content()->addWidget(m_list, 1);
    m_list->attachSearchBox(m_search, {});
    connect(m_search, &QLineEdit::textChanged, this, &AccountUsersPickerSheet::showFiltered);
    connect(m_list, &RecordListArea::rowTapped, this, &AccountUsersPickerSheet::toggle);
    // The first fill reads both the search box and the list, so it has to come after they are
    // created.
    showFiltered();
    m_search->setFocus();
}

QList<AccountBoxUser> AccountUsersPickerSheet::filter(const QList<AccountBoxUser> &items, const QString &query)
{
    // Trimming serves only this test for blanks. The search itself keeps them: " an" finds "Sara
    // Ann" but not "Ann".
    if (query.trimmed().isEmpty())
        return items;
    const QString needle = query.toLower();
    QList<AccountBoxUser> kept;
    for (const AccountBoxUser &item : items) {
        if (item.name.toLower().contains(needle))
            kept.append(item);
    }
    return kept;
}

QList<qint64> AccountUsersPickerSheet::chosenIds() const
{
    // A QSet has no order of its own, so sorting makes equal choices give equal lists. Ids given
    // as 7, 3, 7 come back as 3, 7, and ids that match no item are kept.
    QList<qint64> ids(m_working.cbegin(), m_working.cend());
    std::sort(ids.begin(), ids.end());
    return ids;
}

void AccountUsersPickerSheet::showFiltered()
{
    m_shown = filter(m_items, m_search->text());
    QList<QVariantMap> rows;
    rows.reserve(m_shown.size());
    for (const AccountBoxUser &item : std::as_const(m_shown))
        rows.append({{kPickerIdKey, item.id}, {kPickerNameKey, item.name}});
    m_list->setRows(rows);
}

void AccountUsersPickerSheet::toggle(int row)
{
    // The row must lie within the filtered list, which may be shorter than m_items.
    if (row < 0 || row >= m_shown.size())
        return;
    const qint64 id = m_shown.at(row).id;
    // remove returns false when the id was not in the set, so one call both unticks a ticked id
    // and detects one that must be added.
    if (!m_working.remove(id))
        m_working.insert(id);
    // The set has to change before this call, because the card builder reads the tick from it.
    m_list->cards()->reformatRow(row);
}
