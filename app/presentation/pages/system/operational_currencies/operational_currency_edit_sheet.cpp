/*
 * Lets the user edit one currency row in a sheet and hands back a changed copy without sending
 * anything itself. The constructor fills the fields from the row; texts stay in their text
 * controllers, while the sign and the switch write each change to a member. save() gathers these
 * into the edited row and closes the sheet. A caller reads the result after closing, and finds it
 * empty if the sheet was cancelled.
 */
#include "presentation/pages/system/operational_currencies/operational_currency_edit_sheet.h"

#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/system_feature_controller.h"
#include "presentation/pages/system/common/system_flags.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_controller.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/plain_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

OperationalCurrencyEditSheet::OperationalCurrencyEditSheet(OperationalCurrenciesController *controller,
                                                           QVariantMap row, QWidget *parent)
    : TitledSheet(AppLocalizations::of().sysOcEditCurrency(), 0.8, parent)
    , m_controller(controller)
    , m_row(std::move(row))
{
    setObjectName(QStringLiteral("operationalCurrencyEditSheet"));
    const AppLocalizations &loc = AppLocalizations::of();
    QFont bold = titleLabel()->font();
    bold.setBold(true);
    titleLabel()->setFont(bold);

    auto *flag = new SystemFlagImage(36);
    flag->setUrl(systemFlagUrl(OperationalCurrenciesController::flagIdOf(m_row)));
    auto *symbol = new PlainLabel(ltrIsolate(systemStr(m_row.value(QStringLiteral("symbol")))));
    symbol->setObjectName(QStringLiteral("operationalCurrencyEditSymbol"));
    auto *identity = new QWidget;
    auto *identityLine = new QHBoxLayout(identity);
    identityLine->setContentsMargins(0, 0, 0, 0);
    identityLine->addWidget(flag);
    identityLine->addWidget(symbol, 1);
    content()->addWidget(identity);

    const QString name = systemStr(m_row.value(QStringLiteral("name")));
    // If the row has no name of its own, the field starts with the name shown in the list, so Save
    // would store that one unless it is changed.
    m_name = new TextController(name.isEmpty() ? OperationalCurrenciesController::operationalDisplayName(m_row) : name,
                                this);
    SystemTextField::Options required;
    required.required = true;
    m_nameField = new SystemTextField(loc.sysOcCurrencyName(), m_name, required);
    m_nameField->setObjectName(QStringLiteral("operationalCurrencyEditName"));
    content()->addWidget(m_nameField);

    // Anything but 1 becomes 0, including a missing or unreadable sign, so the value is always one
    // of the two the dropdown offers.
    m_signValue = systemInt(m_row.value(QStringLiteral("sign"))).value_or(0) == 1 ? 1 : 0;
    m_sign = new SystemDropdown(
        loc.sysOcCalculation(), QVariant(m_signValue), {0, 1},
        [this](const QVariant &value) { m_signValue = value.toInt(); },
        [](const QVariant &value) { return OperationalCurrenciesController::signLabel(value); });
    m_sign->setObjectName(QStringLiteral("operationalCurrencyEditSign"));
    content()->addWidget(m_sign);

    // Copied from the options above, so the number fields are marked as required too.
    SystemTextField::Options number = required;
    number.keyboardType = SystemTextField::KeyboardType::number;
    number.textDirection = Qt::LeftToRight;
    // The text controller is passed as a reference to the member pointer: the function fills
    // m_roundTo, m_rank or m_rateRoundTo itself and returns the field, which the caller stores.
    const auto numberField = [&](const QString &label, const char *key, TextController *&text, const char *objectName) {
        text = new TextController(systemFieldText(m_row.value(QLatin1String(key))), this);
        auto *field = new SystemTextField(label, text, number);
        field->setObjectName(QLatin1String(objectName));
        content()->addWidget(field);
        return field;
    };
    m_roundToField = numberField(loc.sysOcRoundAmount(), "roundTo", m_roundTo, "operationalCurrencyEditRoundTo");
    m_rankField = numberField(loc.sysOcOrder(), "rank", m_rank, "operationalCurrencyEditRank");
    m_rateRoundToField =
        numberField(loc.sysOcAverageRateRounding(), "rateRoundTo", m_rateRoundTo, "operationalCurrencyEditRateRoundTo");

    // Must be set before the tile is made, which takes it as its starting state; later the
    // callback keeps it current.
    m_ignoreValue = systemBool(m_row.value(QStringLiteral("roundToIgnore")));
    m_ignore = new SystemSwitchTile(loc.sysOcRoundBalance(), m_ignoreValue, [this](bool on) { m_ignoreValue = on; });
    m_ignore->setObjectName(QStringLiteral("operationalCurrencyEditRoundBalance"));
    content()->addWidget(m_ignore);

    m_save = new QPushButton(loc.sysSave());
    m_save->setObjectName(QStringLiteral("operationalCurrencyEditSave"));
    m_save->setProperty("kitButton", QStringLiteral("filled"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field could
    // then press one of them.
    m_save->setAutoDefault(false);
    m_cancel = new QPushButton(loc.cancel());
    m_cancel->setObjectName(QStringLiteral("operationalCurrencyEditCancel"));
    m_cancel->setProperty("kitButton", QStringLiteral("outlined"));
    m_cancel->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &OperationalCurrencyEditSheet::save);
    // Leaves m_edited empty, which is how the caller recognises a cancelled edit.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QWidget;
    auto *buttonLine = new QHBoxLayout(buttons);
    buttonLine->setContentsMargins(0, 8, 0, 0);
    buttonLine->addWidget(m_cancel, 1);
    buttonLine->addWidget(m_save, 1);
    content()->addWidget(buttons);
    content()->addStretch(1);
    chainTabOrder(this);
    m_nameField->lineEdit()->setFocus();
}

void OperationalCurrencyEditSheet::save()
{
    // A blank name is refused here, so what was typed stays to be mended.
    if (m_name->text().trimmed().isEmpty()) {
        // The refusal does not depend on the controller: if it is gone, only the message is left
        // out and the sheet still stays open.
        if (m_controller)
            m_controller->showError(AppLocalizations::of().sysOcNameRequired());
        m_nameField->lineEdit()->setFocus();
        return;
    }
    // Trimming serves only the test above: a name of spaces is refused, but " Euro " is passed on
    // with its spaces. The numbers are passed as typed, and m_row keeps the original values.
    m_edited = OperationalCurrenciesController::editedRow(m_row, m_name->text(), m_signValue, m_roundTo->text(),
                                                          m_rank->text(), m_rateRoundTo->text(), m_ignoreValue);
    // Comes after m_edited is set, because whoever waits for the sheet reads edited() once it has
    // closed.
    accept();
}
