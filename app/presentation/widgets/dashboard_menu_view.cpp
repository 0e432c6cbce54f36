/*
 * Lays out menu sections as titled grids of tiles under a search field, and swaps in a "no match"
 * label when a query leaves nothing. Typing goes to the parent through m_onSearchChanged, and the
 * tiles change only once the parent answers with setState(); the clear action is the exception and
 * rebuilds at once. Each rebuild() filters m_sections by m_searchText and creates new tiles, so no
 * tile pointer should be kept across one. A tile holds its own copy of the item and runs its onTap
 * itself.
 */
#include "presentation/widgets/dashboard_menu_view.h"

#include "presentation/resource/app_dimens.h"

#include <QAction>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr QRgb kTextDark = 0xFF0F172A;
constexpr QRgb kAccentBlue = 0xFF3DACE0;
constexpr QRgb kWarningRed = 0xFFFF4C33;

// Alpha is a fraction from 0 to 1: kAccentBlue at 0.14 gives "rgba(61,172,224,0.14)".
QString rgba(QColor color, double alpha)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(alpha);
}
} // namespace

// Everything is derived from the item once, here; a changed item needs a new tile, which is what
// the view's rebuild() makes. A destructive item takes the warning red for both its text and its
// icon square.
DashboardTile::DashboardTile(DashboardMenuItem item, QWidget *parent)
    : QFrame(parent)
    , m_item(std::move(item))
{
    setObjectName(QStringLiteral("dashboardTile"));
    setProperty("glyph", m_item.icon);
    const AppDimens &d = AppDimens::current();
    const QColor tint(m_item.destructive ? kWarningRed : kTextDark);
    const QColor accent(m_item.destructive ? kWarningRed : kAccentBlue);
    // The id selector keeps the border and background off the child labels, which would otherwise
    // inherit the rule.
    setStyleSheet(QStringLiteral("#dashboardTile { background: white; border: 1px solid #E2E8F0; border-radius: %1px; }")
                      .arg(qRound(d.space12)));
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 20));
    // With box80 at 80 this gives 96 pixels; taller rows may stretch the tile, and the stretches
    // above and below then keep icon and title centred.
    setMinimumHeight(qRound(d.box80 * 1.2));

    auto *column = new QVBoxLayout(this);
    const int inset = qRound(d.space8);
    column->setContentsMargins(inset, inset, inset, inset);
    column->addStretch();
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("tileIcon"));
    icon->setFixedSize(44, 44);
    icon->setAlignment(Qt::AlignCenter);
    // No icon font ships with the client: the square carries the title's initial.
    icon->setText(m_item.title.left(1).toUpper());
    icon->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 12px; font-size: 20px; font-weight: bold;")
                            .arg(rgba(accent, 0.14), tint.name()));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(qRound(d.space8));
    auto *title = new QLabel(this);
    title->setObjectName(QStringLiteral("tileTitle"));
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignCenter);
    title->setText(m_item.title);
    // Room for two lines and two spare pixels, so a long title can't make its row taller than
    // that.
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;").arg(tint.name()).arg(qRound(d.text12)));
    column->addWidget(title);
    column->addStretch();

    if (m_item.enabled) {
        setGraphicsEffect(shadow);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    } else {
        // A widget holds one graphics effect, so a disabled tile gives up its shadow for the
        // fading. The unused shadow is deleted here because, as a child of the tile, it would
        // otherwise live as long as the tile does. Without a focus policy set, Tab passes the tile
        // by.
        delete shadow;
        auto *effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.45);
        setGraphicsEffect(effect);
    }
}

// Acts on release and only inside the tile, so a press can be called off by dragging away before
// letting go.
void DashboardTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_item.enabled && m_item.onTap && rect().contains(event->position().toPoint()))
        m_item.onTap();
}

// A handled key returns without the base class, so it stays accepted and doesn't travel on to the
// parent. Other keys, and all keys on a disabled tile, go to QFrame, which lets them propagate.
void DashboardTile::keyPressEvent(QKeyEvent *event)
{
    if (m_item.enabled && m_item.onTap && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)) {
        m_item.onTap();
        return;
    }
    QFrame::keyPressEvent(event);
}

// The header, when given, is reparented and so owned by this view. The closing rebuild() needs the
// stack, its two pages and the stored state, so it has to stay last.
DashboardMenuView::DashboardMenuView(QList<DashboardMenuSection> sections, QString searchHint,
                                     SearchChanged onSearchChanged, QString searchText, QString noMatchText,
                                     QWidget *header, QWidget *parent)
    : QWidget(parent)
    , m_sections(std::move(sections))
    , m_onSearchChanged(std::move(onSearchChanged))
    , m_searchText(std::move(searchText))
{
    const AppDimens &d = AppDimens::current();
    auto *column = new QVBoxLayout(this);
    const int inset = qRound(d.space16);
    column->setContentsMargins(inset, inset, inset, 0);
    column->setSpacing(0);
    if (header) {
        header->setParent(this);
        column->addWidget(header);
        column->addSpacing(qRound(d.space12));
    }

    m_searchCtrl = new QLineEdit(m_searchText, this);
    m_searchCtrl->setObjectName(QStringLiteral("menuSearch"));
    m_searchCtrl->setPlaceholderText(searchHint);
    m_searchCtrl->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid #CBD5E1; border-radius: 8px; padding: 6px; }"));
    m_searchCtrl->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::LeadingPosition);
    m_clearAction = m_searchCtrl->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton), QLineEdit::TrailingPosition);
    m_clearAction->setToolTip(QStringLiteral("Clear"));
    // Set by hand because the field got its text in its constructor, before textChanged was
    // connected.
    m_clearAction->setVisible(!m_searchText.isEmpty());
    connect(m_clearAction, &QAction::triggered, this, [this] { _clear(); });
    // The clear button follows the field's content, whoever changed it.
    connect(m_searchCtrl, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_clearAction->setVisible(!text.isEmpty()); });
    // textEdited fires for the user's edits but not for setText(), so a text arriving through
    // setState() isn't reported back to the parent in a loop.
    connect(m_searchCtrl, &QLineEdit::textEdited, this, [this](const QString &text) { _onChanged(text); });
    column->addWidget(m_searchCtrl);
    column->addSpacing(qRound(d.space12));

    m_content = new QStackedWidget(this);
    m_scroll = new QScrollArea(m_content);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_noMatch = new QLabel(noMatchText, m_content);
    m_noMatch->setObjectName(QStringLiteral("noMatch"));
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_content->addWidget(m_scroll);
    m_content->addWidget(m_noMatch);
    column->addWidget(m_content, 1);
    rebuild();
}

