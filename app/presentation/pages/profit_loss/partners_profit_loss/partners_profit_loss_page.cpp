/*
 * Shows the division documents as cards and opens one of them in a sheet. The controller's entry
 * model feeds RecordCardsModel, which asks cardAt() for the card of a row; taps and button presses
 * come back as row numbers and are resolved through the same entries. A tap toggles a document in
 * the controller, while the view button starts viewDoc(), whose documentReady() signal leads to
 * showDocument(). The controller is held through a QPointer and may be null, so the handlers check
 * it before use.
 */
#include "presentation/pages/profit_loss/partners_profit_loss/partners_profit_loss_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/profit_loss/common/pl_report_parts.h"
#include "presentation/pages/profit_loss/partners_profit_loss/partners_document_sheet.h"
#include "presentation/pages/profit_loss/partners_profit_loss/partners_profit_loss_controller.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/shared/report/report_scaffold.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/permission_gate.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString kPartnersResource = QStringLiteral("partnersProfitLossReport");
// Serves both as the permission's action and as the id of the card button, so pressButton() can
// compare the id it receives with it.
const QString kPartnersView = QStringLiteral("view");
} // namespace

PartnersProfitLossPage::PartnersProfitLossPage(PartnersProfitLossController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const AppLocalizations &t = AppLocalizations::of();
    PartnersProfitLossController *c = m_controller;
    // Without a controller the cards get no source model, and the page still builds its frame and
    // list.
    m_cards = new RecordCardsModel(c ? static_cast<QAbstractItemModel *>(c->entries()) : nullptr,
                                   [this](int row) { return cardAt(row); }, this);
    m_area = new RecordListArea(nullptr, m_cards, t.plEmpty());
    m_area->setColumnHeadings(t.homeSubject(), t.homeDate());
    m_area->setObjectName(QStringLiteral("partnersPlList"));
    connect(m_area, &RecordListArea::retryRequested, this, reportLoad(c));
    connect(m_area, &RecordListArea::rowTapped, this, &PartnersProfitLossPage::tapEntry);
    connect(m_area, &RecordListArea::rowButton, this, &PartnersProfitLossPage::pressButton);

    // The report has no filters, so no filter toolbar.
    ReportFrame::Parts parts;
    parts.content = m_area;
    m_frame = new ReportFrame(std::move(parts));
    m_scaffold = reportScaffold(this, t.homePartnersPl(), m_frame, reportReload(c));
    // changed() redraws the count and the list state; documentReady() arrives later, once the
    // journal lines of a viewed document have been waited for.
    if (c) {
        connect(c, &PageController::changed, this, &PartnersProfitLossPage::render);
        connect(c, &PartnersProfitLossController::documentReady, this, &PartnersProfitLossPage::showDocument);
    }
    // The first state is drawn by hand, since a changed() emitted before the connection above
    // would have been missed.
    render();
}

