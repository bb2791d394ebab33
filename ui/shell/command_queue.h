#pragma once
// Paces the command lines sent to the tester. Some commands must be a minimum time apart
// ("VER", 300 ms, "PERS 3", ...); instead of blocking the window for that time, the queue holds
// the later commands and sends them from a timer, so the window keeps painting and the receive
// poll keeps running. Order and minimum spacing are kept exactly.
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>

namespace zk::ui {

class CommandQueue : public QObject {
    Q_OBJECT
  public:
    using SendFn = std::function<void(const std::string&)>;
    explicit CommandQueue(SendFn send, QObject* parent = nullptr);

    // Sends at once unless a pause is still running; then it goes out after the pause.
    void send(const std::string& text);
    // The next command goes out no earlier than `ms` after everything queued before it.
    void pause(int ms);
    bool idle() const { return items_.empty() && !timer_.isActive(); }
    // Sends everything still queued now, sleeping through the pauses (used when closing).
    void flushBlocking();
    // Drops everything queued (a new page of the conversation starts).
    void clear();

  signals:
    void drained();

  private:
    void run();
    struct Item {
        std::string text;
        int pauseMs = -1;  // >= 0: a pause
    };
    SendFn send_;
    std::deque<Item> items_;
    QTimer timer_;
};

}  // namespace zk::ui
