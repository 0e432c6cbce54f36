#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QScrollArea;

// The bar of actions at the foot of a page: an optional title, then the
// actions in a row that scrolls sideways and fades out at its end.
class DebtorsActionBar : public QWidget
{
    Q_OBJECT
public:
    DebtorsActionBar(const QList<QWidget *> &actions, std::optional<QString> title = std::nullopt,
                     QWidget *parent = nullptr);

    QScrollArea *actionsArea() const { return m_area; }
    // The fade over the end of the row; it lets taps through.
    QWidget *fade() const { return m_fade; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeFade();

    QScrollArea *m_area;
    QWidget *m_fade;
};
