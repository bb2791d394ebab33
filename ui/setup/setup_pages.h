#pragma once
// The page factory of this folder: the start page info (with the tester's personalisation), the
// setup page and TabSheet11. Each returns nullptr for a page or sheet of another folder.
#include "protocol/pages.h"

class QWidget;

namespace zk::ui {

class PageFrame;
class SideSheet;
class WindowServices;

PageFrame* buildSetupPage(zk::Page page, WindowServices& services, QWidget* parent);
SideSheet* buildSetupSheet(zk::Sheet sheet, WindowServices& services, QWidget* parent);

}  // namespace zk::ui
