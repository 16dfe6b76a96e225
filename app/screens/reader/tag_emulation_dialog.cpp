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
#include "app/l10n/app_localizations.h"
#include "app/log/log_categories.h"
#include "app/providers/card_reader_provider.h"
#include "app/screens/reader/nfc_pulse_animation.h"
#include "app/screens/reader/pass_link.h"
#include "app/screens/reader/reader_resources.h"
#include "app/screens/reader/reader_screen_metrics.h"
#include "app/services/reader/acsvas_service.h"
#include "app/services/reader/kestrune_cli_bridge.h"
#include "app/utils/exception_text.h"
#include "app/utils/friendly_error.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"
#include "platform/os/after_next_frame.h"
#include "platform/prefs/preferences_store.h"

#include <QDebug>
#include <QVBoxLayout>

namespace merovin {

// The emulation's state; outlives the sheet so that the reader is always brought back.
struct TagEmulationSession {
    KestruneCliBridge* bridge = nullptr;
    QPointer<CardReaderProvider> reader;
    Clock* clock = nullptr;
    std::shared_ptr<Preferences> preferences;
    QString url;
    QPointer<TagEmulationDialog> view;
    bool initializing = true;
    bool emulating = false;
    bool done = false;
    bool paused = false;
    bool finishing = false;
    bool starting = false;
    bool disposed = false;
    bool closed = false;
    std::optional<QString> error;

    void show() const
    {
        if (view) {
            view->refreshView();
        }
    }
    // Closes the sheet once with the answer.
    void close(bool answer)
    {
        if (closed || !view) {
            return;
        }
        closed = true;
        closeMerovinSheetWith<bool>(view, answer);
    }
};

namespace {

using Session = std::shared_ptr<TagEmulationSession>;

constexpr qint64 kRestoreWaitMs = 1000;
constexpr qint64 kCloseAfterReadMs = 1500;
constexpr qint64 kPollGapMs = 200;

std::unique_ptr<AppLocalizations> texts()
{
    return lookupAppLocalizations(AppL10n::locale());
}

QCoro::Task<> exitEmulationAndRestore(Session s)
{
    if (s->emulating) {
        co_await s->bridge->exitEmulationMode();
        s->emulating = false;
    }
    co_await s->clock->sleep(kRestoreWaitMs);
    s->bridge->markForReconfiguration();
    bool refreshed = false;
    std::optional<QString> failure;
    try {
        refreshed = co_await s->bridge->refresh();
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }
    if (!refreshed) {
        qCDebug(lcReader).noquote() << (failure
                                            ? "TagEmulationDialog: CLI refresh error: " + *failure +
                                                  ", forcing reinitialize"
                                            : QStringLiteral("TagEmulationDialog: CLI refresh failed after emulation, "
                                                             "forcing reinitialize"));
        co_await s->bridge->forceReinitialize();
    }
    if (s->paused && s->reader) {
        try {
            co_await s->reader->resumeVasPolling();
        } catch (...) {
        }
        s->paused = false;
    } else {
        // The loop was not running, so nothing resumes it; the emulation still ended cleanly.
        try {
            std::shared_ptr<Preferences> store = s->preferences;
            if (!store) {
                store = co_await PreferencesStore::open();
            }
            co_await store->setBool(CardReaderProvider::kWasInEmulationKey, false);
        } catch (...) {
        }
    }
}

QCoro::Task<> pollEmulationStatus(Session s)
{
    while (!s->done && !s->disposed) {
        const std::optional<Json> status = co_await s->bridge->getEmulationStatus();
        if (s->done || s->disposed) {
            co_return;
        }
        if (status && status->is_object() && status->value("wasRead", false)) {
            s->done = true;
            s->show();
            co_await exitEmulationAndRestore(s);
            co_await s->clock->sleep(kCloseAfterReadMs);
            s->close(true);
            co_return;
        }
        co_await s->clock->sleep(kPollGapMs);
    }
}

void failStart(const Session& s, const QString& error)
{
    s->error = error;
    s->initializing = false;
    s->show();
}

QCoro::Task<> startEmulation(Session s)
{
    s->starting = true;
    s->initializing = true;
    s->error.reset();
    s->show();
    if (s->reader) {
        s->paused = s->reader->pauseVasPolling();
    }
    const auto t = texts();
    std::optional<QString> thrown;
    try {
        co_await s->bridge->forceAbortAndWait();
        bool entered = co_await s->bridge->enterEmulationMode();
        if (!entered && !s->disposed) {
            const bool restarted = co_await s->bridge->forceReinitialize();
            if (!restarted) {
                failStart(s, t->failedToInitializeNfcReader());
            } else {
                entered = co_await s->bridge->enterEmulationMode();
                if (!entered) {
                    failStart(s, t->failedToEnterEmulationMode());
                }
            }
        }
        if (entered) {
            s->emulating = true; // left again by the restore should the write fail or the sheet go
            bool written = false;
            if (!s->disposed) {
                written = co_await s->bridge->writeEmulationUrl(s->url);
            }
            if (!written && !s->disposed) {
                co_await s->bridge->exitEmulationMode();
                s->emulating = false;
                failStart(s, t->failedToWriteUrlToTag());
            } else if (written) {
                s->initializing = false;
                s->show();
            }
        }
    } catch (...) {
        thrown = friendlyErrorMessage(std::current_exception());
    }
    if (thrown) {
        failStart(s, t->nfcError(*thrown));
    }
    s->starting = false;
    if (s->disposed) {
        // The sheet went while the reader was being prepared: bring it back now.
        co_await exitEmulationAndRestore(s);
        co_return;
    }
    if (s->emulating && !s->initializing) {
        co_await pollEmulationStatus(s);
    }
}

QCoro::Task<> finishEmulation(Session s)
{
    if (s->finishing) {
        co_return;
    }
    s->finishing = true;
    s->show();
    co_await exitEmulationAndRestore(s);
    s->close(s->done);
}

enum VisualKind { loaderKind, doneKind, pulseKind };

} // namespace

TagEmulationDialog::TagEmulationDialog(QString passId, TagEmulationServices services, QWidget* parent)
    : QWidget(parent), session_(std::make_shared<TagEmulationSession>())
{
    ensureReaderResources();
    setObjectName(QStringLiteral("tag-emulation-dialog"));
    TagEmulationSession& s = *session_;
    s.bridge = services.bridge != nullptr ? services.bridge : &ACSVasService::bridge();
    s.reader = services.reader;
    s.clock = services.clock != nullptr ? services.clock : &Clock::instance();
    s.preferences = services.preferences;
    s.view = this;
    QString host;
    try {
        host = passLinkHost(services.selectedTemplate ? services.selectedTemplate() : std::nullopt,
                            services.accountDomain ? services.accountDomain() : std::nullopt,
                            services.defaultHost.isEmpty() ? defaultPassHost() : services.defaultHost);
    } catch (...) {
        qCDebug(lcReader).noquote() << "TagEmulationDialog: Error resolving custom domain: " +
                                           exceptionText(std::current_exception());
        host = services.defaultHost.isEmpty() ? defaultPassHost() : services.defaultHost;
    }
    s.url = passLinkUrl(host, passId);

    const auto t = texts();
    const ReaderScreenMetrics& m = kReaderScreenMetrics;
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, m.sheetGapAbove, 0, m.sheetGapBelow);
    column->setSpacing(m.sheetGapBetween);
    visualHolder_ = new QWidget();
    visualHolder_->setFixedSize(m.sheetVisual, m.sheetVisual);
    auto* visualLayout = new QVBoxLayout(visualHolder_);
    visualLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(visualHolder_, 0, Qt::AlignHCenter);
    text_ = new MerovinText(QString(), merovinFont(m.sheetText), palette::color(palette::kLight), 0);
    text_->setObjectName(QStringLiteral("tag-emulation-text"));
    text_->setAlignment(Qt::AlignHCenter);
    column->addWidget(text_);
    finishButton_ = new MerovinButton(t->finish(), [this] { finish(); });
    finishButton_->setObjectName(QStringLiteral("tag-emulation-finish"));

