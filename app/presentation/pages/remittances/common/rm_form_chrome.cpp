#include "presentation/pages/remittances/common/rm_form_chrome.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/banks_voucher_chrome/document_registrant_chip.h"
#include "presentation/shared/banks_voucher_chrome/document_registrant_controller.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QToolButton *rmToolButton(const QString &glyph, const QString &tooltip, const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    // The label stands beside the glyph: a glyph alone says little on a form.
    button->setIcon(AppIcons::icon(glyph, AppColors::primaryBlue));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setText(tooltip);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setMinimumSize(36, 36);
    button->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: transparent; border: 1px solid %2;"
                                         " border-radius: 8px; padding: 4px 10px; font-weight: 600; }"
                                         " QToolButton:hover { background: %3; }")
                              .arg(AppColors::css(AppColors::primaryBlue), AppColors::css(AppColors::paleBlue),
                                   AppColors::css(AppColors::paleBlue)));
    return button;
}

QPushButton *rmIconPushButton(const QString &glyph, const QString &tooltip, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(AppIcons::icon(glyph, AppColors::primaryBlue), QString(), parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setProperty("kitButton", QStringLiteral("text"));
    button->setAutoDefault(false);
    button->setFixedSize(44, 44);
    return button;
}
} // namespace

RmFormChrome::RmFormChrome(Params params, QWidget *parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("rmFormChrome"));
    const AppLocalizations &t = AppLocalizations::of();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    SystemTextField::Options numberOptions;
    numberOptions.keyboardType = SystemTextField::KeyboardType::number;
    numberOptions.textDirection = Qt::LeftToRight;
    numberOptions.onSubmitted = [this] {
        if (!m_params.loading && m_params.onLoad)
            m_params.onLoad();
    };
    m_number = new SystemTextField(t.remDocNo(), m_params.number, numberOptions, this);
    m_number->setObjectName(QStringLiteral("remDocNoField"));
    if (m_number->lineEdit()) {
        m_number->lineEdit()->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_number->lineEdit()));
    }
    top->addWidget(m_number, 1);
    m_search = rmIconPushButton(QStringLiteral("search"), t.dcShow(), "remSearchButton", this);
    auto *searchLayout = new QHBoxLayout(m_search);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    m_indicator = new ActivityIndicator(8, m_search);
    searchLayout->addWidget(m_indicator, 0, Qt::AlignCenter);
    top->addWidget(m_search, 0, Qt::AlignBottom);
    m_new = rmIconPushButton(QStringLiteral("add"), t.remNew(), "remNewButton", this);
    top->addWidget(m_new, 0, Qt::AlignBottom);
    m_edit = new QPushButton(t.remEdit(), this);
    m_edit->setObjectName(QStringLiteral("remEditButton"));
    m_edit->setProperty("kitButton", QStringLiteral("text"));
    m_edit->setAutoDefault(false);
    top->addWidget(m_edit, 0, Qt::AlignBottom);
    column->addLayout(top);

    auto *tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("remTools"));
    auto *flow = new FlowLayout(4, 4, tools);
    flow->setContentsMargins(0, 0, 0, 0);
    m_history = rmToolButton(QStringLiteral("history"), t.remHistory(), "remHistoryButton", tools);
    m_identity = rmToolButton(QStringLiteral("badge_outlined"), t.remIdentity(), "remIdentityButton", tools);
    m_attachments = rmToolButton(QStringLiteral("attach_file"), t.remAttachments(), "remAttachmentsButton", tools);
    m_print = rmToolButton(QStringLiteral("print"), t.remPrint(), "remPrintButton", tools);
    for (QWidget *w : {m_history, m_identity, m_attachments, m_print})
        flow->addWidget(w);
    column->addWidget(tools);

    m_voucherLine = new PlainLabel(this);
    m_voucherLine->setObjectName(QStringLiteral("remVoucherLine"));
    m_voucherLine->setStyleSheet(QStringLiteral("font-weight: 600;"));
    column->addWidget(m_voucherLine);

    m_registrant = new DocumentRegistrantController(this);
    m_chip = new DocumentRegistrantChip(m_registrant, this);
    column->addWidget(m_chip);

    m_readOnlyHint = new PlainLabel(t.bkReadonly(), this);
    m_readOnlyHint->setObjectName(QStringLiteral("remReadOnlyHint"));
    m_readOnlyHint->setStyleSheet(
        QStringLiteral("color: %1; font-size: 11px;").arg(AppColors::css(AppColors::primaryBlue)));
    column->addWidget(m_readOnlyHint);

    m_bannerBox = new QWidget(this);
    m_bannerColumn = new QVBoxLayout(m_bannerBox);
    m_bannerColumn->setContentsMargins(0, 0, 0, 0);
    m_bannerColumn->setSpacing(0);
    column->addWidget(m_bannerBox);

    const auto run = [](const std::function<void()> &action) {
        if (action)
            action();
    };
    const auto navigate = [this, run](const std::function<void()> &action) {
        if (!m_params.busy)
            run(action);
    };
    connect(m_search, &QPushButton::clicked, this, [this, navigate] { navigate(m_params.onLoad); });
    connect(m_new, &QPushButton::clicked, this, [this, navigate] { navigate(m_params.onNew); });
    connect(m_edit, &QPushButton::clicked, this, [this, run] { run(m_params.onEdit); });
    connect(m_history, &QToolButton::clicked, this, [this, run] { run(m_params.onHistory); });
    connect(m_identity, &QToolButton::clicked, this, [this, run] { run(m_params.onIdentity); });
    connect(m_attachments, &QToolButton::clicked, this, [this, run] { run(m_params.onAttachments); });
    connect(m_print, &QToolButton::clicked, this, [this, run] { run(m_params.onPrint); });
    render();
}

void RmFormChrome::setParams(Params params)
{
    m_params = std::move(params);
    render();
}

QList<QLabel *> RmFormChrome::banners() const
{
    return m_bannerBox->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
}

void RmFormChrome::render()
{
    const AppLocalizations &t = AppLocalizations::of();
    const Params &p = m_params;
    m_search->setEnabled(!p.loading && !p.busy);
    m_new->setEnabled(!p.busy);
    m_number->setEnabled(!p.busy);
    m_search->setIcon(p.loading ? QIcon() : AppIcons::icon(QStringLiteral("search"), AppColors::primaryBlue));
    m_indicator->setVisible(p.loading);
    m_edit->setVisible(p.readOnly && p.editable);

    const bool saved = p.voucherId.has_value();
    m_attachments->setVisible(saved);
    m_print->setVisible(saved && bool(p.onPrint));

    m_voucherLine->setVisible(saved);
    if (saved) {
        // The number reads left to right in every language.
        m_voucherLine->setText(t.remDocNo() + QStringLiteral(": ") + ltrIsolate(QString::number(*p.voucherId)));
    }
    m_registrant->setDocument(p.regType, p.voucherId);
    m_readOnlyHint->setVisible(p.readOnly);

    if (p.banners != m_shownBanners) {
        m_shownBanners = p.banners;
        for (QLabel *old : banners())
            delete old;
        for (const QString &text : p.banners) {
            QWidget *banner = remStatusBanner(text);
            banner->setParent(m_bannerBox);
            m_bannerColumn->addWidget(banner);
        }
    }
    m_bannerBox->setVisible(!p.banners.isEmpty());
}
