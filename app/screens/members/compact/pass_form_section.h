#pragma once

#include "app/models/compact_pass_form.h"
#include "platform/async/task_scope.h"
#include "platform/http/http_message.h"

#include <QCoroTask>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace merovin {

class MerovinText;
class MerovinTextController;
class StampTile;

// What the pass form section offers.
struct PassFormInputs {
    std::vector<MembershipPlan> plans;
    QString initialLocale;
    bool isLoyalty = false;
    bool usesStamps = false;
    bool usesPoints = false;
    int stampTotal = 5;
    std::optional<QString> stampImageUrl;
    // Fetches the stamp picture; none: filled tiles show a check.
    std::function<QCoro::Task<HttpResponse>(QUrl url)> fetch;
};

// The options of a new pass: a plan with its expiry for a membership template, starting stamps and points
// for a loyalty one, and the pass language. Every change is reported, and once after the first frame.
class PassFormSection : public QWidget {
    Q_OBJECT
public:
    PassFormSection(PassFormInputs inputs, std::function<void(const PassFormValue&)> onChanged,
                    QWidget* parent = nullptr);
    ~PassFormSection() override;

    PassFormValue value() const;
    int startingStamps() const { return stamps_; }
    void tapStamp(int index);
    void choosePlan(const QString& planId); // empty: no plan
    void chooseLocale(const QString& code);

private:
    QWidget* planPicker();
    QWidget* languagePicker();
    QWidget* stampsPicker();
    QWidget* pointsField();
    void showStamps();
    void showExpiry();
    void emitValue();
    QCoro::Task<> loadStampImage(QString url);

    PassFormInputs inputs_;
    std::function<void(const PassFormValue&)> onChanged_;
    QString locale_;
    std::optional<MembershipPlan> plan_;
    int stamps_ = 0;
    std::unique_ptr<MerovinTextController> points_;
    QImage stampImage_;
    std::vector<StampTile*> tiles_;
    MerovinText* stampCount_ = nullptr;
    MerovinText* expiry_ = nullptr;
    TaskScope scope_{this};
};

} // namespace merovin
