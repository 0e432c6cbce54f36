/*
 * Presents the statement import as a sheet and reports to its opener whether anything was
 * imported. The widgets hand the user's actions to BanksImportBodyState, and its changed() signal
 * runs render(), which reads the whole state back into them. The sheet closes as imported either
 * when save() returns true or when the write path signals that the write was taken; both set
 * m_imported, which show() returns once the sheet has finished.
 */
#include "presentation/pages/banks/customer_bank_deposits/banks_import_sheet.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/customer_bank_deposits/banks_import_body_state.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/page/system_error_banner.h"
#include "presentation/widgets/plain_label.h"

#include <QHash>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Remembers the sheet opened last. The guarded pointer turns null when that sheet is destroyed, so
// current() then gives null rather than a dangling pointer.
QPointer<BanksImportSheet> &openSheet()
{
    static QPointer<BanksImportSheet> sheet;
    return sheet;
}

RecordCard previewCard(const QVariantMap &row)
{
    const AppLocalizations &t = AppLocalizations::of();
    RecordCard card;
    // An amount that is not a number is passed on as no amount, so it is not mistaken for a real
    // zero.
    const QVariant amount = systemNum(row.value(QStringLiteral("amount")));
    card.title = moneyText(amount.isValid() ? std::optional<double>(amount.toDouble()) : std::nullopt)
        + itemSeparator() + systemStr(row.value(QStringLiteral("transCode")));
    card.titleLeftToRight = true;
    QStringList details;
    // Empty parts are left out before joining, so a row without a branch name shows its date and
    // remark with one separator between them.
    for (const char *key : {"date", "branchName", "remark"}) {
        const QString text = systemStr(row.value(QLatin1String(key)));
        if (!text.isEmpty())
            details << text;
    }
    card.subtitle = details.join(itemSeparator());
    // Duplicates stay in the list with a chip, although save() leaves them out, so the user can
    // see why fewer rows are imported.
    if (BanksImportBodyState::isDuplicate(row))
        card.chips << RecordCardChip{t.bkImportDuplicated(), CardTone::warning, {}, {}, false};
    card.tappable = false;
    return card;
}
} // namespace

