/*
 * Shows one side of the voucher's lines as a titled list with a count, a column header and a row
 * per line. setLines puts the lines into the row model, from which the rows column makes and fills
 * its widgets through makeRow and fillRow. The list never removes a line itself: the delete button
 * reports the row's position to the callback, and the owner is expected to pass the new lines in
 * through setLines.
 */
#include "presentation/pages/customers/partner_commission/commission_lines_list.h"

#include "core/calendar/calendar_prefs.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/list/model_rows_column.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The header and the rows both take these widths through lineCells, which keeps their columns
// aligned; the note takes the space left over.
constexpr int kLineAmountWidth = 140;
constexpr int kLineCurrencyWidth = 90;

// The three cells of a line (or of the column header) side by side.
QHBoxLayout *lineCells(QWidget *amount, QWidget *currency, QWidget *remark)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 4, 8, 4);
    amount->setFixedWidth(kLineAmountWidth);
    currency->setFixedWidth(kLineCurrencyWidth);
    row->addWidget(amount);
    row->addWidget(currency);
    row->addWidget(remark, 1);
    return row;
}
} // namespace

CommissionLinesList::CommissionLinesList(const QString &title, QColor color, std::function<void(int)> onRemove,
                                         QWidget *parent)
    : QWidget(parent)
    , m_color(std::move(color))
    , m_onRemove(std::move(onRemove))
    , m_model(new RowListModel<CommissionLine>(this))
{
    const AppLocalizations &loc = AppLocalizations::of();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *titleRow = new QHBoxLayout;
    auto *heading = new PlainLabel(title, this);
    heading->setStyleSheet(QStringLiteral("font-weight: 700;"));
    m_badge = new PlainLabel(this);
    m_badge->setObjectName(QStringLiteral("commissionCountBadge"));
    m_badge->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 9px; padding: 1px 8px; font-weight: 700;")
                               .arg(m_color.name()));
    titleRow->addWidget(heading);
    titleRow->addWidget(m_badge);
    titleRow->addStretch(1);
    column->addLayout(titleRow);

    m_empty = new PlainLabel(loc.pcNoLines(), this);
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::mutedGrey)));
    column->addWidget(m_empty);

    m_header = new QWidget(this);
    const auto headerCell = [this](const QString &text) {
        auto *label = new PlainLabel(text, m_header);
        label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(AppColors::css(AppColors::slate700)));
        return label;
    };
    QLabel *amountHeader = headerCell(loc.homeAmount());
    amountHeader->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QHBoxLayout *headerCells = lineCells(amountHeader, headerCell(loc.homeCurrency()), headerCell(loc.pcNote()));
    // The rows end in a delete button that the header lacks, so this gap stands in for it and
    // keeps the note columns in step.
    headerCells->addSpacing(28);
    m_header->setLayout(headerCells);
    column->addWidget(m_header);

    // The first callback makes a row widget and the second fills an existing one again, so both
    // have to show a line the same way; makeRow ensures this by calling fillRow.
    m_rows = new ModelRowsColumn(
        m_model, [this](const QModelIndex &index) { return makeRow(index); },
        [this](QWidget *row, const QModelIndex &index) { fillRow(row, index); }, this);
    m_rows->setSpacing(4);
    column->addWidget(m_rows);
    // Starts the list in its empty state: a count of zero, the empty label shown and the column
    // header hidden.
    setLines({}, {});
}

// The currencies are stored before the model gets its rows, because fillRow looks up labels in
// m_currencies and would otherwise use the earlier list.
void CommissionLinesList::setLines(const QList<CommissionLine> &lines, const QList<LookupItem> &currencies)
{
    const bool currenciesChanged = currencies.size() != m_currencies.size();
    m_currencies = currencies;
    m_model->setRows(lines);
    // A currency label is not part of the line, so lines that stay the same still need a refill
    // when currencies arrive. A row that showed the bare id 3 then gets its label.
    if (currenciesChanged) {
        for (int row = 0; row < m_model->rowCount(); ++row)
            fillRow(m_rows->rowWidget(row), m_model->index(row));
    }
    m_badge->setText(CalendarPrefs::localeDigits(QString::number(lines.size())));
    m_empty->setVisible(lines.isEmpty());
    m_header->setVisible(!lines.isEmpty());
}

QWidget *CommissionLinesList::makeRow(const QModelIndex &index)
{
    auto *row = new QFrame;
    row->setObjectName(QStringLiteral("commissionLineRow"));
    row->setStyleSheet(QStringLiteral("#commissionLineRow { border: 1px solid %1; border-radius: 8px; background: white; }")
                           .arg(AppColors::css(AppColors::outlineVariant)));
    auto *amount = new PlainLabel(row);
    amount->setObjectName(QStringLiteral("lineAmount"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amount->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;").arg(m_color.name()));
    auto *currency = new PlainLabel(row);
    currency->setObjectName(QStringLiteral("lineCurrency"));
    auto *remark = new PlainLabel(row);
    remark->setObjectName(QStringLiteral("lineRemark"));
    remark->setWordWrap(true);
    // Limits the note to two lines of text plus 2 pixels: with a line spacing of 17 that is 36.
    // The full note is in the tooltip.
    remark->setMaximumHeight(remark->fontMetrics().lineSpacing() * 2 + 2);
    auto *remove = new QToolButton(row);
    remove->setObjectName(QStringLiteral("lineRemove"));
    remove->setIcon(AppIcons::icon(QStringLiteral("delete"), AppColors::red));
    remove->setToolTip(AppLocalizations::of().sysDelete());
    remove->setAutoRaise(true);
    // The position is looked up at the click and not captured when the row is made, since it
    // shifts when an earlier row goes: after row 0 is removed, the former row 2 must report 1. A
    // row no longer in the column gives a negative position and is ignored.
    connect(remove, &QToolButton::clicked, this, [this, row] {
        const int at = m_rows->rowOf(row);
        if (at >= 0 && m_onRemove)
            m_onRemove(at);
    });
    QHBoxLayout *layout = lineCells(amount, currency, remark);
    layout->addWidget(remove);
    row->setLayout(layout);
    fillRow(row, index);
    return row;
}

// Finds the labels by the object names set in makeRow and uses them without a null check, so a
// name must be changed in both places. A null row is skipped.
void CommissionLinesList::fillRow(QWidget *row, const QModelIndex &index) const
{
    if (!row)
        return;
    const CommissionLine line = m_model->rowAt(index.row());
    row->findChild<QLabel *>(QStringLiteral("lineAmount"))->setText(ltrIsolate(moneyText(line.amount)));
    const std::optional<LookupItem> currency = DebtorsScope::findLookup(m_currencies, line.cry);
    // Until the currency is found in the list, its id is shown in place of the label.
    row->findChild<QLabel *>(QStringLiteral("lineCurrency"))
        ->setText(currency ? currency->label : QString::number(line.cry));
    auto *remark = row->findChild<QLabel *>(QStringLiteral("lineRemark"));
    // The dash is for display alone; the tooltip is built from the line's own remark, which may be
    // empty.
    const QString text = line.remark.isEmpty() ? QStringLiteral("\u2014") : line.remark;
    remark->setText(text);
    remark->setToolTip(plainToolTip(line.remark));
}
