#include "platform/os/toast_xml.h"

#include <QXmlStreamWriter>

namespace merovin {

QString toastXml(const NotificationRequest& request)
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement(QStringLiteral("toast"));
    writer.writeStartElement(QStringLiteral("visual"));
    writer.writeStartElement(QStringLiteral("binding"));
    writer.writeAttribute(QStringLiteral("template"), QStringLiteral("ToastGeneric"));
    writer.writeTextElement(QStringLiteral("text"), request.title);
    writer.writeTextElement(QStringLiteral("text"), request.body);
    writer.writeEndElement();
    writer.writeEndElement();
    if (!request.actions.empty()) {
        writer.writeStartElement(QStringLiteral("actions"));
        for (const NotificationAction& action : request.actions) {
            writer.writeEmptyElement(QStringLiteral("action"));
            writer.writeAttribute(QStringLiteral("content"), action.label);
            writer.writeAttribute(QStringLiteral("arguments"), action.argument);
            writer.writeAttribute(QStringLiteral("activationType"), QStringLiteral("foreground"));
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    return xml;
}

} // namespace merovin
