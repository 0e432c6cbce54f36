#pragma once

#include <QPointer>
#include <QWidget>

class VoucherSaveBar;
class LookupSelect;
class QLabel;
class QScrollArea;
class RemittSettlementsSection;
class RmFormChrome;
class RmVoucherSection;
class SendRemittanceFormController;
class SystemDateField;
class SystemPageScaffold;
class SystemSwitchTile;

// The send-remittance voucher: shows its controller's state and forwards the
// user's actions. Takes the registered controller, or registers one.
class SendRemittanceFormPage : public QWidget
{
    Q_OBJECT
public:
    explicit SendRemittanceFormPage(SendRemittanceFormController *controller, QWidget *parent = nullptr);

    SendRemittanceFormController *controller() const;
    RmFormChrome *chrome() const { return m_chrome; }
    QWidget *form() const { return m_form; }
    RmVoucherSection *voucherSection() const { return m_voucher; }
    LookupSelect *agentSelect() const { return m_agent; }
    LookupSelect *customerSelect() const { return m_customer; }
    VoucherSaveBar *actions() const { return m_actions; }
    RemittSettlementsSection *settlementSection() const { return m_settlement; }
    QLabel *errorLine() const { return m_error; }

private:
    void build();
    void render();

    QPointer<SendRemittanceFormController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    QWidget *m_content = nullptr;
    RmFormChrome *m_chrome = nullptr;
    QWidget *m_form = nullptr;
    LookupSelect *m_agent = nullptr;
    LookupSelect *m_customer = nullptr;
    LookupSelect *m_city = nullptr;
    SystemSwitchTile *m_owner = nullptr;
    QLabel *m_identity = nullptr;
    SystemDateField *m_date = nullptr;
    SystemDateField *m_valueDate = nullptr;
    RmVoucherSection *m_voucher = nullptr;
    RemittSettlementsSection *m_settlement = nullptr;
    SystemSwitchTile *m_openNew = nullptr;
    QLabel *m_error = nullptr;
    VoucherSaveBar *m_actions = nullptr;
};
