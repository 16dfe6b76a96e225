#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QWidget;

namespace merovin {

// The system's dialog for saving one file of one type. save answers false when the user cancels, writes the
// bytes whole to the chosen path (or leaves the file as it was), and throws std::runtime_error when they
// cannot be written.
class FileSaver {
public:
    virtual ~FileSaver() = default;
    // `typeLabel` ("PDF") and `extension` without a dot ("pdf").
    virtual bool save(QWidget* parent, const QString& suggestedName, const QString& typeLabel, const QString& extension,
                      const QByteArray& bytes) = 0;
};

std::unique_ptr<FileSaver> createSystemFileSaver();

} // namespace merovin
