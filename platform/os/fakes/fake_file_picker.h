#pragma once

#include "platform/os/file_picker.h"
#include "platform/os/picked_file_reader.h"

namespace merovin {

// Answers `next` (none: cancelled) or throws a PickedFileError of `failure` when set; records the extensions and
// the limit it was asked for.
class FakeFilePicker final : public FilePicker {
public:
    std::optional<PickedFile> next;
    std::optional<QString> failure;
    QStringList askedExtensions;
    qint64 askedMaxBytes = -1;

    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget*, QString, QStringList extensions, qint64 maxBytes) override
    {
        askedExtensions = extensions;
        askedMaxBytes = maxBytes;
        if (failure) {
            throw PickedFileError(PickedFileError::Kind::unreadable, QString(), failure->toStdString());
        }
        std::optional<PickedFile> answer = next;
        if (answer && answer->bytes.size() > maxBytes) {
            answer = PickedFile{answer->name, QByteArray(), true};
        }
        co_return answer;
    }
};

} // namespace merovin
