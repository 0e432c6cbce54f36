#pragma once

#include "presentation/pages/about/common/norvalt_legal_copy.h"

#include <QWidget>

// A legal text: a banner, then one expandable tile per section, the first open.
class AboutLegalPage : public QWidget
{
    Q_OBJECT
public:
    AboutLegalPage(const QString &title, const QList<AboutSection> &sections, QWidget *parent = nullptr);
};
