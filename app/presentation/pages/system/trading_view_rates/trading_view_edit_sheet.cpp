/*
 * Builds the sheet that edits one binding, from the row handed in to the row handed back. The
 * constructor fills the swap switch and the two number fields from the base sheet's row(), and
 * nothing is written to that row while the user types. The switch state lives in m_swappedValue
 * and the typed numbers in two text controllers. The function given to addButtons() joins the
 * three through TradingViewRatesController::editedRow(), which also decides whether the numbers
 * can be read.
 */
#include "presentation/pages/system/trading_view_rates/trading_view_edit_sheet.h"

#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/trading_view_rates/trading_view_rates_controller.h"
#include "presentation/widgets/fields/amount_validator.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/plain_label.h"

#include <QBoxLayout>
#include <QLineEdit>

TradingViewEditSheet::TradingViewEditSheet(QVariantMap row, QWidget *parent)
    : RateFeedEditSheet(ltrIsolate(TradingViewRatesController::pairLabel(row)), 0.7, row,
                        QStringLiteral("tradingViewEdit"), parent)
{
    const AppLocalizations &loc = AppLocalizations::of();

    // The parameter hides the inherited row(), so this->row() is needed to reach the base's copy.
    const QString symbol = systemStr(this->row().value(QStringLiteral("tvSymbols")));
    auto *symbolLine = new PlainLabel(ltrIsolate(symbol.isEmpty() ? QStringLiteral("\u2014") : symbol));
    symbolLine->setObjectName(QStringLiteral("tradingViewEditSymbol"));
    content()->addWidget(symbolLine);

    // Taken from the row before any toggle, so a sheet saved without touching the switch keeps the
    // stored flag.
    m_swappedValue = systemBool(this->row().value(QStringLiteral("useSwaped")));
    m_swapped = new SystemSwitchTile(loc.sysTvUseSwapped(), m_swappedValue, [this](bool on) { m_swappedValue = on; });
    m_swapped->setObjectName(QStringLiteral("tradingViewEditSwapped"));
    content()->addWidget(m_swapped);

    SystemTextField::Options number;
    number.keyboardType = SystemTextField::KeyboardType::number;
    number.textDirection = Qt::LeftToRight;
    // editedRow() rebuilds these start texts with the same editorText() call, so both places must
    // keep using it.
    m_buy = new TextController(TradingViewRatesController::editorText(this->row(), "buyPoint"), this);
    m_sell = new TextController(TradingViewRatesController::editorText(this->row(), "sellPoint"), this);
    m_buyField = new SystemTextField(loc.sysTvBuyDown(), m_buy, number);
    m_buyField->setObjectName(QStringLiteral("tradingViewEditBuy"));
    m_sellField = new SystemTextField(loc.sysTvSellUp(), m_sell, number);
    m_sellField->setObjectName(QStringLiteral("tradingViewEditSell"));
    for (SystemTextField *field : {m_buyField, m_sellField})
        field->lineEdit()->setValidator(new AmountValidator(field->lineEdit()));
    auto *fields = new QHBoxLayout;
    fields->setSpacing(12);
    fields->addWidget(m_buyField, 1);
    fields->addWidget(m_sellField, 1);
    content()->addLayout(fields);

    // Runs when called, not now, so it reads the switch and the texts as they are at that moment.
    addButtons([this] {
        return TradingViewRatesController::editedRow(this->row(), m_swappedValue, m_buy->text(), m_sell->text());
    });
    m_buyField->lineEdit()->setFocus();
}
