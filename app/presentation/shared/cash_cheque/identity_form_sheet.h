/*
 * Declares a titled sheet that holds a form controller, an error label and a save button, and
 * hands out the identity it created as an optional map.
 */
#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QVariantMap>

#include <optional>

class AppLocalizations;
class CustomButton;
class IdentityFormController;
class QLabel;

// The form that creates a payer/receiver identity.
class IdentityFormSheet : public TitledSheet
{
    Q_OBJECT
public:
    explicit IdentityFormSheet(const AppLocalizations &loc, QWidget *parent = nullptr);

    IdentityFormController *controller() const { return m_controller; }
    // Empty until an identity is stored; the reference points into the sheet, so copy it before
    // the sheet goes.
    const std::optional<QVariantMap> &created() const { return m_created; }
    CustomButton *saveButton() const { return m_save; }
    QLabel *errorLabel() const { return m_error; }

    QCoro::Task<void> save();

private:
    void render();

    IdentityFormController *m_controller;
    std::optional<QVariantMap> m_created;
    QLabel *m_error;
    CustomButton *m_save;
};
