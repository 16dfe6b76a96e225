/*
 * Builds the sheet that offers one pass's link through the reader and keeps it in step with a
 * shared session object. The constructor works out the link, hangs two callbacks on the session
 * and schedules the start of the emulation. After that, the session's onChanged leads to a redraw
 * and its onClose closes the sheet with the read flag. The getters and refresh() read the session
 * directly, so it must exist before the first refresh. The Finish button and the destructor both
 * hand the session to functions that act on it.
 */
#include "app/screens/reader/tag_emulation_dialog.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/pass_texts.h"
#include "app/log/log_categories.h"
#include "app/providers/card_reader/tag_emulation_session.h"
#include "app/providers/card_reader_provider.h"
#include "app/screens/reader/nfc_pulse_animation.h"
#include "app/screens/reader/pass_link.h"
#include "app/screens/reader/reader_resources.h"
#include "app/screens/reader/reader_screen_metrics.h"
#include "app/utils/exception_text.h"
#include "platform/os/after_next_frame.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {

namespace {

// The chosen kind is the compared value of the "visual" row, so a change of kind is what replaces
// the widget there, while a refresh within one kind keeps the running animation.
enum VisualKind { loaderKind, doneKind, pulseKind };

} // namespace

TagEmulationDialog::TagEmulationDialog(QString passId, TagEmulationServices services, QWidget* parent)
    : SheetBase(parent)
{
    ensureReaderResources();
    setObjectName(QStringLiteral("tag-emulation-dialog"));
    QString host;
    try {
        // Calling an empty std::function throws, so each callback is tested first and a missing
        // one counts as no value.
        host = passLinkHost(services.selectedTemplate ? services.selectedTemplate() : std::nullopt,
                            services.accountDomain ? services.accountDomain() : std::nullopt,
                            services.defaultHost.isEmpty() ? defaultPassHost() : services.defaultHost);
    } catch (...) {
        // Synchronous: the default host.
        qCDebug(lcReader).noquote() << "TagEmulationDialog: Error resolving custom domain: " +
                                           exceptionText(std::current_exception());
        // The same fallback as above, so a callback that throws still leaves a host for the link.
        host = services.defaultHost.isEmpty() ? defaultPassHost() : services.defaultHost;
    }
    // The link is fixed here for the life of the session; a later change of template or domain
    // does not reach an open sheet.
    session_ = TagEmulationSession::make(services.bridge, services.reader, services.clock, services.preferences,
                                         passLinkUrl(host, passId));
    // Other holders of the shared session can keep it alive after the sheet is destroyed. The
    // callbacks therefore hold a QPointer, which turns null with the widget, and do nothing from
    // then on.
    QPointer<TagEmulationDialog> view(this);
    session_->onChanged = [view] {
        if (view) {
            view->refreshView();
        }
    };
    session_->onClose = [view](bool read) {
        if (view) {
            closeMerovinSheetWith<bool>(view, read);
        }
    };

    // Esc, the barrier and back never close it: only Finish or a read does.
    addMerovinPopGuard(this, [] { return false; });
    // Has to follow the creation of session_, because refresh() dereferences it.
    refreshNow();

    // The session's work runs in the application's scope: the reader is brought back after the sheet goes.
    std::shared_ptr<TagEmulationSession> session = session_;
    // The lambda holds its own reference to the session and not the dialog. Starting after the
    // next frame lets the sheet appear before the reader work begins.
    runAfterNextFrame(this, [session] { startTagEmulation(session); });
}

TagEmulationDialog::~TagEmulationDialog()
{
    // Releasing session_ alone would not end the work, since other holders may still have a
    // reference; the session has to be told that its sheet is going.
    disposeTagEmulation(session_);
}

QCoro::Task<bool> TagEmulationDialog::show(QWidget* context, QString passId, TagEmulationServices services)
{
    MerovinSheetOptions options;
    options.barrierDismissible = false;
    options.maxWidth = kReaderScreenMetrics.sheetMaxWidth;
    // The factory captures copies, so it does not depend on this coroutine's parameters. The
    // awaited value is the flag that onClose passes to closeMerovinSheetWith.
    auto sheet = showMerovinSheet<bool>(
        context, [passId, services] { return new TagEmulationDialog(passId, services); }, options);
    co_return co_await merovinSheetFlag(std::move(sheet));
}

QString TagEmulationDialog::passUrl() const
{
    return session_->url;
}

bool TagEmulationDialog::initializing() const
{
    return session_->initializing;
}

bool TagEmulationDialog::emulating() const
{
    return session_->emulating;
}

bool TagEmulationDialog::done() const
{
    return session_->done;
}

