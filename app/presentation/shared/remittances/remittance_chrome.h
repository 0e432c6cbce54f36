#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "data/model/debtors_and_creditors/debtors_models.h"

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

    // A stored identity, searched by free text.
    static QCoro::Task<std::optional<QVariantMap>> pickIdentity(const AppLocalizations &t);
    // An earlier remitter/beneficiary pair of one kind of voucher; scopeValue
    // (under scopeKey) limits it to the voucher's account unless "Search all" is on.
    static QCoro::Task<std::optional<QVariantMap>> pickRecipientHistory(const AppLocalizations &t,
                                                                       QVariant scopeValue, QString scopeKey,
                                                                       QString initialBeneficiary,
                                                                       QString searchPath, QString initialRemitter);
    // The label of a fund origin or a purpose; none for a row without one.
    static QCoro::Task<std::optional<QString>> pickOrigin(const AppLocalizations &t);
    static QCoro::Task<std::optional<QString>> pickPurpose(const AppLocalizations &t);

    // The files of one saved voucher; completes when the sheet closes.
    static QCoro::Task<void> openAttachments(const AppLocalizations &t, qint64 regId, int regType);
    // Saves the voucher's printable page and hands it to the share sheet.
    static QCoro::Task<void> printDoc(const AppLocalizations &t, QString path);

    static QCoro::Task<QList<LookupItem>> loadCountries();

    // The agents with remittances ready to be faxed; the chosen agent's id,
    // or none when the sheet is closed otherwise.
    static QCoro::Task<std::optional<qint64>> readyFaxesSheet(const AppLocalizations &t);

private:
    static QCoro::Task<std::optional<QString>> _pickNamedList(const AppLocalizations &t, QString path,
                                                              QString title);
};
