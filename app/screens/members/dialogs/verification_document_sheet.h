#pragma once

#include "app/design/widgets/sheet_base.h"
#include "platform/async/task_scope.h"
#include "platform/http/http_message.h"

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace merovin {

class MerovinFormSheet;

class MemberData;
class MerovinButton;

// What the document sheet works with.
struct VerificationDocumentServices {
    std::shared_ptr<const MemberData> data;                   // the session's GET of an API link
    std::function<QCoro::Task<HttpResponse>(QUrl url)> fetch; // a plain GET
    QList<QUrl> trustedOrigins;
    std::function<bool(const QUrl&)> openExternally; // none: the desktop's handler
};

// The fetchable link of a stored document link: a direct https (or back-end) link as it is; an API link
// exchanged once through the session's GET for the `url` it answers, which must be fetchable too.
// Throws with the reason otherwise.
QCoro::Task<QUrl> resolveVerificationDocument(QString stored, QList<QUrl> trustedOrigins,
                                              std::shared_ptr<const MemberData> data);

// Shows a pass's verification document: resolves the link once per opening, fetches and shows the
// picture, and opens it in the browser on request (then closes).
class VerificationDocumentSheet : public SheetBase {
    Q_OBJECT
public:
    VerificationDocumentSheet(QString stored, VerificationDocumentServices services, QWidget* parent = nullptr);
    ~VerificationDocumentSheet() override;

    const std::optional<QUrl>& url() const { return url_; }
    bool resolving() const { return resolving_; }
    bool failed() const { return failed_; }
    bool pictureFailed() const { return pictureFailed_; }
    const QImage& picture() const { return picture_; }
    void openInBrowser();

private:
    void refresh() override;
    QCoro::Task<> resolve();

    QString stored_;
    VerificationDocumentServices services_;
    std::optional<QUrl> url_;
    bool resolving_ = true;
    bool failed_ = false;
    bool pictureFailed_ = false;
    QImage picture_;
    TaskScope scope_{this};
};

// Opens the sheet (600 wide, closed by a click outside) for a stored link.
void openVerificationDocumentSheet(QWidget* opener, QString stored, VerificationDocumentServices services);

} // namespace merovin
