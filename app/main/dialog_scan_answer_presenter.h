#pragma once

#include "app/main/scan_answer_presenter.h"

#include <memory>

namespace merovin {

// Shows each answer in the scan result dialog over the shell (replacing the open one, or stacked over it),
// and a repeated answer as the open dialog's pulse. The dialogs follow the shell they opened over.
std::shared_ptr<ScanAnswerPresenter> makeDialogScanAnswerPresenter();

} // namespace merovin
