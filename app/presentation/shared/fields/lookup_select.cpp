/*
 * Adapts a search select that works on QVariants to rows keyed by a 64-bit id. The ids go in as
 * the items, a label hash turns them into text, and choices come back as an optional id.
 */
#include "presentation/shared/fields/lookup_select.h"

namespace {
// An empty optional and an invalid QVariant both arrive as nullopt, so a form has one cleared case
// to handle.
SystemSearchSelect::OnChanged forward(LookupSelect::OnChosen onChosen)
{
    return [onChosen = std::move(onChosen)](const std::optional<QVariant> &v) {
        if (onChosen)
            onChosen(v && v->isValid() ? std::optional<qint64>(v->toLongLong()) : std::nullopt);
    };
}
} // namespace

LookupSelect::LookupSelect(const QString &label, OnChosen onChosen, SystemSearchSelectOptions options,
                           QWidget *parent)
    : LookupSelect(label, {}, std::nullopt, std::move(onChosen), options, parent)
{
}

LookupSelect::LookupSelect(const QString &label, const QList<LookupItem> &items, std::optional<qint64> id,
                           OnChosen onChosen, SystemSearchSelectOptions options, QWidget *parent)
    : SystemSearchSelect(label, QVariant(), {}, {}, forward(std::move(onChosen)), options, parent)
    , m_labels(std::make_shared<QHash<qint64, QString>>())
{
    // The callback shares the hash itself, so labels that setLookup swaps in later show without
    // setting it again.
    setItemLabel([labels = m_labels](const QVariant &v) { return labels->value(v.toLongLong()); });
    setLookup(items, id);
}

void LookupSelect::setLookup(const QList<LookupItem> &items, std::optional<qint64> id)
{
    QVariantList ids;
    ids.reserve(items.size());
    QHash<qint64, QString> labels;
    for (const LookupItem &item : items) {
        ids << QVariant(item.id);
        labels.insert(item.id, item.label);
    }
    *m_labels = std::move(labels);
    // The new labels are in place first, so a label asked for during these calls is current.
    setItems(ids);
    setValue(id && m_labels->contains(*id) ? QVariant(*id) : QVariant());
}

void LookupSelect::setOnChosen(OnChosen onChosen)
{
    setOnChanged(forward(std::move(onChosen)));
}
