#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/shared/voucher/voucher_form_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

// The kind of a trade voucher form: it opens on the route's "number", else
// its "voucherNo"; text there is a failure the form shows.
VoucherFormKind tradeVoucherKind(int regType, const QString &resource, const QString &collection,
                                 std::function<QString(qint64)> byId, const QString &logName);

// The life of a trade voucher form is the voucher form's; the trade forms
// share the currency and account lists, the pair traded, the voucher's date
// and time, its document number and attachments, the count of saves the
// balance rails follow, how a refused save speaks and the one-row print.
class TradeVoucherFormController : public VoucherFormController
{
    Q_OBJECT
public:
    TradeVoucherFormController(VoucherFormKind kind, std::optional<qint64> initialNumber, QObject *parent = nullptr);

    const QList<TradeCurrency> &currencies() const { return m_currencies; }
    QList<LookupItem> currencyItems() const;
    const QList<LookupItem> &accounts() const { return m_accounts; }
    std::optional<qint64> cry() const { return m_cry; }
    std::optional<qint64> againstCry() const { return m_againstCry; }
    std::optional<qint64> genSanad() const { return m_genSanad; }
    bool lockCurrency() const { return m_lockCurrency; }
    int attachmentCount() const { return m_attachmentCount; }
    // Saves the server took: the balance rails read their account again.
    int saveCount() const { return m_saveCount; }
    QString date() const { return m_date; }
    QString time() const { return m_time; }
    // Moves on with every change of the figures.
    int revision() const { return m_revision; }
    // The form takes no input: the voucher is read-only or may not change.
    bool blocked() const { return !entryEnabled(); }

    void setLockCurrency(bool value);
    void setDate(const QString &apiDate);
    void setTime(const QString &time);

    void onInit() override;

    // The voucher shown as a one-row table; a press while one prints waits.
    QCoro::Task<void> printVoucher();

protected:
    virtual QString printTitle() const = 0;
    virtual QStringList printColumns() const = 0;
    virtual QStringList printRow() const = 0;

    // A voucher that may not change says so in a snack bar, its lock shows on
    // the form already; a failed check is said on the error line and in a
    // snack bar; read-only on the error line alone.
    void showSaveRefusal(const QString &message, bool invalid) override;
    QString lockedMessage() const override;
    void applySaveAnswer(const QVariant &answer, bool created) override;

    // The first currency against the second (the first again when it is the
    // only one); none without currencies.
    void chooseFirstCurrencies();
    // The sign the pair asks for when one side is the base currency (1: the
    // against amount divides), from the other side's own sign; none when
    // neither side is the base.
    std::optional<int> proposedSign() const;
    void resetDateTime();
    // The record's day (today when it has none) and time (now when none).
    void readDateTime(const QVariantMap &record);
    // " (label)" of a listed currency, " ()" of one not listed: a print
    // column's currency.
    QString currencyInBrackets(std::optional<qint64> id) const;
    void bumpRevision();

    QList<TradeCurrency> m_currencies;
    QList<LookupItem> m_accounts;
    std::optional<qint64> m_cry;
    std::optional<qint64> m_againstCry;
    std::optional<qint64> m_genSanad;
    bool m_lockCurrency = false;
    int m_attachmentCount = 0;
    QString m_date;
    QString m_time;
    int m_revision = 0;

private:
    int m_saveCount = 0;
};
