#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/widgets/fields/system_search_select.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>

// A search select over lookup rows (an id and a label), chosen by id. A form
// keeps one and hands it the rows and the id at each render, so a choice
// rebuilds nothing.
class LookupSelect : public SystemSearchSelect
{
    Q_OBJECT
public:
    // The chosen id, or nothing when the user cleared the field.
    using OnChosen = std::function<void(std::optional<qint64>)>;

    LookupSelect(const QString &label, OnChosen onChosen, SystemSearchSelectOptions options = {},
                 QWidget *parent = nullptr);
    LookupSelect(const QString &label, const QList<LookupItem> &items, std::optional<qint64> id,
                 OnChosen onChosen, SystemSearchSelectOptions options = {}, QWidget *parent = nullptr);

    // An id that is none of the rows shows nothing.
    void setLookup(const QList<LookupItem> &items, std::optional<qint64> id);
    void setOnChosen(OnChosen onChosen);

private:
    std::shared_ptr<QHash<qint64, QString>> m_labels;
};
