/*
 * Shows a route's name in bold above its arguments as selectable JSON text, and keeps both values
 * for the accessors.
 */
#include "presentation/widgets/plain_label.h"
#include "routes/placeholder_page.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString &routeName, const QVariantMap &arguments, QWidget *parent)
    : QWidget(parent)
    , m_routeName(routeName)
    , m_arguments(arguments)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);

    auto *name = new PlainLabel(routeName, this);
    name->setObjectName(QStringLiteral("routeName"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    // A route name is a path and reads left to right in every language.
    name->setLayoutDirection(Qt::LeftToRight);
    layout->addWidget(name);

    auto *args = new PlainLabel(describe(arguments), this);
    args->setObjectName(QStringLiteral("routeArguments"));
    args->setTextInteractionFlags(Qt::TextSelectableByMouse);
    args->setWordWrap(true);
    layout->addWidget(args);
    // The stretch takes the spare height, which keeps both labels at the top.
    layout->addStretch(1);
}

QString PlaceholderPage::describe(const QVariantMap &arguments)
{
    // Without this check an empty map would be shown as "{}".
    if (arguments.isEmpty())
        return {};
    // QJsonObject keeps its keys sorted, so the text does not depend on insertion order: number 12
    // and code 5 give {"code":5,"number":12}.
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(arguments)).toJson(QJsonDocument::Compact));
}
