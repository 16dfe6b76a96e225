#pragma once

#include <QString>
#include <QWidget>

namespace merovin {

// A white card showing a miniature QR code for "qrcode" and a miniature Code 128 for any other type.
class BarcodePictogram : public QWidget {
    Q_OBJECT
public:
    BarcodePictogram(QString barcodeType, double height, QWidget* parent = nullptr);
    bool showsQr() const { return barcodeType_ == QStringLiteral("qrcode"); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString barcodeType_;
};

} // namespace merovin
