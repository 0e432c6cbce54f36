#pragma once

#include <QVariantMap>
#include <QWidget>

class QLabel;

// Stands in for a page whose area is not built yet: shows the route's name
// and the arguments it was opened with.
class PlaceholderPage : public QWidget
{
    Q_OBJECT
public:
    PlaceholderPage(const QString &routeName, const QVariantMap &arguments, QWidget *parent = nullptr);

    QString routeName() const { return m_routeName; }
    QVariantMap arguments() const { return m_arguments; }

    // The arguments as shown: compact JSON, keys in order; empty when none.
    static QString describe(const QVariantMap &arguments);

private:
    QString m_routeName;
    QVariantMap m_arguments;
};
