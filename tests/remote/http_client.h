#pragma once
// A bare HTTP client for the tests: raw request bytes to 127.0.0.1, raw reply bytes back, the
// server's event loop kept running while it waits.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace zk::test {

// Runs the event loop until `done` or the time is up.
inline bool spinUntil(const std::function<bool()>& done, int ms = 3000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

struct Link {
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QByteArray received;
    bool closed = false;

    bool open(quint16 port) {
        QObject::connect(socket.get(), &QIODevice::readyRead,
                         [this] { received += socket->readAll(); });
        QObject::connect(socket.get(), &QAbstractSocket::disconnected, [this] { closed = true; });
        QObject::connect(socket.get(), &QAbstractSocket::errorOccurred, [this] { closed = true; });
        socket->connectToHost(QHostAddress::LocalHost, port);
        return spinUntil([this] {
                   return closed || socket->state() == QAbstractSocket::ConnectedState;
               }) &&
               !closed;
    }
    void send(const QByteArray& bytes) { socket->write(bytes); }
    int status() const { return received.startsWith("HTTP/1.1 ") ? received.mid(9, 3).toInt() : 0; }
    QByteArray header(const QByteArray& name) const {
        for (const QByteArray& line : received.left(received.indexOf("\r\n\r\n")).split('\n'))
            if (line.toLower().startsWith(name.toLower() + ":"))
                return line.mid(name.size() + 1).trimmed();
        return {};
    }
    QByteArray body() const { return received.mid(received.indexOf("\r\n\r\n") + 4); }
    bool complete() const {
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end < 0) return false;
        return body().size() >= header("Content-Length").toLongLong();
    }
};

// One request, the whole reply (status 0 when none came).
inline Link request(quint16 port, const QByteArray& bytes) {
    Link link;
    if (!link.open(port)) return link;
    link.send(bytes);
    spinUntil([&] { return link.closed || link.complete(); });
    return link;
}

inline QByteArray get(const QByteArray& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// The viewer's name the stream's first event gives (empty before it came).
inline QByteArray viewerIdOf(const QByteArray& received) {
    const qsizetype at = received.indexOf("event: viewer\ndata: ");
    if (at < 0) return {};
    const qsizetype end = received.indexOf('\n', at + 20);
    if (end < 0) return {};
    const QJsonObject o = QJsonDocument::fromJson(received.mid(at + 20, end - at - 20)).object();
    return o["id"].toString().toLatin1();
}

// Says "alive" for the test's viewers as their page would: a GET /alive for each, every
// `everyMs`, on one kept-alive link opened afresh when the server closed it.
class Pulse {
  public:
    Pulse(quint16 port, QByteArray token, int everyMs) : port_(port), token_(std::move(token)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { beat(); });
        timer_.start(everyMs);
    }
    void add(const QByteArray& id) {
        if (!id.isEmpty()) ids_.push_back(id);
    }

  private:
    void beat() {
        if (ids_.empty()) return;
        if (!link_ || link_->state() == QAbstractSocket::UnconnectedState) {
            link_ = std::make_unique<QTcpSocket>();
            QObject::connect(link_.get(), &QIODevice::readyRead, [this] { link_->readAll(); });
            link_->connectToHost(QHostAddress::LocalHost, port_);  // writes wait for the link
        }
        for (const QByteArray& id : ids_) link_->write(get("/alive?t=" + token_ + "&v=" + id));
    }

    quint16 port_;
    QByteArray token_;
    std::vector<QByteArray> ids_;
    std::unique_ptr<QTcpSocket> link_;
    QTimer timer_;
};

}  // namespace zk::test
