#pragma once

#include <QObject>
#include <QString>

namespace merovin {

// The text and selection of a field, owned by whoever needs to read or set them.
class MerovinTextController : public QObject {
    Q_OBJECT
public:
    explicit MerovinTextController(const QString& text = {}, QObject* parent = nullptr);

    QString text() const { return text_; }
    int selectionStart() const { return start_; }
    int selectionEnd() const { return end_; }
    // Replaces the text with a collapsed selection after the last character.
    void setText(const QString& text);
    void setValue(const QString& text, int selectionStart, int selectionEnd);
    void clear() { setText({}); }

signals:
    // Text or selection changed.
    void changed();

private:
    QString text_;
    int start_;
    int end_;
};

} // namespace merovin
