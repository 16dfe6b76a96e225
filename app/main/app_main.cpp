#include "app/main/app_main.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace merovin {

int runApplication(HostServices& host, const std::vector<std::string>& arguments)
{
    (void)arguments;
    if (host.view == nullptr) {
        return 1;
    }
    auto* layout = new QVBoxLayout(host.view);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* root = new QWidget(host.view);
    root->setObjectName(QStringLiteral("root-view"));
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, QColor(0x0A, 0x0A, 0x0A));
    root->setPalette(palette);
    layout->addWidget(root);
    return 0;
}

} // namespace merovin
