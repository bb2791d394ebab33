/*
 * Works through a line of texts and pauses with one single-shot timer. A running timer means a
 * pause is in force, so new items only wait; otherwise run() sends them until it meets the next
 * pause.
 */
#include "ui/shell/command_queue.h"

#include <QThread>

namespace zk::ui {

CommandQueue::CommandQueue(SendFn send, QObject* parent) : QObject(parent), send_(std::move(send)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &CommandQueue::run);
}

void CommandQueue::send(const std::string& text) {
    items_.push_back({text, -1});
    if (!timer_.isActive()) run();
}

void CommandQueue::pause(int ms) {
    // Raised to 0 if negative, because a pauseMs below 0 marks a text.
    items_.push_back({{}, ms < 0 ? 0 : ms});
    if (!timer_.isActive()) run();
}

void CommandQueue::run() {
    while (!items_.empty()) {
        Item item = std::move(items_.front());
        items_.pop_front();
        if (item.pauseMs >= 0) {
            timer_.start(item.pauseMs);
            return;
        }
        send_(item.text);
    }
    emit drained();
}

void CommandQueue::flushBlocking() {
    if (timer_.isActive()) {
        // Only the rest of the running pause is slept: 300 ms begun 120 ms ago leaves about 180.
        const int left = timer_.remainingTime();
        timer_.stop();
        if (left > 0) QThread::msleep(static_cast<unsigned long>(left));
    }
    while (!items_.empty()) {
        Item item = std::move(items_.front());
        items_.pop_front();
        if (item.pauseMs >= 0)
            QThread::msleep(static_cast<unsigned long>(item.pauseMs));
        else
            send_(item.text);
    }
}

void CommandQueue::clear() {
    items_.clear();
    timer_.stop();
}

}  // namespace zk::ui
