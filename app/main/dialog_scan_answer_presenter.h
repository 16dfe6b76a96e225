#pragma once

#include "app/main/scan_answer_presenter.h"
#include "app/widgets/scan_result/scan_result_services.h"

#include <memory>

namespace merovin {

class AppContext;

// Shows each answer in the scan result dialog over the shell (replacing the open one, or stacked over it),
// and a repeated answer as the open dialog's pulse. The dialogs follow the shell they opened over.
std::shared_ptr<ScanAnswerPresenter> makeDialogScanAnswerPresenter();

// The result dialog's actions in the program: staff sessions, unfreeze and renewal through the signed-in
// session, member pages through the router, each offered as the member pages offer it to the role. Each call reads the session as it is then; the context must
// outlive the dialogs (calls after it has gone do nothing or fail).
ScanResultServices makeScanResultServices(AppContext& context);

} // namespace merovin
