#include "app/main/harness_wizard_hook.h"

#include "app/log/log_categories.h"
#include "app/main/template_wizard_screens.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/navigation/router/router.h"
#include "app/screens/mobile/template_wizard/open_template_wizard.h"
#include "app/services/auth/authed_http.h"
#include "platform/async/task_scope.h"
#include "platform/os/window_control.h"

#include <QPointer>
#include <QTimer>

namespace merovin {

#ifdef MEROVIN_HARNESS_HOOKS

namespace {

constexpr QSizeF kPhoneWindow{420, 860};
constexpr int kNameWaitMs = 3000;
constexpr int kSizeCheckMs = 50;
constexpr int kSizeChecks = 60;

// Waits for a signed-in page, then pushes the wizard once.
class HarnessWizardHook : public QObject {
public:
    HarnessWizardHook(AppContext& context, QWidget* root, bool showIntro)
        : QObject(root), context_(&context), root_(root), showIntro_(showIntro)
    {
        connect(context.router, &Router::locationChanged, this, &HarnessWizardHook::check);
        if (SignInState* user = context.signIn()) {
            connect(user, &SignInState::changed, this, &HarnessWizardHook::check);
        }
    }

private:
    void check()
    {
        if (opened_ || !context_ || !root_ || context_->router == nullptr) {
            return;
        }
        SignInState* user = context_->signIn();
        const QString& location = context_->router->location();
        if (user == nullptr || user->isLoading() || !user->authedHttp() || location == QLatin1String("/login") ||
            location == QLatin1String("/")) {
            return;
        }
        // The business name comes with the account's names; an account without one opens after a while.
        if (!user->accountName() && !waited_) {
            if (!waiting_) {
                waiting_ = true;
                QTimer::singleShot(kNameWaitMs, this, [this] {
                    waited_ = true;
                    check();
                });
            }
            return;
        }
        opened_ = true;
        qCInfo(lcStartup).noquote() << "The test harness opens the template wizard over" << location;
        if (WindowControl* window = context_->window) {
            window->setMinimumSize(kPhoneWindow);
            window->setSize(kPhoneWindow);
        }
        // The inputs as the user data stands now (a reload may be on its way).
        inputs_ = templateWizardInputs(*context_, showIntro_);
        openWhenSized(kSizeChecks);
    }

    // The wizard fills the window as it is when it opens, so it waits for the window system to apply the size.
    void openWhenSized(int checksLeft)
    {
        if (!root_) {
            return;
        }
        if (root_->window()->size() != kPhoneWindow.toSize() && checksLeft > 0) {
            QTimer::singleShot(kSizeCheckMs, this, [this, checksLeft] { openWhenSized(checksLeft - 1); });
            return;
        }
        scope_.start([this] { return openTemplateWizardPage(root_, inputs_); });
    }

    QPointer<AppContext> context_;
    QPointer<QWidget> root_;
    bool showIntro_;
    TemplateWizardInputs inputs_;
    bool opened_ = false;
    bool waiting_ = false;
    bool waited_ = false;
    TaskScope scope_{this};
};

} // namespace

void installHarnessWizardHook(AppContext& context, QWidget* root)
{
    const QString asked = qEnvironmentVariable("MEROVIN_HARNESS_WIZARD");
    if (asked.isEmpty() || context.router == nullptr || root == nullptr) {
        return;
    }
    new HarnessWizardHook(context, root, asked != QLatin1String("type"));
}

#else

void installHarnessWizardHook(AppContext&, QWidget*)
{
}

#endif

} // namespace merovin
