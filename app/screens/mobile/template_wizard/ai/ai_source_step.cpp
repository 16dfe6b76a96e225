/*
 * Asks what the design should be made from: a typed website address or a social account. The
 * constructor and update both take Inputs, then call buildConnections for the rows below the
 * generate button and maybeFocusField for the first focus. The address field is built once, so
 * typed text survives updates, while connection rows go through kept_, which matches them by key
 * and shown value. connecting_ ties the rest together: it is set while a connect call runs, marks
 * that row busy and holds back further connects and uses.
 */
#include "app/screens/mobile/template_wizard/ai/ai_source_step.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/log/log_categories.h"
#include "app/models/template_wizard_rules.h"
#include "app/screens/mobile/template_wizard/ai/ai_page_parts.h"
#include "app/screens/mobile/template_wizard/ai/wizard_ai_metrics.h"
#include "app/screens/mobile/template_wizard/pages/wizard_page_parts.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_gradient_button.h"
#include "app/widgets/ai_connect/meta_connect_rules.h"
#include "platform/async/scope_link.h"
#include "platform/os/after_next_frame.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace merovin {

namespace {

// A source with no entry in the map counts as not configured.
bool configured(const MetaConnectionMap& map, AiDraftSource source)
{
    const std::optional<MetaConnection> connection = meta_connect::connectionOf(map, source);
    return connection && connection->configured;
}

// Order and length count: the same pages in another order, or one page more, make the lists
// differ.
bool samePages(const std::vector<MetaPage>& a, const std::vector<MetaPage>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MetaPage& x, const MetaPage& y) {
        return x.id == y.id && x.name == y.name && x.category == y.category && x.pictureUrl == y.pictureUrl;
    });
}

// What a connection's row shows: kept while it stays.
struct ConnectionView {
    // Held by value, so a view stays valid after update has replaced inputs_.
    MetaConnection connection;
    bool busy = false;

    // Decides whether a row may stay. Whatever a row displays has to be compared here, or a change
    // in that field alone would leave the old row on screen. If only expired turns from false to
    // true, the views differ and the row is made anew.
    bool operator==(const ConnectionView& other) const
    {
        const MetaConnection& a = connection;
        const MetaConnection& b = other.connection;
        return busy == other.busy && a.provider == b.provider && a.connected == b.connected &&
               a.configured == b.configured && a.expired == b.expired && a.accountName == b.accountName &&
               a.accountId == b.accountId && a.username == b.username && a.pictureUrl == b.pictureUrl &&
               a.needsSelection == b.needsSelection && samePages(a.pages, b.pages);
    }
};

} // namespace

