#include "platform/pdf/qpdf_writer.h"

#include "platform/host/program_library.h"
#include "platform/pdf/qpdf_functions.h"

#include <stdexcept>

namespace merovin {

namespace {

// libqpdf and what it pulls in load with the first document that needs them, not with the program.
const QpdfFunctions& qpdf()
{
    static ProgramLibrary library(QStringLiteral(MEROVIN_QPDF_LIBRARY));
    const auto entry = reinterpret_cast<QpdfFunctionsEntry>(library.resolve(kQpdfFunctionsEntry));
    const QpdfFunctions* functions = entry ? entry() : nullptr;
    if (functions == nullptr) {
        throw std::runtime_error("the PDF library could not be loaded: " + library.errorString().toStdString());
    }
    return *functions;
}

} // namespace

std::string qpdfImagePage(int pixelWidth, int pixelHeight, const std::string& rgb, const std::string& content,
                          const std::string& mediaWidth, const std::string& mediaHeight)
{
    return qpdf().imagePage(pixelWidth, pixelHeight, rgb, content, mediaWidth, mediaHeight);
}

std::string qpdfMerge(const std::vector<std::string>& documents)
{
    return qpdf().merge(documents);
}

} // namespace merovin
