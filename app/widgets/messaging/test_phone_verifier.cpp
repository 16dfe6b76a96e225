/*
 * Puts a verification's state on screen as three stacked pages and feeds edits and clicks back
 * into it. The pages are built once in the constructor; from then on, the state's changed signal
 * runs refresh(), which picks the page and updates labels, enabled flags and error text. Send,
 * Confirm, Resend and Change call into the state and touch no widget themselves. The number field
 * is filled from the state once and then flows one way into it, while the code field is also
 * written back.
 */
#include "app/widgets/messaging/test_phone_verifier.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/merovin_text_limits.h"
#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/delete_texts.h"
#include "app/l10n/texts/phone_texts.h"
#include "app/l10n/texts/test_texts.h"
#include "app/providers/messaging/test_phones_holder.h"
#include "app/widgets/messaging/test_phone_verification.h"
#include "app/widgets/messaging/test_phone_verifier_metrics.h"
#include "app/widgets/messaging/verified_test_phone.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace merovin {

namespace {

QVBoxLayout* column(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(kTestPhoneVerifierMetrics.gap);
    return layout;
}

// Has no parent yet: the caller hands it to a page's column with addLayout(), which takes
// ownership.
QHBoxLayout* buttonRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(QMargins());
    row->setSpacing(kTestPhoneVerifierMetrics.buttonGap);
    return row;
}

} // namespace

// Members are initialised in the order the header declares them, so options_ is filled before
// state_ reads it (options itself is moved from by then), and state_ exists before numberText_
// takes its number, already rid of leading space.
TestPhoneVerifier::TestPhoneVerifier(TestPhonesHolder& api, const AppLocalizations& texts, Options options,
                                     Clock& clock, QWidget* parent)
    : QWidget(parent), api_(api), texts_(texts), options_(std::move(options)),
      state_(new TestPhoneVerification(api, texts, options_.initialNumber, options_.locale, options_.cooldownSeconds,
                                       clock, this)),
      numberText_(new MerovinTextController(state_->number(), this)), codeText_(new MerovinTextController({}, this))
{
    const TestPhoneVerifierMetrics& m = kTestPhoneVerifierMetrics;
    setObjectName(QStringLiteral("test-phone-verifier"));
    auto* layout = column(this);
    views_ = new QStackedLayout;
    full_ = buildFull();
    numberEntry_ = buildNumberEntry();
    codeEntry_ = buildCodeEntry();
    views_->addWidget(full_);
    views_->addWidget(numberEntry_);
    views_->addWidget(codeEntry_);
    layout->addLayout(views_);
    error_ = new MerovinText({}, merovinFont(MerovinFontRole::body), QColor(m.error), 0);
    error_->setObjectName(QStringLiteral("test-phone-error"));
    layout->addWidget(error_);
    connect(state_, &TestPhoneVerification::changed, this, &TestPhoneVerifier::refresh);
    connect(state_, &TestPhoneVerification::verified, this, [this](const QString& phone) {
        if (options_.onVerified) {
            options_.onVerified(phone);
        }
    });
    // Shows the starting state without waiting for a signal; it comes last because refresh()
    // writes to error_ and to widgets of all three pages.
    refresh();
}

TestPhoneVerifier::~TestPhoneVerifier() = default;

QWidget* TestPhoneVerifier::buildFull()
{
    const TestPhoneVerifierMetrics& m = kTestPhoneVerifierMetrics;
    auto* page = new QWidget;
    auto* layout = column(page);
    fullRows_ = new KeptRowBox(Qt::Vertical, QMargins(), m.rowGap);
    layout->addWidget(fullRows_);
    auto* note = new MerovinText(texts::testPhoneMaxNumbers(texts_, TestPhoneVerification::kMaxTestPhones),
                                 merovinFont(MerovinFontRole::body), QColor(m.text), 0);
    note->setObjectName(QStringLiteral("test-phone-full"));
    layout->addWidget(note);
    if (options_.onCancel) {
        auto* cancel = MerovinButton::secondary(texts::cancel(texts_), options_.onCancel);
        cancel->setObjectName(QStringLiteral("test-phone-cancel"));
        // Kept so refresh() can disable it while a request runs. The full page and the number page
        // each have a Cancel with this object name, so a lookup by name has to start from one
        // page.
        cancels_.append(cancel);
        layout->addWidget(cancel);
    }
    layout->addStretch(1);
    return page;
}

