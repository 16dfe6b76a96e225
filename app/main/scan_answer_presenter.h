#pragma once

#include "app/models/pass_validation_result.h"

#include <QString>
#include <QtGlobal>
#include <memory>

class QWidget;

namespace merovin {

// The answer to one read: `memberName` when the pass or its member names one, `repeatAgeMs` when the read
// repeats an answer given that long ago, `stack` when it opens over the answers still shown.
struct ScanAnswer {
    QString payload;
    PassValidationResult result;
    std::optional<QString> memberName;
    std::optional<qint64> repeatAgeMs;
    bool stack = false;
};

// Shows the answer to a read over the shell. UI thread; must not block.
class ScanAnswerPresenter {
public:
    virtual ~ScanAnswerPresenter() = default;
    virtual void present(QWidget* over, const ScanAnswer& answer) = 0;
    // Makes ready, unseen, what presenting this answer over `over` shows, for a present of an equal answer soon;
    // none by default.
    virtual void prepare(QWidget* /*over*/, const ScanAnswer& /*answer*/) {}
    // Whether what it shows names the member: only then is a name the pass lacks read from the member record.
    virtual bool showsMemberName() const { return true; }
};

// The member's name (when known) and the result text.
QString scanResultText(const ScanAnswer& answer);

// The kit's toast with scanResultText, success or error toned.
std::shared_ptr<ScanAnswerPresenter> makeToastScanAnswerPresenter();

} // namespace merovin
