/*
 * Draws an account's balance card: a header with the total and buttons, two switches, and a white
 * panel of balance lines that can be turned into a PNG for sharing. State lives in the controller,
 * whose changed signal leads to render(), which copies it into widgets built once by the
 * constructor. The lines travel on through two row models, one for the list and one for the total,
 * and a column per model turns its rows into self-painting line views. User actions go back to the
 * controller, and the next render shows their outcome. The text and figure getters at the end read
 * what the widgets hold, not the controller.
 */
#include "presentation/shared/banks/banks_account_balance_rail.h"

#include "core/calendar/calendar_prefs.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/list/model_rows_column.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/network_image_cache.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/elided_label.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/server_text.h"

#include <QBuffer>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Dynamic property on the account label that holds the unbroken name. The label's own text may
// already be split or shortened, so a refit has to start from this copy.
const char *const kFullName = "balanceAccountFullName";
// Pixels in the shared picture per logical pixel on screen, so a 300 by 200 panel becomes a 900 by
// 600 image.
constexpr double kCaptureRatio = 3.0;
constexpr int kFlagSize = 18;
constexpr int kLogoSize = 22;
// Least widths of the side word's slot and of the base amount's cell. Both grow when the text is
// wider, so they keep short figures aligned from line to line without cutting long ones.
constexpr int kSideSlot = 28;
constexpr int kBaseCell = 72;
const char *const kLogoAsset = ":/assets/icon/logo.png";

QColor slate()
{
    return AppColors::color(AppColors::mutedGrey);
}

// Debit leaves the switch and takes the dark text colour, which also serves a value the switch
// does not list.
QColor toneColor(BalanceRowData::Tone tone)
{
    switch (tone) {
    case BalanceRowData::Tone::zero:
        return slate();
    case BalanceRowData::Tone::credit:
        return dcCreditColor;
    case BalanceRowData::Tone::debit:
        break;
    }
    return AppColors::color(AppColors::darkText);
}

