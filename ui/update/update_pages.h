#pragma once
// The page factory of this folder: the firmware update page and TabSheet12.
// Each returns nullptr for a page or sheet of another folder.
#include "protocol/pages.h"

class QWidget;

namespace zk::ui {

class PageFrame;
class SideSheet;
class WindowServices;

PageFrame* buildUpdatePage(zk::Page page, WindowServices& services, QWidget* parent);
SideSheet* buildUpdateSheet(zk::Sheet sheet, WindowServices& services, QWidget* parent);

}  // namespace zk::ui
