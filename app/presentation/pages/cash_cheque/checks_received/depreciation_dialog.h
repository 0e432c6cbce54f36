#pragma once

#include "presentation/widgets/sheets/system_confirm.h"

#include <QCoro/QCoroTask>

#include <optional>

class AmountField;
class TextController;

// The percentage by which a received cheque is depreciated: one number field
// (digits and "." only), Cancel and Save.
class DepreciationDialog : public ConfirmDialog
{
    Q_OBJECT
public:
    explicit DepreciationDialog(QWidget *parent = nullptr);

    AmountField *field() const { return m_field; }
    QString text() const;

    // The typed text when saved; none when cancelled or dismissed.
    static QCoro::Task<std::optional<QString>> ask(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    TextController *m_text;
    AmountField *m_field;
};
