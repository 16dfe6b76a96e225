#include "platform/os/linux/desktop_animation_setting.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// A schema folder holding one schema `id` with an enable-animations key of `type`, compiled as the system's are.
class SchemaFolder {
public:
    SchemaFolder(const char* id, const char* type)
    {
        QFile schema(dir_.filePath(QStringLiteral("test.gschema.xml")));
        EXPECT_TRUE(schema.open(QIODevice::WriteOnly));
        const QByteArray value = QByteArray(type) == "b" ? "true" : "'on'";
        schema.write("<schemalist><schema id=\"" + QByteArray(id) + "\" path=\"/org/gnome/desktop/interface/\">" +
                     "<key name=\"enable-animations\" type=\"" + QByteArray(type) + "\"><default>" + value +
                     "</default></key></schema></schemalist>");
        schema.close();
        QProcess compiler;
        compiler.start(QStringLiteral("glib-compile-schemas"), {dir_.path()});
        EXPECT_TRUE(compiler.waitForFinished(10000) && compiler.exitCode() == 0)
            << compiler.readAllStandardError().constData();
    }

    QString path() const { return dir_.path(); }

    // A key file of the settings store holding `content`.
    QString keyFile(const QByteArray& content) const
    {
        const QString path = store_.filePath(QStringLiteral("keyfile"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

private:
    QTemporaryDir dir_;
    QTemporaryDir store_;
};

TEST(DesktopAnimationSetting, ReadsTheDesktopsEnableAnimationsValue)
{
    struct Case {
        QByteArray stored;
        std::optional<bool> disabled;
    };
    const SchemaFolder schemas("org.gnome.desktop.interface", "b");
    for (const Case& c : std::vector<Case>{
             {"[org/gnome/desktop/interface]\nenable-animations=false\n", true},
             {"[org/gnome/desktop/interface]\nenable-animations=true\n", false},
             // Nothing stored: the schema's default, animations on.
             {"", false},
         }) {
        const DesktopAnimationSetting setting(schemas.path(), schemas.keyFile(c.stored));
        EXPECT_EQ(setting.animationsDisabled(), c.disabled) << c.stored.constData();
    }
}

TEST(DesktopAnimationSetting, CannotTellWithoutTheSchemaOrItsBooleanKey)
{
    const QByteArray stored = "[org/gnome/desktop/interface]\nenable-animations=false\n";
    const SchemaFolder otherSchema("org.example.other", "b");
    EXPECT_EQ(DesktopAnimationSetting(otherSchema.path(), otherSchema.keyFile(stored)).animationsDisabled(),
              std::nullopt);
    const SchemaFolder textKey("org.gnome.desktop.interface", "s");
    EXPECT_EQ(DesktopAnimationSetting(textKey.path(), textKey.keyFile(stored)).animationsDisabled(), std::nullopt);
    const QTemporaryDir empty;
    EXPECT_EQ(DesktopAnimationSetting(empty.path(), textKey.keyFile(stored)).animationsDisabled(), std::nullopt);
}

} // namespace
} // namespace merovin
