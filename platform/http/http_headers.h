#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>
#include <utility>

namespace merovin {

// HTTP header fields in the order given; names compare without regard to case.
class HttpHeaders {
public:
    using Entry = std::pair<QByteArray, QByteArray>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Entry> entries) : entries_(entries) {}

    void add(QByteArray name, QByteArray value);
    // Replaces every field of that name.
    void set(QByteArray name, QByteArray value);
    void remove(QByteArrayView name);

    bool contains(QByteArrayView name) const;
    std::optional<QByteArray> find(QByteArrayView name) const;
    // The first value, or empty.
    QByteArray value(QByteArrayView name) const;
    QList<QByteArray> values(QByteArrayView name) const;

    const QList<Entry>& entries() const { return entries_; }
    bool isEmpty() const { return entries_.isEmpty(); }

private:
    QList<Entry> entries_;
};

// The media type of a Content-Type value, lower-cased and without parameters.
QByteArray mediaType(QByteArrayView contentType);

} // namespace merovin
