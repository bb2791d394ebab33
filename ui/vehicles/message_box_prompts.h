#pragma once
// The vehicle page's messages and its delete question as plain message boxes. Their texts come
// from the language files, so they are shown as plain text.
#include <QWidget>

#include "ui/vehicles/record_editor.h"

namespace zk::ui {

void showPlainMessage(QWidget* parent, const QString& text);

class MessageBoxPrompts : public VehiclePrompts {
  public:
    explicit MessageBoxPrompts(QWidget* parent) : parent_(parent) {}
    void message(const QString& text) override;
    bool confirm(const QString& question) override;

  private:
    QWidget* parent_;
};

}  // namespace zk::ui
