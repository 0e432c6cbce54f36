#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/pages/accounts/common/account_editor_controller.h"

#include <QList>

#include <optional>

class QWidget;

// Which route opened the editor: its title, its permission key and, for
// employees, the subsidiaries offered.
enum class OtherAccountMode { other, others, employees };

// The editor of an account in one of the "other" subsidiaries (employees,
// marketers, ...): its subsidiary, name, profit percent, contact, bank
// accounts and description.
class CreateOtherAccountController : public AccountEditorController
{
    Q_OBJECT
public:
    CreateOtherAccountController(OtherAccountMode mode, qint64 accountId = 0, qint64 presetLagerId = 0,
                                 qint64 presetSubsidiaryId = 0, QObject *parent = nullptr);

    OtherAccountMode mode() const { return m_mode; }
    const QList<LookupItem> &allSubsidiaries() const { return m_allSubsidiaries; }
    // Those offered in the mode.
    const QList<LookupItem> &subsidiaries() const { return m_subsidiaries; }
    std::optional<qint64> selectedSubKey() const { return m_selectedSubKey; }
    qint64 lagerId() const { return m_lagerId; }
    qint64 subsidiaryId() const { return m_subsidiaryId; }
    TextController *profitCtrl() const { return m_profit; }
    TextController *bankAcc1Ctrl() const { return m_bankAcc1; }
    TextController *bankAcc2Ctrl() const { return m_bankAcc2; }

    // The subsidiaries a mode offers: all, or for employees those whose label
    // names employees, staff or marketers.
    static QList<LookupItem> filterForMode(OtherAccountMode mode, const QList<LookupItem> &all);

    // A choice of the picker; none clears it.
    void onSubChanged(std::optional<qint64> key);
    // The account's bank accounts; "Save the account first" while it has none.
    QCoro::Task<void> openBanks(QWidget *context = nullptr);

    QString permissionKey() const override;
    QString listPath() const override;
    QString recordPath() const override;
    QString byAccountPath(qint64 accountId) const override;
    qint64 statementLedgerId() const override { return m_lagerId; }
    qint64 statementSubsidiaryId() const override { return m_subsidiaryId; }
    QVariantMap buildBody() const override;

protected:
    QCoro::Task<void> loadLookups() override;
    void applyMore(const QVariantMap &record) override;
    void resetMore() override;
    QString checkMore() const override;

private:
    void selectKey(std::optional<qint64> key);
    void applyPresetSub();

    OtherAccountMode m_mode;
    qint64 m_presetLagerId;
    qint64 m_presetSubsidiaryId;
    QList<LookupItem> m_allSubsidiaries;
    QList<LookupItem> m_subsidiaries;
    std::optional<qint64> m_selectedSubKey;
    qint64 m_lagerId = 0;
    qint64 m_subsidiaryId = 0;
    QPointer<TextController> m_profit;
    QPointer<TextController> m_bankAcc1;
    QPointer<TextController> m_bankAcc2;
};
