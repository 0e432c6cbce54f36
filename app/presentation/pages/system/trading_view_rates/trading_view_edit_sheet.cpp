#include "presentation/pages/system/trading_view_rates/trading_view_edit_sheet.h"

#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/trading_view_rates/trading_view_rates_controller.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/plain_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TradingViewEditSheet::TradingViewEditSheet(QVariantMap row, QWidget *parent)
    : TitledSheet(ltrIsolate(TradingViewRatesController::pairLabel(row)), 0.7, parent)
    , m_row(std::move(row))
{
    setObjectName(QStringLiteral("tradingViewEditSheet"));
    const AppLocalizations &loc = AppLocalizations::of();
    QFont bold = titleLabel()->font();
    bold.setBold(true);
    titleLabel()->setFont(bold);

    const QString symbol = systemStr(m_row.value(QStringLiteral("tvSymbols")));
    auto *symbolLine = new PlainLabel(ltrIsolate(symbol.isEmpty() ? QStringLiteral("\u2014") : symbol));
    symbolLine->setObjectName(QStringLiteral("tradingViewEditSymbol"));
    content()->addWidget(symbolLine);

    m_swappedValue = systemBool(m_row.value(QStringLiteral("useSwaped")));
    m_swapped = new SystemSwitchTile(loc.sysTvUseSwapped(), m_swappedValue, [this](bool on) { m_swappedValue = on; });
    m_swapped->setObjectName(QStringLiteral("tradingViewEditSwapped"));
    content()->addWidget(m_swapped);

    SystemTextField::Options number;
    number.keyboardType = SystemTextField::KeyboardType::number;
    number.textDirection = Qt::LeftToRight;
    m_buy = new TextController(TradingViewRatesController::editorText(m_row, "buyPoint"), this);
    m_sell = new TextController(TradingViewRatesController::editorText(m_row, "sellPoint"), this);
    m_buyField = new SystemTextField(loc.sysTvBuyDown(), m_buy, number);
    m_buyField->setObjectName(QStringLiteral("tradingViewEditBuy"));
    m_sellField = new SystemTextField(loc.sysTvSellUp(), m_sell, number);
    m_sellField->setObjectName(QStringLiteral("tradingViewEditSell"));
    auto *fields = new QHBoxLayout;
    fields->setSpacing(12);
    fields->addWidget(m_buyField, 1);
    fields->addWidget(m_sellField, 1);
    content()->addLayout(fields);

    m_save = new QPushButton(loc.sysSave());
    m_save->setObjectName(QStringLiteral("tradingViewEditSave"));
    m_save->setProperty("kitButton", QStringLiteral("filled"));
    m_save->setAutoDefault(false);
    m_cancel = new QPushButton(loc.cancel());
    m_cancel->setObjectName(QStringLiteral("tradingViewEditCancel"));
    m_cancel->setProperty("kitButton", QStringLiteral("outlined"));
    m_cancel->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, [this] {
        m_edited = TradingViewRatesController::editedRow(m_row, m_swappedValue, m_buy->text(), m_sell->text());
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QWidget;
    auto *buttonLine = new QHBoxLayout(buttons);
    buttonLine->setContentsMargins(0, 8, 0, 0);
    buttonLine->addWidget(m_cancel, 1);
    buttonLine->addWidget(m_save, 1);
    content()->addWidget(buttons);
    content()->addStretch(1);
    chainTabOrder(this);
    m_buyField->lineEdit()->setFocus();
}
