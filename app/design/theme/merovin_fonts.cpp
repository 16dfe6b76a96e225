/*
 * Registers the embedded font files once and turns roles, named specs or loose sizes into QFont
 * objects. A role becomes a MerovinFontSpec, the spec goes through merovinFont, which makes sure
 * of the registration, and describeMerovinFont fills in the families, size and weight. Two
 * workers, each held in a static future, do the slow loading off the UI thread. Start them once
 * the QGuiApplication exists, and call waitForMerovinFonts before it is destroyed.
 */
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_font_specs.h"

#include "app/log/log_categories.h"

#include <QDebug>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QResource>
#include <algorithm>
#include <future>
#include <map>
#include <mutex>

// Stays outside the namespace: Q_INIT_RESOURCE declares the resource's initialiser where it is
// expanded, so inside merovin it would name a function that does not exist and fail to link.
static void initFontResources()
{
    Q_INIT_RESOURCE(fonts);
}

namespace merovin {

namespace {

// The names follow a pattern that merovinFontQueries rebuilds from weight and family, such as
// "GeistMono-" + "SemiBold" + ".ttf". A file named otherwise would register but never be found by
// that lookup.
const QStringList& merovinFontFiles()
{
    static const QStringList files{"Geist-Regular.ttf",      "Geist-Medium.ttf",      "Geist-SemiBold.ttf",
                                   "Geist-Bold.ttf",         "GeistMono-Regular.ttf", "GeistMono-Medium.ttf",
                                   "GeistMono-SemiBold.ttf", "GeistMono-Bold.ttf"};
    return files;
}

// The name under which the font database knows each registered file, by the file's name.
std::map<QString, std::string>& registeredFontFiles()
{
    // Filled only inside the call_once of ensureMerovinFonts and read by merovinFontQueries after
    // that call returns, which is why there is no lock around it.
    static std::map<QString, std::string> names;
    return names;
}

} // namespace

void ensureMerovinResources()
{
    static std::once_flag registered;
    std::call_once(registered, [] { initFontResources(); });
}

void ensureMerovinFonts()
{
    // The font database needs the application object. Returning before call_once leaves the flag
    // unspent, so a later call can still register the fonts.
    if (!QGuiApplication::instance()) {
        return;
    }
    static std::once_flag registered;
    std::call_once(registered, [] {
        ensureMerovinResources();
        for (const QString& file : merovinFontFiles()) {
            // The resource's own bytes, not a copy: the toolkit reads a face from them each time it opens one.
            const QResource resource(":/fonts/" + file);
            // For a compressed resource data() gives the packed bytes, which are no font, so that
            // case and a missing resource go by path instead. fromRawData does not copy either,
            // which works because embedded resource data stays in place while the program runs.
            const bool plain = resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression;
            const int id = plain ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                                       reinterpret_cast<const char*>(resource.data()), resource.size()))
                                 : QFontDatabase::addApplicationFont(":/fonts/" + file);
            // A failed face is skipped and the others still register. There is no second try, as
            // the flag is spent, and merovinFontQueries then gives that face an empty file name.
            if (id < 0) {
                qCWarning(lcKit) << "font not registered:" << file;
                continue;
            }
            // The toolkit names font data it was handed ":qmemoryfonts/" and the font's id.
            registeredFontFiles()[file] =
                plain ? ":qmemoryfonts/" + std::to_string(id) : (":/fonts/" + file).toStdString();
        }
    });
}

namespace {

// The font's description alone: the families need not be registered yet.
QFont describeMerovinFont(qreal pixelSize, int weight, bool mono, qreal letterSpacing, const QStringList& fallback)
{
    QFont font;
    // The mono family registers as "Geist Mono"; both spellings are listed.
    QStringList families;
    if (mono) {
        families << kGeistMono << QStringLiteral("Geist Mono");
    } else {
        families << kGeist;
    }
    // Qt tries families in list order, so Geist comes first, then the caller's fallbacks, then the
    // Noto ones.
    families << fallback << merovinFallbackFamilies();
    font.setFamilies(families);
    // Whole pixels, at least 1, since Qt rejects a pixel size of zero or less: 15.6 becomes 16 and
    // 0.3 becomes 1. merovinFontQueries repeats this rounding and must change with it.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(static_cast<QFont::Weight>(qBound(100, weight, 900)));
    if (letterSpacing != 0) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    }
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The future doubles as the "already started" mark: it is invalid until a worker is assigned and
// stays valid after wait(), so a second start does nothing. Calling get() on it would clear that
// mark.
std::future<void>& fontWorker()
{
    static std::future<void> worker;
    return worker;
}

std::future<void>& monoWorker()
{
    static std::future<void> worker;
    return worker;
}

// Building a QFont loads nothing; measuring a text makes Qt find and open the face. The width
// itself is not needed.
void warm(const QFont& font)
{
    QFontMetricsF(font).horizontalAdvance(QStringLiteral("Merovin"));
}

} // namespace

