#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

class VoucherSaveBar;
class LookupSelect;
class QLabel;
class QToolButton;
class RemittSettlementsSection;
class RmFormChrome;
class RmVoucherSection;
class SendRemittanceTtFormController;
class SystemDateField;
class SystemDropdown;
class SystemPageScaffold;
class SystemSwitchTile;
class SystemTextField;

// The TT voucher: shows its controller's state and forwards the user's
// actions. Takes the registered controller, or registers one.
class SendRemittanceTtFormPage : public QWidget
{
    Q_OBJECT
public:
    explicit SendRemittanceTtFormPage(SendRemittanceTtFormController *controller, QWidget *parent = nullptr);

    SendRemittanceTtFormController *controller() const;
    RmFormChrome *chrome() const { return m_chrome; }
    QWidget *form() const { return m_form; }
    RmVoucherSection *voucherSection() const { return m_voucher; }
    // The field of one of the voucher's texts, by its key.
    SystemTextField *textField(const char *key) const { return m_fields.value(QByteArray(key)); }
    QToolButton *purposeButton() const { return m_purpose; }
    QToolButton *originButton() const { return m_origin; }
    LookupSelect *customerSelect() const { return m_customer; }
    LookupSelect *agentSelect() const { return m_agent; }
    RemittSettlementsSection *settlementSection() const { return m_settlement; }
    VoucherSaveBar *actions() const { return m_actions; }
    QLabel *errorLine() const { return m_error; }

private:
    void build();
    void render();
    void renderAgentBuy();

    QPointer<SendRemittanceTtFormController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    QWidget *m_content = nullptr;
    RmFormChrome *m_chrome = nullptr;
    QWidget *m_form = nullptr;
    QHash<QByteArray, SystemTextField *> m_fields;
    QToolButton *m_purpose = nullptr;
    QToolButton *m_origin = nullptr;
    LookupSelect *m_customer = nullptr;
    LookupSelect *m_agent = nullptr;
    LookupSelect *m_city = nullptr;
    LookupSelect *m_nationality = nullptr;
    SystemDropdown *m_idType = nullptr;
    QLabel *m_identity = nullptr;
    SystemDateField *m_date = nullptr;
    RmVoucherSection *m_voucher = nullptr;
    LookupSelect *m_chargeCry = nullptr;
    RemittSettlementsSection *m_settlement = nullptr;
    SystemSwitchTile *m_isPayable = nullptr;
    SystemSwitchTile *m_isOwner = nullptr;
    SystemSwitchTile *m_agentChanged = nullptr;
    SystemDropdown *m_agentBuySign = nullptr;
    LookupSelect *m_agentBuyCry = nullptr;
    LookupSelect *m_agentBuyAgainstCry = nullptr;
    LookupSelect *m_agentBuyChargeCry = nullptr;
    SystemSwitchTile *m_openNew = nullptr;
    QLabel *m_error = nullptr;
    VoucherSaveBar *m_actions = nullptr;
};
