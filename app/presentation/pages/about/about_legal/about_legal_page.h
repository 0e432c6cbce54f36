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

// The privacy policy in the client's language.
class AboutPrivacyPage : public AboutLegalPage
{
    Q_OBJECT
public:
    explicit AboutPrivacyPage(QWidget *parent = nullptr);
};

// The terms of service in the client's language.
class AboutTermsPage : public AboutLegalPage
{
    Q_OBJECT
public:
    explicit AboutTermsPage(QWidget *parent = nullptr);
};
