#pragma once

#include <QString>

namespace merovin {

// Kinds of a pass link row; the order is also the order in which a link's kind cycles.
enum class PassLinkKind { web, tel, mail, map, text };

struct DetectedLink {
    PassLinkKind kind = PassLinkKind::text;
    QString typeId;
    QString scheme;
    QString label;
};

// The kind's type id, scheme and default label, the label in the current application language.
DetectedLink linkOfKind(PassLinkKind kind);
// What kind of link a typed text is (web address, phone, e-mail, place or plain information).
DetectedLink detectLinkType(const QString& text);

} // namespace merovin
