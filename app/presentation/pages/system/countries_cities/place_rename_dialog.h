#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QVariantMap>

class QPushButton;
class SystemTextField;
class TextController;

// Renames one place record: its Persian and English name, Cancel and Save.
// A record without a Persian name starts with an empty field, the dash only
// as its placeholder, so a save cannot store the dash as the name.
class PlaceRenameDialog : public TitledSheet
{
    Q_OBJECT
public:
    PlaceRenameDialog(int tab, const QVariantMap &record, QWidget *parent = nullptr);

    SystemTextField *persianField() const { return m_persianField; }
    SystemTextField *englishField() const { return m_englishField; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QString persianText() const;
    QString englishText() const;
    // Saved with a change of either trimmed name.
    bool changed() const;

private:
    QString m_startPersian;
    QString m_startEnglish;
    TextController *m_persian;
    TextController *m_english;
    SystemTextField *m_persianField = nullptr;
    SystemTextField *m_englishField = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
};
