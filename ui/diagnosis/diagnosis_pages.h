#pragma once
// The page factory of this folder: the fault-memory pages (prompts, results, the Motronic and ABS
// traces) and TabSheet6, the sheet they share with the throttle check and the voltmeter. Each
// returns nullptr for a page or sheet of another folder.
#include "protocol/pages.h"

class QWidget;

namespace zk::ui {

class PageFrame;
class SideSheet;
class WindowServices;

PageFrame* buildDiagnosisPage(zk::Page page, WindowServices& services, QWidget* parent);
SideSheet* buildDiagnosisSheet(zk::Sheet sheet, WindowServices& services, QWidget* parent);

}  // namespace zk::ui
