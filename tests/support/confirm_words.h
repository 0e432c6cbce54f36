#pragma once

// Answers the next confirmation as sheet_test::answerConfirm does, keeping
// the words it showed, so a test reads what the user was asked. Header-only.

#include "sheet_test_helpers.h"

#include <QLabel>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace confirm_words {

struct Asked
{
    bool answered = false;
    QStringList words; // every shown, non-empty label of the dialog
};

inline std::shared_ptr<Asked> answerReading(bool yes)
{
    auto asked = std::make_shared<Asked>();
    QTimer::singleShot(0, [yes, asked] {
        if (ConfirmDialog *d = sheet_test::waitFor<ConfirmDialog>()) {
            for (const QLabel *label : d->findChildren<QLabel *>()) {
                if (label->isVisibleTo(d) && !label->text().isEmpty())
                    asked->words << label->text();
            }
            QTest::mouseClick(yes ? d->confirmButton() : d->cancelButton(), Qt::LeftButton);
            asked->answered = true;
        }
    });
    return asked;
}

} // namespace confirm_words
