#pragma once

#include <QFrame>
#include <QList>
#include <QStringList>

class QPushButton;

// The root page's tab bar, down the leading side of the window: one entry per
// tab with its icon and its whole text, the selected one filled. It shows the
// index it is given and reports a press; the page decides. Tab reaches the
// entries, Up and Down walk them, Enter and Space press one.
class CustomBottomNav : public QFrame
{
    Q_OBJECT
public:
    // The tab icons by glyph name, in tabIndex order: profile, home, more.
    static constexpr const char *kGlyphs[] = {"folder_outlined", "apps", "info_outlined"};

    // labels: the tabs' texts in tabIndex order.
    explicit CustomBottomNav(const QStringList &labels = {}, QWidget *parent = nullptr);

    QPushButton *item(int index) const { return m_items.value(index); }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // The tabs' texts in tabIndex order.
    void setLabels(const QStringList &labels);

signals:
    void itemSelected(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *_buildNavItem(int index);
    void render();

    int m_current = 1;
    QList<QPushButton *> m_items;
};