// connections_ starts as a layout without a parent and gets its owner when it is added to the
// column below, which has to happen before buildConnections fills it.
AiSourceStep::AiSourceStep(QString initialUrl, Inputs inputs, Actions actions, QWidget* accountButton,
                           AvatarFetch fetch, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), actions_(std::move(actions)), fetch_(std::move(fetch)),
      url_(new MerovinTextController(initialUrl, this)), connections_(new QVBoxLayout())
{
    setObjectName(QStringLiteral("ai-source-step"));
    const ScreenTexts texts(this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(QMargins());
    auto* page = new AiScaffold(actions_.back, accountButton, true);
    root->addWidget(page);
    QVBoxLayout* column = page->column();
    column->addWidget(aiHeading(texts::wizardAiUrlQuestion(*texts)));
    column->addWidget(aiSubheading(texts::wizardAiUrlSubtitle(*texts)));

    auto* fieldRow = new QHBoxLayout();
    fieldRow->setSpacing(kWizardAiMetrics.smallGap);
    fieldRow->addWidget(new MerovinIconView(MerovinIcon::rounded(QStringLiteral("language")), kWizardAiMetrics.globe,
                                            palette::color(palette::kSecondary)),
                        0, Qt::AlignVCenter);
    MerovinTextFieldOptions options;
    // The step owns the controller and shares it with the field, so submit can read the address
    // from url_ without asking the field.
    options.controller = url_;
    options.label = texts::wizardAiUrlLabel(*texts);
    options.placeholder = texts::wizardAiUrlHint(*texts);
    options.keyboardType = MerovinKeyboardType::url;
    options.onSubmitted = [this](const QString&) { submit(); };
    field_ = new MerovinTextField(options);
    field_->setObjectName(QStringLiteral("ai-website-field"));
    fieldRow->addWidget(field_, 1);
    column->addLayout(fieldRow);
    error_ = new MerovinText(QString(), merovinFont(MerovinFontRole::caption), palette::color(palette::kError), 0);
    error_->setObjectName(QStringLiteral("ai-website-error"));
    // Starts hidden, and errorText relies on that flag to report no error.
    error_->hide();
    column->addWidget(error_);

    auto* generate = new WizardGradientButton(texts::wizardAiDesignMyPass(*texts), [this] { submit(); });
    generate->setObjectName(QStringLiteral("ai-generate-button"));
    column->addWidget(generate);
    connections_->setSpacing(kWizardAiMetrics.smallGap);
    column->addLayout(connections_);
    auto* manual = MerovinButton::text(texts::wizardAiDesignMyselfInstead(*texts), actions_.designManually);
    manual->setObjectName(QStringLiteral("ai-design-manually"));
    column->addWidget(manual, 0, Qt::AlignHCenter);
    buildConnections();
    maybeFocusField();
}

// Tests the label's own hidden flag. isVisible would also be false while the page itself is not on
// screen, and an error that is set would then read as none.
QString AiSourceStep::errorText() const
{
    return error_->isHidden() ? QString() : error_->text();
}

// Replaces the inputs only; the typed address, a shown error and a running connect stay as they
// are. Like the one in AiGeneratingStep, this overload hides QWidget::update.
void AiSourceStep::update(Inputs inputs)
{
    inputs_ = std::move(inputs);
    buildConnections();
    maybeFocusField();
}

// One configured source is enough, and it need not be connected yet: the connect button is offered
// then.
bool AiSourceStep::socialAvailable() const
{
    return configured(inputs_.connections, AiDraftSource::instagram) ||
           configured(inputs_.connections, AiDraftSource::facebook);
}

void AiSourceStep::maybeFocusField()
{
    // While connections load, the single chance to take the focus is not used up, so the next
    // update tries again. Built with loading on, the step does nothing; an update with loading off
    // and no social source focuses the field; updates after that leave the focus alone.
    if (focusedOnce_ || inputs_.connectionsLoading) {
        return;
    }
    focusedOnce_ = true;
    if (socialAvailable()) {
        return; // with social sources the focus stays where it is
    }
    // The callback runs a frame later, when the editor may be gone; the guarded pointer is null
    // then and the call does nothing.
    QPointer<QWidget> editor(field_->editorWidget());
    runAfterNextFrame(field_, [editor] {
        if (editor) {
            editor->setFocus(Qt::OtherFocusReason);
        }
    });
}

// Reached from both the field's submit and the generate button. Text that normalizeWebsiteUrl
// turns down shows the error and stops here; otherwise the normalised address is passed on, not
// the raw text.
void AiSourceStep::submit()
{
    const std::optional<QString> address = normalizeWebsiteUrl(url_->text());
    if (!address) {
        const ScreenTexts texts(this);
        error_->setText(texts::wizardAiUrlInvalid(*texts));
        error_->show();
        return;
    }
    // An earlier error is cleared before the callback runs, so it does not linger beside an
    // accepted address.
    error_->hide();
    error_->setText(QString());
    if (actions_.generate) {
        actions_.generate(*address, AiDraftSource::website);
    }
}

// Without a connect callback this does nothing, so no row can get stuck as busy.
void AiSourceStep::connectSource(AiDraftSource source)
{
    if (connecting_ || !actions_.connect) {
        return; // one connection at a time
    }
    // Set before the rebuild, because the rows read connecting_ to show which of them is busy.
    connecting_ = source;
    buildConnections();
    // The task works on copies of the callback and the source; the second function touches the
    // step and ends the busy state once the task is over.
    scope_.start(
        [connect = actions_.connect, source]() -> QCoro::Task<> {
            // A failure is caught here so that it ends like a success: connecting_ is cleared and
            // the row can be tapped again. It is only logged; this page shows no message for it.
            try {
                co_await connect(source);
            } catch (const std::exception&) {
                qCDebug(lcTemplates) << "Wizard: the social connection failed";
            }
        },
        [this] {
            // Rebuilds from whatever inputs_ holds at this moment; a connection that has just been
            // made shows once update has delivered it.
            connecting_.reset();
            buildConnections();
        });
}

// Picks one of three contents: a spinner while loading, the coming-soon note when no source is
// configured, or the divider followed by a row per configured source. Loading is tested first, so
// the note does not appear before the connections are known.
void AiSourceStep::buildConnections()
{
    const ScreenTexts texts(this);
    kept_.begin();
    std::vector<WizardPlace> rows;
    if (inputs_.connectionsLoading) {
        // The value is a constant because the spinner has no state that could change between
        // builds.
        rows.push_back({kept_.row(QStringLiteral("ai-connections-loading"), true,
                                  [] {
                                      auto* spinner = new MerovinSpinner(kWizardAiMetrics.spinner,
                                                                         palette::color(wizard_ai_colors::kAccent));
                                      spinner->setObjectName(QStringLiteral("ai-connections-loading"));
                                      return spinner;
                                  }),
                        Qt::AlignHCenter});
    } else if (!socialAvailable()) {
        const QString soon = texts::wizardAiSocialComingSoon(*texts);
        // The text serves as the value too, so the same wording keeps the note and another wording
        // calls for a new one.
        rows.push_back({kept_.row(QStringLiteral("ai-social-coming-soon"), soon, [&soon] {
            auto* note = new QWidget();
            note->setObjectName(QStringLiteral("ai-social-coming-soon"));
            auto* row = new QHBoxLayout(note);
            row->setContentsMargins(QMargins());
            row->setSpacing(kWizardAiMetrics.smallGap);
            row->addStretch(1);
            row->addWidget(new MerovinIconView(MerovinIcon::rounded(QStringLiteral("schedule")),
                                               kWizardAiMetrics.noteGlyph, palette::color(palette::kSecondary)));
            row->addWidget(
                new MerovinText(soon, merovinFont(MerovinFontRole::caption), palette::color(palette::kSecondary), 0));
            row->addStretch(1);
            return note;
        })});
    } else {
        const QString orText = texts::wizardAiSourceOr(*texts);
        rows.push_back({kept_.row(QStringLiteral("ai-source-or"), orText, [&orText] { return aiOrDivider(orText); })});
        // A connection whose state stays keeps its row, and the focus on it.
        for (AiDraftSource source : {AiDraftSource::instagram, AiDraftSource::facebook}) {
            const std::optional<MetaConnection> connection = meta_connect::connectionOf(inputs_.connections, source);
            if (connection && connection->configured) {
                // While Instagram connects, only its view has busy true; Facebook's view compares
                // equal to the one before, so that row stays. With connecting_ empty the
                // comparison is false for both.
                const ConnectionView view{*connection, connecting_ == source};
                // The builder captures loop locals by reference, so it may run only within this
                // call and must not be stored.
                rows.push_back({kept_.row(QStringLiteral("ai-source-") + aiDraftSourceName(source), view,
                                          [&] { return controlOf(source, *connection); })});
            }
        }
    }
    showWizardRows(connections_, rows);
    kept_.finish();
}

// A source neither connected nor expired gets the plain connect button. An expired one still gets
// the full row, even with connected false, and that row can start a new connect.
QWidget* AiSourceStep::controlOf(AiDraftSource source, const MetaConnection& connection)
{
    const ScreenTexts texts(this);
    const bool busy = connecting_ == source;
    if (!connection.connected && !connection.expired) {
        return new MetaConnectButton(source, busy, [this, source] { connectSource(source); });
    }
    CompactConnectionRow::Actions actions;
    actions.connect = [this, source] { connectSource(source); };
    // Does nothing while a connect is running, whichever source that is for.
    actions.use = [this, source] {
        if (!connecting_ && actions_.useSource) {
            actions_.useSource(source);
        }
    };
    const bool facebook = source == AiDraftSource::facebook;
    if (facebook) {
        actions.choosePage = actions_.choosePage;
        // Changing needs something to change to: one page leaves changePage empty, two or more set
        // it. choosePage is handed over for Facebook whatever the count.
        if (connection.pages.size() >= 2) {
            actions.changePage = actions_.choosePage;
        }
    }
    // fetch_ is copied, not moved, because later rebuilds make rows with it again.
    return new CompactConnectionRow(source,
                                    facebook ? texts::wizardAiFacebookPage(*texts) : QStringLiteral("Instagram"),
                                    connection, busy, actions, fetch_);
}

} // namespace merovin
