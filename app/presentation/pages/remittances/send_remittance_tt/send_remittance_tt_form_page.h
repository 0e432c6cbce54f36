#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;
class RmFormChrome;
class RmFormSlot;
class RmVoucherSection;
class SendRemittanceTtFormController;
class SystemPageScaffold;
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
    RmFormSlot *customerSlot() const { return m_customer; }
    RmFormSlot *agentSlot() const { return m_agent; }
    RmFormSlot *settlementSlot() const { return m_settlement; }
    RmFormSlot *actionsSlot() const { return m_actions; }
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
    RmFormSlot *m_customer = nullptr;
    RmFormSlot *m_agent = nullptr;
    RmFormSlot *m_city = nullptr;
    RmFormSlot *m_nationality = nullptr;
    RmFormSlot *m_idType = nullptr;
    QLabel *m_identity = nullptr;
    RmFormSlot *m_date = nullptr;
    RmVoucherSection *m_voucher = nullptr;
    RmFormSlot *m_chargeCry = nullptr;
    RmFormSlot *m_settlement = nullptr;
    RmFormSlot *m_isPayable = nullptr;
    RmFormSlot *m_isOwner = nullptr;
    RmFormSlot *m_agentChanged = nullptr;
    RmFormSlot *m_agentBuySign = nullptr;
    RmFormSlot *m_agentBuyCry = nullptr;
    RmFormSlot *m_agentBuyAgainstCry = nullptr;
    RmFormSlot *m_agentBuyChargeCry = nullptr;
    RmFormSlot *m_openNew = nullptr;
    QLabel *m_error = nullptr;
    RmFormSlot *m_actions = nullptr;
};
