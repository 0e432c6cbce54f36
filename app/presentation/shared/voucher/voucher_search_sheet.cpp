/*
 * Builds a search form above a result list and keeps the row the user picks. The number field
 * works on the controller's own text object, while the dates and the switch start from the
 * controller's values and write changes back through callbacks. Show starts the search, and the
 * list area is tied to the controller's model, with rowOf() shaping a row into a card. A tap
 * stores the row in m_chosen and accepts the sheet; closed without a tap, chosen() stays empty.
 */
#include "presentation/shared/voucher/voucher_search_sheet.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/voucher_frame_ops.h"
#include "presentation/shared/voucher/voucher_search_controller.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/plain_label.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}
} // namespace

RecordCard VoucherSearchSheet::rowOf(const QVariantMap &row)
{
    RecordCard shown;
    // A row without a voucher id still shows, with a dash as its title, but cannot be tapped, as
    // there would be no voucher to open.
    const std::optional<qint64> id = VoucherFrameOps::extractVoucherId(row);
    shown.title = id ? labelledNumber(AppLocalizations::of().bkVoucherNo(), *id)
                     : QStringLiteral("\u2014");
    shown.titleBold = true;
    shown.titleLeftToRight = true;
    shown.subtitleLeftToRight = true;
    shown.tappable = id.has_value();
    shown.endIcon = RecordCard::EndIcon::chevron;

    QStringList parts;
    // A missing or null date falls back to datetime, which may carry a time as well.
    const QVariant date = isNull(row.value(QStringLiteral("date"))) ? row.value(QStringLiteral("datetime"))
                                                                     : row.value(QStringLiteral("date"));
    // Ten characters keep the day and drop the time: 2024-05-17T09:30:00 becomes 2024-05-17.
    const QString dateText = systemStr(date).left(10);
    if (!dateText.isEmpty())
        parts << dateText;
    // Validity is tested, not the value, so a valid amount of 0 is still shown.
    const QVariant amount = systemNum(row.value(QStringLiteral("amount")));
    if (amount.isValid())
        parts << moneyText(amount.toDouble());
    const QString note = systemPick(row, {QStringLiteral("remark"), QStringLiteral("description")}, QString());
    if (!note.isEmpty())
        parts << note;
    shown.subtitle = parts.join(itemSeparator());
    return shown;
}

VoucherSearchSheet::VoucherSearchSheet(VoucherSearchController *controller, QWidget *parent)
    : TitledSheet(AppLocalizations::of().bkSearchByNumberDate(), 0.85, parent)
    , m_controller(controller)
{
    setProperty("sheet", QStringLiteral("voucherSearch"));
    // The sheet becomes the controller's parent and deletes it with itself, so the caller must not
    // keep using the controller after the sheet is gone.
    controller->setParent(this);
    const AppLocalizations &l = AppLocalizations::of();

    auto *hint = new PlainLabel(l.bkSearchHint(), this);
    hint->setObjectName(QStringLiteral("searchHint"));
    hint->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(AppColors::css(AppColors::slate700)));
    hint->setWordWrap(true);
    content()->addWidget(hint);

    SystemTextField::Options numberOptions;
    numberOptions.keyboardType = SystemTextField::KeyboardType::number;
    numberOptions.textDirection = Qt::LeftToRight;
    m_number = new SystemTextField(l.bkVoucherNo(), controller->number(), numberOptions, this);
    m_number->setObjectName(QStringLiteral("searchNumberField"));
    content()->addWidget(m_number);

    m_from = new SystemDateField(l.dcFromDate(), controller->fromDate(),
                                 [this](const QString &d) { m_controller->setFromDate(d); }, true, this);
    m_from->setObjectName(QStringLiteral("searchFromDate"));
    content()->addWidget(m_from);
    m_to = new SystemDateField(l.dcToDate(), controller->toDate(),
                               [this](const QString &d) { m_controller->setToDate(d); }, true, this);
    m_to->setObjectName(QStringLiteral("searchToDate"));
    content()->addWidget(m_to);
    m_period = new SystemSwitchTile(l.bkCurrentPeriod(), controller->currentPeriodOnly(),
                                    [this](bool on) { m_controller->setCurrentPeriodOnly(on); }, this);
    m_period->setObjectName(QStringLiteral("searchCurrentPeriod"));
    content()->addWidget(m_period);

    m_show = new QPushButton(AppIcons::onFill(QStringLiteral("search")), l.dcShow(), this);
    m_show->setObjectName(QStringLiteral("searchShowButton"));
    m_show->setProperty("kitButton", QStringLiteral("filled"));
    // In a dialog, Enter in another field can press an auto-default button; this one is left to a
    // press of its own.
    m_show->setAutoDefault(false);
    content()->addWidget(m_show);

    m_list = new RecordListArea(controller->model(), &VoucherSearchSheet::rowOf, l.emptyList(), true, this);
    content()->addWidget(m_list, 1);

    connect(m_show, &QPushButton::clicked, this, [this] {
        // Focus is dropped before the search starts, so a value that a field commits on losing
        // focus is already in the query.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        fireAndForget(m_controller->search());
    });
    connect(m_list, &RecordListArea::rowTapped, this, [this](int index) {
        const QVariantMap row = m_list->rowAt(index);
        // Stored before accept(), so that code run by the closing of the sheet already finds the
        // row in chosen().
        m_chosen = row;
        accept();
    });
}
