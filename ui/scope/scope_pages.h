#pragma once
// The page factory of this folder: the oscilloscope page Oszi and its sheet TabSheet7.
// Each returns nullptr for a page or sheet of another folder.
#include "protocol/pages.h"

class QWidget;

namespace zk::ui {

class PageFrame;
class SideSheet;
class WindowServices;

PageFrame* buildScopePage(zk::Page page, WindowServices& services, QWidget* parent);
SideSheet* buildScopeSheet(zk::Sheet sheet, WindowServices& services, QWidget* parent);

}  // namespace zk::ui
