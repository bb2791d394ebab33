#pragma once
// With --simulate, a small tool window beside the main window where the user turns the
// simulated engine's adjusting screws with the mouse: per screw a quarter turn back ("−¼"), a
// dial (24 notches a turn, wrapping) and a quarter turn forward ("+¼"), and how far the screw
// has been turned from the start. Every turn is one short call on the simulated driver, which
// takes its own lock; nothing here waits or opens a modal loop. German texts, English ones
// while the program's language is English (asked on every change of language).
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QDial;
class QLabel;
class QPushButton;

namespace zk::sim {
class SimDriver;
}

namespace zk::app {

inline constexpr int kDialNotchesPerTurn = 24;

class ScrewPanel : public QWidget {
  public:
    ScrewPanel(zk::sim::SimDriver& driver, std::function<bool()> english,
               QWidget* parent = nullptr);
    // Shows where each screw stands now, also after turns made elsewhere (standard input).
    void refresh();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    struct Row {
        std::string screw;
        QLabel* caption = nullptr;
        QPushButton* back = nullptr;
        QDial* dial = nullptr;
        QPushButton* forward = nullptr;
        QLabel* turns = nullptr;
        int notch = 0;  // the dial's notch as last shown
    };
    void addRow(const std::string& screw);
    void turn(std::size_t row, double turns);
    void dialMoved(std::size_t row, int notch);
    void showTexts();

    zk::sim::SimDriver& driver_;
    std::function<bool()> english_;
    QLabel* hint_ = nullptr;
    std::vector<Row> rows_;
};

}  // namespace zk::app
