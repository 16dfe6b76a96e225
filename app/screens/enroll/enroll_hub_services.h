#pragma once

#include "app/models/template_record.h"
#include "app/providers/enroll_form_writer.h"

#include <QCoroTask>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class GlobalTemplateProvider;
class LocationsProvider;
class Preferences;
class PosterPrintSink;
class ShareSheet;
class TemplatesProvider;

// What the sign-up hub uses, as plain inputs from the run's holders and clients.
struct EnrollHubServices {
    TemplatesProvider* templates = nullptr;
    GlobalTemplateProvider* selection = nullptr;
    LocationsProvider* locations = nullptr;
    std::shared_ptr<Preferences> preferences;
    std::shared_ptr<PosterPrintSink> print;
    std::shared_ptr<ShareSheet> share;
    // The private folder exported posters are written to.
    QString exportFolder;
    QString enrollHost;
    // The permission test of the signed-in person; none: no user data, nothing may be changed.
    std::function<bool(const QString&)> hasMembershipPermission;
    // Saves a template's sign-up form with the signed-in person's client.
    EnrollFormWriter forms;
    std::optional<QString> country;
    // Loads an image from a web address; a null image when it fails.
    std::function<QCoro::Task<QImage>(QString)> loadImage;
};

} // namespace merovin
