#pragma once

#include "platform/json/document_value.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace merovin {

// How a template's hub lays out its cards for a window width and the width its grid has.
struct TemplateHubLayout {
    int columns = 1;
    double aspectRatio = 2.0;
    int spacing = 16;
    bool compact = true;

    bool operator==(const TemplateHubLayout&) const = default;
};

TemplateHubLayout templateHubLayout(int windowWidth, int gridWidth);
// `icon.preview`, else `logo.preview` of a pass design; empty when neither is a text.
QString templatePreviewUrl(const firestore::Map& passDesign);
// The template's overview on the web app: an https web host (http only on this machine), the id
// percent-encoded as one segment.
std::optional<QUrl> templateWebAddress(const QString& webHost, const QString& templateId);

} // namespace merovin
