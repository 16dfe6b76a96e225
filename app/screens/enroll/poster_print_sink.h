#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace merovin {

// Where a poster's PDF goes to be printed; `done` gets a failure text, or none once printed or cancelled.
class PosterPrintSink {
public:
    virtual ~PosterPrintSink() = default;
    virtual void print(const QByteArray& pdf, const QString& jobName, QWidget* parent,
                       std::function<void(std::optional<QString>)> done) = 0;
};

} // namespace merovin
