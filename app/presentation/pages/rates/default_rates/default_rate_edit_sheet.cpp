/*
 * Edits one rate row in a sheet and sends it through the controller. The constructor makes three
 * fields, or seven for a branch row, and appends each to parallel lists of texts, labels and
 * fields. save() reads those lists by index, so the order in which fields are made is a contract
 * between the two. It checks all the texts first, then awaits the controller's saveRow() and
 * closes the sheet only when that returns true.
 */
#include "presentation/pages/rates/default_rates/default_rate_edit_sheet.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/rates/default_rates/default_rates_controller.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/page/system_section_header.h"
#include "presentation/widgets/typed_number.h"
#include "presentation/widgets/utils.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// The base class is built before the members, so the title reads the row before m_row takes it by
// move.
DefaultRateEditSheet::DefaultRateEditSheet(DefaultRatesController *controller, RemittDefaultRate row,
                                           bool transactionsTab, QWidget *parent)
    : TitledSheet(row.cryName + itemSeparator() + QString::number(row.cry), 0.7, parent)
    , m_controller(controller)
    , m_row(std::move(row))
    , m_transactionsTab(transactionsTab)
{
    setObjectName(QStringLiteral("defaultRateEditSheet"));
    const AppLocalizations &loc = AppLocalizations::of();
    // The stored value in full, so a row saved unchanged keeps every digit.
    QString section;
    // Text, label and field are appended together, so one index means the same field in all three
    // lists. Once a section is set its name goes in front, which tells the buy minimum from the
    // sell minimum in a message.
    const auto field = [this, &section](const QString &label, double value) {
        auto *text = new TextController(DefaultRatesController::exactRate(value), this);
        auto *shown = new AmountField(label, text, {});
        m_texts << text;
        m_labels << (section.isEmpty() ? label : section + itemSeparator() + label);
        m_fields << shown;
        return shown;
    };
    content()->addWidget(field(loc.ratesMidRate(), m_row.midRate));
    content()->addWidget(field(loc.ratesBuyRate(), m_row.buyRate));
    content()->addWidget(field(loc.ratesSellRate(), m_row.sellRate));
    if (m_transactionsTab) {
        content()->addWidget(new SystemSectionHeader(loc.ratesBuyRange()));
        section = loc.ratesBuyRange();
        // Made in its own statement because C++ does not fix the order in which arguments are
        // evaluated. With both calls inside OpsFieldPair the maximum could be appended first,
        // swapping indexes 3 and 4.
        QWidget *minBuy = field(loc.ratesMin(), m_row.minBuyRate);
        content()->addWidget(new OpsFieldPair(minBuy, field(loc.ratesMax(), m_row.maxBuyRate)));
        content()->addWidget(new SystemSectionHeader(loc.ratesSellRange()));
        section = loc.ratesSellRange();
        // Made first for the same reason: minimum sell must be index 5 and maximum sell index 6.
        QWidget *minSell = field(loc.ratesMin(), m_row.minSellRate);
        content()->addWidget(new OpsFieldPair(minSell, field(loc.ratesMax(), m_row.maxSellRate)));
    }
    const QPointer<DefaultRateEditSheet> self(this);
    m_save = new CustomButton(ButtonType::greenFill, loc.homeSave(), [self] {
        if (self)
            fireAndForget(self->save());
    });
    m_save->setObjectName(QStringLiteral("defaultRateSave"));
    if (controller)
        m_save->bindBusy(controller, &PageController::changed, [self] {
            return self && self->m_controller && self->m_controller->saving();
        });
    content()->addWidget(m_save);
    content()->addStretch(1);
    chainTabOrder(this);
    m_fields.first()->lineEdit()->setFocus();
}

QCoro::Task<void> DefaultRateEditSheet::save()
{
    if (!m_controller)
        co_return;
    QPointer<DefaultRateEditSheet> self(this);
    // An unreadable rate stops the save instead of going as 0; empty is 0.
    for (int i = 0; i < m_texts.size(); ++i) {
        const QString typed = m_texts.at(i)->text().trimmed();
        if (!typed.isEmpty() && !readTypedNumber(typed)) {
            Utils::showSnackBar(AppLocalizations::of().numberUnreadable(m_labels.value(i)), SnackBarType::error);
            co_return;
        }
    }
    const auto value = [this](int index) { return DefaultRatesController::parseRate(m_texts.at(index)->text()); };
    // An agent row has no fields 3 to 6, so the tab is tested before value() reads the list. The
    // empty result makes toUpdateBody() keep the row's own range.
    const auto range = [&](int index) {
        return m_transactionsTab ? std::optional<double>(value(index)) : std::nullopt;
    };
    // The fields run mid, buy, sell, but toUpdateBody() takes buy, mid, sell, hence the indexes 1,
    // 0, 2.
    const QVariantMap body = DefaultRatesController::toUpdateBody(m_row, value(1), value(0), value(2), range(3), range(4),
                                                                  range(5), range(6));
    QCoro::Task<bool> saving = m_controller->saveRow(m_row, body);
    const bool saved = co_await std::move(saving);
    // The sheet may have been destroyed during the wait, so self is tested before isVisible(). A
    // sheet already hidden is not accepted a second time.
    if (self && saved && isVisible())
        accept();
}