RecordCard PartnersProfitLossPage::cardAt(int row) const
{
    RecordCard card;
    // The range is checked against the flattened entries, not the documents; a row outside it gets
    // an empty card.
    if (!m_controller || row < 0 || row >= m_controller->entries()->rows().size())
        return card;
    const AppLocalizations &t = AppLocalizations::of();
    const PartnersProfitLossEntry entry = m_controller->entries()->rowAt(row);
    // The entry holds only indexes, so the data is looked up in the controller's rows at each
    // call. QList::value() gives an empty map for an index out of range instead of failing.
    const QVariantMap document = m_controller->rows().value(entry.document);
    switch (entry.kind) {
    case PartnersProfitLossEntry::Kind::document: {
        const qint64 key = PartnersProfitLossController::keyOf(document, entry.document);
        const QString subject = systemStr(document.value(QStringLiteral("subject")));
        // A document without a subject is titled by its key: "#42" for id 42, or "#0" for the
        // first row when it has no id.
        card.title = subject.isEmpty() ? QStringLiteral("#") + QString::number(key) : subject;
        card.subtitle = PartnersProfitLossController::subtitleOf(document, t);
        const auto profit = plNumberOf(document, QStringLiteral("profit"));
        card.amount = plMoney(profit);
        card.amountTone = plBusinessTone(profit);
        const QString description = systemStr(document.value(QStringLiteral("description")));
        if (!description.isEmpty())
            card.lines.append(RecordCardLine{t.plDescriptionLabel(), description, false, CardTone::neutral, {}, {}, true});
        card.lines.append(RecordCardLine{t.plIncome(), plMoney(plNumberOf(document, QStringLiteral("income"))), true,
                                         CardTone::positive});
        card.lines.append(RecordCardLine{t.plExpenses(), plMoney(plNumberOf(document, QStringLiteral("expense"))),
                                         true, CardTone::negative});
        card.lines.append(RecordCardLine{t.plOwnerCount(),
                                         QString::number(PartnersProfitLossController::ownerCount(document)), true});
        // A closed document carries a hint to tap it; an open one carries the view button instead,
        // if the permission level lets it appear.
        if (!entry.expanded) {
            card.lines.append(RecordCardLine{t.plMembers(), t.plTapExpandMembers(), false, CardTone::muted});
        } else {
            // Left out at level 2, shown inert at level 1.
            const int level = PermissionGate::levelOf(kPartnersResource, kPartnersView);
            if (level != 2) {
                RecordCardButton view;
                view.id = kPartnersView;
                view.text = t.plViewDoc();
                view.icon = QStringLiteral("visibility");
                view.tone = CardTone::positive;
                // Level 1 keeps the button visible but disabled; level 2 never gets this far.
                view.enabled = level != 1;
                card.buttons.append(view);
            }
        }
        card.titleDot = entry.expanded ? CardTone::info : CardTone::muted;
        break;
    }
    case PartnersProfitLossEntry::Kind::share: {
        // The shares are read from the document again, in the order rebuildEntries() counted them,
        // so the entry's share index picks the matching one.
        const QVariantMap share = PartnersProfitLossController::sharesOf(document).value(entry.share);
        card.title = systemStr(share.value(QStringLiteral("accountName")));
        card.subtitle = t.plMembers();
        const auto profit = plNumberOf(share, QStringLiteral("profit"));
        card.amount = plMoney(profit);
        card.amountTone = plBusinessTone(profit);
        card.lines = {RecordCardLine{t.plPercent(), PartnersProfitLossController::percentText(share), true}};
        // Only documents expand, so a share offers no tap; tapEntry() ignores such rows as well.
        card.tappable = false;
        break;
    }
    case PartnersProfitLossEntry::Kind::noShares:
        // A dash fills the place of the shares, so an expanded document without any still shows
        // that it is open.
        card.title = QStringLiteral("\u2014");
        card.subtitle = t.plMembers();
        card.tappable = false;
        break;
    }
    return card;
}

void PartnersProfitLossPage::render()
{
    if (!m_controller)
        return;
    const PartnersProfitLossController *c = m_controller;
    // Counts documents, not list entries: three documents with one expanded to four shares still
    // read as three records.
    const int count = int(c->rows().size());
    m_frame->render(false, c->loading(), QString(), count);
    m_frame->countLabel()->setText(AppLocalizations::of().plRecordsCount(count));
    // The list counts as filled when there is at least one document; the error and loading states
    // come straight from the controller.
    ReportFrame::showListState(m_area, c->errorBody(), c->loading(), count > 0);
}

void PartnersProfitLossPage::tapEntry(int row)
{
    if (!m_controller || row < 0 || row >= m_controller->entries()->rows().size())
        return;
    // The entry is copied because toggleExpand() rebuilds the model's rows.
    const PartnersProfitLossEntry entry = m_controller->entries()->rowAt(row);
    if (entry.kind != PartnersProfitLossEntry::Kind::document)
        return;
    // The key must be formed just as in rebuildEntries(), from the same row and position;
    // otherwise the toggled key would match no document and nothing would open.
    m_controller->toggleExpand(
        PartnersProfitLossController::keyOf(m_controller->rows().value(entry.document), entry.document));
}

void PartnersProfitLossPage::pressButton(int row, const QString &id)
{
    if (!m_controller || id != kPartnersView || row < 0 || row >= m_controller->entries()->rows().size())
        return;
    // The permission is asked again at the press, independently of how the button was drawn.
    if (!permissionAllows(kPartnersResource, kPartnersView))
        return;
    const PartnersProfitLossEntry entry = m_controller->entries()->rowAt(row);
    // The call returns before the lines have arrived; the outcome comes back through
    // documentReady(), not through this call.
    fireAndForget(m_controller->viewDoc(m_controller->rows().value(entry.document)));
}

void PartnersProfitLossPage::showDocument(const QVariantMap &row, const QList<QVariantMap> &lines)
{
    // The lines may arrive after the user has left the page; the document is then dropped rather
    // than opened over another page.
    if (!isVisible())
        return;
    // The sheet can outlive the controller, so the share callback holds a guarded pointer and does
    // nothing once the controller is gone. Row and lines are copied into the callback, as the
    // signal's references do not last beyond this call.
    QPointer<PartnersProfitLossController> c(m_controller);
    m_sheet = new PartnersDocumentSheet(row, lines, [c, row, lines] {
        if (c)
            fireAndForget(c->shareDoc(row, lines));
    }, kitContextWindow());
    // The sheet runs without blocking this slot; m_sheet is set before that, so documentSheet()
    // can already return it.
    fireAndForget(TitledSheet::run(m_sheet));
}
