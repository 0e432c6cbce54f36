/*
 * Holds what is entered on a pay-out sheet and turns it into the pay request. Choices such as the
 * date, sign and currency go through setters, which store the value and emit changed so that
 * listening views can redraw. Typed numbers and the note stay in text controllers that are read
 * only when body() or unreadableNumber() runs, so this class emits nothing for them. Call
 * unreadableNumber() before body(), because body() itself reports no bad number.
 */
#include "presentation/pages/remittances/common/remitt_pay_form.h"

#include "core/json/system_map.h"
#include "presentation/shared/remittances/remittance_settlements.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "l10n/app_localizations.h"
#include "presentation/widgets/fields/text_controller.h"

RemittPayForm::RemittPayForm(QList<LookupItem> currencies, QList<LookupItem> accounts,
                             QString payDate, QObject *parent)
    : QObject(parent)
    , m_currencies(std::move(currencies))
    , m_accounts(std::move(accounts))
    , m_payDate(std::move(payDate))
    , m_rate(new TextController(this))
    , m_commission(new TextController(this))
    , m_vat(new TextController(this))
    , m_statusNote(new TextController(this))
    , m_settlement(new RemittSettlementDetailObs(this))
{
    // With no currencies the choice stays unset, and body() then leaves againstCry out.
    if (!m_currencies.isEmpty())
        m_againstCry = m_currencies.first().id;
}

void RemittPayForm::setPayDate(const QString &date)
{
    m_payDate = date;
    emit changed();
}

void RemittPayForm::setSign(int sign)
{
    // The request carries only 0 or 1: a 1 stays 1, while 2 or -1 is stored as 0.
    m_sign = sign == 1 ? 1 : 0;
    emit changed();
}

void RemittPayForm::setAgainstCry(std::optional<qint64> id)
{
    m_againstCry = id;
    emit changed();
}

void RemittPayForm::setPayType(int type)
{
    m_payType = type;
    emit changed();
}

void RemittPayForm::applyIdentity(const QVariantMap &row)
{
    // Id and name are replaced together, so picking a row without a readable id also drops the id
    // picked before.
    m_identityId = systemInt(row.value(QStringLiteral("id")));
    m_identityName = systemPick(row, {QStringLiteral("fullName"), QStringLiteral("name"), QStringLiteral("fname")});
    emit changed();
}

std::optional<QString> RemittPayForm::unreadableNumber() const
{
    const AppLocalizations &t = AppLocalizations::of();
    return unreadableNumberRefusal({{t.homeRate(), m_rate}, {t.remCommission(), m_commission}, {t.remVat(), m_vat}});
}

QVariantMap RemittPayForm::body() const
{
    QVariantMap body;
    body.insert(QStringLiteral("payDate"), m_payDate);
    body.insert(QStringLiteral("sign"), m_sign);
    body.insert(QStringLiteral("rate"), readAmount(m_rate->text()));
    if (m_againstCry)
        body.insert(QStringLiteral("againstCry"), *m_againstCry);
    body.insert(QStringLiteral("commission"), readAmount(m_commission->text()));
    body.insert(QStringLiteral("vat"), readAmount(m_vat->text()));
    body.insert(QStringLiteral("paymentPayDetail"), m_settlement->value.toJson(true));
    if (m_identityId)
        body.insert(QStringLiteral("payIdentityId"), *m_identityId);
    body.insert(QStringLiteral("payType"), m_payType);
    const QString note = m_statusNote->text().trimmed();
    // A note of spaces alone trims to empty and is not sent.
    if (!note.isEmpty())
        body.insert(QStringLiteral("payStatusDesc"), note);
    return body;
}
