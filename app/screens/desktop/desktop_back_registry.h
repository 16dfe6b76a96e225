#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QWidget;

namespace merovin {

// The back handlers of the nested navigators in the page area, asked newest first. A handler answers
// true when it consumed the back request. Handlers are added at the end and removed by their token.
class DesktopBackRegistry : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool()>;
    using Token = quint64;

    using QObject::QObject;
    Token add(Handler handler);
    void remove(Token token);
    // Asks the handlers from the newest to the oldest; true when one consumed the request.
    bool handle() const;
    int size() const { return static_cast<int>(handlers_.size()); }

    // Makes the registry reachable from `scope` and everything below it.
    void attach(QWidget* scope);
    static DesktopBackRegistry* of(const QWidget* widget);

private:
    std::vector<std::pair<Token, Handler>> handlers_;
    Token next_ = 1;
};

} // namespace merovin
