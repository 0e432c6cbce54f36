/*
 * Holds one sheet's editable state; its text controllers are its children and go with it, and
 * setBankAid() signals even when the value is unchanged.
 */
#include "presentation/pages/banks/bank_checks_list/cheque_book_draft.h"

#include "presentation/widgets/fields/text_controller.h"

ChequeBookDraft::ChequeBookDraft(QObject *parent)
    : QObject(parent)
    , m_startFrom(new TextController(this))
    , m_pageCount(new TextController(this))
{
}

void ChequeBookDraft::setBankAid(std::optional<qint64> aid)
{
    bankAid = aid;
    emit changed();
}

std::optional<qint64> ChequeBookDraft::readCount(const TextController *field)
{
    if (!field)
        return std::nullopt;
    bool ok = false;
    // " 25 " gives 25; an empty text, "12a" or "1,000" gives none, not 0.
    const qint64 value = field->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}
