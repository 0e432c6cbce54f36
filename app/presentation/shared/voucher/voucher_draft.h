#pragma once

#include <QObject>
#include <QVariantMap>

#include <functional>
#include <optional>

class TextController;

// What every voucher form does alike so that a forced sign-out does not lose
// what was typed: it hands its values to the session's draft keeper and,
// opened again for the same user, takes them back and says so. The values
// are the text of each text field the form owns, by position, plus what the
// form adds (chosen ids and the like).
class VoucherDraft
{
public:
    struct Hooks
    {
        // The form shows a new voucher open for entry: only then is there a draft.
        std::function<bool()> isNewEntry;
        // The form's own values besides its text fields.
        std::function<QVariantMap()> values;
        // The form holds input outside its text fields (lines added): a
        // draft is kept even when every text field is blank.
        std::function<bool()> hasInput;
        // Before the texts come back: a new voucher, then the form's own values.
        std::function<void(const QVariantMap &)> prepare;
        // After the texts came back: the figures that follow from them.
        std::function<void()> recompute;
        // The voucher-number box: a number typed to load a voucher is no input.
        const TextController *numberField = nullptr;
    };

    // Called once from the form's start; the form is forgotten when it goes.
    static void attach(QObject *form, Hooks hooks);
    // Called at the end of the form's start-up: puts kept values back and
    // tells the user. False when nothing was kept for this form.
    static bool restore(QObject *form);

    // The text of each text field the form owns directly; empty when all
    // but the number box are blank.
    static QVariantMap texts(const QObject *form, const TextController *numberField = nullptr);
    static void applyTexts(QObject *form, const QVariantMap &values);

    // A chosen id as a draft value, and back (none stays none).
    static QVariant idValue(std::optional<qint64> id) { return id ? QVariant(*id) : QVariant(); }
    static std::optional<qint64> idOf(const QVariantMap &values, const QString &key);
};
