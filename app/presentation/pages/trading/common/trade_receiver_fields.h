/*
 * Declares a form part that is built once in its constructor and keeps pointers to the accordion
 * and the pick button, but not to the single text boxes.
 */
#pragma once

#include <QWidget>

class AppLocalizations;
class BuySellFormController;
class QPushButton;
class SystemAccordion;

// The receiver's (beneficiary's) details, typed or picked from earlier trades.
class TradeReceiverFields : public QWidget
{
    Q_OBJECT
public:
    TradeReceiverFields(const AppLocalizations &loc, BuySellFormController *controller, QWidget *parent = nullptr);

    SystemAccordion *accordion() const { return m_accordion; }
    QPushButton *pickButton() const { return m_pick; }

private:
    SystemAccordion *m_accordion;
    QPushButton *m_pick;
};
