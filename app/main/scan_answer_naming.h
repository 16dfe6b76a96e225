#pragma once

#include "app/main/scan_answer_presenter.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

namespace merovin {

namespace firestore {
class Firestore;
}

// Hands the answer to the presenter over `over`. When the presenter shows the member's name, the answer first
// takes it from the pass, else from the member record read through `db` (when given); otherwise it is
// presented at once, without a read. Nothing is presented once `over` has gone.
QCoro::Task<> presentScanAnswer(std::shared_ptr<ScanAnswerPresenter> presenter, QPointer<QWidget> over,
                                firestore::Firestore* db, ScanAnswer answer);

} // namespace merovin