QFont sized(QFont font, double points, int weight)
{
    font.setPointSizeF(points);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// Written with the alpha channel first (#AARRGGBB), the order Qt style sheets read, so a
// translucent colour keeps its transparency.
QString colorCss(const QColor &c)
{
    return QStringLiteral("color: %1;").arg(c.name(QColor::HexArgb));
}

// Strips the left-to-right isolate mark and its closing mark, both invisible, so that the text
// getters return bare figures that can be compared.
QString plain(QString text)
{
    return text.remove(QChar(0x2066)).remove(QChar(0x2069));
}

// The image is read from the resources once, on the first call, which must come after the
// application object exists because QPixmap needs it. A null result means the logo could not be
// loaded, and the callers then draw their own substitute.
QPixmap logoPixmap(int size)
{
    static const QPixmap logo(QString::fromLatin1(kLogoAsset));
    return logo.isNull() ? QPixmap() : logo.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The logo, or a wallet in slate when the logo cannot be drawn.
void paintLogo(QPainter &p, const QRect &r)
{
    const QPixmap logo = logoPixmap(r.width());
    if (!logo.isNull()) {
        p.drawPixmap(r, logo);
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(slate(), 1.6));
    p.setBrush(Qt::NoBrush);
    // For a 22 pixel square at the origin the body runs from (2, 5) to (20, 19). The clasp is 35
    // percent of its width, 6.3, and so starts at x 13.7, and the flap line rises from (4, 5) to
    // (16, 2).
    const QRectF body = QRectF(r).adjusted(2, 5, -2, -3);
    p.drawRoundedRect(body, 3, 3);
    const QRectF clasp(body.right() - body.width() * 0.35, body.center().y() - 2.5, body.width() * 0.35, 5);
    p.drawRoundedRect(clasp, 1.5, 1.5);
    p.drawLine(QPointF(body.left() + 2, body.top()), QPointF(body.right() - 4, r.top() + 2.0));
    p.restore();
}

class LogoView : public QWidget
{
public:
    explicit LogoView(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(kLogoSize, kLogoSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintLogo(p, rect());
    }
};

// One line of the card: flag, label, amount, side word and the base cell.
// Its figures are drawn whole: the line asks for their width at the current
// font, and its label wraps into the room left.
class BalanceRowView : public QWidget
{
public:
    BalanceRowView(const BalanceRowData &data, QWidget *parent)
        : QWidget(parent)
    {
        // The label wraps, so the height of the line depends on its width. The fixed minimum only
        // covers the case of a single text line.
        setMinimumHeight(kRowHeight);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setData(data);
    }

    // A changed line is drawn again in place; its flag is fetched only when its address changed.
    void setData(const BalanceRowData &data)
    {
        // Compared before m_data is overwritten, or the old address would be lost. The m_shown
        // test makes the first call count as new even when neither side has an address.
        const bool newFlag = !m_shown || data.flagUrl != m_data.flagUrl;
        m_data = data;
        m_shown = true;
        setObjectName(data.isTotal ? QStringLiteral("balanceTotalRow") : QStringLiteral("balanceRow"));
        setToolTip(plainToolTip(data.note()));
        if (newFlag)
            loadFlag();
        // New figures can change both the least width and the wrapped height, so the layout is
        // asked to measure again as well as the line to repaint.
        updateGeometry();
        update();
    }

    const BalanceRowData &data() const { return m_data; }

    QSize sizeHint() const override { return {std::max(320, minimumSizeHint().width()), heightForWidth(320)}; }
    // The figures' width does not depend on the width of the line, so measuring at zero is enough.
    // With figures of 150 the minimum is 150 + 18 + 8 + 48 = 224, which leaves the label its 48
    // pixels.
    QSize minimumSizeHint() const override
    {
        const Parts parts = partsFor(0);
        return {parts.figuresWidth + kFlagSize + 8 + kMinLabel, kRowHeight};
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const Parts parts = partsFor(width);
        const QFontMetrics metrics(labelFont());
        // Despite its name this is a height in pixels, not a number of lines. The box is 10000
        // tall so that the wrapped text is not limited, and its width is held to at least 1
        // because the label's width can be negative. A wrapped label 34 high gives 40, while one
        // 17 high gives 23 and is raised to 26.
        const int lines = metrics.boundingRect(QRect(0, 0, std::max(1, parts.label.width()), 10000),
                                               int(Qt::TextWordWrap), m_data.label).height();
        return std::max(kRowHeight, lines + 6);
    }

    // The figures drawn narrower than their text, or out of the line: none
    // while the line has its minimum width.
    QStringList cutFigures() const
    {
        QStringList out;
        const Parts parts = partsFor(width());
        const QRect area = rect();
        // A figure counts as cut if its box is narrower than its text, if the box leaves the line,
        // or if the label's width is negative. The last case means the figures have run into the
        // flag, so each non-empty figure is then reported. Empty texts are skipped.
        const auto check = [&](const QRect &r, const QString &text, const QFont &f) {
            if (text.isEmpty())
                return;
            const int advance = QFontMetrics(f).horizontalAdvance(text);
            if (r.width() < advance || !area.contains(r) || parts.label.width() < 0)
                out << text;
        };
        check(parts.amount, parts.amountText, amountFont());
        check(parts.side, m_data.sideText(AppLocalizations::of()), sideFont());
        if (m_data.showBase)
            check(parts.base, parts.baseText, baseFont());
        return out;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Positions are worked out afresh for each paint, so there is no stored layout to go stale
        // after a change of font, language or size.
        const Parts parts = partsFor(width());
        paintFlag(p, parts.flag);

        const QColor rowColor = toneColor(m_data.tone());
        if (m_data.showBase) {
            p.setFont(baseFont());
            p.setPen(toneColor(m_data.baseTone()));
            const Qt::Alignment endAlign = layoutDirection() == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight;
            p.drawText(parts.base, int(endAlign | Qt::AlignVCenter), parts.baseText);
        }
        p.setFont(sideFont());
        // This pen also draws the amount below, which sets only its font. Another setPen between
        // the two would change the amount's colour.
        p.setPen(rowColor);
        p.drawText(parts.side, int(Qt::AlignCenter), m_data.sideText(AppLocalizations::of()));

        p.setFont(amountFont());
        p.drawText(parts.amount, int(Qt::AlignVCenter | Qt::AlignHCenter), parts.amountText);

        p.setFont(labelFont());
        p.setPen(AppColors::color(AppColors::darkText));
        p.drawText(parts.label, int(Qt::AlignVCenter | Qt::AlignLeading | Qt::TextWordWrap), m_data.label);
    }

private:
    static constexpr int kRowHeight = 26;
    // The least room the label keeps beside the figures; it wraps within it.
    static constexpr int kMinLabel = 48;

    QFont labelFont() const
    {
        return m_data.isTotal ? sized(font(), 11, QFont::ExtraBold) : sized(font(), 12, QFont::DemiBold);
    }
    QFont amountFont() const { return sized(font(), 12, QFont::Bold); }
    QFont sideFont() const { return sized(font(), 10, QFont::Normal); }
    QFont baseFont() const { return sized(font(), 11, QFont::Bold); }

    // Result of one layout pass: the boxes are already mirrored for the reading direction, and the
    // two texts are kept with them so that measuring and painting use the same string.
    struct Parts
    {
        QRect flag, label, amount, side, base;
        QString amountText, baseText;
        // Everything but the flag and the label, gaps included.
        int figuresWidth = 0;
    };

    // Where each part of the line goes at the given width, in reading order.
    Parts partsFor(int lineWidth) const
    {
        const AppLocalizations &l10n = AppLocalizations::of();
        Parts parts;
        parts.amountText = ltrIsolate(m_data.amountText());
        parts.baseText = ltrIsolate(m_data.baseText());
        const int amountWidth = QFontMetrics(amountFont()).horizontalAdvance(parts.amountText) + 2;
        // Every line keeps one slot for the side word, as wide as the wider of the two.
        const QFontMetrics sideMetrics(sideFont());
        // Both words are measured whichever one this line shows, so the amounts of neighbouring
        // lines end at the same place. Two of the spare pixels are given up again when the slot is
        // placed.
        const int sideWidth = std::max({kSideSlot, sideMetrics.horizontalAdvance(l10n.creditor()) + 4,
                                        sideMetrics.horizontalAdvance(l10n.debtor()) + 4});
        const int baseWidth = m_data.showBase
            ? std::max(kBaseCell, QFontMetrics(baseFont()).horizontalAdvance(parts.baseText) + 2)
            : 0;
        // Must add up the same gaps that the placing below uses, or the minimum width would no
        // longer fit the figures. With an amount of 82, a side slot of 40 and a base cell of 72 it
        // is 8 + 82 + 4 + 40 + 78 = 212.
        parts.figuresWidth = 8 + amountWidth + 4 + sideWidth + (m_data.showBase ? baseWidth + 6 : 0);

        const int height = heightForLayout();
        const QRect area(0, 0, lineWidth, height);
        int start = 0;
        int end = lineWidth;
        // Reading order: the start is the right edge in right-to-left languages.
        const auto place = [&](int w, bool fromEnd) {
            // Takes a slice from the start or the end of what is left, moves that edge inwards,
            // and mirrors the slice for right-to-left. The order of the calls therefore decides
            // the order on the line. At a width of 320 with the figures above, the base cell takes
            // 248 to 320, the side slot 202 to 242, the amount 116 to 198, and the label keeps 26
            // to 108.
            QRect r = fromEnd ? QRect(end - w, 0, w, height) : QRect(start, 0, w, height);
            if (fromEnd)
                end -= w;
            else
                start += w;
            return QStyle::visualRect(layoutDirection(), area, r);
        };
        const QRect flagSlot = place(kFlagSize, false);
        // Centred in the height of the line, so a flag of 18 in a line of 26 starts 4 pixels down.
        parts.flag = QRect(flagSlot.left(), (height - kFlagSize) / 2, kFlagSize, kFlagSize);
        start += 8;
        if (m_data.showBase) {
            parts.base = place(baseWidth, true);
            end -= 6;
        }
        parts.side = place(sideWidth, true).adjusted(2, 0, 0, 0);
        end -= 4;
        parts.amount = place(amountWidth, true);
        end -= 8;
        const int labelWidth = end - start;
        // When the figures need more than the line has, the negative width is kept as it is and
        // not placed. cutFigures() reads it as the sign of an overflow, and heightForWidth()
        // raises it to 1 before measuring.
        parts.label = labelWidth < 0 ? QRect(start, 0, labelWidth, height) : place(labelWidth, false);
        return parts;
    }

    // Uses the height the line has now, which affects where the boxes sit vertically but not their
    // widths. That is why the size hints can call partsFor() without their answer depending on
    // itself.
    int heightForLayout() const { return std::max(kRowHeight, height()); }

private:
    void loadFlag()
    {
        // Cleared first, so a line reused for another currency shows the substitute while its
        // picture loads, not the previous flag.
        m_flag = QPixmap();
        if (!m_data.flagUrl)
            return;
        NetworkImageCache *images = NetworkImageCache::instance();
        const QString url = *m_data.flagUrl;
        if (images->isKnown(url)) {
            m_flag = images->cached(url);
            return;
        }
        // The picture may arrive after this line has been destroyed, so the callback holds a
        // guarded pointer and tests it before touching a member.
        QPointer<BalanceRowView> self(this);
        images->load(url, this, [self, url](const QPixmap &pixmap) {
            // A late picture of a flag the line no longer shows is dropped.
            if (!self || self->m_data.flagUrl != url)
                return;
            self->m_flag = pixmap;
            self->update();
        });
    }

    void paintFlag(QPainter &p, const QRect &r)
    {
        if (!m_flag.isNull()) {
            // Cropped to fill the square.
            const QPixmap scaled = m_flag.scaled(r.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            // Takes the middle of the enlarged picture. A flag of 60 by 40 is scaled to 27 by 18
            // for an 18 pixel square, and the crop then starts at x 4.
            const QRect source((scaled.width() - r.width()) / 2, (scaled.height() - r.height()) / 2, r.width(), r.height());
            p.drawPixmap(r, scaled, source);
            return;
        }
        // Without a flag the logo stands in, and without a logo a pale grey disc, so the flag's
        // slot is not left blank.
        const QPixmap logo = logoPixmap(r.width());
        if (!logo.isNull()) {
            p.drawPixmap(r, logo);
            return;
        }
        QColor grey = slate();
        grey.setAlphaF(0.35f);
        p.setPen(Qt::NoPen);
        p.setBrush(grey);
        p.drawEllipse(r);
    }

    BalanceRowData m_data;
    bool m_shown = false;
    QPixmap m_flag;
};

QToolButton *iconButton(QWidget *parent, const QString &glyph, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setIcon(AppIcons::icon(glyph, AppColors::primaryBlue));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setIconSize(QSize(18, 18));
    return button;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    // The border is turned off and the height fixed at one pixel, so the background colour alone
    // forms the line.
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppColors::css(AppColors::paleGrey)));
    return line;
}

// The drawn lines of one model, one view per line, redrawn in place when a line changes.
ModelRowsColumn *lineColumn(RowListModel<BalanceRowData> *model, QWidget *parent)
{
    auto *column = new ModelRowsColumn(
        model,
        [model](const QModelIndex &index) -> QWidget * { return new BalanceRowView(model->rowAt(index.row()), nullptr); },
        [model](QWidget *view, const QModelIndex &index) {
            // The cast holds because the factory just above creates nothing but BalanceRowView.
            // The rail's cutFigures() and drawnRows() rely on the same fact, so a different row
            // widget here would break them too.
            static_cast<BalanceRowView *>(view)->setData(model->rowAt(index.row()));
        },
        parent);
    column->setSpacing(2);
    return column;
}
} // namespace

// Builds the whole widget tree once. Later changes go through render(), which sets texts, states
// and visibility but creates no header or body widgets.
BanksAccountBalanceRail::BanksAccountBalanceRail(BanksAccountBalanceRailOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_controller(new BanksAccountBalanceRailController(this))
    , m_lineModel(new RowListModel<BalanceRowData>(this))
    , m_totalModel(new RowListModel<BalanceRowData>(this))
{
    setObjectName(QStringLiteral("banksAccountBalanceRail"));
    const AppLocalizations &l10n = AppLocalizations::of();
    // Set before the changed signal is connected, so a signal sent from here cannot reach render()
    // while the widgets it uses do not exist yet.
    m_controller->setCollapsible(m_options.collapsible, m_options.initiallyExpanded);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("balanceCard"));
    // The selector names the card itself. A plain QFrame rule would also reach the frames and
    // labels inside it, since QLabel is a QFrame.
    m_card->setStyleSheet(QStringLiteral("QFrame#balanceCard { background: white; border-radius: 12px; border: 1px solid %1; }")
                              .arg(AppColors::css(AppColors::lightSlate, 0.35)));
    outer->addWidget(m_card);
    auto *cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(12, 8, 12, 10);
    cardLayout->setSpacing(6);

    // Header.
    m_header = new QWidget(m_card);
    m_header->setObjectName(QStringLiteral("balanceHeader"));
    auto *headerColumn = new QVBoxLayout(m_header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(2);
    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    headerColumn->addLayout(header);
    auto *heading = new QVBoxLayout;
    heading->setSpacing(0);
    m_title = new PlainLabel(m_options.title.value_or(l10n.dcAccountBalance()), m_header);
    m_title->setFont(sized(font(), 13, QFont::ExtraBold));
    // The heading wraps so that the figures beside it keep their width.
    m_title->setWordWrap(true);
    // The account's name under the heading and the figures, the card's whole
    // width: on two lines before it is cut.
    m_accountName = new PlainLabel(m_header);
    m_accountName->setObjectName(QStringLiteral("balanceAccountName"));
    // The name's own width is ignored, so a long name cannot widen the card. The layout decides
    // the width and fitAccountName() fits the text to it.
    m_accountName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_accountName->setFont(sized(font(), 11, QFont::Normal));
    m_accountName->setStyleSheet(colorCss(slate()));
    m_accountName->installEventFilter(this);
    heading->addWidget(m_title);
    header->addLayout(heading, 1);
    m_spinner = new ActivityIndicator(8, m_header);
    header->addWidget(m_spinner);
    m_total = new PlainLabel(m_header);
    m_total->setFont(sized(font(), 14, QFont::ExtraBold));
    m_side = new PlainLabel(m_header);
    m_side->setFont(sized(font(), 11, QFont::Normal));
    // The server's code: it gives way before the total beside it.
    m_baseSymbol = new ElidedLabel(m_header);
    m_baseSymbol->setFont(sized(font(), 11, QFont::Bold));
    m_baseSymbol->setStyleSheet(colorCss(slate()));
    header->addWidget(m_total);
    header->addWidget(m_side);
    header->addWidget(m_baseSymbol);
    m_shareButton = iconButton(m_header, QStringLiteral("share"), l10n.stShareBalance());
    m_refreshButton = iconButton(m_header, QStringLiteral("refresh"), l10n.retry());
    m_expandIcon = new PlainLabel(m_header);
    m_statementButton = iconButton(m_header, QStringLiteral("receipt_long_outlined"), l10n.dcDetails());
    header->addWidget(m_shareButton);
    header->addWidget(m_refreshButton);
    header->addWidget(m_expandIcon);
    header->addWidget(m_statementButton);
    headerColumn->addWidget(m_accountName);
    // These two are decided by the options alone and set once; render() changes the icon's picture
    // but not whether it shows.
    m_expandIcon->setVisible(m_options.collapsible);
    m_statementButton->setVisible(m_options.showStatement);
    m_header->installEventFilter(this);
    cardLayout->addWidget(m_header);

    m_headerDivider = divider(m_card);
    cardLayout->addWidget(m_headerDivider);

    // Body.
    m_body = new QWidget(m_card);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(6);
    // The controller is created before the card, so it can be destroyed before the switches when
    // the rail deletes its children. The callbacks hold it guarded for that reason.
    QPointer<BanksAccountBalanceRailController> controller(m_controller);
    m_hideZeroTile = new SystemSwitchTile(l10n.bkHideZero(), m_controller->hideZero(), [controller](bool on) {
        if (controller)
            controller->setHideZero(on);
    }, m_body);
    m_baseTile = new SystemSwitchTile(l10n.stAmountInBase(), m_controller->showAmountInBase(), [controller](bool on) {
        if (controller)
            controller->setShowAmountInBase(on);
    }, m_body);
    // May find no label, so render() tests the pointer before it puts the currency code into the
    // text.
    m_baseTileLabel = m_baseTile->findChild<QLabel *>();
    m_error = new PlainLabel(m_body);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(colorCss(AppColors::color(AppColors::red)));
    body->addWidget(m_hideZeroTile);
    body->addWidget(m_baseTile);
    body->addWidget(m_error);

    // Whatever is placed inside this panel appears in the shared picture. The switches, the error
    // text and the header with its buttons stay outside it.
    m_capture = new QWidget(m_body);
    m_capture->setObjectName(QStringLiteral("balanceCapture"));
    m_capture->setAutoFillBackground(true);
    QPalette white = m_capture->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_capture->setPalette(white);
    auto *capture = new QVBoxLayout(m_capture);
    capture->setContentsMargins(6, 6, 6, 6);
    capture->setSpacing(4);
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(new LogoView(m_capture));
    m_captureName = new PlainLabel(m_capture);
    m_captureName->setFont(sized(font(), 13, QFont::ExtraBold));
    m_captureName->setWordWrap(true);
    m_captureTime = new PlainLabel(m_capture);
    m_captureTime->setFont(sized(font(), 10, QFont::Normal));
    m_captureTime->setStyleSheet(colorCss(slate()));
    line->addWidget(m_captureName, 1);
    line->addWidget(m_captureTime);
    capture->addLayout(line);
    m_lines = lineColumn(m_lineModel, m_capture);
    capture->addWidget(m_lines);
    m_empty = new PlainLabel(l10n.emptyList(), m_capture);
    m_empty->setStyleSheet(colorCss(slate()));
    capture->addWidget(m_empty);
    m_totalDivider = divider(m_capture);
    capture->addWidget(m_totalDivider);
    m_totalLine = lineColumn(m_totalModel, m_capture);
    capture->addWidget(m_totalLine);
    body->addWidget(m_capture);
    cardLayout->addWidget(m_body);

    // The returned task is dropped here, so nothing waits for the sharing to finish; the buttons
    // follow the controller's state through render().
    connect(m_shareButton, &QToolButton::clicked, this, [this] { shareOrDownload(); });
    connect(m_refreshButton, &QToolButton::clicked, this, &BanksAccountBalanceRail::refresh);
    connect(m_statementButton, &QToolButton::clicked, this, &BanksAccountBalanceRail::openStatement);
    connect(m_controller, &BanksAccountBalanceRailController::changed, this, &BanksAccountBalanceRail::render);
    // The first render puts the widgets into the controller's starting state. It has to come last
    // because it touches widgets from the whole tree.
    render();
}

void BanksAccountBalanceRail::setAccount(std::optional<qint64> aId, std::optional<QString> accountName, int reloadKey)
{
    // A balance stands only beside the account the form names: an id its
    // picker does not hold (shown as "—" or a prompt) has no balance here.
    const bool named = accountName && !accountName->trimmed().isEmpty();
    // The test for a name is done before this line moves the text away. An id of 42 with a name of
    // blanks clears both the name and the account, while a reload key is passed on either way.
    m_controller->setAccountName(named ? std::move(accountName) : std::nullopt);
    m_controller->setAccount(named ? aId : std::nullopt, reloadKey);
    // Called directly, so the card matches the new account without depending on the controller to
    // send a signal.
    render();
}

void BanksAccountBalanceRail::refresh()
{
    // A request made while a load is running is ignored, not queued.
    if (!m_controller->loading())
        m_controller->load();
}

QCoro::Task<void> BanksAccountBalanceRail::shareOrDownload()
{
    QPointer<BanksAccountBalanceRail> self(this);
    BanksAccountBalanceRailController *controller = m_controller;
    // Named before the wait: GCC 12 destroys temporaries of a co_await twice.
    BanksAccountBalanceRailController::Capture capture = [self]() -> QByteArray {
        // The controller may ask for the picture after the rail has gone, and then gets empty
        // bytes. Nothing in this method touches the rail after the wait.
        return self ? self->capturePng() : QByteArray();
    };
    co_await controller->share(std::move(capture));
}

void BanksAccountBalanceRail::openStatement()
{
    // The id is dereferenced on the strength of active(), so that must stay false while no account
    // is set.
    if (m_controller->active())
        DebtorsScope::openStatement(*m_controller->aId(), m_controller->accountName());
}

QByteArray BanksAccountBalanceRail::capturePng() const
{
    // A collapsed body, a shown error or a rail that is not on screen gives empty bytes, which
    // callers must take as no picture.
    if (!m_capture || !m_capture->isVisible() || m_capture->size().isEmpty())
        return {};
    QPixmap pixmap(m_capture->size() * kCaptureRatio);
    // With the ratio set, the panel is still drawn in its logical size and the painter scales it
    // up, so text is rendered sharp instead of being enlarged afterwards. It has to be set before
    // render().
    pixmap.setDevicePixelRatio(kCaptureRatio);
    pixmap.fill(Qt::white);
    m_capture->render(&pixmap);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !pixmap.save(&buffer, "PNG"))
        return {};
    return bytes;
}

void BanksAccountBalanceRail::fitAccountName()
{
    const QString name = lineText(withoutDirectionControls(m_accountName->property(kFullName).toString()));
    const int width = m_accountName->contentsRect().width();
    // Before the first layout there is no width to fit to. The text is left alone, and the resize
    // event that follows calls this again.
    if (width <= 0)
        return;
    const QFontMetrics metrics = m_accountName->fontMetrics();
    QString shown = name;
    if (metrics.horizontalAdvance(name) > width) {
        // The first line breaks at a space where it can; the rest is the
        // second, whose words give way where it runs on.
        QTextLayout layout(name, m_accountName->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        // Only the first line is laid out, to learn how many characters fit. If "Central Savings "
        // fits out of "Central Savings Account North", the second line gets "Account North"; a
        // single word that is too long is split inside.
        QTextLine first = layout.createLine();
        first.setLineWidth(width);
        layout.endLayout();
        const QString head = name.left(first.textLength()).trimmed();
        const QString rest = name.mid(first.textLength()).trimmed();
        shown = rest.isEmpty() ? head : head + u'\n' + wordsGiveWay(rest, metrics, width);
    }
    m_accountName->setText(shown);
    // An inserted line break already makes the shown text differ from the name, so a name on two
    // lines carries the tooltip as well as one that was shortened.
    m_accountName->setToolTip(shown == name ? QString() : plainToolTip(name));
}

bool BanksAccountBalanceRail::eventFilter(QObject *watched, QEvent *event)
{
    // The refit can change the label's height and so cause another resize. The width is then the
    // same and yields the same text, so this settles. Returning false lets the label handle the
    // event too.
    if (watched == m_accountName && event->type() == QEvent::Resize) {
        fitAccountName();
        return false;
    }
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease && m_options.collapsible) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_controller->toggleExpanded();
        // On a collapsible card the release is consumed for other buttons as well, though only the
        // left one toggles the body.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Safe to repeat, as it derives what it shows from the controller. It stops early without an
// account, when collapsed and on an error, so the parts below that point keep their previous
// contents while hidden.
void BanksAccountBalanceRail::render()
{
    const BanksAccountBalanceRailController &c = *m_controller;
    const AppLocalizations &l10n = AppLocalizations::of();
    // Nothing at all without an account.
    m_card->setVisible(c.active());
    if (!c.active())
        return;

    const QString name = c.accountName().value_or(QString());
    // Stored before the fit, which reads the name from this property and not from an argument.
    m_accountName->setProperty(kFullName, name);
    m_accountName->setVisible(m_options.showAccountName && !name.isEmpty());
    fitAccountName();

    m_spinner->setVisible(c.loading());
    // While loading, the total is hidden even if an earlier balance is still held, so an old
    // figure is not taken for the new one.
    const bool showTotal = !c.loading() && c.balance().has_value();
    BalanceRowData headline;
    headline.amount = c.total();
    headline.digits = c.baseRoundTo();
    // A negative total is a credit: -1500 sets the flag, while 0 and 1500 do not. The headline
    // borrows the row type so that its text, side word and colour follow the same rules as the
    // lines below.
    headline.credit = c.total() < 0;
    headline.isTotal = true;
    const QString total = ltrIsolate(headline.amountText());
    m_total->setText(total);
    m_total->setToolTip(headline.note());
    m_total->setStyleSheet(colorCss(toneColor(headline.tone())));
    m_total->setVisible(showTotal);
    m_side->setText(headline.sideText(l10n));
    m_side->setStyleSheet(colorCss(toneColor(headline.tone())));
    m_side->setVisible(showTotal && !m_side->text().isEmpty());
    m_baseSymbol->setFullText(ltrIsolate(c.baseSymbol()));
    m_baseSymbol->setVisible(showTotal && !c.baseSymbol().isEmpty());
    m_shareButton->setEnabled(!c.sharing());
    m_refreshButton->setEnabled(!c.loading());
    m_expandIcon->setPixmap(AppIcons::icon(c.expanded() ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                                           AppColors::mutedGrey)
                                .pixmap(QSize(16, 16), devicePixelRatioF()));

    m_headerDivider->setVisible(c.expanded());
    m_body->setVisible(c.expanded());
    if (!c.expanded())
        return;

    // Keeps setChecked() from emitting toggled, so a value just read from the controller is not
    // sent back to it as if the user had chosen it. The second switch is blocked for the same
    // reason.
    const QSignalBlocker hideBlock(m_hideZeroTile->toggle());
    m_hideZeroTile->toggle()->setChecked(c.hideZero());
    m_baseTile->setVisible(c.hasBaseAmounts());
    if (m_baseTileLabel) {
        const QString symbol = c.baseSymbol();
        m_baseTileLabel->setText(symbol.isEmpty() ? l10n.stAmountInBase() : l10n.stAmountInBase() + u' ' + symbol);
    }
    const QSignalBlocker baseBlock(m_baseTile->toggle());
    m_baseTile->toggle()->setChecked(c.showAmountInBase());

    m_error->setText(c.error());
    m_error->setVisible(!c.error().isEmpty());
    // An error takes the place of the whole panel, so old lines do not stand beside it and
    // capturePng() has nothing to give.
    m_capture->setVisible(c.error().isEmpty());
    if (!c.error().isEmpty())
        return;
    m_captureName->setText(name.isEmpty() ? l10n.dcAccountBalance() : name);
    // This is the time of the redraw, not the time the balance was fetched, and a shared picture
    // carries it.
    m_captureTime->setText(ltrIsolate(CalendarPrefs::formatDateTime(QDateTime::currentDateTime())));
    renderRows();
}

void BanksAccountBalanceRail::renderRows()
{
    const BanksAccountBalanceRailController &c = *m_controller;
    const QList<BalanceRowData> rows = c.rows();
    m_lineModel->setRows(rows);
    // The text for an empty list waits until loading has ended, since no rows during a load does
    // not yet mean an empty account.
    m_empty->setVisible(rows.isEmpty() && !c.loading());
    const std::optional<BalanceRowData> total = c.totalRow();
    m_totalDivider->setVisible(total.has_value());
    // The total is a model of one row or none, so it is drawn by the same line view as the list
    // and disappears when there is no total.
    m_totalModel->setRows(total ? QList<BalanceRowData>{*total} : QList<BalanceRowData>());
}

QString BanksAccountBalanceRail::headerTotalText() const
{
    // isVisibleTo() ignores whether the rail itself is on screen but does count a hidden card or
    // body in between. The getters below use the same test, so they answer with empty text for
    // what render() has hidden.
    return m_total->isVisibleTo(this) ? plain(m_total->text()) : QString();
}

QString BanksAccountBalanceRail::headerTotalNote() const
{
    return m_total->isVisibleTo(this) ? m_total->toolTip() : QString();
}

QString BanksAccountBalanceRail::headerSideText() const
{
    return m_side->isVisibleTo(this) ? m_side->text() : QString();
}

QString BanksAccountBalanceRail::headerBaseSymbolText() const
{
    // Reads the full code, not the shortened form the label may be showing in a narrow header.
    return m_baseSymbol->isVisibleTo(this) ? plain(m_baseSymbol->fullText()) : QString();
}

QString BanksAccountBalanceRail::errorText() const
{
    return m_error->isVisibleTo(this) ? m_error->text() : QString();
}

bool BanksAccountBalanceRail::showsEmptyText() const
{
    return m_empty->isVisibleTo(this);
}

QStringList BanksAccountBalanceRail::cutFigures() const
{
    QStringList out;
    for (const ModelRowsColumn *column : {m_lines, m_totalLine}) {
        // A hidden column is skipped, since its lines may not have been laid out and their widths
        // would report figures as cut that nobody sees.
        if (!column->isVisibleTo(this))
            continue;
        for (QWidget *view : column->rowWidgets())
            out << static_cast<BalanceRowView *>(view)->cutFigures();
    }
    return out;
}

QList<BalanceRowData> BanksAccountBalanceRail::drawnRows() const
{
    QList<BalanceRowData> out;
    // Unlike cutFigures() this does not test visibility, so a collapsed card still returns the
    // lines from its last full render. The total, if there is one, comes last.
    for (const ModelRowsColumn *column : {m_lines, m_totalLine}) {
        for (QWidget *view : column->rowWidgets())
            out.append(static_cast<BalanceRowView *>(view)->data());
    }
    return out;
}
