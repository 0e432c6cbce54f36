#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/write/write_path.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QVariantMap>

#include <optional>

class ServerListModel;
class TextController;

// What the local banks sheet holds while it is open: the add/rename form and
// the bank institutions, kept as the server's full rows so a rename sends the
// bank's other fields back as they were.
class LocalBankSelectionSheetState : public QObject
{
    Q_OBJECT
public:
    LocalBankSelectionSheetState(QList<LookupItem> countries, std::optional<qint64> selectedBank,
                                 QObject *parent = nullptr);

    const QList<LookupItem> &countries() const { return m_countries; }
    std::optional<qint64> selectedBank() const { return m_selectedBank; }
    std::optional<qint64> country() const { return m_country; }
    void setCountry(std::optional<qint64> id);
    std::optional<qint64> editedBank() const { return m_editedBank; }
    // A save runs (or its look-up): one at a time, with the doubt step.
    bool saving() const { return m_writes->busy(); }

    TextController *nameField() const { return m_name; }
    TextController *enNameField() const { return m_enName; }
    TextController *descriptionField() const { return m_description; }
    // The rows of "/local-banks" with an id; a failed load is an empty list.
    ServerListModel *banks() const { return m_banks; }

    QCoro::Task<void> loadBanks();
    // Puts the bank's row into the form to rename it.
    void editBank(const QVariantMap &row);
    // Refused (snack bar, nothing sent) without a name or a country.
    QCoro::Task<void> saveBank();
    // Back to a new bank; the country stays.
    void clearForm();
    QVariantMap body() const;

signals:
    void changed();

private:
    QList<LookupItem> m_countries;
    std::optional<qint64> m_selectedBank;
    std::optional<qint64> m_country;
    std::optional<qint64> m_editedBank;
    TextController *m_name;
    TextController *m_enName;
    TextController *m_description;
    ServerListModel *m_banks;
    WritePath *m_writes;
};
