#pragma once
// One page of the page area JvNavigationPane1: a title bar with the page's caption at the top and
// a body below it that the page fills. The page's objectName is its name ("info", "Oszi", ...).
#include <QLabel>
#include <QWidget>

#include "protocol/pages.h"

namespace zk::ui {

class PageFrame : public QWidget {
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
class SideSheet : public QWidget {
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
