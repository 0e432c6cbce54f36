#pragma once

#include "presentation/widgets/sheets/bottom_sheet.h"

#include <QCoro/QCoroTask>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// A bottom sheet with a bold title row (for actions at its end) and white
// content under it, top corners rounded 16; run() opens it and waits.
class TitledSheet : public BottomSheet
{
    Q_OBJECT
public:
    TitledSheet(const QString &title, double heightFactor, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QHBoxLayout *headerRow() const { return m_header; }
    // The column under the title.
    QVBoxLayout *content() const { return m_content; }

    // Opens the sheet and completes when it has closed, by any means, with
    // its result code. The sheet is deleted later.
    static QCoro::Task<int> run(TitledSheet *sheet);

private:
    QLabel *m_title;
    QHBoxLayout *m_header;
    QVBoxLayout *m_content;
};
