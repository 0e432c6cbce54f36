#pragma once

#include <QFrame>
#include <QList>

class QToolButton;

// The root page's bar of three tab icons; the selected one at full opacity.
// It shows the index it is given and reports a press; the page decides.
class CustomBottomNav : public QFrame
{
    Q_OBJECT
public:
    // The tab icons by glyph name, in tabIndex order: profile, home, more.
    static constexpr const char *kGlyphs[] = {"folder_outlined", "apps", "info_outlined"};

    explicit CustomBottomNav(QWidget *parent = nullptr);

    QToolButton *item(int index) const { return m_items.value(index); }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);

signals:
    void itemSelected(int index);

private:
    QToolButton *_buildNavItem(const QIcon &icon, int index);
    void render();

    int m_current = 1;
    QList<QToolButton *> m_items;
};
