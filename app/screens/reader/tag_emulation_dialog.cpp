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
#include <QVBoxLayout>

namespace merovin {

namespace {

enum VisualKind { loaderKind, doneKind, pulseKind };

} // namespace

TagEmulationDialog::TagEmulationDialog(QString passId, TagEmulationServices services, QWidget* parent) : QWidget(parent)
{
    ensureReaderResources();
    setObjectName(QStringLiteral("tag-emulation-dialog"));
    QString host;
    try {
        host = passLinkHost(services.selectedTemplate ? services.selectedTemplate() : std::nullopt,
                            services.accountDomain ? services.accountDomain() : std::nullopt,
                            services.defaultHost.isEmpty() ? defaultPassHost() : services.defaultHost);
    } catch (...) {
        // Synchronous: the default host.
        qCDebug(lcReader).noquote() << "TagEmulationDialog: Error resolving custom domain: " +
                                           exceptionText(std::current_exception());
        host = services.defaultHost.isEmpty() ? defaultPassHost() : services.defaultHost;
    }
    session_ = TagEmulationSession::make(services.bridge, services.reader, services.clock, services.preferences,
                                         passLinkUrl(host, passId));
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

    const ScreenTexts t(nullptr);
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
    text_ = new MerovinText(QString(), merovinFont(MerovinFontRole::body), palette::color(palette::kLight), 0);
    text_->setObjectName(QStringLiteral("tag-emulation-text"));
    text_->setAlignment(Qt::AlignHCenter);
    column->addWidget(text_);
    finishButton_ = new MerovinButton(texts::finish(*t), [this] { finish(); });
    finishButton_->setObjectName(QStringLiteral("tag-emulation-finish"));

    MerovinFormSheetData data;
    data.title = texts::sharePassViaNfc(*t);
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
    std::shared_ptr<TagEmulationSession> session = session_;
    runAfterNextFrame(this, [session] { startTagEmulation(session); });
}

TagEmulationDialog::~TagEmulationDialog()
{
    disposeTagEmulation(session_);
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
    finishTagEmulation(session_);
}

void TagEmulationDialog::refreshView()
{
    const ScreenTexts t(nullptr);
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
        text_->setText(texts::preparingNfcTag(*t));
        text_->setTextFont(merovinFont(MerovinFontRole::body));
        text_->setColor(palette::color(palette::kLight));
    } else if (s.done) {
        text_->setText(texts::passLinkSharedSuccessfully(*t));
        text_->setTextFont(merovinFont(MerovinFontRole::bodyStrong));
        text_->setColor(palette::color(palette::kWhite));
    } else {
        text_->setText(s.error.value_or(texts::placePhoneOnReader(*t)));
        text_->setTextFont(merovinFont(MerovinFontRole::body));
        text_->setColor(palette::color(s.error ? palette::kError : palette::kLight));
    }
    finishButton_->setBusy(s.finishing);
}

} // namespace merovin
