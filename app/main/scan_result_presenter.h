#pragma once

#include "app/models/pass_validation_result.h"

#include <QString>
#include <QtGlobal>
#include <memory>

class QWidget;

namespace merovin {

// Shows the answer to a read over the shell. `repeatAgeMs` is set when the read repeats an answer given
// that long ago. UI thread; must not block.
class ScanResultPresenter {
public:
    virtual ~ScanResultPresenter() = default;
    virtual void present(QWidget* over, const QString& payload, const PassValidationResult& result,
                         std::optional<qint64> repeatAgeMs) = 0;
};

// The member's name (when the pass names one) and the result text.
QString scanResultText(const PassValidationResult& result);

// The kit's toast with scanResultText, success or error toned.
std::shared_ptr<ScanResultPresenter> makeToastScanResultPresenter();

} // namespace merovin
