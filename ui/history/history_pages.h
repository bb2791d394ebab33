#pragma once
// The page factory of this folder: the page "Vorher/Nachher" (vorhernachher).
// It returns nullptr for a page of another folder; this folder builds no side sheet.
#include "protocol/pages.h"

class QWidget;

namespace zk::ui {

class PageFrame;
class WindowServices;

PageFrame* buildHistoryPage(zk::Page page, WindowServices& services, QWidget* parent);

}  // namespace zk::ui