BanksImportSheet::BanksImportSheet(std::optional<qint64> bankAid, QWidget *parent)
    : TitledSheet(AppLocalizations::of().bkImportStatement(), 0.82, parent)
    , m_state(new BanksImportBodyState(bankAid, this))
{
    setObjectName(QStringLiteral("banksImportSheet"));
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<BanksImportBodyState> state(m_state);

    // Starts with no items and a label function that returns nothing; render() supplies the real
    // ones.
    m_bank = new SystemSearchSelect(
        t.homeBankAccount(), QVariant(), {}, [](const QVariant &) { return QString(); },
        [state](const std::optional<QVariant> &value) {
            if (state)
                state->chooseBank(value ? std::optional<qint64>(value->toLongLong()) : std::nullopt);
        });
    m_bank->setObjectName(QStringLiteral("banksImportBank"));
    content()->addWidget(m_bank);

    auto *fileRow = new QHBoxLayout;
    fileRow->setSpacing(8);
    m_open = new QPushButton(AppIcons::icon(QStringLiteral("upload_file"), AppColors::primaryBlue), t.bkImportExcel(), this);
    m_open->setObjectName(QStringLiteral("banksImportOpen"));
    m_open->setProperty("kitButton", QStringLiteral("outlined"));
    // In a dialog a push button is auto-default, so pressing Enter elsewhere could otherwise open
    // the file picker.
    m_open->setAutoDefault(false);
    connect(m_open, &QPushButton::clicked, this, [state] {
        if (state)
            fireAndForget(state->pickExcel());
    });
    fileRow->addWidget(m_open);
    m_file = new PlainLabel(this);
    m_file->setObjectName(QStringLiteral("banksImportFile"));
    fileRow->addWidget(m_file, 1);
    content()->addLayout(fileRow);

    m_count = new PlainLabel(this);
    m_count->setObjectName(QStringLiteral("banksImportCount"));
    QFont semiBold = m_count->font();
    semiBold.setWeight(QFont::DemiBold);
    m_count->setFont(semiBold);
    content()->addWidget(m_count);
    m_error = new PlainLabel(this);
    m_error->setObjectName(QStringLiteral("banksImportError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));
    content()->addWidget(m_error);

    // The cards and the list both sit on the state's own preview model, so new rows reach them
    // through it and render() does not copy them.
    auto *cards = new RecordCardsModel(m_state->preview(), previewCard, this);
    m_list = new RecordListArea(m_state->preview(), cards, t.bkImportPreviewHint());
    m_list->setObjectName(QStringLiteral("banksImportPreview"));
    m_list->setTableAllowed(false);
    content()->addWidget(m_list, 1);
    content()->addWidget(m_state->writes()->doubt()->makeBanner(this));
    connect(m_state->writes(), &WritePath::taken, this, [this] {
        m_imported = true;
        accept();
    });

    m_save = new CustomButton(ButtonType::greenFill, t.bkImportSave(), [this] {
        QPointer<BanksImportSheet> self(this);
        // The pointer is passed as a parameter, not captured: a coroutine keeps its parameters in
        // its own frame, while captures live in the lambda object, a temporary that is gone once
        // the coroutine first suspends.
        fireAndForget([](QPointer<BanksImportSheet> sheet) -> QCoro::Task<void> {
            const bool done = co_await sheet->m_state->save();
            // The sheet may have been destroyed while the save was running, so success alone is
            // not enough to touch it.
            if (done && sheet) {
                sheet->m_imported = true;
                sheet->accept();
            }
        }(self));
    });
    m_save->setObjectName(QStringLiteral("banksImportSave"));
    content()->addWidget(m_save);

    // Connected only now because render() uses all the widgets above, and before bootstrap(), so
    // that its first loading signal is already seen.
    connect(m_state, &BanksImportBodyState::changed, this, &BanksImportSheet::render);
    render();
    fireAndForget(m_state->bootstrap());
}

BanksImportSheet *BanksImportSheet::current()
{
    return openSheet();
}

QCoro::Task<bool> BanksImportSheet::show(std::optional<qint64> bankAid)
{
    auto *sheet = new BanksImportSheet(bankAid, kitContextWindow());
    openSheet() = sheet;
    QPointer<BanksImportSheet> guard(sheet);
    co_await TitledSheet::run(sheet);
    // If the sheet was destroyed while it ran, the answer is false.
    co_return guard && guard->imported();
}

void BanksImportSheet::showEvent(QShowEvent *event)
{
    TitledSheet::showEvent(event);
    // Set after the base class has handled the event, so the bank select ends up with the focus.
    m_bank->setFocus(Qt::OtherFocusReason);
}

void BanksImportSheet::render()
{
    const AppLocalizations &t = AppLocalizations::of();
    const BanksImportBodyState &s = *m_state;
    QVariantList ids;
    QHash<qint64, QString> labels;
    for (const LookupItem &item : s.bankItems()) {
        ids << item.id;
        labels.insert(item.id, item.label);
    }
    // The labels are captured by value, since the select keeps this function after render()
    // returns. An id outside the loaded accounts, such as a preselected one before they arrive,
    // shows as a dash.
    m_bank->setItemLabel([labels](const QVariant &value) {
        const QString label = labels.value(value.toLongLong());
        return label.isEmpty() ? QStringLiteral("\u2014") : label;
    });
    m_bank->setItems(ids);
    m_bank->setValue(s.chosenBank() ? QVariant(*s.chosenBank()) : QVariant());
    // Mirrors the check in pickExcel(), which ignores a click while loading or saving.
    m_open->setEnabled(!s.loading() && !s.saving());
    m_file->setText(s.fileName());
    m_file->setVisible(!s.fileName().isEmpty());
    const int all = int(s.previewRows().size());
    // Five rows with two duplicates read as 3 / 5, new ones first.
    m_count->setText(labelledNumber(t.bkImportNewCount(), s.freshCount()) + QStringLiteral(" / ")
                     + QString::number(all));
    m_count->setVisible(all > 0);
    m_error->setText(s.errorText());
    m_error->setVisible(!s.errorText().isEmpty());
    m_list->setBusy(s.loading());
    // Only the busy state is set here; with no new rows the button can still be pressed, and
    // save() returns false at once.
    m_save->setBusy(s.saving());
}
