/*
 * Asks for confirmation in a sheet and runs the confirmed action while the sheet is still open.
 * showConfirmSheet() notes the caller's scope and builds the view; confirm() locks the buttons and
 * starts run(), which awaits the action and then either closes the sheet with a result or unlocks
 * it for another try. busy_ ties these steps together: it blocks a second start, silences the
 * cancel button and feeds the pop guard.
 */
#include "app/design/widgets/merovin_confirm_sheet.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_sheet_content_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_kit_texts.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "platform/async/task_scope.h"

namespace merovin {

using namespace palette;

namespace {

// Two scopes are involved: scope_ belongs to the view and drives run(), while opener_ links to the
// scope in which the action itself runs.
class ConfirmSheetView : public QWidget {
public:
    ConfirmSheetView(const QString& title, const QString& message, const QString& confirmLabel,
                     MerovinConfirmAction onConfirm, ScopeLink opener, const QColor& tint, const MerovinIcon& icon,
                     const MerovinConfirmOptions& options)
        : onConfirm_(std::move(onConfirm)), opener_(std::move(opener))
    {
        const MerovinConfirmSheetMetrics& m = kConfirmSheetMetrics;
        const MerovinSheetContentMetrics& c = kSheetContentMetrics;
        setObjectName("merovin-confirm-sheet");
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* header = new QHBoxLayout;
        header->setSpacing(c.gap);
        header->addWidget(new MerovinIconView(icon, m.icon, tint));
        header->addWidget(new MerovinText(title, merovinFont(c.title), Qt::white, 0), 1);
        column->addLayout(header);
        column->addSpacing(c.gap);
        auto* text = new MerovinText(message, merovinFont(c.message), color(kSecondary), 0);
        text->setLineHeight(c.messageLineHeight);
        column->addWidget(text);
        if (options.details) {
            column->addSpacing(m.detailsGap);
            // The layout reparents the details widget, so from here on it belongs to the sheet's
            // widget tree.
            column->addWidget(options.details);
        }
        column->addSpacing(c.sectionGap);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(m.buttonGap);
        cancel_ = MerovinButton::secondary(merovinKitText(MerovinKitText::cancel),
                                           [this] { closeMerovinSheetWith(this, false); });
        cancel_->setObjectName("merovin-confirm-cancel");
        confirm_ = new MerovinButton(confirmLabel, [this] { confirm(); });
        confirm_->setObjectName(options.confirmKey.isEmpty() ? QStringLiteral("merovin-confirm-ok")
                                                             : options.confirmKey);
        confirm_->setBackgroundOverride(tint);
        // Equal stretch and an expanding width policy split the row evenly, whatever the lengths
        // of the two labels.
        for (MerovinButton* b : {cancel_, confirm_}) {
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            buttons->addWidget(b, 1);
        }
        column->addLayout(buttons);
        desktop_ = true;
        // The condition is read anew on each call, so it follows busy_. It is false only while an
        // action runs and the view sits in a desktop scope; outside such a scope it stays true
        // even when busy.
        addMerovinPopGuard(this, [this] { return !(busy_ && MerovinDesktopScope::of(this)); });
    }

    bool busy() const { return busy_; }

private:
    void setBusy(bool busy)
    {
        // While busy, cancel gets an empty handler, so pressing it does nothing. Leaving the busy
        // state installs the same closing handler that the constructor set; a change to one has to
        // be made in the other too.
        busy_ = busy;
        confirm_->setBusy(busy);
        cancel_->setOnPressed(busy ? std::function<void()>()
                                   : std::function<void()>([this] { closeMerovinSheetWith(this, false); }));
    }

    void confirm()
    {
        if (busy_) {
            return;
        }
        // Goes before the start: an action that fails without suspending could otherwise unlock
        // the sheet inside run() first and then be locked again for good.
        setBusy(true);
        scope_.start([this] { return run(); });
    }

    // The action runs in the scope of the code that opened the sheet: the view may go while it runs.
    QCoro::Task<void> run()
    {
        // Stays false when there is no action, so an empty onConfirm_ ends in the error toast like
        // an action that answered false.
        bool ok = false;
        try {
            if (onConfirm_) {
                QCoro::Task<bool> running = TaskScope::runInScopeOf(opener_, onConfirm_);
                ok = co_await std::move(running);
            }
        } catch (const std::exception&) {
            if (isCancellation(std::current_exception())) {
                closeMerovinSheetWith(this, false); // the code that asked has gone
                co_return;
            }
            ok = false;
        }
        if (ok) {
            closeMerovinSheetWith(this, true);
            co_return;
        }
        // Unlocks the buttons, so the user can press confirm again or cancel after the failure.
        setBusy(false);
        MerovinToastOptions toast;
        toast.tone = MerovinToastTone::error;
        showMerovinToast(this, merovinKitText(MerovinKitText::somethingWentWrong), toast);
    }

    MerovinConfirmAction onConfirm_;
    ScopeLink opener_;
    MerovinButton* cancel_;
    MerovinButton* confirm_;
    bool busy_ = false;
    bool desktop_ = true;
    // Declared last and therefore destroyed first, before onConfirm_ and opener_, which run()
    // uses.
    TaskScope scope_{this};
};

} // namespace

QCoro::Task<bool> showConfirmSheet(QWidget* context, QString confirmLabel, MerovinIcon icon, QString message,
                                   MerovinConfirmAction onConfirm, QString title, MerovinConfirmOptions options)
{
    const QColor tint = options.confirmColor.value_or(color(kFilled));
    // Read here, while the caller's scope is the current one; the builder only carries the copy
    // along.
    const ScopeLink opener = ScopeLink::current();
    MerovinSheetBuilder builder = [=]() -> QWidget* {
        return new MerovinSheetChrome(
            new ConfirmSheetView(title, message, confirmLabel, onConfirm, opener, tint, icon, options));
    };
    return merovinSheetFlag(showMerovinSheet<bool>(context, std::move(builder)));
}

} // namespace merovin
