#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class ActionChip;

// A page's action toolbar, above its list: an optional title (the record
// count), then the actions, each with its icon and whole text, on as many
// lines as the width needs. Compact chips show their text here too.
class PageActionBar : public QWidget
{
    Q_OBJECT
public:
    PageActionBar(const QList<QWidget *> &actions, std::optional<QString> title = std::nullopt,
                     QWidget *parent = nullptr);

    // The widget that holds the actions.
    QWidget *actionsStrip() const { return m_strip; }
    // The action chips in order, hidden ones included.
    QList<ActionChip *> chips() const { return m_chips; }

private:
    QWidget *m_strip;
    QList<ActionChip *> m_chips;
};
