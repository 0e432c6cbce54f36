#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

class AppLocalizations;
class CustomButton;
class AmountField;
class QLabel;
class QToolButton;
class SystemDateField;
class SystemTextField;
class TextController;
class TfTimeField;
class TransferPayForUsController;

// The sheet that adds one allocation row to a pay-for-us order or edits one:
// amount, transaction number (with its picker), remark, date and time. A row
// the order refuses leaves the sheet open with what was typed.
class AllocationSheet : public TitledSheet
{
    Q_OBJECT
public:
    AllocationSheet(const AppLocalizations &loc, TransferPayForUsController *controller, std::optional<int> editIndex,
                    QWidget *parent = nullptr);

    // Opens the sheet and completes when it has closed.
    static QCoro::Task<void> run(const AppLocalizations &loc, TransferPayForUsController *controller,
                                 std::optional<int> editIndex, QWidget *parent = nullptr);

    AmountField *amountField() const { return m_amountField; }
    SystemTextField *transNoField() const { return m_transNoField; }
    QToolButton *pickButton() const { return m_pick; }
    SystemTextField *remarkField() const { return m_remarkField; }
    SystemDateField *dateField() const { return m_dateField; }
    TfTimeField *timeField() const { return m_timeField; }
    QLabel *errorLine() const { return m_error; }
    CustomButton *saveButton() const { return m_save; }
    bool saving() const { return m_saving; }

    // The first failed check of the typed row; none when it may be stored.
    static std::optional<QString> check(const AppLocalizations &loc, const QString &amount, const QString &transNo,
                                        const QString &remark);

private:
    QCoro::Task<void> save();
    QCoro::Task<void> pickNumber();
    void setError(const QString &text);

    const AppLocalizations &m_loc;
    QPointer<TransferPayForUsController> m_controller;
    std::optional<int> m_editIndex;
    TextController *m_amount;
    TextController *m_transNo;
    TextController *m_remark;
    QString m_openingDate;
    QString m_openingTime;
    QString m_date;
    QString m_time;
    bool m_saving = false;
    AmountField *m_amountField;
    SystemTextField *m_transNoField;
    QToolButton *m_pick;
    SystemTextField *m_remarkField;
    SystemDateField *m_dateField;
    TfTimeField *m_timeField;
    QLabel *m_error;
    CustomButton *m_save;
};
