/*
 * Builds a sheet that lays out one summary row as titled sections of label and value lines. The
 * constructor first picks the sections for the chosen perspective from the row's prepared figures,
 * then turns them into widgets under a subtitle, inside a scroll area. Amounts are formatted to
 * text while it is being built and no controller is kept, so a later change of filter or
 * perspective does not reach an open sheet. The row must already carry the derived keys baseDiff
 * and baseBalanceFlip, because nothing is calculated here.
 */
#include "presentation/pages/profit_loss/forex_transactions_summary/forex_details_sheet.h"

#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/profit_loss/common/pl_report_parts.h"
#include "presentation/pages/profit_loss/forex_transactions_summary/forex_transactions_summary_controller.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/profit_loss/pl_kv_line.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

namespace {
struct ForexDetailLine
{
    QString label;
    QString value;
    // Left empty for figures without a buy, sell or sign meaning, such as average rates and the
    // old balance.
    std::optional<QColor> color;
};

struct ForexDetailSection
{
    QString title;
    QList<ForexDetailLine> lines;
};

// A free function because the title is needed in the base class initialiser, before the sheet
// itself exists. It names the side being looked at: the row's currency in perspective 1, otherwise
// the base.
QString forexDetailsTitle(int groupBy, const QString &currency, const QString &base)
{
    return AppLocalizations::of().ftsRowDetails() + itemSeparator()
           + (groupBy == ForexTransactionsSummaryController::currenciesVsBase ? currency : base);
}
} // namespace

ForexDetailsSheet::ForexDetailsSheet(const QString &baseSymbol, int groupBy, const QVariantMap &row, QWidget *parent)
    : TitledSheet(forexDetailsTitle(groupBy, systemStr(row.value(QStringLiteral("currencySymbol"))), baseSymbol), 0.85, parent)
{
    const AppLocalizations &t = AppLocalizations::of();
    setObjectName(QStringLiteral("forexDetailsSheet"));
    const QString cur = systemStr(row.value(QStringLiteral("currencySymbol")));
    const QString sym = baseSymbol;
    const bool first = groupBy == ForexTransactionsSummaryController::currenciesVsBase;
    const auto money = [&row](const char *key) { return plMoney(plNumberOf(row, QLatin1String(key))); };
    // Colours by the figure's own sign, unlike the fixed credit and debit colours of the buy and
    // sell lines.
    const auto tone = [&row](const char *key) { return plAmountColor(plNumberOf(row, QLatin1String(key))); };
    const auto bracket = [](const QString &text, const QString &symbol) {
        return text + QStringLiteral(" (") + symbol + QLatin1Char(')');
    };
    QList<ForexDetailSection> sections;
    if (first) {
        sections = {
            {t.plOldBalance(), {{t.plOldBalance(), money("oldBalance"), {}}, {t.plAvgRate(), money("oldAvgRate"), {}}}},
            {t.homeBuy(),
             {{t.ftsBuyCurrency(), money("totalBuy"), dcCreditColor},
              {bracket(t.plAgainst(), sym), money("totalBaseBuy"), dcCreditColor},
              {t.plAvgRate(), money("buyAvgRate"), {}}}},
            {t.homeSell(),
             {{t.ftsSellCurrency(), money("totalSell"), dcDebitColor},
              {bracket(t.plAgainst(), sym), money("totalBaseSell"), dcDebitColor},
              {t.plAvgRate(), money("sellAvgRate"), {}}}},
            {t.ftsBalanceSection(),
             {{cur, money("balance"), tone("balance")},
              {t.ftsBalanceRange(), money("baseDiff") + QLatin1Char(' ') + sym, tone("baseDiff")}}},
        };
    } else {
        // Seen from the base, each trade changes sides: selling 40 of the currency for 2900 base
        // is buying 2900 base against 40. So the buy section reads the sell keys and the sell
        // section the buy keys, each with its matching rate. The old balance has no section in
        // this perspective.
        sections = {
            {t.homeBuy(),
             {{bracket(t.ftsBuyCurrency(), sym), money("totalBaseSell"), dcCreditColor},
              {bracket(t.plAgainst(), cur), money("totalSell"), dcCreditColor},
              {t.plAvgRate(), money("sellAvgRate"), {}}}},
            {t.homeSell(),
             {{bracket(t.ftsSellCurrency(), sym), money("totalBaseBuy"), dcDebitColor},
              {bracket(t.plAgainst(), cur), money("totalBuy"), dcDebitColor},
              {t.plAvgRate(), money("buyAvgRate"), {}}}},
            {t.ftsBalanceSection(),
             {{sym, money("baseBalanceFlip"), tone("baseBalanceFlip")},
              {t.ftsBalanceRange(), money("balance") + QLatin1Char(' ') + cur, tone("balance")}}},
        };
    }

    // The subtitle names the opposite side to the title, and sits outside the scroll area so it
    // stays visible while the lines scroll.
    auto *subtitle = new PlainLabel(t.plAgainst() + QStringLiteral(": ") + (first ? sym : cur));
    subtitle->setObjectName(QStringLiteral("forexDetailsSubtitle"));
    subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(AppColors::css(AppColors::mutedGrey)));
    content()->addWidget(subtitle);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(4);
    for (const ForexDetailSection &section : std::as_const(sections)) {
        auto *heading = new PlainLabel(section.title);
        heading->setObjectName(QStringLiteral("forexDetailsSection"));
        heading->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 800; color: %1; padding-top: 8px;")
                                   .arg(AppColors::css(AppColors::darkText)));
        column->addWidget(heading);
        for (const ForexDetailLine &line : section.lines)
            column->addWidget(new PlKvLine(line.label, line.value, line.color));
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    column->addStretch(1);
    // The scroll area takes ownership of inner here. Qt wants the layout to be installed on the
    // widget before this call, or the contents may not show.
    scroll->setWidget(inner);
    content()->addWidget(scroll, 1);
}
