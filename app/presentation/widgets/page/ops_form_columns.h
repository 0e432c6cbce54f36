#pragma once

#include <QList>
#include <QWidget>

class QBoxLayout;
class QVBoxLayout;

// A form's sections: one column on a narrow window; from kTwoColumnWidth on,
// two columns, the sections dealt in turn to the start and the end column.
// A form puts its money section first or second, so the amount heads a
// column on the first screen.
class OpsFormColumns : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTwoColumnWidth = 1000;

    explicit OpsFormColumns(const QList<QWidget *> &sections, QWidget *parent = nullptr);

    bool isTwoColumn() const { return m_twoColumns; }
    QList<QWidget *> sections() const { return m_sections; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(bool twoColumns);

    QList<QWidget *> m_sections;
    QBoxLayout *m_row;
    QVBoxLayout *m_start;
    QVBoxLayout *m_end;
    bool m_twoColumns = false;
};
