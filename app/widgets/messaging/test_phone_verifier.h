#pragma once

#include "app/design/widgets/kept_rows.h"

#include "platform/async/clock.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QStackedLayout;
class QVBoxLayout;

namespace merovin {

class AppLocalizations;
class MerovinButton;
class MerovinText;
class MerovinTextController;
class MerovinTextField;
class TestPhonesHolder;
class TestPhoneVerification;

// Verifies a number as a test phone in three views: the verified numbers when three are kept, number entry,
// and code entry once a code went out. Calls onVerified with the verified number; Cancel shows only with
// onCancel.
class TestPhoneVerifier : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString initialNumber;
        std::function<void(const QString&)> onVerified;
        std::function<void()> onCancel;
        int cooldownSeconds = 30;
        std::optional<QString> locale;
    };

    TestPhoneVerifier(TestPhonesHolder& api, const AppLocalizations& texts, Options options,
                      Clock& clock = Clock::instance(), QWidget* parent = nullptr);
    ~TestPhoneVerifier() override;

    TestPhoneVerification& state() const { return *state_; }

private:
    QWidget* buildFull();
    QWidget* buildNumberEntry();
    QWidget* buildCodeEntry();
    void refresh();
    void refreshFullRows();
    void onCodeEdited(const QString& code);

    TestPhonesHolder& api_;
    const AppLocalizations& texts_;
    Options options_;
    TestPhoneVerification* state_;
    MerovinTextController* numberText_;
    MerovinTextController* codeText_;
    QStackedLayout* views_ = nullptr;
    QWidget* full_ = nullptr;
    QWidget* numberEntry_ = nullptr;
    QWidget* codeEntry_ = nullptr;
    // The verified numbers, kept by number: a change keeps the focus on the row that had it.
    KeptRows rows_;
    KeptRowBox* fullRows_ = nullptr;
    MerovinButton* send_ = nullptr;
    MerovinButton* confirm_ = nullptr;
    MerovinButton* resend_ = nullptr;
    MerovinButton* change_ = nullptr;
    QList<MerovinButton*> cancels_;
    MerovinText* sentTo_ = nullptr;
    MerovinTextField* codeField_ = nullptr;
    MerovinText* error_ = nullptr;
};

} // namespace merovin