void useMerovinFontByDefault()
{
    if (QGuiApplication::instance()) {
        const MerovinFontSpec body = merovinFontSpec(MerovinFontRole::body);
        // Takes the description alone, because merovinFont would register the files right here and
        // hold up the calling thread.
        QGuiApplication::setFont(describeMerovinFont(body.size, body.weight, body.mono, body.letterSpacing, {}));
    }
}

void startLoadingMerovinFonts(FontQueriesAhead* ahead, std::vector<MerovinFontSpec> firstFaces)
{
    // The check and the assignment below are not locked together, so calls have to come from one
    // thread.
    if (!QGuiApplication::instance() || fontWorker().valid()) {
        return;
    }
    // The worker keeps the bare `ahead` pointer, so the object must live at least until
    // waitForMerovinFonts returns.
    fontWorker() = std::async(std::launch::async, [ahead, firstFaces = std::move(firstFaces)] {
        ensureMerovinFonts();
        if (ahead != nullptr) {
            ahead->prepare(merovinFontQueries(firstFaces));
        }
        // The kit's text family, which is the application's default font as well.
        warm(merovinFont(MerovinFontRole::body));
    });
}

// Collects the faces in the order they are wanted, then maps each to its registered file and whole
// pixel size, keeping the first of any equal pair.
std::vector<FontQuery> merovinFontQueries(const std::vector<MerovinFontSpec>& firstFaces)
{
    using Role = MerovinFontRole;
    // In the order the sign-in screen and the members list first draw them, then the rest of the type scale and
    // the mono family's label.
    std::vector<MerovinFontSpec> faces{merovinFontSpec(Role::body),
                                       merovinFontSpec(Role::bodyStrong),
                                       merovinFontSpec(Role::bodyMedium),
                                       merovinFontSpec(Role::lead),
                                       kSignInSmallFont,
                                       merovinFontSpec(Role::display),
                                       kSignInTitleFont,
                                       merovinFontSpec(Role::leadStrong),
                                       merovinFontSpec(Role::caption),
                                       merovinFontSpec(Role::captionStrong),
                                       kSignInDividerFont,
                                       kSignInButtonFont};
    faces.insert(faces.end(), firstFaces.begin(), firstFaces.end());
    // Walks the enum by number, which relies on caption being the first role, display the last and
    // the values having no gaps. A role added after display would be left out.
    for (int role = int(Role::caption); role <= int(Role::display); ++role) {
        faces.push_back(merovinFontSpec(Role(role)));
    }
    faces.push_back(merovinFontSpec(Role::label, true));
    faces.push_back(merovinFontSpec(Role::labelStrong, true));
    ensureMerovinFonts();
    const auto file = [](int weight, bool mono) {
        // Only four weights are embedded, so others take the nearest step below: 800 uses Bold,
        // 500 Medium, 400 Regular.
        const char* style = weight >= 700 ? "Bold" : weight >= 600 ? "SemiBold" : weight >= 500 ? "Medium" : "Regular";
        const auto name = registeredFontFiles().find(QString::fromLatin1(mono ? "GeistMono-" : "Geist-") +
                                                     QLatin1String(style) + QStringLiteral(".ttf"));
        return name != registeredFontFiles().end() ? name->second : std::string();
    };
    std::vector<FontQuery> queries;
    for (const MerovinFontSpec& face : faces) {
        // The size the font is asked at: whole pixels, as describeMerovinFont sets it.
        FontQuery query{file(face.weight, face.mono), double(qMax(1, qRound(face.size)))};
        // Repeats are expected: display (24, 700) is in the list above and comes again from the
        // loop over the roles. Dropping the later one keeps the early place in the order.
        const bool asked = std::any_of(queries.begin(), queries.end(), [&query](const FontQuery& other) {
            return other.file == query.file && other.pixelSize == query.pixelSize;
        });
        if (!asked) {
            queries.push_back(std::move(query));
        }
    }
    return queries;
}

