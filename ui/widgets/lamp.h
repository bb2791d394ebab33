#pragma once
// A small indicator lamp or LED with a caption. Its caption is the accessible name and its state
// ("on"/"off") the accessible description, so screen readers and tests can read it.
#include <QColor>
#include <QWidget>

namespace zk::ui {

class Lamp : public QWidget {
    Q_OBJECT
  public:
    enum class Shape { Round, Rect };
    Lamp(const QString& objectName, const QString& caption, QColor onColor, QColor offColor,
         Shape shape = Shape::Round, QWidget* parent = nullptr);

    bool isOn() const { return on_; }
    void setOn(bool on);
    // Sets the colour directly (the Unit lamp: yellow = open, olive = error). isOn() then tells
    // whether the colour equals the on colour.
    void setColor(QColor color);
    QColor color() const { return current_; }
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    void setColors(QColor onColor, QColor offColor);
    // Draws the caption right of the lamp (default); off when a label elsewhere names it.
    void setCaptionVisible(bool visible);
    // The words a screen reader says for the two states, in the language in force.
    void setStateTexts(const QString& on, const QString& off);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    void updateAccessible();
    QString caption_;
    QString on_text_ = QStringLiteral("on"), off_text_ = QStringLiteral("off");
    QColor on_color_, off_color_, current_;
    Shape shape_;
    bool on_ = false;
    bool caption_visible_ = true;
};

}  // namespace zk::ui
