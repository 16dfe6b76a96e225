/*
 * Uploads images through the file endpoint and checks who may fetch them, the logo analysis that
 * comes back, and the refusals for wrong type, size and missing sign-in. multipart() builds the
 * form body by hand and upload() sends it; the two must agree on the boundary `b`, or the server
 * cannot split the parts.
 */
#include "sandbox_fixture.h"
#include "tools/sandbox/api/logo_analysis.h"

#include <QPainter>

namespace merovin::sandbox::test {
namespace {

QByteArray multipart(const QByteArray& fileName, const QByteArray& type, const QByteArray& bytes,
                     const QByteArray& purpose)
{
    QByteArray body;
    // An empty purpose leaves the whole part out instead of sending an empty value.
    if (!purpose.isEmpty()) {
        body += "--b\r\nContent-Disposition: form-data; name=\"purpose\"\r\n\r\n" + purpose + "\r\n";
    }
    body += "--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + fileName +
            "\"\r\nContent-Type: " + type + "\r\n\r\n" + bytes + "\r\n--b--\r\n";
    return body;
}

class SandboxTemplateApi : public SandboxFixture {
protected:
    HttpResponse upload(const SignedIn& who, const QByteArray& body)
    {
        HttpHeaders headers;
        headers.set("Content-Type", "multipart/form-data; boundary=b");
        // The request is created without a JSON body, and the raw form bytes are put in
        // afterwards.
        HttpRequest request = requestOf("POST", "/api/files", {}, who.idToken, headers);
        request.body = body;
        return merovin::test::runTask(app_->handle(request));
    }
};

TEST_F(SandboxTemplateApi, StoresImagesOfTheCallerCappedInSizeWithALogoAnalysis)
{
    const SignedIn owner = signUp("owner@example.test");
    const SignedIn other = signUp("other@example.test");
    // A black square on a plain white ground gives the analysis one clear ink colour, `#000000`.
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(5, 5, 10, 10, Qt::black);
    const HttpResponse stored = upload(owner, multipart("logo.png", "image/png", pngBytes(image), "template_logo"));
    ASSERT_EQ(stored.status, 200) << stored.body.toStdString();
    const Json file = json(stored);
    EXPECT_EQ(file["logo"]["status"], "clean");
    EXPECT_EQ(file["logo"]["ink"]["color"], "#000000");
    EXPECT_TRUE(file["logo"].contains("transparent"));

    const QByteArray path = "/api/files/" + QByteArray::fromStdString(file["id"].get<std::string>());
    EXPECT_EQ(call("GET", path, nullptr, owner.idToken).status, 200);
    // A stranger gets 404, as for a file that does not exist.
    EXPECT_EQ(call("GET", path, nullptr, other.idToken).status, 404);
    EXPECT_EQ(call("POST", path + "/logo", {{"treatment", "onecolor"}, {"color", "#FF0000"}}, other.idToken).status,
              404);
    const HttpResponse inked =
        call("POST", path + "/logo", {{"treatment", "onecolor"}, {"color", "#FF0000"}}, owner.idToken);
    EXPECT_EQ(json(inked)["logo"]["role"], "onecolor");

    EXPECT_EQ(upload(owner, multipart("notes.txt", "text/plain", "hello", "")).status, 400);
    // The bytes are no real PNG, so a 413 also shows that the size is judged before the content.
    const HttpResponse large = upload(owner, multipart("big.png", "image/png", QByteArray(6 * 1024 * 1024, 'x'), ""));
    EXPECT_EQ(large.status, 413);
    EXPECT_EQ(large.body, "Too large");
    EXPECT_TRUE(large.header("Content-Type").startsWith("text/plain"));
    EXPECT_EQ(upload({}, multipart("logo.png", "image/png", pngBytes(image), "")).status, 401);
}

} // namespace
} // namespace merovin::sandbox::test