bool TagEmulationDialog::finishing() const
{
    return session_->finishing;
}

std::optional<QString> TagEmulationDialog::errorText() const
{
    return session_->error;
}

void TagEmulationDialog::finish()
{
    // The sheet is not closed here: the session does that through onClose.
    finishTagEmulation(session_);
}

void TagEmulationDialog::refreshView()
{
    refreshNow();
}

void TagEmulationDialog::refresh()
{
    const ScreenTexts t(nullptr);
    const ReaderScreenMetrics& m = kReaderScreenMetrics;
    const TagEmulationSession& s = *session_;
    // Initializing wins over done, and done over the pulse. An error has no visual of its own:
    // with initializing and done both false and error set, the pulse stays and the text below
    // turns into the error.
    const int kind = s.initializing ? loaderKind : (s.done ? doneKind : pulseKind);
    QWidget* visual = row(QStringLiteral("visual"), kind, [&] {
        auto* line = new QWidget();
        auto* centred = new QHBoxLayout(line);
        centred->setContentsMargins(QMargins());
        auto* holder = new QWidget();
        // One fixed size for all three visuals, so the text underneath does not jump when the
        // loader, the icon and the pulse replace each other.
        holder->setFixedSize(m.sheetVisual, m.sheetVisual);
        auto* visualLayout = new QVBoxLayout(holder);
        visualLayout->setContentsMargins(QMargins());
        QWidget* shown = nullptr;
        if (kind == loaderKind) {
            shown = new MerovinLoader(m.sheetLoader);
        } else if (kind == doneKind) {
            shown = new MerovinIconView(MerovinIcon::filled(QStringLiteral("check_circle")), m.sheetDoneIcon,
                                        palette::color(palette::kSuccess));
        } else {
            shown = new NfcPulseAnimation();
        }
        visualLayout->addWidget(shown, 0, Qt::AlignCenter);
        centred->addWidget(holder, 0, Qt::AlignHCenter);
        return line;
    });
    // Built once; what it says follows the session in place.
    QWidget* text = row(QStringLiteral("text"), true, [&] {
        // Starts empty because the branches below fill it on the first refresh as on later ones.
        auto* shown =
            new MerovinText(QString(), merovinFont(MerovinFontRole::body), palette::color(palette::kLight), 0);
        shown->setObjectName(QStringLiteral("tag-emulation-text"));
        shown->setAlignment(Qt::AlignHCenter);
        return shown;
    });
    // The cast holds because this row's builder makes a MerovinText and its compared value never
    // changes.
    auto* said = static_cast<MerovinText*>(text);
    // Each branch sets text, font and colour. The widget is kept, so a property left out would
    // still show the previous state, such as the strong font of the success message.
    if (s.initializing) {
        said->setText(texts::preparingNfcTag(*t));
        said->setTextFont(merovinFont(MerovinFontRole::body));
        said->setColor(palette::color(palette::kLight));
    } else if (s.done) {
        said->setText(texts::passLinkSharedSuccessfully(*t));
        said->setTextFont(merovinFont(MerovinFontRole::bodyStrong));
        said->setColor(palette::color(palette::kWhite));
    } else {
        // The error takes the place of the prompt, and the same test picks the colour, so the two
        // cannot disagree.
        said->setText(s.error.value_or(texts::placePhoneOnReader(*t)));
        said->setTextFont(merovinFont(MerovinFontRole::body));
        said->setColor(palette::color(s.error ? palette::kError : palette::kLight));
    }
    QWidget* finishButton = row(
        QStringLiteral("finish"), s.finishing,
        [&] {
            // The click handler captures just `this`, because it outlives the local references
            // that the builder uses.
            auto* button = new MerovinButton(texts::finish(*t), [this] { finish(); });
            button->setObjectName(QStringLiteral("tag-emulation-finish"));
            button->setBusy(s.finishing);
            return button;
        },
        [&](QWidget* widget, bool) {
            // Returning true keeps the existing button, so a press switches it to busy in place
            // instead of replacing the widget that was clicked.
            static_cast<MerovinButton*>(widget)->setBusy(s.finishing);
            return true;
        });
    SheetFormView view;
    view.title = texts::sharePassViaNfc(*t);
    view.icon = MerovinIcon::filled(QStringLiteral("nfc"));
    view.rows = {box(QStringLiteral("body"), Qt::Vertical, {visual, text},
                     QMargins(0, m.sheetGapAbove, 0, m.sheetGapBelow), m.sheetGapBetween)};
    view.actions = {finishButton};
    view.scrollable = true;
    view.maxWidth = m.sheetMaxWidth;
    showForm(view);
}

} // namespace merovin
