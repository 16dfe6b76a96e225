/*
 * Turns a stored document reference into a web address, then downloads the picture behind it and
 * shows it in a sheet. The work runs in two stages, started by the constructor: first the address
 * is resolved, which enables the Open button, then the picture is fetched. Each stage records its
 * result in members and calls refreshNow, and refresh derives the visible body from those members
 * alone. Failures of the two stages are kept apart, so a picture that cannot be shown leaves the
 * address usable in the browser.
 */
#include "app/screens/members/dialogs/verification_document_sheet.h"

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/could_texts.h"
#include "app/l10n/texts/failed_texts.h"
#include "app/log/log_categories.h"
#include "app/models/verification_document_link.h"
#include "app/providers/members/member_data.h"
#include "app/screens/members/details/member_details_metrics.h"
#include "app/screens/members/details/member_details_resources.h"
#include "app/screens/members/dialogs/sheet_body_fit.h"
#include "app/utils/exception_text.h"
#include "platform/async/scope_link.h"
#include "platform/errors/error.h"
#include "platform/json/json.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <stdexcept>

namespace merovin {

// Gives a direct link back without a request, throws for a refused one, and for an exchange link
// asks the server for the address. Whatever goes wrong is thrown as an Error, so a returned URL
// means that every check on its path has passed.
QCoro::Task<QUrl> resolveVerificationDocument(QString stored, QList<QUrl> trustedOrigins,
                                              std::shared_ptr<const MemberData> data)
{
    const VerificationDocumentLink link = verificationDocumentLinkOf(stored, trustedOrigins);
    switch (link.kind) {
    case VerificationDocumentLink::Kind::direct:
        co_return link.url;
    case VerificationDocumentLink::Kind::refused:
        throw Error({"verification_documents", "insecure-link"}, "The document link is not a secure link");
    case VerificationDocumentLink::Kind::exchange:
        break;
    }
    // The member data is needed only for the exchange, so a direct link also resolves without it.
    if (!data) {
        throw Error({"verification_documents", "not-signed-in"}, "Not signed in");
    }
    QCoro::Task<HttpResponse> getting = data->sessionGet(link.requestPath);
    const HttpResponse response = co_await std::move(getting);
    // Any status up to 299 goes on to the body checks; redirects and errors stop here.
    if (response.status > 299) {
        throw Error({"verification_documents", "open-failed"},
                    "Could not open document (" + std::to_string(response.status) + ")");
    }
    const std::optional<Json> body = parseJson(response.body);
    // Looks up "url" only in a JSON object, since the answer may be unparsable or another kind of
    // value. The default iterator merely fills the other case.
    const auto url = body && body->is_object() ? body->find("url") : Json::const_iterator();
    // The order matters: the first two tests end the condition before `url` is compared or read
    // when there is no object. {"url": ""} and {"url": 5} are both turned down as well.
    if (!body || !body->is_object() || url == body->end() || !url->is_string() || url->get<std::string>().empty()) {
        throw Error({"verification_documents", "malformed-answer"}, "Document response carried no url");
    }
    const QUrl fetchable(QString::fromStdString(url->get<std::string>()), QUrl::StrictMode);
    // The address in the answer is checked in its own right, with the same origins as the stored
    // link; strict parsing above keeps malformed text from being repaired into a URL.
    if (!isFetchableDocumentUrl(fetchable, trustedOrigins)) {
        throw Error({"verification_documents", "insecure-link"}, "The document link is not a secure link");
    }
    co_return fetchable;
}

VerificationDocumentSheet::VerificationDocumentSheet(QString stored, VerificationDocumentServices services,
                                                     QWidget* parent)
    : SheetBase(parent), stored_(std::move(stored)), services_(std::move(services))
{
    setObjectName(QStringLiteral("verification-document-sheet"));
    ensureMemberDetailsResources();
    // The first state is shown before the work starts, so the sheet has a body while the address
    // is being resolved.
    refreshNow();
    scope_.start([this] { return resolve(); });
}

VerificationDocumentSheet::~VerificationDocumentSheet() = default;

void VerificationDocumentSheet::refresh()
{
    const ScreenTexts texts(this);
    // What the body shows; it is rebuilt when that changes, the buttons are kept.
    enum class Shown { resolving, unresolved, fetching, unreadable, picture };
    // The order gives the earlier stage priority: picture_ is also null while resolving or after a
    // failure, so it is tested last, when null can only mean that the fetch is still running.
    const Shown shown = resolving_          ? Shown::resolving
                        : failed_           ? Shown::unresolved
                        : pictureFailed_    ? Shown::unreadable
                        : picture_.isNull() ? Shown::fetching
                                            : Shown::picture;
    // The state's number is the row's view: repeated refreshes in one state keep the body, and a
    // new state builds another.
    QWidget* body = row(QStringLiteral("body"), static_cast<int>(shown), [&]() -> QWidget* {
        switch (shown) {
        case Shown::resolving: {
            auto* loading = new QWidget();
            loading->setObjectName(QStringLiteral("verification-document-loading"));
            loading->setFixedHeight(kMemberDetailsMetrics.documentLoadingHeight);
            auto* centre = new QVBoxLayout(loading);
            centre->addWidget(new MerovinLoader(kMemberDetailsMetrics.pageLoader), 0, Qt::AlignCenter);
            return loading;
        }
        case Shown::unresolved: {
            auto* error = new MerovinErrorState(texts::couldNotLoadDocument(*texts));
            error->setObjectName(QStringLiteral("verification-document-error"));
            return error;
        }
        case Shown::fetching:
            return new MerovinLoader(kMemberDetailsMetrics.sectionLoader);
        case Shown::unreadable: {
            auto* error = new MerovinErrorState(texts::failedToLoadDocument(*texts));
            error->setObjectName(QStringLiteral("verification-document-picture-error"));
            return error;
        }
        case Shown::picture:
            break;
        }
        auto* image = new QLabel();
        image->setObjectName(QStringLiteral("verification-document-picture"));
        image->setAlignment(Qt::AlignCenter);
        const int width = kMemberDetailsMetrics.documentSheetWidth;
        // Only a picture wider than the sheet is scaled, with its proportions kept; a narrower one
        // stays at its own size rather than being blown up.
        image->setPixmap(QPixmap::fromImage(
            picture_.width() > width ? picture_.scaledToWidth(width, Qt::SmoothTransformation) : picture_));
        return image;
    });
    QWidget* close = row(QStringLiteral("close"), true, [&] {
        auto* button = MerovinButton::secondary(texts::close(*texts), [this] { closeMerovinSheet(this); });
        button->setObjectName(QStringLiteral("verification-document-close"));
        return button;
    });
    // Open reacts once the link is resolved.
    const bool opens = url_.has_value();
    QWidget* open = row(
        QStringLiteral("open"), opens,
        [&] {
            auto* button =
                new MerovinButton(texts::openInBrowser(*texts), {}, MerovinButton::Variant::primary,
                                  MerovinButtonSize::regular, MerovinIcon::outlined(QStringLiteral("open_in_new")));
            button->setObjectName(QStringLiteral("verification-document-open"));
            return button;
        },
        [](QWidget*, bool) { return true; });
    // The button is kept across refreshes, so its handler is set on every one of them. An empty
    // function leaves it without an action until url_ is there.
    static_cast<MerovinButton*>(open)->setOnPressed(opens ? std::function<void()>([this] { openInBrowser(); })
                                                          : std::function<void()>());
    SheetFormView view;
    view.title = texts::verificationDocument(*texts);
    view.icon = MerovinIcon::outlined(QStringLiteral("badge"));
    view.rows = {body};
    view.scrollable = true;
    view.maxWidth = kMemberDetailsMetrics.documentSheetWidth;
    view.actions = {close, open};
    showForm(view);
    // Called after showForm because it measures the rows now in the sheet, which may be taller or
    // shorter than the previous ones.
    fitSheetBody(this);
}

// Catches the failures of both stages itself and turns them into flags for refresh, so none of
// them has to be handled by whoever started the task.
QCoro::Task<> VerificationDocumentSheet::resolve()
{
    try {
        QCoro::Task<QUrl> resolving = resolveVerificationDocument(stored_, services_.trustedOrigins, services_.data);
        const QUrl url = co_await std::move(resolving);
        url_ = url;
    } catch (const std::exception&) {
        qCDebug(lcMembers).noquote() << "Verification document not resolved:"
                                     << exceptionText(std::current_exception());
        // Both flags change before the refresh: with resolving_ still true the loader would stay
        // in place of the error.
        resolving_ = false;
        failed_ = true;
        refreshNow();
        co_return;
    }
    resolving_ = false;
    // This refresh between the stages makes Open work and switches to the fetching loader while
    // the picture is still on its way.
    refreshNow();
    try {
        if (!services_.fetch) {
            throw Error({"verification_documents", "no-client"}, "No HTTP client");
        }
        // url_ is set at this point, because the failed first stage has already returned.
        QCoro::Task<HttpResponse> fetching = services_.fetch(*url_);
        const HttpResponse response = co_await std::move(fetching);
        // The status is tested first, so the body of an error answer is not decoded. A body that
        // is no readable image counts as a failure too, such as a document in another format.
        if (response.status > 299 || !picture_.loadFromData(response.body)) {
            throw Error({"verification_documents", "unreadable-picture"}, "The picture did not load");
        }
    } catch (const std::exception&) {
        qCDebug(lcMembers).noquote() << "Verification document picture failed:"
                                     << exceptionText(std::current_exception());
        // failed_ stays false, so the body shows the picture error while Open keeps its handler.
        pictureFailed_ = true;
        refreshNow();
        co_return;
    }
    refreshNow();
}

void VerificationDocumentSheet::openInBrowser()
{
    if (!url_) {
        return;
    }
    // A given openExternally replaces the desktop service; both report whether opening worked.
    const bool opened = services_.openExternally ? services_.openExternally(*url_) : QDesktopServices::openUrl(*url_);
    if (!opened) {
        // Only the host is logged, which keeps the document's path and query out of the log. The
        // sheet closes below even when opening failed.
        qCDebug(lcMembers).noquote() << "Could not open the verification document: " + url_->host();
    }
    closeMerovinSheet(this);
}

void openVerificationDocumentSheet(QWidget* opener, QString stored, VerificationDocumentServices services)
{
    MerovinSheetOptions options;
    options.barrierDismissible = true;
    options.maxWidth = kMemberDetailsMetrics.documentSheetWidth;
    // The builder owns copies of the reference and the services, so it does not depend on this
    // call's arguments. The sheet's result is ignored.
    openMerovinSheet(
        opener, [stored, services]() -> QWidget* { return new VerificationDocumentSheet(stored, services); }, options,
        [](std::any) {});
}

} // namespace merovin