QWidget* TestPhoneVerifier::buildNumberEntry()
{
    auto* page = new QWidget;
    auto* layout = column(page);
    MerovinTextFieldOptions field;
    field.controller = numberText_;
    field.label = texts::phoneNumber(texts_);
    field.keyboardType = MerovinKeyboardType::phone;
    field.onChanged = [this](const QString& text) { state_->setNumber(text); };
    field.onSubmitted = [this](const QString&) { state_->sendNumber(); };
    auto* number = new MerovinTextField(field);
    number->setObjectName(QStringLiteral("test-phone-number"));
    layout->addWidget(number);
    auto* buttons = buttonRow();
    if (options_.onCancel) {
        auto* cancel = MerovinButton::secondary(texts::cancel(texts_), options_.onCancel);
        cancel->setObjectName(QStringLiteral("test-phone-cancel"));
        cancels_.append(cancel);
        buttons->addWidget(cancel, 1);
    }
    send_ = new MerovinButton(texts::testPhoneSendCode(texts_), [this] { state_->sendNumber(); });
    send_->setObjectName(QStringLiteral("test-phone-send"));
    buttons->addWidget(send_, 1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return page;
}

QWidget* TestPhoneVerifier::buildCodeEntry()
{
    const TestPhoneVerifierMetrics& m = kTestPhoneVerifierMetrics;
    auto* page = new QWidget;
    auto* layout = column(page);
    auto* sent = new QHBoxLayout;
    sent->setContentsMargins(QMargins());
    sentTo_ = new MerovinText({}, merovinFont(MerovinFontRole::body), QColor(m.text), 0);
    sentTo_->setObjectName(QStringLiteral("test-phone-sent-to"));
    sent->addWidget(sentTo_, 1);
    change_ = MerovinButton::text(texts::change(texts_), [this] { state_->changeNumber(); });
    change_->setObjectName(QStringLiteral("test-phone-change"));
    sent->addWidget(change_);
    layout->addLayout(sent);
    MerovinTextFieldOptions field;
    field.controller = codeText_;
    field.label = texts::testPhoneCode(texts_);
    field.keyboardType = MerovinKeyboardType::number;
    field.inputFormatters = {merovinDigitsOnly()};
    field.maxLength = TestPhoneVerification::kCodeLength;
    field.onChanged = [this](const QString& code) { onCodeEdited(code); };
    // Enter and Confirm can also send a shorter code, as verify() asks just for a non-empty code,
    // a pending number and no running request; the sixth digit starts it without either.
    field.onSubmitted = [this](const QString&) { state_->verify(); };
    codeField_ = new MerovinTextField(field);
    codeField_->setObjectName(QStringLiteral("test-phone-code"));
    layout->addWidget(codeField_);
    auto* buttons = buttonRow();
    resend_ = MerovinButton::text(texts::resend(texts_), [this] { state_->resend(); });
    resend_->setObjectName(QStringLiteral("test-phone-resend"));
    buttons->addWidget(resend_);
    buttons->addStretch(1);
    confirm_ = new MerovinButton(texts::testPhoneConfirm(texts_), [this] { state_->verify(); });
    confirm_->setObjectName(QStringLiteral("test-phone-confirm"));
    buttons->addWidget(confirm_);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return page;
}

void TestPhoneVerifier::onCodeEdited(const QString& code)
{
    // The state keeps its old code when it refuses, so the field is put back to that: with 12
    // stored, 12a turns back into 12.
    if (!state_->setCode(code)) {
        codeText_->setText(state_->code());
    }
}

// Runs on each refresh, also while another page shows, so the list is current by the time the full
// page appears. begin() opens a pass over the kept rows, row() is asked for one per number, and
// finish() closes the pass after the box has its new list.
void TestPhoneVerifier::refreshFullRows()
{
    const QStringList phones = api_.phones().value_or(QStringList());
    rows_.begin();
    QList<QWidget*> shown;
    for (const QString& phone : phones) {
        const bool removing = state_->removing() == phone;
        // What a row is built from besides its number. While one of two numbers is being removed,
        // its row has {true, true} and the other {false, true}, so both lose their remove
        // callback; with no request running each has {false, false}.
        const QList<bool> view{removing, state_->busy()};
        shown << rows_.row(phone, view, [&] {
            std::function<void()> remove;
            if (!state_->busy()) {
                remove = [this, phone] { state_->remove(phone); };
            }
            auto* row = new VerifiedTestPhone(
                phone, remove, removing, QStringLiteral("test-phone-full-remove-") + phone, texts::delete_(texts_));
            row->setObjectName(QStringLiteral("test-phone-full-") + phone);
            return row;
        });
    }
    fullRows_->setRows(shown);
    rows_.finish();
    // The sheet grows with the rows.
    views_->invalidate();
    updateGeometry();
}

void TestPhoneVerifier::refresh()
{
    const bool busy = state_->busy();
    QWidget* shown = numberEntry_;
    switch (state_->view()) {
    case TestPhoneVerification::View::full:
        shown = full_;
        break;
    case TestPhoneVerification::View::numberEntry:
        shown = numberEntry_;
        break;
    case TestPhoneVerification::View::codeEntry:
        shown = codeEntry_;
        break;
    }
    refreshFullRows();
    // Has to be read before setCurrentWidget(), after which the current page is already the shown
    // one. It is true on the switch to code entry alone, so a resend or a cooldown tick doesn't
    // take the focus.
    const bool entering = shown == codeEntry_ && views_->currentWidget() != codeEntry_;
    views_->setCurrentWidget(shown);
    // Empties the field after a send or a change of number has cleared the code; equal texts are
    // left alone, so a refresh during typing doesn't write to the field.
    if (codeText_->text() != state_->code()) {
        codeText_->setText(state_->code());
    }
    sentTo_->setText(texts::testPhoneCodeSent(texts_, state_->pending().value_or(QString())));
    send_->setBusy(busy);
    confirm_->setBusy(busy);
    // changeNumber() has no busy test of its own; this keeps it from being pressed during a send
    // or a verification.
    change_->setEnabled(!busy);
    resend_->setLabel(state_->resendLabel());
    resend_->setEnabled(state_->canResend());
    for (MerovinButton* cancel : cancels_) {
        cancel->setEnabled(!busy);
    }
    error_->setText(state_->error().value_or(QString()));
    // Hidden without an error, so the line takes no room in the column.
    error_->setVisible(state_->error().has_value());
    if (entering) {
        QPointer<QWidget> editor(codeField_->editorWidget());
        // Deferred to the event loop, after the page switch and the rest of this refresh; having
        // the editor as context drops the call if it is deleted before then.
        QTimer::singleShot(0, editor, [editor] { editor->setFocus(Qt::OtherFocusReason); });
    }
}

} // namespace merovin
