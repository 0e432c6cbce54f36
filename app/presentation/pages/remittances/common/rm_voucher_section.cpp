/*
 * Lays out the money block of a remittance voucher and keeps it in step with the params it is
 * given. The constructor makes the widgets in screen order and ends with render(), which
 * setParams() runs again for each new set. The amount, rate, charge and commission fields take
 * their source from the first params alone; later sets reach only the two currency selects, the
 * sign and the total.
 */
#include "presentation/pages/remittances/common/rm_voucher_section.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/page/system_section_header.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

// The select is made without a parent; adding it to a layout gives it one.
LookupSelect *rmLookupSelect(const QString &label, std::optional<qint64> id, const QList<LookupItem> &items,
                             std::function<void(std::optional<qint64>)> onChanged, bool allowClear)
{
    SystemSearchSelect::Options options;
    options.allowClear = allowClear;
    return new LookupSelect(label, items, id, std::move(onChanged), options);
}

RmVoucherSection::RmVoucherSection(Params params, QWidget *parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    // The body reads m_params throughout, because params has been moved from by now.
    setObjectName(QStringLiteral("rmVoucherSection"));
    const AppLocalizations &t = AppLocalizations::of();
    const QString star = QStringLiteral(" *");
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new SystemSectionHeader(t.remVoucher(), this));

    m_amount = new AmountField(t.homeAmount() + star, m_params.amount, {}, true, this);
    m_amount->setObjectName(QStringLiteral("remAmountField"));
    column->addWidget(m_amount);
    // No handler is passed here or for the other select and the sign; render() sets all three at
    // the end of the constructor.
    m_currency = rmLookupSelect(t.homeCurrency() + star, m_params.cry, m_params.currencies, {});
    m_currency->setObjectName(QStringLiteral("remCurrencySelect"));
    column->addWidget(m_currency);
    // The sign is 0 or 1: 1 reads as divide, and 0, like anything else, as multiply.
    m_sign = new SystemDropdown(
        t.remSign() + star, QVariant(m_params.sign), QVariantList{0, 1}, {},
        [&t](const QVariant &v) { return v.toInt() == 1 ? t.remSignDivide() : t.remSignMultiply(); }, this);
    m_sign->setObjectName(QStringLiteral("remSignDropdown"));
    column->addWidget(m_sign);
    m_rate = new AmountField(t.homeRate() + star, m_params.rate, {}, true, this);
    m_rate->setObjectName(QStringLiteral("remRateField"));
    column->addWidget(m_rate);
    m_againstCurrency = rmLookupSelect(t.homeAgainstCurrency() + star, m_params.againstCry, m_params.currencies, {});
    m_againstCurrency->setObjectName(QStringLiteral("remAgainstCurrencySelect"));
    column->addWidget(m_againstCurrency);
    // An empty label from the caller means the common one.
    const QString againstLabel =
        m_params.againstBaseLabel.isEmpty() ? t.remAgainstBaseRate() : m_params.againstBaseLabel;
    m_againstBase = new AmountField(againstLabel, m_params.againstBaseRate, {}, true, this);
    m_againstBase->setObjectName(QStringLiteral("remAgainstBaseField"));
    column->addWidget(m_againstBase);
    m_charge = new AmountField(t.remCharge(), m_params.charge, {}, true, this);
    m_charge->setObjectName(QStringLiteral("remChargeField"));
    column->addWidget(m_charge);
    m_commission = new AmountField(t.remCommission(), m_params.commission, {}, true, this);
    m_commission->setObjectName(QStringLiteral("remCommissionField"));
    column->addWidget(m_commission);

    m_total = new PlainLabel(this);
    m_total->setObjectName(QStringLiteral("remTotalLine"));
    m_total->setStyleSheet(QStringLiteral("color: %1; font-size: 20px; font-weight: 800;")
                               .arg(AppColors::css(AppColors::primaryBlue)));
    column->addWidget(m_total);
    // Needs the selects, the sign and the total line, so it comes after all of them are made.
    render();
}

// Replaces the whole set, handlers included, so params that leave out onSignChanged make later
// sign changes go nowhere.
void RmVoucherSection::setParams(Params params)
{
    m_params = std::move(params);
    render();
}

void RmVoucherSection::render()
{
    const AppLocalizations &t = AppLocalizations::of();
    const Params &p = m_params;
    m_currency->setLookup(p.currencies, p.cry);
    m_currency->setOnChosen(p.onCurrencyChanged);
    m_sign->setValue(QVariant(p.sign));
    // The handler holds its own copy of onSignChanged, not a reference into m_params, which the
    // next setParams() overwrites. An invalid or null value is dropped, since toInt() would turn
    // it into 0 and report multiply without a choice having been made.
    m_sign->setOnChanged([onSign = p.onSignChanged](const QVariant &v) {
        if (v.isValid() && !v.isNull() && onSign)
            onSign(v.toInt());
    });
    m_againstCurrency->setLookup(p.currencies, p.againstCry);
    m_againstCurrency->setOnChosen(p.onAgainstCurrencyChanged);
    // The amount reads left to right in every language.
    m_total->setText(figuresLine({{t.remTotal(), moneyText(p.total)}}));
}
