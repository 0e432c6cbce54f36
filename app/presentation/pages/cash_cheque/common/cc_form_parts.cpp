/*
 * Small builders that give the cash and cheque forms a common look: selects, red message lines,
 * required labels and field groups. Each returns a new widget or text and keeps no state.
 */
#include "presentation/pages/cash_cheque/common/cc_form_parts.h"

#include "presentation/shared/fields/lookup_select.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SystemSearchSelect *ccLookupSelect(const QString &label, std::optional<qint64> value,
                                   const QList<LookupItem> &items,
                                   std::function<void(std::optional<qint64>)> onChanged)
{
    return new LookupSelect(label, items, value, std::move(onChanged));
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
    // Starts hidden, so an empty line takes no room; the caller shows it once there is something
    // to say.
    line->hide();
    return line;
}

QString ccRequired(const QString &label)
{
    return label + QStringLiteral(" *");
}

QWidget *ccFieldGroup(const QList<QWidget *> &fields)
{
    // Created without a parent, so the caller must place it in a layout or own it. The fields
    // become its children through the column.
    auto *group = new QWidget;
    auto *column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (QWidget *field : fields) {
        // A widget added without alignment fills the column's width, which suits fields; a button
        // with leading alignment keeps its own width.
        const bool button = qobject_cast<QPushButton *>(field) != nullptr;
        column->addWidget(field, 0, button ? Qt::AlignLeading : Qt::Alignment());
    }
    return group;
}
