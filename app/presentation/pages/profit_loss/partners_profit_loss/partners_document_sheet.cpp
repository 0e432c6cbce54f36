/*
 * Shows one partners' document in a sheet: its details, the members' shares, the journal lines if
 * there are any, and a share button. The constructor flattens these parts into one list of maps,
 * each tagged with its kind, and partnersSheetCard() reads the tag back to choose the card's
 * layout. The order of the entries in that list is the order on screen.
 */
#include "presentation/pages/profit_loss/partners_profit_loss/partners_document_sheet.h"

#include "core/calendar/calendar_prefs.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/profit_loss/common/pl_report_parts.h"
#include "presentation/pages/profit_loss/partners_profit_loss/partners_profit_loss_controller.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QVBoxLayout>

namespace {
// The key under which an entry's kind is stored, next to the entry's own fields.
const QString kPartnersSheetKind = QStringLiteral("_entry");

enum class PartnersSheetEntry { document, heading, share, line };

// Works on its own copy of the row, so the caller's map stays without the tag. A field already
// stored under the tag's key would be overwritten.
QVariantMap partnersSheetEntry(PartnersSheetEntry kind, QVariantMap row = {})
{
    row.insert(kPartnersSheetKind, int(kind));
    return row;
}

// Reads the document's fields straight from the tagged entry, since the tag is merely one more key
// in the same map.
RecordCard partnersDocumentCard(const QVariantMap &row)
{
    const AppLocalizations &t = AppLocalizations::of();
    const auto text = [&row](const char *key) { return systemStr(row.value(QLatin1String(key))); };
    // Used for the subject and the description only; an empty time stays blank.
    const auto orDash = [](const QString &value) { return value.isEmpty() ? QStringLiteral("\u2014") : value; };
    RecordCard card;
    card.tappable = false;
    card.title = orDash(text("subject"));
    card.lines = {
        RecordCardLine{t.plDescriptionLabel(), orDash(text("description"))},
        RecordCardLine{t.homeDate(), CalendarPrefs::displayApiDate(text("date")), true},
        RecordCardLine{t.bkTime(), text("time"), true},
        RecordCardLine{t.plSanad(), QString::number(PartnersProfitLossController::sanadOf(row)), true},
        RecordCardLine{t.plRegType(), QString::number(PartnersProfitLossController::regTypeOf(row)), true},
    };
    // The line exists only for a locked document. It is appended before the amounts, so income,
    // expenses and net stay the last three lines either way.
    if (PartnersProfitLossController::isLocked(row))
        card.lines.append(RecordCardLine{t.plLocked(), t.plLocked()});
    // Read once, so the net line's text and its tone rest on the same number.
    const auto profit = plNumberOf(row, QStringLiteral("profit"));
    card.lines.append(RecordCardLine{t.plIncome(), plMoney(plNumberOf(row, QStringLiteral("income"))), true,
                                     CardTone::positive});
    card.lines.append(RecordCardLine{t.plExpenses(), plMoney(plNumberOf(row, QStringLiteral("expense"))), true,
                                     CardTone::negative});
    card.lines.append(RecordCardLine{t.plNet(), plMoney(profit), true, plBusinessTone(profit)});
    return card;
}

RecordCard partnersSheetCard(const QVariantMap &entry)
{
    const AppLocalizations &t = AppLocalizations::of();
    RecordCard card;
    card.tappable = false;
    // A map without the tag would read as 0, the value of the document kind, so each entry has to
    // be made with partnersSheetEntry().
    switch (PartnersSheetEntry(entry.value(kPartnersSheetKind).toInt())) {
    case PartnersSheetEntry::document:
        return partnersDocumentCard(entry);
    case PartnersSheetEntry::heading:
        card.kind = RecordCard::Kind::header;
        card.title = entry.value(QStringLiteral("title")).toString();
        break;
    // The braces give this case its own scope; without them the later case label would jump past
    // the initialization of profit, which does not compile.
    case PartnersSheetEntry::share: {
        const auto profit = plNumberOf(entry, QStringLiteral("profit"));
        card.title = systemStr(entry.value(QStringLiteral("accountName")));
        card.amount = plMoney(profit);
        card.amountTone = plBusinessTone(profit);
        card.lines = {RecordCardLine{t.plPercent(), PartnersProfitLossController::percentText(entry), true}};
        break;
    }
    case PartnersSheetEntry::line:
        card.title = PartnersProfitLossController::lineAccount(entry);
        card.subtitle = systemStr(entry.value(QStringLiteral("description")));
        card.lines = {RecordCardLine{t.debitLabel(), plMoney(plNumberOf(entry, QStringLiteral("debit"))), true},
                      RecordCardLine{t.creditLabel(), plMoney(plNumberOf(entry, QStringLiteral("credit"))), true}};
        break;
    }
    return card;
}
} // namespace

PartnersDocumentSheet::PartnersDocumentSheet(const QVariantMap &row, const QList<QVariantMap> &lines,
                                             std::function<void()> onShare, QWidget *parent)
    : TitledSheet(AppLocalizations::of().plViewDoc(), 0.85, parent)
{
    const AppLocalizations &t = AppLocalizations::of();
    setObjectName(QStringLiteral("partnersDocumentSheet"));
    // The members' heading is added even when the document has no shares.
    QList<QVariantMap> entries{partnersSheetEntry(PartnersSheetEntry::document, row),
                               partnersSheetEntry(PartnersSheetEntry::heading, {{QStringLiteral("title"), t.plMembers()}})};
    for (const QVariantMap &share : PartnersProfitLossController::sharesOf(row))
        entries.append(partnersSheetEntry(PartnersSheetEntry::share, share));
    // Without lines the heading is left out too. A document with 2 shares and 3 lines gives 1 + 1
    // + 2 + 1 + 3 = 8 entries; with no lines it gives 4.
    if (!lines.isEmpty()) {
        entries.append(partnersSheetEntry(PartnersSheetEntry::heading, {{QStringLiteral("title"), t.plJournalLines()}}));
        for (const QVariantMap &line : lines)
            entries.append(partnersSheetEntry(PartnersSheetEntry::line, line));
    }
    // The sheet is the parent of both models, so they live as long as the list that shows them.
    auto *model = new RowListModel<QVariantMap>(this);
    model->setRows(entries);
    auto *cards = new RecordCardsModel(model, &partnersSheetCard, this);
    m_list = new RecordListArea(nullptr, cards, t.emptyList(), this);
    m_list->setTableAllowed(false);
    m_list->setObjectName(QStringLiteral("partnersDocumentList"));
    content()->addWidget(m_list, 1);
    // The callback is moved into the button, so onShare must not be used after this line.
    m_share = new CustomButton(ButtonType::greenFill, t.plShare(), std::move(onShare));
    m_share->setObjectName(QStringLiteral("partnersShareButton"));
    content()->addWidget(m_share);
}
