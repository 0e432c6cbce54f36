#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;
class RmFormChrome;
class RmFormSlot;
class RmVoucherSection;
class SendRemittanceFormController;
class SystemPageScaffold;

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
    RmFormSlot *agentSlot() const { return m_agent; }
    RmFormSlot *customerSlot() const { return m_customer; }
    RmFormSlot *actionsSlot() const { return m_actions; }
    RmFormSlot *settlementSlot() const { return m_settlement; }
    QLabel *errorLine() const { return m_error; }

private:
    void build();
    void render();

    QPointer<SendRemittanceFormController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    QWidget *m_content = nullptr;
    RmFormChrome *m_chrome = nullptr;
    QWidget *m_form = nullptr;
    RmFormSlot *m_agent = nullptr;
    RmFormSlot *m_customer = nullptr;
    RmFormSlot *m_city = nullptr;
    RmFormSlot *m_owner = nullptr;
    QLabel *m_identity = nullptr;
    RmFormSlot *m_date = nullptr;
    RmFormSlot *m_valueDate = nullptr;
    RmVoucherSection *m_voucher = nullptr;
    RmFormSlot *m_settlement = nullptr;
    RmFormSlot *m_openNew = nullptr;
    QLabel *m_error = nullptr;
    RmFormSlot *m_actions = nullptr;
};
