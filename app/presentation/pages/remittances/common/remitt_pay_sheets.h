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

// The pay-out sheet of a received or TT remittance. Pay closes it with
// Accepted only when the settlement has a line; otherwise it says so and
// keeps everything typed.
class RemittPaySheet : public TitledSheet
{
    Q_OBJECT
public:
    RemittPaySheet(const AppLocalizations &t, RemittPayForm *form, QWidget *parent = nullptr);

    RemittPayForm *form() const { return m_form; }
    QPushButton *identityButton() const { return m_identity; }
    SystemDateField *payDateField() const { return m_payDate; }
    SystemSearchSelect *againstCurrencySelect() const { return m_againstCry; }
    QPushButton *payButton() const;
    RemittSettlementsSection *settlementSection() const { return m_section; }

    void pay();

private:
    QCoro::Task<void> pickIdentity();
    void showIdentity();
    // The chosen values, as the form holds them now.
    void showChoices();

    QPointer<RemittPayForm> m_form;
    SystemDateField *m_payDate;
    SystemSearchSelect *m_againstCry;
    QPushButton *m_identity;
    CustomButton *m_pay;
    RemittSettlementsSection *m_section;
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
