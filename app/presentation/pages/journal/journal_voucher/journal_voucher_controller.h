#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/pages/journal/journal_voucher/journal_line.h"
#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/voucher/voucher_form_controller.h"
#include "presentation/widgets/fields/flag_controller.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <optional>

// The journal voucher: a subject, one currency, a date and time, a
// description and any number of rows, each a debit or a credit to one
// account. It saves only while its debits and credits balance.
class JournalVoucherController : public VoucherFormController
{
    Q_OBJECT
public:
    static const QString kResource;

    JournalVoucherController(std::optional<qint64> initialNumber, std::optional<QVariantMap> prefill,
                             QObject *parent = nullptr);

    void onInit() override;

    const QList<LookupItem> &currencies() const { return m_currencies; }
    const QList<LookupItem> &accounts() const { return m_accounts; }
    std::optional<qint64> genSanad() const { return m_genSanad; }
    std::optional<qint64> cry() const { return m_cry; }
    bool singleDesc() const { return m_singleDesc; }
    bool isHidden() const { return m_isHidden; }
    bool locked() const { return m_locked; }
    int attachmentCount() const { return m_attachmentCount; }
    QString date() const { return m_date; }
    QString time() const { return m_time; }
    const QList<JournalLine> &lines() const { return m_lines; }
    std::optional<qint64> lineAid() const { return m_lineAid; }
    std::optional<int> editIndex() const { return m_editIndex; }
    FlagController *lockCry() const { return m_lockCry; }
    FlagController *lockAccount() const { return m_lockAccount; }

    TextController *subjectController() const { return m_subject; }
    TextController *descController() const { return m_desc; }
    TextController *debitController() const { return m_debit; }
    TextController *creditController() const { return m_credit; }
    TextController *lineDescController() const { return m_lineDesc; }

    // A row figure the client cannot read whole is left out and marks the total.
    FigureTotal totalDebit() const;
    FigureTotal totalCredit() const;
    double balance() const { return totalDebit().value() - totalCredit().value(); }
    // Never while a total is marked: what was left out is not known.
    bool isBalanceZero() const;
    // The first row with a figure that cannot be read whole, as a refusal
    // naming it; none when every row reads.
    std::optional<QString> unreadableLine() const;
    // Read-only or locked: the form takes no input.
    bool blocked() const { return readOnly() || m_locked; }
    // The row form holds something not stored as a row yet.
    bool hasUnregisteredLine() const;
    // The account's label, else its id in digits.
    QString accountLabel(qint64 aid) const;

    bool canEdit() const override { return !m_locked; }

    void setCry(std::optional<qint64> cry);
    void setSingleDesc(bool on);
    void setIsHidden(bool on);
    void setDate(const QString &apiDate);
    void setTime(const QString &time);
    void setLineAid(std::optional<qint64> aid);

    // The voucher on screen becomes a new, unsaved one with the same content.
    void copyToNew();
    // The row form as a new row, or over the row being edited.
    void addOrUpdateLine();
    void editLine(int index);
    void removeLine(int index);
    void clearLineForm();

    QCoro::Task<void> printVoucher();
    // The statement of the row form's account.
    void openLineAccountStatement();

    // The print's table: its title, columns and rows.
    QString printTitle() const;
    QStringList printColumns() const;
    QList<QStringList> printRows() const;

    QVariantMap payload() const { return body(); }

protected:
    QCoro::Task<void> loadLookups() override;
    void lookupsReloaded() override;
    void startNew() override;
    void applyRecord(const QVariantMap &record) override;
    void clearFields() override;
    QVariantMap body() const override;
    std::optional<QString> validate() const override;
    void showSaveRefusal(const QString &message, bool invalid) override;
    QString lockedMessage() const override;
    QVariantMap draftValues() const override;
    void restoreDraftValues(const QVariantMap &values) override;
    bool draftHasInput() const override { return !m_lines.isEmpty(); }

private:
    std::optional<qint64> defaultCurrency() const;
    void applyPrefill();

    std::optional<QVariantMap> m_prefill;
    QList<LookupItem> m_currencies;
    QList<LookupItem> m_accounts;
    std::optional<qint64> m_genSanad;
    std::optional<qint64> m_cry;
    bool m_singleDesc = false;
    bool m_isHidden = false;
    bool m_locked = false;
    int m_attachmentCount = 0;
    QString m_date;
    QString m_time;
    QList<JournalLine> m_lines;
    std::optional<qint64> m_lineAid;
    std::optional<int> m_editIndex;
    QPointer<FlagController> m_lockCry;
    QPointer<FlagController> m_lockAccount;
    QPointer<TextController> m_subject;
    QPointer<TextController> m_desc;
    QPointer<TextController> m_debit;
    QPointer<TextController> m_credit;
    QPointer<TextController> m_lineDesc;
};
