#pragma once

#include <QCoro/QCoroTask>
#include <QVariantMap>

#include <optional>

class AppLocalizations;

// Sheets of the remittance forms that open, load afresh and complete with the
// chosen row or nothing.
class RemittChrome
{
public:
    RemittChrome() = delete;

    // The branch's cheque books; none when the sheet is closed without a choice.
    static QCoro::Task<std::optional<QVariantMap>> pickChequeBook(const AppLocalizations &t);
};
