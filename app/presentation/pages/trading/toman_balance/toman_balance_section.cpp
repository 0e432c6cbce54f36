/*
 * Shows one kind of account as a colored heading with count and total, a list of cards and a
 * button to unfold the rest. The constructor builds the widgets once, and setLines() fills them
 * anew on each call. It keeps the visible slice in m_shown and gives the model the same rows in
 * the same order, which is how a click finds its hit. Whether the list is folded is not stored
 * here but comes in with each setLines() call.
 */
#include "presentation/pages/trading/toman_balance/toman_balance_section.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/list/record_card_delegate.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString tbSectionColorCss(const QColor &color)
{
    // All four parts are written as integers from 0 to 255, so an opaque color ends in 255.
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

RecordCard tbLineRow(const QVariantMap &row)
{
    // The keys read here must match those setLines() writes; a mismatch would quietly give an
    // empty title and a balance of 0.
    const double balance = row.value(QStringLiteral("balance")).toDouble();
    RecordCard line;
    line.title = row.value(QStringLiteral("name")).toString();
    line.amount = amountText(balance, 8);
    line.amountColor = plAmountColor(balance);
    line.amountBold = true;
    line.endIcon = RecordCard::EndIcon::chevron;
    line.tappable = true;
    return line;
}
} // namespace

TomanBalanceSection::TomanBalanceSection(const QString &title, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_titleText(title)
{
    setObjectName(QStringLiteral("tbSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(6);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *dot = new PlainLabel(this);
    dot->setFixedSize(10, 10);
    // A radius of half the fixed 10 pixel side turns the square into a round dot.
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(tbSectionColorCss(color)));
    header->addWidget(dot, 0, Qt::AlignVCenter);
    m_title = new PlainLabel(this);
    m_title->setObjectName(QStringLiteral("tbSectionTitle"));
    m_title->setStyleSheet(
        QStringLiteral("color: %1; font-size: 15px; font-weight: 800;").arg(tbSectionColorCss(color)));
    header->addWidget(m_title, 1);
    m_total = new PlainLabel(this);
    m_total->setObjectName(QStringLiteral("tbSectionTotal"));
    // Keeps the sign and digits of the amount in order when the interface runs right to left.
    m_total->setLayoutDirection(Qt::LeftToRight);
    header->addWidget(m_total);
    column->addLayout(header);

    m_empty = new PlainLabel(this);
    m_empty->setObjectName(QStringLiteral("tbSectionEmpty"));
    m_empty->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; padding: 8px 2px;")
                               .arg(AppColors::css(AppColors::mutedGrey)));
    column->addWidget(m_empty);

    m_rows = new ServerListModel(this);
    // m_rows holds the raw maps, this model turns each into a card through tbLineRow(), and the
    // delegate paints it.
    m_model = new RecordCardsModel(m_rows, &tbLineRow, this);
    m_view = new QListView(this);
    m_view->setObjectName(QStringLiteral("tbSectionLines"));
    m_view->setModel(m_model);
    auto *delegate = new RecordCardDelegate(m_model, m_view);
    delegate->setLook(RecordCardDelegate::Look::row);
    m_view->setItemDelegate(delegate);
    // Fits the height set in setLines(), which measures the first row and counts on the others
    // being as tall.
    m_view->setUniformItemSizes(true);
    // Without tracking, the view gets mouse moves only while a button is pressed, so hovering
    // would go unnoticed.
    m_view->setMouseTracking(true);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setStyleSheet(QStringLiteral("QListView { background: white; border: 1px solid %1; border-radius: 12px; }")
                              .arg(AppColors::css(AppColors::paleBlue)));
    column->addWidget(m_view);
    connect(m_view, &QListView::clicked, this, [this](const QModelIndex &index) {
        // The row number indexes m_shown, so the bound is checked in case the view and the list
        // differ in length.
        if (index.isValid() && index.row() < m_shown.size())
            emit lineTapped(m_shown.at(index.row()));
    });

    m_more = new QPushButton(this);
    m_more->setObjectName(QStringLiteral("tbSectionMore"));
    m_more->setFlat(true);
    m_more->setCursor(Qt::PointingHandCursor);
    m_more->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: 600; border: none; padding: 6px; }")
                              .arg(AppColors::css(AppColors::primaryBlue)));
    column->addWidget(m_more, 0, Qt::AlignHCenter);
    connect(m_more, &QPushButton::clicked, this, &TomanBalanceSection::toggleRequested);
}

void TomanBalanceSection::setLines(const QList<TbBalanceHit> &hits, const QString &emptyText, bool showAll)
{
    const AppLocalizations &l10n = AppLocalizations::of();
    const int count = int(hits.size());
    // Summed over all hits passed in, not just the visible slice, so folding does not change the
    // total or the count.
    const FigureTotal total = TomanBalancePageController::sumOf(hits);
    m_title->setText(m_titleText + itemSeparator() + l10n.tbAccountsCount(count));
    m_total->setText(figureTotalText(total, 8));
    m_total->setToolTip(figureTotalNote(total));
    // The color depends on the total's value, so it is set again on each call.
    m_total->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: 700;")
                               .arg(tbSectionColorCss(plAmountColor(total.value()))));

    const int folded = TomanBalancePageController::kFoldedLines;
    // A list shorter than the limit is returned whole. Of 55 hits, 40 are shown when folded and
    // the button offers the other 15.
    m_shown = showAll ? hits : hits.mid(0, folded);
    QList<QVariantMap> rows;
    rows.reserve(m_shown.size());
    for (const TbBalanceHit &hit : std::as_const(m_shown))
        rows.append({{QStringLiteral("name"), hit.name}, {QStringLiteral("balance"), hit.balance}});
    m_rows->showRows(rows);

    m_empty->setText(emptyText);
    m_empty->setVisible(hits.isEmpty());
    m_view->setVisible(!hits.isEmpty());
    // With no rows sizeHintForRow() returns -1, so the height is left alone while the view is
    // hidden.
    if (!m_shown.isEmpty()) {
        // Every line shows; the page scrolls.
        const int frame = 2 * m_view->frameWidth();
        // Three rows of 48 with a frame of 1 on both edges give 48 * 3 + 2 = 146.
        m_view->setFixedHeight(m_view->sizeHintForRow(0) * int(m_shown.size()) + frame);
    }
    // Judged by the full count, not the visible one, so the button remains after unfolding and can
    // fold the list again. At exactly 40 hits it is hidden.
    m_more->setVisible(count > folded);
    m_more->setText(showAll ? l10n.tbShowLess() : l10n.tbShowMore(count - folded));
}

int TomanBalanceSection::shownCount() const
{
    // Counts the rows now in the model, so a folded section of 55 hits answers 40.
    return m_model->rowCount();
}
