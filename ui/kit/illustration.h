#pragma once
// Pictures of our own drawing, painted with QPainter so they scale with the page: the handheld
// tester, the engine, ignition key and ABS wheel of the instruction pages, and the four
// display-style samples of the setup page.
#include <QWidget>

namespace zk::ui {

class Illustration : public QWidget {
    Q_OBJECT
  public:
    enum class Kind {
        Tester,
        Engine,
        IgnitionKey,
        AbsWheel,
        StyleDots,
        StyleLine,
        StyleNormal,
        StyleInverse
    };
    Illustration(Kind kind, const QString& objectName, QWidget* parent = nullptr);
    Kind kind() const { return kind_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    Kind kind_;
};

}  // namespace zk::ui
