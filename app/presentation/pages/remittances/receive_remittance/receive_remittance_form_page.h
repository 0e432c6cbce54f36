#pragma once

#include <QPointer>
#include <QWidget>

class VoucherSaveBar;
class LookupSelect;
class QLabel;
class QScrollArea;
class RmFormChrome;
class RmVoucherSection;
class ReceiveRemittanceFormController;
class SystemDateField;
class SystemPageScaffold;
class SystemSwitchTile;

// The receive-remittance voucher: shows its controller's state and forwards the
// user's actions. Takes the registered controller, or registers one.
class ReceiveRemittanceFormPage : public QWidget
{
    Q_OBJECT
public:
    explicit ReceiveRemittanceFormPage(ReceiveRemittanceFormController *controller, QWidget *parent = nullptr);

    ReceiveRemittanceFormController *controller() const;
    RmFormChrome *chrome() const { return m_chrome; }
    QWidget *form() const { return m_form; }
    RmVoucherSection *voucherSection() const { return m_voucher; }
    LookupSelect *agentSelect() const { return m_agent; }
    VoucherSaveBar *actions() const { return m_actions; }
    QLabel *errorLine() const { return m_error; }

private:
    void build();
    void render();

    QPointer<ReceiveRemittanceFormController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    QWidget *m_content = nullptr;
    RmFormChrome *m_chrome = nullptr;
    QWidget *m_form = nullptr;
    LookupSelect *m_agent = nullptr;
    LookupSelect *m_city = nullptr;
    LookupSelect *m_remitterCity = nullptr;
    QLabel *m_identity = nullptr;
    SystemDateField *m_date = nullptr;
    SystemDateField *m_valueDate = nullptr;
    RmVoucherSection *m_voucher = nullptr;
    SystemSwitchTile *m_openNew = nullptr;
    QLabel *m_error = nullptr;
    VoucherSaveBar *m_actions = nullptr;
};
