#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

class RemittSettlementDetailObs;
class TextController;

// The working state of one pay-out sheet, made when it opens and dropped
// when it closes; body() is the pay request.
class RemittPayForm : public QObject
{
    Q_OBJECT
public:
    RemittPayForm(QList<LookupItem> currencies, QList<LookupItem> accounts, QString payDate,
                  QObject *parent = nullptr);

    const QList<LookupItem> &currencies() const { return m_currencies; }
    const QList<LookupItem> &accounts() const { return m_accounts; }
    QString payDate() const { return m_payDate; }
    int sign() const { return m_sign; }
    std::optional<qint64> againstCry() const { return m_againstCry; }
    int payType() const { return m_payType; }
    std::optional<qint64> identityId() const { return m_identityId; }
    QString identityName() const { return m_identityName; }
    TextController *rate() const { return m_rate; }
    TextController *commission() const { return m_commission; }
    TextController *vat() const { return m_vat; }
    TextController *statusNote() const { return m_statusNote; }
    RemittSettlementDetailObs *settlement() const { return m_settlement; }

    void setPayDate(const QString &date);
    void setSign(int sign);
    void setAgainstCry(std::optional<qint64> id);
    void setPayType(int type);
    // A picked identity: its id when readable, its name ("—" without one).
    void applyIdentity(const QVariantMap &row);

    // The refusal of a typed number that does not read; none when all read.

    std::optional<QString> unreadableNumber() const;

    QVariantMap body() const;

signals:
    void changed();

private:
    QList<LookupItem> m_currencies;
    QList<LookupItem> m_accounts;
    QString m_payDate;
    int m_sign = 0;
    std::optional<qint64> m_againstCry;
    int m_payType = 0;
    std::optional<qint64> m_identityId;
    QString m_identityName;
    TextController *m_rate;
    TextController *m_commission;
    TextController *m_vat;
    TextController *m_statusNote;
    RemittSettlementDetailObs *m_settlement;
};
