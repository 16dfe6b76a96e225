/*
 * Checks how the desktop's enable-animations setting is read, against schemas and a settings store
 * made for the test. SchemaFolder writes and compiles a schema and supplies key files;
 * DesktopAnimationSetting gets both paths directly, while the last test goes through the
 * environment variables that GLib reads. The stored value says enabled and the results say
 * disabled, so the two are opposites.
 */
#include "platform/os/animation_preference.h"
#include "platform/os/linux/desktop_animation_setting.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// A schema folder holding one schema `id` with an enable-animations key of `type`, compiled as the system's are.
class SchemaFolder {
public:
    // Uses EXPECT checks because the ASSERT ones return from the function, which a constructor
    // does not allow.
    SchemaFolder(const char* id, const char* type)
    {
        QFile schema(dir_.filePath(QStringLiteral("test.gschema.xml")));
        EXPECT_TRUE(schema.open(QIODevice::WriteOnly));
        // The default must be a literal of the key's own type, a bare true for "b" and a quoted
        // string for "s", or the schema would not compile.
        const QByteArray value = QByteArray(type) == "b" ? "true" : "'on'";
        schema.write("<schemalist><schema id=\"" + QByteArray(id) + "\" path=\"/org/gnome/desktop/interface/\">" +
                     "<key name=\"enable-animations\" type=\"" + QByteArray(type) + "\"><default>" + value +
                     "</default></key></schema></schemalist>");
        // Closing writes out the buffered text before the compiler, another process, reads the
        // file.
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
        // A new object for each case, as the key file is rewritten between them.
        const DesktopAnimationSetting setting(schemas.path(), schemas.keyFile(c.stored));
        EXPECT_EQ(setting.animationsDisabled(), c.disabled) << c.stored.constData();
    }
}

TEST(DesktopAnimationSetting, CannotTellWithoutTheSchemaOrItsBooleanKey)
{
    const QByteArray stored = "[org/gnome/desktop/interface]\nenable-animations=false\n";
    // The schema has the same path and key but another id, so the stored false is there and still
    // must not be used.
    const SchemaFolder otherSchema("org.example.other", "b");
    EXPECT_EQ(DesktopAnimationSetting(otherSchema.path(), otherSchema.keyFile(stored)).animationsDisabled(),
              std::nullopt);
    // Here the id is right, but the key holds text. The answer must be nullopt, with no attempt to
    // read a string as a boolean.
    const SchemaFolder textKey("org.gnome.desktop.interface", "s");
    EXPECT_EQ(DesktopAnimationSetting(textKey.path(), textKey.keyFile(stored)).animationsDisabled(), std::nullopt);
    // No compiled schema at all. GLib ends the program when asked for a schema that does not
    // exist, so this case must be found out beforehand.
    const QTemporaryDir empty;
    EXPECT_EQ(DesktopAnimationSetting(empty.path(), textKey.keyFile(stored)).animationsDisabled(), std::nullopt);
}

// The program's own preference, through the default schemas and settings store as the desktop has them.
TEST(SystemAnimationPreference, TakesTheDesktopsAnswerOnceItsFirstReadReturns)
{
    const SchemaFolder schemas("org.gnome.desktop.interface", "b");
    const QTemporaryDir config;
    // The keyfile backend of GLib looks for its store at this place under XDG_CONFIG_HOME.
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("glib-2.0/settings")));
    QFile store(QDir(config.path()).filePath(QStringLiteral("glib-2.0/settings/keyfile")));
    ASSERT_TRUE(store.open(QIODevice::WriteOnly));
    store.write("[org/gnome/desktop/interface]\nenable-animations=false\n");
    store.close();
    // The variables are set before systemAnimationPreference() is called, so that its first read
    // finds the test's schema and store.
    qputenv("GSETTINGS_SCHEMA_DIR", QFile::encodeName(schemas.path()));
    qputenv("GSETTINGS_BACKEND", "keyfile");
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // An answer from the environment overrides the desktop's and would hide what this test looks
    // for.
    qunsetenv("MEROVIN_ANIMATIONS");

    AnimationPreference& preference = systemAnimationPreference();
    // Starts as false and turns true only when the signal carries "disabled", so the wait below
    // ends on the expected answer and not on just any signal.
    bool reported = false;
    QObject::connect(&preference, &AnimationPreference::changed, [&reported](bool disabled) { reported = disabled; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return reported; }, 5000));
    EXPECT_TRUE(preference.animationsDisabled());
    qunsetenv("GSETTINGS_SCHEMA_DIR");
    qunsetenv("GSETTINGS_BACKEND");
    qputenv("XDG_CONFIG_HOME", configHome);
}

} // namespace
} // namespace merovin
