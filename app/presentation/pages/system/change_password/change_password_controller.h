#pragma once

#include "core/navigation/page_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QRgb>
#include <QString>

#include <memory>

class AppLocalizations;
class ChangePasswordUseCase;
class GetProfileUseCase;
class TextController;

// The signed-in user's own password: the three entries, their checks and the
// change on the server. The password saved for silent sign-in follows only a
// change the server accepted.
class ChangePasswordController : public PageController
{
    Q_OBJECT
public:
    // The menu key the page answers to; only level 2 refuses.
    static constexpr const char *kResource = "changePassword";

    ChangePasswordController(std::shared_ptr<GetProfileUseCase> getProfile,
                             std::shared_ptr<ChangePasswordUseCase> changePassword, QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    TextController *currentField() const { return m_currentField; }
    TextController *newField() const { return m_newField; }
    TextController *repeatField() const { return m_repeatField; }

    bool submitting() const { return m_submitting; }
    bool loadingName() const { return m_loadingName; }
    bool hideCurrent() const { return m_hideCurrent; }
    bool hideNew() const { return m_hideNew; }
    bool hideRepeat() const { return m_hideRepeat; }
    QString userName() const { return m_userName; }

    void toggleHideCurrent();
    void toggleHideNew();
    void toggleHideRepeat();

    // 0 to 3: length of 8, both letter cases, a digit with a symbol, length of 12.
    static int strengthOf(const QString &password);
    static QString strengthLabel(int score, const AppLocalizations &texts);
    // The bar's colour, and the label's (a darker tone of it that reads on white).
    static QRgb strengthColor(int score);
    static QRgb strengthTextColor(int score);
    // Printable ASCII without blanks, at least 8 characters.
    static bool followsPasswordRule(const QString &password);

    QCoro::Task<void> loadUserName();
    // Checks the entries and sends the change; presses while one runs do nothing.
    QCoro::Task<void> submit();

private:
    // The first broken rule's message, or empty when the entries may go.
    QString entriesRefusal() const;
    void toggle(bool &flag);

    std::shared_ptr<GetProfileUseCase> m_getProfile;
    std::shared_ptr<ChangePasswordUseCase> m_changePassword;
    QPointer<TextController> m_currentField;
    QPointer<TextController> m_newField;
    QPointer<TextController> m_repeatField;
    bool m_submitting = false;
    bool m_loadingName = true;
    bool m_hideCurrent = true;
    bool m_hideNew = true;
    bool m_hideRepeat = true;
    QString m_userName;
};
