#pragma once

#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QLabel>
#include <QString>

namespace merovin {

// The running package's version and build number, as "<version> (<build>)".
QCoro::Task<QString> installedAppVersion();

// The installed version in the kit's small grey caption ("Version …"); empty until the version is known or
// when it cannot be read.
class AppVersionLabel : public QLabel {
    Q_OBJECT
public:
    explicit AppVersionLabel(QWidget* parent = nullptr);

private:
    QCoro::Task<> load();

    TaskScope scope_{this};
};

} // namespace merovin
