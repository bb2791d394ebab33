#pragma once
// The choice of an engine's screw layout: a preset (two cylinders; an air-bypass screw on every
// body of three or four but a reference body; four linked), "custom" with a small table of screws
// (a name, the cylinders, the cylinders it is set against, "1+2"), "used last" where one is
// offered, or none. A custom layout is checked as it is typed and its fault told in words.
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QWidget>
#include <optional>

#include "guide/screw_layout.h"

namespace zk::ui::guide {

class LayoutChooser : public QWidget {
    Q_OBJECT
  public:
    // Where the choice "none" is offered (the vehicle dialog: a vehicle without a layout).
    explicit LayoutChooser(bool offerNone, QWidget* parent = nullptr);

    // Shows a layout: its preset when it is one, else the custom table; none: "none" (or the
    // first preset where none is not offered).
    void setLayout(const std::optional<zk::guide::ScrewLayout>& layout);
    // The layout chosen; none while "none" is chosen or the custom table is not a sound layout.
    std::optional<zk::guide::ScrewLayout> layout() const;
    // What is wrong with the custom table, in words; empty when nothing is.
    QString fault() const { return fault_->text(); }
    // Tells a fault the chooser did not find itself (a damaged file), until the next change.
    void showFault(const QString& text);
    // Offers "used last" with that layout (none: not offered).
    void setLastUsed(const std::optional<zk::guide::ScrewLayout>& layout);

    QComboBox* presets() const { return preset_; }
    QSpinBox* reference() const { return reference_; }
    QTableWidget* screws() const { return table_; }

  signals:
    void layoutChanged();

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    enum Choice { None, Two, Bypass3, Bypass4, Linked, Custom, LastUsed };
    Choice choice() const;
    void choose(Choice which);
    void fillItems();
    void showTable(const zk::guide::ScrewLayout& layout);
    std::optional<zk::guide::ScrewLayout> tableLayout(QString* fault) const;
    void changed();
    void retranslate();

    bool offerNone_;
    std::optional<zk::guide::ScrewLayout> lastUsed_;
    QLabel* caption_;
    QComboBox* preset_;
    QLabel* referenceCaption_;
    QSpinBox* reference_;
    QTableWidget* table_;
    QLabel* fault_;
    bool filling_ = false;
    bool worded_ = false;  // texts are formed from the first show on
};

}  // namespace zk::ui::guide
