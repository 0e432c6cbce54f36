#pragma once

#include <QList>
#include <QRgb>
#include <QSet>
#include <QWidget>

class CustomButton;
class QAbstractButton;
class QLabel;
class QBoxLayout;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
class SystemErrorBanner;
class QToolButton;
class QVBoxLayout;

// An operation form: one fixed toolbar at the top (the voucher frame's header
// and the form's actions, at the end of the row), the sections scroll below
// it. It holds the frame's keyboard shortcuts (FrameShortcuts).
class OpsFormShell : public QWidget
{
    Q_OBJECT
public:
    OpsFormShell(const QList<QWidget *> &children, QWidget *actions, QWidget *parent = nullptr);
    OpsFormShell(QWidget *header, const QList<QWidget *> &children, QWidget *actions, QWidget *parent = nullptr);

    QScrollArea *scrollArea() const { return m_scroll; }
    // The fixed row above the sections: the header, then the actions.
    QWidget *toolbar() const { return m_toolbar; }
    // Under the toolbar, hidden until a load the form waits for (its
    // lookups, the voucher asked for) fails: the message, Retry where it helps.
    SystemErrorBanner *errorBanner() const { return m_errorBanner; }

    // A side panel (an account's balance): from kSidePanelBesideWidth on
    // beside the sections, at the end of the reading direction; below them on
    // a narrower window. Tab reaches it after the sections.
    void setSidePanel(QWidget *panel);
    // Several such parts (two accounts' balances) stacked in one side panel,
    // which takes room only while one of them shows.
    void setSidePanel(const QList<QWidget *> &parts);
    // One more such part, for a form that builds a part later.
    void addSidePart(QWidget *part);
    QWidget *sidePanel() const { return m_side; }
    bool sidePanelBeside() const { return m_sideBeside; }
    // A strip under the sections that does not scroll with them (a ledger's
    // totals): right under them while they fit the window, at its foot once
    // they scroll; always on screen, as wide as the sections.
    void setPinnedStrip(QWidget *strip);
    QWidget *pinnedStrip() const { return m_pinned; }
    // The side panel's width beside the sections when its content needs no
    // more; it widens to its content's minimum width (figures at the current
    // font) while the sections keep kMinSectionsWidth.
    static constexpr int kSidePanelWidth = 340;
    static constexpr int kMinSectionsWidth = 600;
    // The window's width from which the side panel stands beside the form.
    static constexpr int kSidePanelBesideWidth = 1100;
    // The sections grow no wider than this: on a wide window the form and its
    // side panel stand together in the middle, and a line stays readable.
    static constexpr int kMaxSectionsWidth = 1200;

    // Height of the toolbar's buttons.
    static constexpr int kToolbarButtonHeight = 34;
    // When the toolbar's row does not fit the form's width with every part at
    // full size, the toolbar shows this button by its icon alone, its tooltip
    // naming it, so the toolbar stays one row; the parts give way one by one,
    // as few as the row needs. For the actions a user reaches less often.
    static void iconOnlyWhenNarrow(QAbstractButton *button);
    // Then this part of the toolbar (a line that repeats what the toolbar
    // shows otherwise) takes no room either; its text stays for readers.
    static void dropWhenNarrow(QWidget *part);
    // Then this label (a switch's) reads on two lines, broken where its two
    // lines are the most even, so it keeps its words in half the room.
    static void wrapWhenNarrow(QLabel *label);
    // Then this fixed-width part takes width instead.
    static void narrowWhenNarrow(QWidget *part, int width);
    // Some part of the toolbar shows its compact look.
    bool toolbarIsCompact() const { return !m_given.isEmpty(); }

    // Makes a form button fit the toolbar: its text's width, the toolbar's height, no margin below.
    static void fitToToolbar(CustomButton *button);
    // Widgets side by side, for the actions' place in the toolbar.
    static QWidget *actionRow(const QList<QWidget *> &items);
    // A flat toolbar button: an icon and its label.
    static QPushButton *textButton(const QString &icon, const QString &text, const QString &name);
    // A flat, square toolbar button with an icon alone; the tooltip names it.
    static QToolButton *iconButton(const QString &icon, const QString &toolTip, const QString &name);
    // An outlined toolbar button with an icon in the given colour.
    static QPushButton *outlinedButton(const QString &text, const QString &icon, const QString &name, QRgb color);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeSidePanel(bool force);
    int sidePanelWidth() const;
    // Centres the sections (and the side panel beside them) once the
    // viewport is wider than they may grow.
    void capWidth();
    // A stacked side panel shows while one of its parts does.
    void showSidePanelWithParts();
    // The pinned strip under the sections, whatever their margins and the
    // scroll bar; the form no taller than its content.
    void placePinnedStrip();
    // Parts give way, as few as the row needs, when the toolbar's row at full
    // size is wider than the form.
    void fitToolbar();
    // Drops or gives back the parts and the texts of the buttons that give way.
    void applyCompact();

    QScrollArea *m_scroll;
    QWidget *m_toolbar;
    SystemErrorBanner *m_errorBanner;
    QBoxLayout *m_body;
    QVBoxLayout *m_sections;
    QWidget *m_sectionsBox;
    QWidget *m_pinned = nullptr;
    QHBoxLayout *m_pinnedRow = nullptr;
    QMargins m_padding;
    QWidget *m_side = nullptr;
    bool m_sideBeside = false;
    int m_sideWidth = 0;
    bool m_sideStacked = false;
    // The parts that show their compact look now.
    QSet<const QWidget *> m_given;
    bool m_tight = false; // every part compact, and full even so
};
