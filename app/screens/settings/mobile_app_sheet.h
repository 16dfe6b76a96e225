#pragma once

#include "app/design/widgets/sheet_base.h"
#include "platform/qr/qr_modules.h"

#include <QUrl>
#include <QWidget>
#include <functional>

namespace merovin {

// The mobile-app sheet: a QR code of the download link and the button that opens it.
class MobileAppSheet : public SheetBase {
    Q_OBJECT
public:
    MobileAppSheet(const QUrl& link, std::function<void()> onGetApp, QWidget* parent = nullptr);

private:
    void refresh() override;
    QWidget* buildFrame() const;

    QUrl link_;
    std::function<void()> onGetApp_;
};

// A QR code of a text, black modules on a white rounded square.
class QrCodeView : public QWidget {
    Q_OBJECT
public:
    QrCodeView(const QString& text, int size, QWidget* parent = nullptr);
    int moduleCount() const { return modules_.width; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QrModules modules_;
};

} // namespace merovin
