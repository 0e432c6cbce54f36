#include "presentation/pages/cash_cheque/common/cc_form_parts.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>

SystemSearchSelect *ccLookupSelect(const QString &label, std::optional<qint64> value,
                                   const QList<DebtorsLookupItem> &items,
                                   std::function<void(std::optional<qint64>)> onChanged)
{
    QVariantList ids;
    QHash<qint64, QString> labels;
    for (const DebtorsLookupItem &item : items) {
        ids << item.id;
        labels.insert(item.id, item.label);
    }
    return new SystemSearchSelect(
        label, value ? QVariant(*value) : QVariant(), ids,
        [labels](const QVariant &id) { return labels.value(id.toLongLong()); },
        [cb = std::move(onChanged)](const std::optional<QVariant> &chosen) {
            cb(chosen && chosen->isValid() ? std::optional<qint64>(chosen->toLongLong()) : std::nullopt);
        });
}

QLabel *ccRedLine(const QString &objectName, bool small, QWidget *parent)
{
    auto *line = new PlainLabel(parent);
    line->setObjectName(objectName);
    line->setWordWrap(true);
    QString css = QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red));
    if (small)
        css += QStringLiteral(" font-size: 12px;");
    line->setStyleSheet(css);
    line->hide();
    return line;
}

QString ccRequired(const QString &label)
{
    return label + QStringLiteral(" *");
}
