/*
 * Sums up one settlement detail in a row of chips and runs the sheet that edits it. The
 * constructor and setContext store what the editor will need; openEditor passes that and the
 * current detail to the sheet, waits, and writes a saved answer back into the same detail. The
 * detail's changed signal leads to refresh, which rewrites the chip texts. The detail and the
 * sheet are held through QPointer, so either may be destroyed before the section is.
 */
#include "presentation/shared/remittances/remittance_settlements_section.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/remittances/remittance_settlements.h"
#include "presentation/shared/remittances/remittance_settlements_sheet.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/keyboard_conventions.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/page/system_section_header.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

RemittSettlementsSection::RemittSettlementsSection(RemittSettlementDetailObs *detail,
                                                   QList<LookupItem> currencies, bool payMode,
                                                   std::optional<double> target,
                                                   std::optional<qint64> defaultCurrencyId,
                                                   QList<LookupItem> accounts, bool enabled, QWidget *parent)
    : QWidget(parent)
    , m_detail(detail)
    , m_currencies(std::move(currencies))
    , m_payMode(payMode)
    , m_target(target)
    , m_defaultCurrencyId(defaultCurrencyId)
    , m_accounts(std::move(accounts))
{
    const AppLocalizations &t = AppLocalizations::of();
    setObjectName(QStringLiteral("remittSettlementsSection"));
    const QString title = payMode ? t.remSettlements() : t.remReceipts();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SystemSectionHeader(title, this));
    // The chips stay; a change of the detail only rewrites their texts.
    auto *chips = new QWidget(this);
    m_chips = chips;
    // Without a detail there is nothing to sum up.
    chips->setVisible(detail != nullptr);
    auto *flow = new FlowLayout(8, 8, chips);
    flow->setContentsMargins(0, 4, 0, 4);
    m_settledChip = remTotalsChip(chips);
    flow->addWidget(m_settledChip);
    m_targetChip = remTotalsChip(chips);
    // The chip is created even without a target and merely hidden, so setContext can show it later
    // without rebuilding the row.
    m_targetChip->setVisible(m_target.has_value());
    flow->addWidget(m_targetChip);
    m_countChip = remSummaryChip({}, chips);
    flow->addWidget(m_countChip);
    column->addWidget(chips);
    m_edit = new QPushButton(AppIcons::icon(QStringLiteral("receipt_long_outlined"), AppColors::primaryBlue), title, this);
    m_edit->setObjectName(QStringLiteral("settleEdit"));
    m_edit->setProperty("kitButton", QStringLiteral("outlined"));
    m_edit->setEnabled(enabled);
    column->addWidget(m_edit);
    connect(m_edit, &QPushButton::clicked, this, [this] { fireAndForget(openEditor()); });
    if (detail)
        connect(detail, &RemittSettlementDetailObs::changed, this, &RemittSettlementsSection::refresh);
    refresh();
}

// A sheet that is already open keeps the params it was given; the new values count from the next
// opening.
void RemittSettlementsSection::setContext(QList<LookupItem> currencies, std::optional<double> target,
                                          std::optional<qint64> defaultCurrencyId, QList<LookupItem> accounts,
                                          bool enabled)
{
    m_currencies = std::move(currencies);
    m_target = target;
    m_defaultCurrencyId = defaultCurrencyId;
    m_accounts = std::move(accounts);
    m_edit->setEnabled(enabled);
    m_targetChip->setVisible(m_target.has_value());
    refresh();
}

void RemittSettlementsSection::refresh()
{
    // Null when no detail was passed and also once the detail has been destroyed; in the second
    // case the chips keep their last texts.
    if (!m_detail)
        return;
    const AppLocalizations &t = AppLocalizations::of();
    const RemittSettlementDetail &detail = m_detail->value;
    const FigureTotal settled = detail.settledTotal();
    m_settledChip->setFigures({{t.remSettled(), settled}});
    if (m_target)
        m_targetChip->setFigures({{t.remTarget(), FigureTotal::sent(*m_target)}});
    m_countChip->setText(wholeNumberText(detail.lineCount()));
}

QStringList RemittSettlementsSection::chipTexts() const
{
    // Tests isHidden, not isVisible, so the texts can be read before the window itself is shown.
    if (m_chips->isHidden())
        return {};
    QStringList texts{m_settledChip->plainText()};
    if (m_target)
        texts << m_targetChip->plainText();
    texts << m_countChip->text();
    return texts;
}

QCoro::Task<void> RemittSettlementsSection::openEditor()
{
    // A second click while the sheet is open does nothing. m_sheet turns null by itself when the
    // sheet is destroyed, so no reset is needed.
    if (!m_detail || m_sheet)
        co_return;
    QPointer<RemittSettlementsSection> self(this);
    // Filled by position in the order Params declares its fields: the accounts come second here,
    // unlike in the constructor's parameter list.
    RemittSettlementEditor::Params params{m_currencies, m_accounts, m_payMode, m_defaultCurrencyId, m_target};
    auto *sheet = new RemittSettlementsSheet(m_detail->value, std::move(params), kitContextWindow());
    m_sheet = sheet;
    auto editTask = RemittSettlementsSheet::edit(sheet);
    const std::optional<RemittSettlementDetail> saved = co_await std::move(editTask);
    // The section may be destroyed while the sheet is open, so no member may be touched after the
    // wait before this check.
    if (!self)
        co_return;
    // Back on the button that opened the editor, so Tab goes on from there.
    KeyboardConventions::returnFocusTo(m_edit);
    // No saved copy means the sheet was dismissed. The detail is checked again because it can go
    // during the wait while the section lives on.
    if (!saved || !m_detail)
        co_return;
    // The same detail object stays with the form.
    m_detail->value.assignFrom(*saved);
    m_detail->refresh();
}
