/*
 * Builds the form that edits one mapping. The fields start from
 * RateCenterController::editorText(), and the callback given to addButtons() passes their texts
 * and the ignore flag to editedRow(), which returns the changed row or a refusal. Nothing is sent
 * to the server from here.
 */
#include "presentation/pages/system/rate_center/rate_center_edit_sheet.h"

#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/rate_center/rate_center_controller.h"
#include "presentation/widgets/fields/amount_validator.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/ltr_isolate.h"

#include <QBoxLayout>
#include <QLineEdit>

// The title is isolated as left to right, so the arrow keeps pointing from the rate symbol to the
// final one in a right-to-left language.
RateCenterEditSheet::RateCenterEditSheet(QVariantMap row, QWidget *parent)
    : RateFeedEditSheet(ltrIsolate(systemStr(row.value(QStringLiteral("rateSymbol"))) + QStringLiteral(" \u2192 ")
                                   + systemStr(row.value(QStringLiteral("finalSymbol")))),
                        0.8, row, QStringLiteral("rateCenterEdit"), parent)
{
    const AppLocalizations &loc = AppLocalizations::of();

    SystemTextField::Options number;
    number.keyboardType = SystemTextField::KeyboardType::number;
    number.textDirection = Qt::LeftToRight;
    // The order is a contract: the callback below and the header's accessors pick the fields by
    // index 0 to 3.
    const struct
    {
        QString label;
        const char *key;
        QString emptyText;
        const char *name;
    } fields[4] = {
        {loc.sysRcMultipliedBy(), "finalMultip", QStringLiteral("1"), "rateCenterEditMultip"},
        {loc.sysRcPlus(), "finalPlus", QStringLiteral("0"), "rateCenterEditPlus"},
        {loc.sysRcBuyDown(), "buyPoint", QStringLiteral("0"), "rateCenterEditBuy"},
        {loc.sysRcSellUp(), "sellPoint", QStringLiteral("0"), "rateCenterEditSell"},
    };
    // Two columns: the multiplier and addend, then the two points.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    for (int i = 0; i < 4; ++i) {
        m_texts[i] = new TextController(RateCenterController::editorText(this->row(), fields[i].key, fields[i].emptyText), this);
        m_fields[i] = new SystemTextField(fields[i].label, m_texts[i], number);
        m_fields[i]->setObjectName(QLatin1String(fields[i].name));
        m_fields[i]->lineEdit()->setValidator(new AmountValidator(m_fields[i]->lineEdit()));
        // Filled row by row: index 1 lands in row 0, column 1, and index 2 in row 1, column 0.
        grid->addWidget(m_fields[i], i / 2, i % 2);
    }
    content()->addLayout(grid);

    // Kept beside the switch and updated by its callback, so the save reads the latest state.
    m_ignoreValue = systemBool(this->row().value(QStringLiteral("ignored")));
    m_ignore = new SystemSwitchTile(loc.sysRcIgnoreIt(), m_ignoreValue, [this](bool on) { m_ignoreValue = on; });
    m_ignore->setObjectName(QStringLiteral("rateCenterEditIgnore"));
    content()->addWidget(m_ignore);

    // The texts are read when the callback runs, not now.
    addButtons([this] {
        return RateCenterController::editedRow(this->row(), m_texts[0]->text(), m_texts[1]->text(), m_texts[2]->text(),
                                               m_texts[3]->text(), m_ignoreValue);
    });
    m_fields[0]->lineEdit()->setFocus();
}