void startWarmingMerovinMono()
{
    // If the first worker is still registering the fonts, this one waits for it inside
    // merovinFont.
    if (!QGuiApplication::instance() || monoWorker().valid()) {
        return;
    }
    // Its lookups hold the font database's lock, which the first frame's own text would wait for.
    monoWorker() = std::async(std::launch::async, [] { warm(merovinFont(MerovinFontRole::body, true)); });
}

void waitForMerovinFonts()
{
    for (std::future<void>* worker : {&fontWorker(), &monoWorker()}) {
        // A worker that was never started has an invalid future, and waiting on that is undefined.
        if (worker->valid()) {
            worker->wait();
        }
    }
}

QStringList merovinFallbackFamilies()
{
    // Odia takes Lohit: the Noto Oriya that Debian ships loses its vowel signs and candrabindu in shaping.
    return {"Noto Sans",        "Noto Sans Arabic", "Noto Sans Hebrew",  "Noto Sans Thai",    "Noto Sans Devanagari",
            "Noto Sans CJK SC", "Lohit Odia",       "Noto Sans Symbols", "Noto Sans Symbols2"};
}

QFont merovinFont(qreal pixelSize, int weight, bool mono, qreal letterSpacing, const QStringList& fallback)
{
    // After the first registration this costs only a check of the once flag.
    ensureMerovinFonts();
    return describeMerovinFont(pixelSize, weight, mono, letterSpacing, fallback);
}

QFont merovinFont(const MerovinFontSpec& spec)
{
    return merovinFont(spec.size, spec.weight, spec.mono, spec.letterSpacing);
}

// Lets a spec hold proportions: the avatar initial's 0.8 with a radius of 20 gives 16 pixels.
// Weight and family stay as they are, and rounding waits until the QFont is made.
MerovinFontSpec scaledFontSpec(const MerovinFontSpec& spec, qreal scale)
{
    return {spec.size * scale, spec.weight, spec.mono, spec.letterSpacing * scale};
}

QFont merovinFont(const MerovinFontSpec& spec, qreal scale)
{
    return merovinFont(scaledFontSpec(spec, scale));
}

MerovinFontSpec merovinFontSpec(MerovinFontRole role, bool mono)
{
    const auto spec = [mono](qreal size, int weight) { return MerovinFontSpec{size, weight, mono, 0}; };
    switch (role) {
    case MerovinFontRole::caption:
        return spec(12, 400);
    case MerovinFontRole::captionStrong:
        return spec(12, 600);
    case MerovinFontRole::captionBold:
        return spec(12, 700);
    case MerovinFontRole::label:
        return spec(13, 400);
    case MerovinFontRole::labelStrong:
        return spec(13, 600);
    case MerovinFontRole::body:
        return spec(14, 400);
    case MerovinFontRole::bodyMedium:
        return spec(14, 500);
    case MerovinFontRole::bodyStrong:
        return spec(14, 600);
    case MerovinFontRole::bodyBold:
        return spec(14, 700);
    case MerovinFontRole::lead:
        return spec(15, 400);
    case MerovinFontRole::leadStrong:
        return spec(15, 600);
    case MerovinFontRole::subtitle:
        return spec(16, 600);
    case MerovinFontRole::subtitleBold:
        return spec(16, 700);
    case MerovinFontRole::title:
        return spec(18, 700);
    case MerovinFontRole::heading:
        return spec(20, 700);
    case MerovinFontRole::headline:
        return spec(22, 700);
    case MerovinFontRole::display:
        return spec(24, 700);
    }
    // Reached only by a value outside the enum, which then gets the body font. With no default
    // case above, the compiler can warn when a new role is not handled.
    return spec(14, 400);
}

QFont merovinFont(MerovinFontRole role, bool mono)
{
    return merovinFont(merovinFontSpec(role, mono));
}

} // namespace merovin
