#pragma once

#include "platform/os/file_picker.h"

#include <stdexcept>

namespace merovin {

// Answers `next` (none: cancelled) or throws `failure` when set; records the extensions it was asked for.
class FakeFilePicker final : public FilePicker {
public:
    std::optional<PickedFile> next;
    std::optional<QString> failure;
    QStringList askedExtensions;

    std::optional<PickedFile> pickFile(QWidget*, const QString&, const QStringList& extensions,
                                       qint64 maxBytes = -1) override
    {
        askedExtensions = extensions;
        if (failure) {
            throw std::runtime_error(failure->toStdString());
        }
        if (next && maxBytes >= 0 && next->bytes.size() > maxBytes) {
            return PickedFile{next->name, QByteArray(), true};
        }
        return next;
    }
};

} // namespace merovin