// The tiles are rebuilt on every call, even with an unchanged query, since the sections may
// differ.
void DashboardMenuView::setState(QList<DashboardMenuSection> sections, const QString &searchText)
{
    m_sections = std::move(sections);
    const QString old = m_searchText;
    m_searchText = searchText;
    // Both tests protect typing. If the user types "cas" while the parent still passes the stored
    // "ca" for some other change, the first test leaves the field alone; when the parent echoes
    // "cas", the second one does, and the cursor keeps its place.
    if (searchText != old && searchText != m_searchCtrl->text()) {
        m_searchCtrl->setText(searchText);
        m_searchCtrl->setCursorPosition(int(searchText.size()));
    }
    rebuild();
}

// Leaves m_searchText as it is: the filter moves only when the parent hands the text back.
void DashboardMenuView::_onChanged(const QString &text)
{
    if (m_onSearchChanged)
        m_onSearchChanged(text);
}

// clear() emits no textEdited, so the parent has to be told explicitly. m_searchText is emptied
// before that call, so a setState() made from inside it already compares against the new state,
// and the rebuild shows all tiles even if the parent never answers.
void DashboardMenuView::_clear()
{
    m_searchCtrl->clear();
    m_searchText.clear();
    if (m_onSearchChanged)
        m_onSearchChanged(QString());
    rebuild();
}

// The query is trimmed, so " Cash " finds "Cash box" and a query of blanks keeps every item.
// Section titles aren't searched. A section with no items left is dropped, which also hides one
// that was empty from the start.
QList<DashboardMenuSection> DashboardMenuView::filter(const QList<DashboardMenuSection> &sections,
                                                      const QString &searchText)
{
    const QString query = searchText.trimmed().toLower();
    QList<DashboardMenuSection> shown;
    for (const DashboardMenuSection &section : sections) {
        QList<DashboardMenuItem> items;
        for (const DashboardMenuItem &item : section.items) {
            if (query.isEmpty() || item.title.toLower().contains(query))
                items << item;
        }
        if (!items.isEmpty())
            shown << DashboardMenuSection{section.title, items};
    }
    return shown;
}

void DashboardMenuView::rebuild()
{
    const QList<DashboardMenuSection> shown = filter(m_sections, m_searchText);
    // A tile may be rebuilding the view from its own tap: delete later.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    // Cleared before the early return, so that tiles() and shownSectionTitles() report nothing
    // while the "no match" label is up, although the old list still awaits deletion.
    m_list = nullptr;
    if (shown.isEmpty()) {
        m_content->setCurrentWidget(m_noMatch);
        return;
    }
    const AppDimens &d = AppDimens::current();
    const bool tablet = AppDimens::currentDeviceType == DeviceType::tablet;
    const int columns = tablet ? 5 : 3;
    const int gap = qRound(d.space12);

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("menuList"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const DashboardMenuSection &section : shown) {
        auto *title = new QLabel(section.title, list);
        title->setObjectName(QStringLiteral("sectionTitle"));
        title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: %1px;").arg(qRound(d.text16)));
        column->addWidget(title);
        column->addSpacing(qRound(d.space8));
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(gap);
        grid->setVerticalSpacing(gap);
        // Fills row by row: with three columns, item 4 (the fifth) lands in row 1, column 1.
        for (int i = 0; i < section.items.size(); ++i)
            grid->addWidget(new DashboardTile(section.items.at(i), list), i / columns, i % columns);
        // Empty columns get their share too, so a section with a single tile shows it at normal
        // width instead of across the whole row.
        for (int c = 0; c < columns; ++c)
            grid->setColumnStretch(c, 1);
        column->addLayout(grid);
        column->addSpacing(qRound(d.space20));
    }
    column->addSpacing(qRound(d.space20));
    // Takes up the spare height when the sections are shorter than the viewport, keeping them at
    // the top.
    column->addStretch();
    m_list = list;
    // The scroll area takes ownership of the list here; the layout is already in place, as
    // setWidget() requires for the content to be sized and shown properly.
    m_scroll->setWidget(list);
    m_content->setCurrentWidget(m_scroll);
}

// Tiles are direct children of the list and created in reading order, and findChildren() returns
// them in that order. The pointers last until the next rebuild().
QList<DashboardTile *> DashboardMenuView::tiles() const
{
    if (!m_list)
        return {};
    return m_list->findChildren<DashboardTile *>();
}

// Searches by object name, because the tiles inside the list hold QLabels of their own.
QStringList DashboardMenuView::shownSectionTitles() const
{
    QStringList titles;
    if (!m_list)
        return titles;
    for (QLabel *label : m_list->findChildren<QLabel *>(QStringLiteral("sectionTitle")))
        titles << label->text();
    return titles;
}
