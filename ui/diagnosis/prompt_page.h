#pragma once
// The first page of each two-step sequence (Motronic read and clear, ABS read and clear, throttle
// potentiometer): pictures, a centred read-only prompt and the continue button, which sends the
// sequence's continue command. The tester moves on to the second page, never the application.
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/kit/page_frame.h"
#include "ui/kit/window_services.h"

namespace zk::ui {

struct PromptPageLayout {
    zk::Page page;
    const char* memoName;
    const char* memoText;  // UTF-8
    const char* buttonName;
    const char* buttonText;  // UTF-8
    const char* command;
    bool withEngine;  // the Motronic read shows the engine beside the ignition key
};

// The five prompt pages; nullptr for any other page.
const PromptPageLayout* promptPageLayout(zk::Page page);

class PromptPage : public PageFrame {
    Q_OBJECT
  public:
    PromptPage(const PromptPageLayout& layout, WindowServices& services, QWidget* parent = nullptr);
    QPlainTextEdit* prompt() const { return prompt_; }
    QPushButton* continueButton() const { return button_; }

  private:
    QPlainTextEdit* prompt_;
    QPushButton* button_;
};

}  // namespace zk::ui
