/*
 * Carries the typed content of a voucher form over to a later form through the session's draft
 * keeper. attach() stores the hooks in a child object of the form and registers a callback that
 * collects the values on demand. restore() takes a kept map and refills the form, reading the
 * hooks from the same child. Both do nothing without a form or a registered session store.
 */
#include "presentation/shared/voucher/voucher_draft.h"

#include "core/container/get_it.h"
#include "core/json/system_map.h"
#include "core/session/session_store.h"
#include "l10n/app_localizations.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

namespace {
// Followed by the field's position: "text.0", "text.1". The form's own values share the map, so
// their keys must not start this way.
const QString kTextPrefix = QStringLiteral("text.");
const QString kHooksName = QStringLiteral("voucherDraftHooks");

DraftKeeper *keeper()
{
    return getIt.isRegistered<SessionStore>() ? &getIt.get<SessionStore>()->drafts() : nullptr;
}

// The position in this list becomes the draft key, so a form must create its text controllers in
// the same order each time, or texts return to the wrong fields.
QList<TextController *> textFields(const QObject *form)
{
    return form->findChildren<TextController *>(QString(), Qt::FindDirectChildrenOnly);
}

// The hooks live with the form, so restore() needs nothing but the form.
class HooksHolder : public QObject
{
public:
    HooksHolder(VoucherDraft::Hooks hooks, QObject *form) : QObject(form), hooks(std::move(hooks))
    {
        setObjectName(kHooksName);
    }
    VoucherDraft::Hooks hooks;
};
} // namespace

void VoucherDraft::attach(QObject *form, Hooks hooks)
{
    DraftKeeper *drafts = keeper();
    if (!form || !drafts)
        return;
    auto *holder = new HooksHolder(std::move(hooks), form);
    // The holder is a child of the form, so a null guard also means the captured raw form pointer
    // must not be used.
    const QPointer<HooksHolder> guard(holder);
    drafts->attach(form, [form, guard]() -> QVariantMap {
        if (!guard || (guard->hooks.isNewEntry && !guard->hooks.isNewEntry()))
            return {};
        QVariantMap values = texts(form, guard->hooks.numberField);
        // Nothing typed: nothing to keep.
        if (values.isEmpty() && !(guard->hooks.hasInput && guard->hooks.hasInput()))
            return {};
        // Inserted last: on an equal key the form's value replaces the text.
        if (guard->hooks.values)
            values.insert(guard->hooks.values());
        return values;
    });
}

bool VoucherDraft::restore(QObject *form)
{
    DraftKeeper *drafts = keeper();
    if (!form || !drafts)
        return false;
    const std::optional<QVariantMap> values = drafts->take(form);
    if (!values)
        return false;
    // HooksHolder has no Q_OBJECT, so it is found by object name; the cast holds only while no
    // other direct child uses that name.
    auto *holder = static_cast<HooksHolder *>(form->findChild<QObject *>(kHooksName, Qt::FindDirectChildrenOnly));
    if (holder && holder->hooks.prepare)
        holder->hooks.prepare(*values);
    applyTexts(form, *values);
    if (holder && holder->hooks.recompute)
        holder->hooks.recompute();
    Utils::showSnackBar(AppLocalizations::of().voucherDraftRestored(), SnackBarType::info);
    return true;
}

// With "12" in the number box and blanks elsewhere the result is empty. Once another field holds
// "rent", all fields are returned, number box and blanks included.
QVariantMap VoucherDraft::texts(const QObject *form, const TextController *numberField)
{
    QVariantMap values;
    bool typed = false;
    const QList<TextController *> fields = textFields(form);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString text = fields.at(i)->text();
        typed = typed || (fields.at(i) != numberField && !text.trimmed().isEmpty());
        values.insert(kTextPrefix + QString::number(i), text);
    }
    return typed ? values : QVariantMap();
}

// A field without a key in the map keeps its text; a stored blank clears it.
void VoucherDraft::applyTexts(QObject *form, const QVariantMap &values)
{
    const QList<TextController *> fields = textFields(form);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const auto found = values.constFind(kTextPrefix + QString::number(i));
        if (found != values.constEnd())
            fields.at(i)->setText(found->toString());
    }
}

std::optional<qint64> VoucherDraft::idOf(const QVariantMap &values, const QString &key)
{
    const QVariant value = values.value(key);
    return value.isValid() && !value.isNull() ? systemInt(value) : std::nullopt;
}
