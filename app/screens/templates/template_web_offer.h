#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>

class QWidget;

namespace merovin {

class UrlLauncher;

// Offers to open the template's overview on the web platform, where templates are edited; a confirmed
// offer the browser could not open shows the address in an error toast on `host`.
QCoro::Task<> offerTemplateOnWeb(QWidget* host, std::shared_ptr<UrlLauncher> launcher, QString webHost,
                                 QString templateId);

} // namespace merovin
