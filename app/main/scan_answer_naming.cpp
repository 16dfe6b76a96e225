/*
 * Completes a scan answer with the member's name where the presenter shows one, then presents it.
 * The name in the pass is tried first because it needs no read; the database is asked only when
 * that gives none and a member id is known.
 */
#include "app/main/scan_answer_naming.h"

#include "app/log/log_categories.h"
#include "app/services/scan/scan_event_fields.h"
#include "app/utils/exception_text.h"
#include "platform/async/scope_link.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"

#include <QDebug>

namespace merovin {

QCoro::Task<> presentScanAnswer(std::shared_ptr<ScanAnswerPresenter> presenter, QPointer<QWidget> over,
                                firestore::Firestore* db, ScanAnswer answer)
{
    if (!presenter) {
        co_return;
    }
    if (presenter->showsMemberName()) {
        if (answer.result.passData) {
            answer.memberName = memberNameForPass(*answer.result.passData, nullptr);
        }
        if (!answer.memberName && answer.result.memberId && !answer.result.memberId->isEmpty() && db != nullptr) {
            try {
                // The coroutine may be suspended here, and the widget can be destroyed meanwhile.
                const firestore::DocumentSnapshot member =
                    co_await db->collection("members").doc(answer.result.memberId->toStdString()).get();
                answer.memberName = memberRecordName(member.data());
            } catch (const std::exception&) {
                // A failed read costs only the name; the scan result is still presented.
                qCDebug(lcScan).noquote() << "member name not read: " + exceptionText(std::current_exception());
            }
        }
    }
    // Tested after the read, when the QPointer tells whether the widget still exists.
    if (over) {
        presenter->present(over, answer);
    }
}

} // namespace merovin
