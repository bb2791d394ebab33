/*
 * Keeps the forming function in a child object of the control, so that it is deleted together with
 * the control and runs again when the language changes.
 */
#include "ui/translation/formed_text.h"

#include <QEvent>

namespace zk::ui {
namespace {

// Unnamed, so no language file and no list of controls ever sees it.
class Former : public QObject {
  public:
    Former(QObject* target, std::function<void()> form) : QObject(target), form_(std::move(form)) {}
    void run() { form_(); }

  protected:
    // QWidget passes LanguageChange on to its children, which is how this plain QObject receives
    // it.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::LanguageChange) run();
        return QObject::event(e);
    }

  private:
    std::function<void()> form_;
};

}  // namespace

void formAnew(QObject* target, std::function<void()> form) {
    if (!target) return;
    // Otherwise two functions would write the same text after a language change.
    stopForming(target);
    auto* former = new Former(target, std::move(form));
    former->run();
}

void stopForming(QObject* target) {
    if (!target) return;
    for (QObject* child : target->children())
        if (auto* former = dynamic_cast<Former*>(child)) delete former;
}

QString countText(long long number, const QString& one, const QString& many) {
    return QString::number(number) + ' ' + (number == 1 ? one : many);
}

}  // namespace zk::ui
