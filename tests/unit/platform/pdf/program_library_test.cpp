/*
 * Resolves functions by name from the qpdf library through ProgramLibrary, once with its default
 * folder and once with an empty one, where the error text has to name the library.
 */
#include "platform/host/program_library.h"
#include "platform/pdf/qpdf_functions.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace merovin {
namespace {

TEST(ProgramLibrary, LoadsFromTheProgramsFolderOnFirstUseAndSaysWhyWhenTheLibraryIsMissing)
{
    ProgramLibrary present(QStringLiteral("merovin_platform_qpdf")); // the base name will do
    const auto entry = reinterpret_cast<QpdfFunctionsEntry>(present.resolve(kQpdfFunctionsEntry));
    ASSERT_NE(entry, nullptr) << present.errorString().toStdString();
    ASSERT_NE(entry(), nullptr);
    EXPECT_NE(entry()->merge, nullptr);
    // An unknown name in a library that did load gives null as well, so callers must check each
    // function they resolve.
    EXPECT_EQ(present.resolve("no_such_entry"), nullptr);

    const QTemporaryDir empty;
    ProgramLibrary missing(QStringLiteral("merovin_platform_qpdf"), empty.path());
    EXPECT_EQ(missing.resolve(kQpdfFunctionsEntry), nullptr);
    EXPECT_TRUE(missing.errorString().contains(QStringLiteral("merovin_platform_qpdf")))
        << missing.errorString().toStdString();
}

} // namespace
} // namespace merovin
