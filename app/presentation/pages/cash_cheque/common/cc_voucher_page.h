#pragma once

#include "presentation/shared/voucher/voucher_page_frame.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class BanksAccountBalanceRail;
class VoucherFrameBar;
class CcAccountTools;
class VoucherSaveBar;
class CcNetAmountBanner;
class CcVoucherFormController;
class QLabel;
class QPushButton;
class QVBoxLayout;
class LookupSelect;
class SystemDateField;
class SystemErrorBanner;
class SystemPageScaffold;
class SystemSearchSelect;
class SystemSwitchTile;
struct BanksAccountBalanceRailOptions;

// The shape every voucher form of this area shares: the voucher frame, the
// locked notice, the account's balance and tools, the dimmed entry block, the
// account and currency selects, the net amount, the owner and identity row,
// the error line and the save bar. A form builds its own rows in between and
// renders its own fields; the rest is built and rendered here.
class CcVoucherPage : public QWidget
{
    Q_OBJECT
public:
    SystemPageScaffold *scaffold() const { return m_frame.scaffold(); }
    bool showsLoadingBody() const;
    VoucherFrameBar *bar() const { return m_frame.bar(); }
    // The cheque's state; none in the cash forms.
    QLabel *statusLine() const { return m_status; }
    QLabel *lockedLabel() const { return m_locked; }
    BanksAccountBalanceRail *rail() const { return m_rail; }
    QWidget *accountTools() const;
    QWidget *entryBlock() const { return m_entry; }
    // The block takes input (not read-only); its fields stay readable either way.
    bool entryEnabled() const;
    SystemSearchSelect *accountSelect() const;
    SystemSearchSelect *currencySelect() const;
    CcNetAmountBanner *banner() const { return m_banner; }
    SystemSwitchTile *ownerSwitch() const { return m_owner; }
    QPushButton *identityButton() const { return m_identity; }
    // None in the forms without one.
    SystemSwitchTile *doneSwitch() const { return m_done; }
    SystemSwitchTile *openNewSwitch() const { return m_frame.openNewSwitch(); }
    QLabel *errorLabel() const { return m_frame.errorLine(); }
    // Says when the form's lookups failed to load, with Retry.
    SystemErrorBanner *lookupBanner() const { return m_lookupBanner; }
    VoucherSaveBar *formActions() const;

protected:
    CcVoucherPage(CcVoucherFormController *form, bool statusLine, const BanksAccountBalanceRailOptions &railOptions,
                  QWidget *parent);

    // The column of the scrolled content, for rows under the account tools.
    QVBoxLayout *contentColumn() const { return m_column; }
    // Adds the entry block to the content and returns its column.
    QVBoxLayout *addEntryBlock();
    // The account select with the account's actions beside it.
    QWidget *accountRow();
    // The groups in two columns on a wide window (OpsFormColumns), one below.
    static void addColumns(QVBoxLayout *entry, const QList<QWidget *> &groups);
    // The frame around the content; then the first render.
    void finish(const QString &title);

    void buildDoneSwitch(std::function<void(bool)> onToggle);
    SystemSwitchTile *newSwitch(const QString &label, bool on, const QString &objectName,
                                std::function<void(bool)> onToggle);

    // The form's own account: its id, name, label and how to change it.
    struct Account
    {
        std::optional<qint64> aid;
        std::optional<QString> name;
        QString label;
        std::function<void(std::optional<qint64>)> onChanged;
    };
    virtual Account account() const = 0;
    // The form's own fields.
    virtual void renderOwn() = 0;
    // Sets the status line to "<pass status>: <label>", shown while editing.
    void renderStatus(const QString &label);
    // A date field of the form.
    static SystemDateField *newDate(const QString &label, const QString &objectName,
                                    std::function<void(const QString &)> onChanged);
    // A lookup select of the form, filled at each render.
    static LookupSelect *newLookup(const QString &label, const QString &objectName,
                                   std::function<void(std::optional<qint64>)> onChanged);

    LookupSelect *m_accountSelect;
    LookupSelect *m_currencySelect;
    CcNetAmountBanner *m_banner;
    SystemSwitchTile *m_owner;
    QPushButton *m_identity;

private:
    void render();

    QPointer<CcVoucherFormController> m_form;
    VoucherPageFrame m_frame;
    QWidget *m_content;
    QVBoxLayout *m_column;
    QLabel *m_status = nullptr;
    QLabel *m_locked;
    BanksAccountBalanceRail *m_rail;
    CcAccountTools *m_tools;
    QWidget *m_entry = nullptr;
    SystemSwitchTile *m_done = nullptr;
    SystemErrorBanner *m_lookupBanner = nullptr;
    QString m_toolsKey;
};
