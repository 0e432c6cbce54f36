#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class AppLocalizations;

// Dialogs of the transfer forms.
class TransfersChrome
{
public:
    TransfersChrome() = delete;

    // True when a save may go on: the number is blank, unused elsewhere, or
    // the user accepts using it twice. docId and regType name the voucher
    // being edited, whose own use of the number does not count.
    static QCoro::Task<bool> confirmIfDuplicateTxn(const AppLocalizations &t, QString txnNumber,
                                                   std::optional<qint64> docId, int regType);
    // The question alone: true only when the user confirms.
    static QCoro::Task<bool> confirmDuplicateDialog(const AppLocalizations &t);
};
