#pragma once

#include "app/models/template_record.h"

#include <QString>
#include <QWidget>
#include <optional>

namespace merovin {

// The full-window QR view of a pass link: the holder's name with a close button, the code to scan into a
// wallet, the link as selectable text and a Close button. `closed` runs on either close.
class PassQrView : public QWidget {
    Q_OBJECT
public:
    PassQrView(const QString& holder, const QString& link, QWidget* parent = nullptr);

signals:
    void closed();
};

// The link of a pass: "https://", the pass link host (the template's verified domain, else the build's pass
// page host, else the default pass host), "/" and the id.
QString compactPassLink(const std::optional<TemplateRecord>& passTemplate, const QString& passId);

} // namespace merovin
