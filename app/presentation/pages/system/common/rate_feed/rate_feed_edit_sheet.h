#pragma once

#include "presentation/pages/system/common/rate_figures.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QVariantMap>

#include <functional>
#include <optional>

class QPushButton;

// The edit of one row of a rate-source page: a bold title, the page's fields,
// then Cancel and Save. Save closes it with the edited row; a figure that
// does not read keeps it open with the field's message.
class RateFeedEditSheet : public TitledSheet
{
    Q_OBJECT
public:
    // The row as edited, once Save closed the sheet.
    std::optional<QVariantMap> edited() const { return m_edited; }

    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    // name: the prefix of the sheet's object names ("…Sheet", "…Save", "…Cancel").
    RateFeedEditSheet(const QString &title, double heightFactor, QVariantMap row, const QString &name,
                      QWidget *parent);

    const QVariantMap &row() const { return m_row; }
    // Cancel and Save below the fields; Save keeps the row edit returns, or
    // shows its refusal and stays open.
    void addButtons(std::function<RateEdit()> edit);

private:
    QVariantMap m_row;
    QString m_name;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    std::optional<QVariantMap> m_edited;
};
