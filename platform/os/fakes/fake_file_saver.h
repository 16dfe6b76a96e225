#pragma once

#include "platform/os/file_saver.h"

#include <QStringList>
#include <optional>
#include <stdexcept>

namespace merovin {

// Keeps what it was asked to save; answers `accept` (false: cancelled) or throws `failure` when set.
class FakeFileSaver final : public FileSaver {
public:
    bool accept = true;
    std::optional<QString> failure;
    QStringList suggestedNames;
    QString typeLabel;
    QString extension;
    QByteArray saved;
    int savedCount = 0;

    bool save(QWidget*, const QString& suggestedName, const QString& label, const QString& ext,
              const QByteArray& bytes) override
    {
        suggestedNames.append(suggestedName);
        typeLabel = label;
        extension = ext;
        if (failure) {
            throw std::runtime_error(failure->toStdString());
        }
        if (!accept) {
            return false;
        }
        saved = bytes;
        ++savedCount;
        return true;
    }
};

} // namespace merovin
