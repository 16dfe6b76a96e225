/*
 * Collects the source for a draft: a typed website address or a configured Instagram or Facebook
 * connection. The constructor builds the fixed part (heading, field, error, generate button) once,
 * while buildConnections() redoes the part below from inputs_ and connecting_. It runs at
 * construction, on each update() and at the start and end of a connect, so whoever changes either
 * of those values must call it afterwards. Typed text goes through submit(), which passes on
 * normalised addresses only. Connecting goes through connectSource(), which allows one run at a
 * time and marks its source as busy meanwhile.
 */
#include "app/screens/template_designer/ai/designer_ai_source_panel.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/ai_texts.h"
#include "app/l10n/texts/continue_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/models/template_wizard_rules.h"
#include "app/screens/template_designer/ai/designer_ai_frame.h"
#include "app/screens/template_designer/ai/designer_ai_metrics.h"
#include "app/screens/template_designer/ai/designer_connect_controls.h"
#include "app/widgets/ai_connect/meta_connect_rules.h"
#include "app/widgets/wizard_visuals/ai_generating_mark.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace merovin {

namespace {

// A plain HLine frame is drawn in the widget's text colour, hence color in the style sheet and not
// a border.
QFrame* line()
{
    auto* rule = new QFrame();
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color:%1;").arg(palette::color(palette::kLine).name()));
    return rule;
}

// `child` alone in a row of its own, centred.
QWidget* centred(QWidget* child)
{
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(QMargins());
    layout->addWidget(child, 0, Qt::AlignHCenter);
    return row;
}

// What a connection's control shows.
struct ControlView {
    // The connection flattened by connectionView(), so that two states can be compared as lists of
    // strings.
    QStringList connection;
    bool busy = false;
    bool operator==(const ControlView&) const = default;
};

// Flattens a connection into strings for ControlView's comparison. A field left out here would not
// count as a change, so anything new that the control shows or acts on belongs in this list too.
QStringList connectionView(const MetaConnection& connection)
{
    // A missing text differs from an empty one.
    const auto text = [](const std::optional<QString>& value) {
        // Qt treats a null and an empty QString as equal, so the prefix tells them apart: no value
        // gives an empty string, an empty value gives "=".
        return value ? QStringLiteral("=") + *value : QString();
    };
    QStringList view{connection.provider,
                     QString::number(connection.connected),
                     QString::number(connection.configured),
                     QString::number(connection.expired),
                     text(connection.accountName),
                     text(connection.accountId),
                     text(connection.username),
                     text(connection.pictureUrl),
                     QString::number(connection.needsSelection)};
    // Four entries per page follow the nine fixed ones, so two pages give 9 + 2 * 4 = 17, and an
    // added or removed page changes the length.
    for (const MetaPage& page : connection.pages) {
        view << page.id << page.name << text(page.category) << text(page.pictureUrl);
    }
    return view;
}

} // namespace

