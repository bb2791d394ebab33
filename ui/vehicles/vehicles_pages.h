#pragma once
// The page factory of this folder: the vehicle page Fahrzeuge and TabSheet13.
// Each returns nullptr for a page or sheet of another folder.
#include "protocol/pages.h"

class QWidget;

namespace zk::ui {

class PageFrame;
class SideSheet;
class WindowServices;

PageFrame* buildVehiclesPage(zk::Page page, WindowServices& services, QWidget* parent);
SideSheet* buildVehiclesSheet(zk::Sheet sheet, WindowServices& services, QWidget* parent);

}  // namespace zk::ui
