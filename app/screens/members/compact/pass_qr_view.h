#pragma once

#include <QString>
#include <QWidget>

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

// The link of a pass on the public pass pages: "https://", the build's pass page host, "/" and the id.
QString compactPassLink(const QString& passId);

} // namespace merovin
