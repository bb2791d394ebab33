#pragma once
// One page of the page area JvNavigationPane1: a title bar with the page's caption at the top and
// a body below it that the page fills. The page's objectName is its name ("info", "Oszi", ...).
#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <map>

#include "protocol/pages.h"

namespace zk::ui {

// Where one feature puts its controls on another feature's page or side sheet: the owner leaves
// an empty row at that point of its layout, and the window hands it to the feature that fills it.
enum class FeatureSlot {
    Tone,    // the "Ton" row of a vacuum side sheet
    Keep,    // history's "Merken" buttons and kept line
    Report,  // history's "Bericht" on the vehicle page
    Guide,   // the guide's button on the differential sheet, its panel on the differential page
};

// The rows a page or side sheet leaves.
class FeatureSlots {
  public:
    // The row, or nullptr where there is none.
    QBoxLayout* featureSlot(FeatureSlot which) const;

  protected:
    // An empty box running the way `into` runs, added to `into` at its end.
    QBoxLayout* addFeatureSlot(FeatureSlot which, QBoxLayout* into);

  private:
    std::map<FeatureSlot, QPointer<QBoxLayout>> slots_;
};

class PageFrame : public QWidget, public FeatureSlots {
    Q_OBJECT
  public:
    explicit PageFrame(zk::Page page, QWidget* parent = nullptr);

    zk::Page page() const { return page_; }
    QWidget* body() const { return body_; }
    QLabel* titleLabel() const { return title_; }

  private:
    zk::Page page_;
    QLabel* title_;
    QWidget* body_;
};

// A sheet of the side panel JvPageControl1: buttons top to bottom.
class SideSheet : public QWidget, public FeatureSlots {
    Q_OBJECT
  public:
    explicit SideSheet(zk::Sheet sheet, QWidget* parent = nullptr);
    zk::Sheet sheet() const { return sheet_; }

  private:
    zk::Sheet sheet_;
};

// Text of the tester (Windows-1252 bytes) to a QString and back.
QString fromCp1252(std::string_view bytes);
std::string toCp1252(const QString& text);

}  // namespace zk::ui