// The connections_ layout starts without a parent and is owned by the frame's column once added
// there. inputs_ and actions_ are filled before the body runs, as buildConnections() and the
// callbacks read them.
DesignerAiSourcePanel::DesignerAiSourcePanel(QString initialUrl, Inputs inputs, Actions actions, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), actions_(std::move(actions)),
      url_(new MerovinTextController(initialUrl, this)), connections_(new QVBoxLayout())
{
    setObjectName(QStringLiteral("ai-source-panel"));
    const ScreenTexts texts(this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(QMargins());
    auto* frame = new DesignerAiFrame(kDesignerAiMetrics.panelWidth, actions_.back);
    root->addWidget(frame);
    QVBoxLayout* column = frame->column();
    auto* mark = new DesignerMark(palette::color(palette::kPage));
    mark->setFixedSize(kDesignerAiMetrics.mark, kDesignerAiMetrics.mark);
    column->addWidget(mark, 0, Qt::AlignHCenter);
    frame->addHeading(texts::wizardAiUrlQuestion(*texts), texts::wizardAiUrlSubtitle(*texts));
    MerovinTextFieldOptions options;
    options.controller = url_;
    options.label = texts::wizardAiUrlLabel(*texts);
    options.placeholder = texts::wizardAiUrlHint(*texts);
    options.keyboardType = MerovinKeyboardType::url;
    // The submitted text is ignored: submit() reads the controller, so the Enter key and the
    // generate button take the same path.
    options.onSubmitted = [this](const QString&) { submit(); };
    auto* field = new MerovinTextField(options);
    field->setObjectName(QStringLiteral("ai-website-field"));
    field_ = field;
    column->addWidget(field);
    error_ = new MerovinText(QString(), merovinFont(MerovinFontRole::caption), palette::color(palette::kError), 0);
    error_->setObjectName(QStringLiteral("ai-website-error"));
    error_->hide();
    column->addWidget(error_);
    auto* generate = new MerovinButton(
        texts::wizardAiDesignMyPass(*texts), [this] { submit(); }, MerovinButton::Variant::primary,
        MerovinButtonSize::regular, MerovinIcon::rounded("auto_awesome"));
    generate->setObjectName(QStringLiteral("ai-generate-button"));
    column->addWidget(generate);
    connections_->setSpacing(kDesignerAiMetrics.smallGap);
    column->addLayout(connections_);
    frame->addLink(QStringLiteral("ai-design-manually"), texts::wizardAiDesignMyselfInstead(*texts),
                   actions_.designManually);
    buildConnections();
    QPointer<QWidget> focus(field->editorWidget());
    // The zero timer waits until control is back in the event loop, giving the caller time to put
    // the new panel in place before the focus moves. With this as context the call is dropped if
    // the panel goes first, and the QPointer covers the editor alone going.
    QTimer::singleShot(0, this, [focus] {
        if (focus) {
            focus->setFocus();
        }
    });
}

// Replaces the inputs as a whole and redoes the connection rows. The typed address, its error and
// a running connect are left as they are.
void DesignerAiSourcePanel::update(Inputs inputs)
{
    inputs_ = std::move(inputs);
    buildConnections();
}

// Validates the address before anything is sent. An address that can't be normalised shows the
// error and leaves the typed text to be corrected; otherwise the caller gets the normalised form,
// not the text as typed.
void DesignerAiSourcePanel::submit()
{
    const std::optional<QString> address = normalizeWebsiteUrl(url_->text());
    if (!address) {
        const ScreenTexts texts(this);
        error_->setText(texts::wizardAiUrlInvalid(*texts));
        error_->show();
        return;
    }
    error_->hide();
    if (actions_.generate) {
        actions_.generate(*address, AiDraftSource::website);
    }
}

// Runs the caller's connect task for one source and shows that source as busy until it ends.
void DesignerAiSourcePanel::connectSource(AiDraftSource source)
{
    // This holds for both sources, so a click on Facebook while Instagram connects does nothing.
    // Without a connect action it must stop here too, or connecting_ would be set with no task to
    // clear it.
    if (connecting_ || !actions_.connect) {
        return; // one connection at a time
    }
    // A QCoro task starts running as soon as it is called, up to its first wait, so the busy state
    // is set and shown beforehand. An update() during that time then already sees it.
    connecting_ = source;
    buildConnections();
    QPointer<DesignerAiSourcePanel> self(this);
    QCoro::Task<> running = actions_.connect(source);
    QCoro::connect(std::move(running), this, [self] {
        if (self) {
            // Cleared before the rebuild, because the rows take their busy state from it. The task
            // hands back no result; changed connections come in through update().
            self->connecting_.reset();
            self->buildConnections();
        }
    });
}

// Makes either the large connect button or the row with account and action, as
// meta_connect::controlFor() decides for this connection. Callbacks capture the source by value,
// as they outlive this call.
QWidget* DesignerAiSourcePanel::controlOf(AiDraftSource source, const MetaConnection& connection)
{
    const ScreenTexts texts(this);
    // An empty connecting_ equals no source, so no control is busy when nothing is running.
    const bool busy = connecting_ == source;
    if (meta_connect::controlFor(connection) == meta_connect::Control::connectButton) {
        const QString label = source == AiDraftSource::instagram ? texts::continueWithInstagram(*texts)
                                                                 : texts::continueWithFacebook(*texts);
        auto* button = new DesignerMetaButton(source, label, busy, [this, source] { connectSource(source); });
        button->setObjectName(QStringLiteral("ai-connect-") + aiDraftSourceName(source));
        return button;
    }
    DesignerConnectionRow::Actions actions;
    actions.connect = [this, source] { connectSource(source); };
    actions.use = [this, source] {
        // The other source's row still has its button during a connect, so the check is made at
        // the click.
        if (!connecting_ && actions_.useSource) {
            actions_.useSource(source);
        }
    };
    // Left empty for Instagram: the row tests whether this callback is set when it picks its
    // action.
    if (source == AiDraftSource::facebook) {
        actions.choosePage = [this] {
            if (!connecting_ && actions_.choosePage) {
                actions_.choosePage();
            }
        };
    }
    return new DesignerConnectionRow(source, connection, busy, actions);
}

// Rebuilds the rows between kept_.begin() and kept_.finish(); there is no early return, so the
// pair stays matched. Row builders capture locals by reference and are valid only during this
// call.
void DesignerAiSourcePanel::buildConnections()
{
    const ScreenTexts texts(this);
    std::vector<std::pair<AiDraftSource, MetaConnection>> configured;
    // This order is the order on screen. A source with no connection, or one that is not
    // configured, gets no row.
    for (const AiDraftSource source : {AiDraftSource::instagram, AiDraftSource::facebook}) {
        const std::optional<MetaConnection> connection = meta_connect::connectionOf(inputs_.connections, source);
        if (connection && connection->configured) {
            configured.emplace_back(source, *connection);
        }
    }
    kept_.begin();
    QList<QWidget*> rows;
    // The spinner stands in only while there is nothing to show; a reload with configured sources
    // leaves their rows on screen.
    if (configured.empty() && inputs_.connectionsLoading) {
        rows << kept_.row(QStringLiteral("ai-connections-loading"), true, [] {
            auto* spinner = new MerovinSpinner(kDesignerAiMetrics.smallSpinner, palette::color(palette::kAccent));
            spinner->setObjectName(QStringLiteral("ai-connections-loading"));
            return centred(spinner);
        });
    }
    if (!configured.empty()) {
        rows << kept_.row(QStringLiteral("ai-source-divider"), true, [&] {
            auto* host = new QWidget();
            auto* divider = new QHBoxLayout(host);
            divider->setContentsMargins(QMargins());
            divider->setSpacing(kDesignerAiMetrics.gap);
            divider->addWidget(line(), 1);
            auto* orText = new MerovinText(texts::aiSourceOr(*texts), merovinFont(MerovinFontRole::label),
                                           palette::color(palette::kSecondary), 1);
            orText->setObjectName(QStringLiteral("ai-source-or"));
            divider->addWidget(orText);
            divider->addWidget(line(), 1);
            return host;
        });
        for (const auto& entry : configured) {
            const auto& source = entry.first;
            const auto& connection = entry.second;
            // Busy is part of the view, so starting a Facebook connect changes Facebook's view and
            // leaves Instagram's equal to the one before.
            const ControlView view{connectionView(connection), connecting_ == source};
            rows << kept_.row(QStringLiteral("ai-source-") + aiDraftSourceName(source), view,
                              [&] { return controlOf(source, connection); });
        }
    }
    if (!configured.empty() && inputs_.awaitingSource) {
        // The loading flag is this row's view because the button inside depends on it: its
        // callback is empty while a check is already running.
        rows << kept_.row(QStringLiteral("ai-finish-in-browser"), inputs_.connectionsLoading, [&] {
            auto* bar = new QWidget();
            bar->setObjectName(QStringLiteral("ai-finish-in-browser"));
            bar->setAttribute(Qt::WA_StyledBackground);
            bar->setStyleSheet(QStringLiteral("#ai-finish-in-browser{background:%1;border-radius:%2px;}")
                                   .arg(palette::color(palette::kSurface).name())
                                   .arg(kDesignerAiMetrics.cornerRadius));
            auto* row = new QHBoxLayout(bar);
            row->setContentsMargins(kDesignerAiMetrics.boxPadding);
            row->addWidget(new MerovinText(texts::aiFinishInBrowser(*texts), merovinFont(MerovinFontRole::label),
                                           palette::color(palette::kLight), 0),
                           1);
            auto* again =
                MerovinButton::secondary(texts::aiCheckAgain(*texts),
                                         inputs_.connectionsLoading ? std::function<void()>() : actions_.checkAgain);
            again->setObjectName(QStringLiteral("ai-check-again"));
            row->addWidget(again);
            return bar;
        });
    }
    QWidget* box =
        kept_.box(QStringLiteral("ai-connections"), Qt::Vertical, rows, QMargins(), kDesignerAiMetrics.smallGap);
    // The box is put into the layout the first time only; a later call that gets the same box back
    // finds it there.
    if (connections_->indexOf(box) < 0) {
        connections_->addWidget(box);
    }
    // No rows take no place (and no gap) in the column.
    box->setVisible(!rows.isEmpty());
    kept_.finish();
}

} // namespace merovin