    MerovinFormSheetData data;
    data.title = t->sharePassViaNfc();
    data.icon = MerovinIcon::filled(QStringLiteral("nfc"));
    data.body = body;
    data.actions = {finishButton_};
    data.scrollable = true;
    data.maxWidth = m.sheetMaxWidth;
    auto* sheet = new MerovinFormSheet(data);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheet);
    // Esc, the barrier and back never close it: only Finish or a read does.
    addMerovinPopGuard(this, [] { return false; });
    refreshView();

    // The session's work runs in the application's scope: the reader is brought back after the sheet goes.
    Session session = session_;
    runAfterNextFrame(this,
                      [session] { TaskScope::application().start([session] { return startEmulation(session); }); });
}

TagEmulationDialog::~TagEmulationDialog()
{
    Session s = session_;
    s->done = true;
    s->disposed = true;
    s->view = nullptr;
    if (!s->starting) {
        TaskScope::application().start([s] { return exitEmulationAndRestore(s); });
    }
}

QCoro::Task<bool> TagEmulationDialog::show(QWidget* context, QString passId, TagEmulationServices services)
{
    MerovinSheetOptions options;
    options.barrierDismissible = false;
    options.maxWidth = kReaderScreenMetrics.sheetMaxWidth;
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
    TaskScope::application().start([s = session_] { return finishEmulation(s); });
}

void TagEmulationDialog::refreshView()
{
    const auto t = texts();
    const ReaderScreenMetrics& m = kReaderScreenMetrics;
    const TagEmulationSession& s = *session_;
    const int kind = s.initializing ? loaderKind : (s.done ? doneKind : pulseKind);
    if (kind != visualKind_) {
        delete visual_;
        QWidget* visual = nullptr;
        if (kind == loaderKind) {
            visual = new MerovinLoader(m.sheetLoader);
        } else if (kind == doneKind) {
            visual = new MerovinIconView(MerovinIcon::filled(QStringLiteral("check_circle")), m.sheetDoneIcon,
                                         palette::color(palette::kSuccess));
        } else {
            visual = new NfcPulseAnimation();
        }
        visual_ = visual;
        visualKind_ = kind;
        visualHolder_->layout()->addWidget(visual);
        visualHolder_->layout()->setAlignment(visual, Qt::AlignCenter);
    }
    if (s.initializing) {
        text_->setText(t->preparingNfcTag());
        text_->setTextFont(merovinFont(m.sheetText));
        text_->setColor(palette::color(palette::kLight));
    } else if (s.done) {
        text_->setText(t->passLinkSharedSuccessfully());
        text_->setTextFont(merovinFont(m.sheetText, 600));
        text_->setColor(palette::color(palette::kWhite));
    } else {
        text_->setText(s.error.value_or(t->placePhoneOnReader()));
        text_->setTextFont(merovinFont(m.sheetText));
        text_->setColor(palette::color(s.error ? palette::kError : palette::kLight));
    }
    finishButton_->setBusy(s.finishing);
}

} // namespace merovin
