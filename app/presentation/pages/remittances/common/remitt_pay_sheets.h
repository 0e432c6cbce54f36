#pragma once

#include "presentation/pages/remittances/common/remitt_pay_form.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantMap>

class AppLocalizations;
class CustomButton;
class QPushButton;
class RemittListController;
class RemittSettlementsSection;
class SystemDateField;
class SystemSearchSelect;
class WritePath;

// The pay-out sheet of a received or TT remittance. Pay needs a settlement
// line; it sends the payment on the sheet's write path and stays open and
// busy until the server answers, closing with Accepted on success only, so a
// refusal keeps everything typed. A payment left without an answer is looked
// up (the payment record read again) before Pay sends another.
class RemittPaySheet : public TitledSheet
{
    Q_OBJECT
public:
    // Sends the form's body on the sheet's write path; true when the server took it.
    using Submit = std::function<QCoro::Task<bool>(WritePath *writes, QVariantMap body)>;

    RemittPaySheet(const AppLocalizations &t, RemittPayForm *form, QWidget *parent = nullptr);

    // None: Pay closes with Accepted and the caller sends.
    void setSubmit(Submit submit) { m_submit = std::move(submit); }
    bool paying() const;
    // The payment's write path: busy while it is out, and in doubt after a lost answer.
    WritePath *writes() const { return m_writes; }
    void reject() override;

    RemittPayForm *form() const { return m_form; }
    QPushButton *identityButton() const { return m_identity; }
    SystemDateField *payDateField() const { return m_payDate; }
    SystemSearchSelect *againstCurrencySelect() const { return m_againstCry; }
    QPushButton *payButton() const;
    RemittSettlementsSection *settlementSection() const { return m_section; }

    void pay();

private:
    QCoro::Task<void> pickIdentity();
    QCoro::Task<void> submit();
    void showIdentity();
    void showPaying();
    // The chosen values, as the form holds them now.
    void showChoices();

    QPointer<RemittPayForm> m_form;
    QWidget *m_fields;
    SystemDateField *m_payDate;
    SystemSearchSelect *m_againstCry;
    QPushButton *m_identity;
    CustomButton *m_pay;
    RemittSettlementsSection *m_section;
    Submit m_submit;
    WritePath *m_writes;
};

// The payment of a paid remittance, with the button that deletes it.
class RemittPaymentViewSheet : public TitledSheet
{
    Q_OBJECT
public:
    RemittPaymentViewSheet(const AppLocalizations &t, RemittListController *controller, QString undoPath, qint64 id,
                           const QVariantMap &record, QWidget *parent = nullptr);

    QPushButton *deleteButton() const;
    // The payment date as the view shows it.
    static QString payDateText(const QVariantMap &record);

private:
    QCoro::Task<void> deletePayment();

    QPointer<RemittListController> m_controller;
    QString m_undoPath;
    CustomButton *m_delete;
    bool m_deleting = false;
};

// Pays a remittance out: its payment record first; a paid one opens the
// payment view, an unpaid one the pay-out sheet, whose answer is posted.
QCoro::Task<void> remittPayOut(RemittListController *controller, qint64 id, QString payPath, QString paymentPath);
