#pragma once
// The page factory of this folder: the voltmeter, thermometer, dwell, throttle-potentiometer and
// brake-fluid pages, and the dwell, thermometer and brake-test sheets. Each returns nullptr for a
// page or sheet of another folder.
#include "protocol/pages.h"

class QWidget;

namespace zk::ui {

class PageFrame;
class SideSheet;
class WindowServices;

PageFrame* buildInstrumentPage(zk::Page page, WindowServices& services, QWidget* parent);
SideSheet* buildInstrumentSheet(zk::Sheet sheet, WindowServices& services, QWidget* parent);

}  // namespace zk::ui
