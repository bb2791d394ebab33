#include "remote/remote_server.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <vector>

#include "remote/access_token.h"
#include "remote/remote_page.h"

namespace zk::remote {

using Status = QHttpServerResponder::StatusCode;

// A link that counts the bytes of the request under way and refuses it when they pass
// kMaxRequestBytes. Its readyRead handler is connected before Qt's HTTP server connects its own,
// so it sees every fragment first.
class LimitedSocket : public QTcpSocket {
    Q_OBJECT
  public:
    explicit LimitedSocket(QObject* parent) : QTcpSocket(parent) {
        connect(this, &QIODevice::readyRead, this, &LimitedSocket::count);
    }
    void requestDone() { pending_ = 0; }
    bool viewer = false;

  private:
    void count() {
        pending_ += bytesAvailable();
        if (pending_ <= kMaxRequestBytes) return;
        // Nobody reads this link any more: the HTTP server's handler, connected after this
        // one, is not called for this fragment nor any later one.
        disconnect(this, &QIODevice::readyRead, nullptr, nullptr);
        readAll();
        write("HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        disconnectFromHost();
    }
    qint64 pending_ = 0;
};

// The listening port: every accepted link is a LimitedSocket; beyond kMaxConnections open links
// a new one is closed at once.
class GuardedTcpServer : public QTcpServer {
  public:
    using QTcpServer::QTcpServer;

  protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new LimitedSocket(this);
        if (!socket->setSocketDescriptor(descriptor) || open_ >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        ++open_;
        connect(socket, &QObject::destroyed, this, [this] { --open_; });
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        addPendingConnection(socket);
    }

  private:
    int open_ = 0;
};

// Qt's HTTP server parses the requests; every complete one comes here.
class HttpFront : public QAbstractHttpServer {
  public:
    HttpFront(RemoteServer& owner) : owner_(owner) {}

    std::vector<QPointer<LimitedSocket>> viewers;

    int liveViewers() {
        std::erase_if(viewers, [](const QPointer<LimitedSocket>& s) {
            return !s || s->state() != QAbstractSocket::ConnectedState;
        });
        return static_cast<int>(viewers.size());
    }

  protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        auto* link = qobject_cast<LimitedSocket*>(socket);
        if (!link || link->viewer) {  // a stream's link sends no more requests
            socket->abort();
            return true;
        }
        link->requestDone();
        answer(request, link);
        return true;
    }
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
        makeResponder(request, socket).write(Status::NotFound);
    }

  private:
    void answer(const QHttpServerRequest& request, LimitedSocket* socket) {
        QHttpServerResponder responder = makeResponder(request, socket);
        if (!sameToken(tokenOf(request.url()), owner_.token_)) {
            responder.write(QByteArray(),
                            {{"Content-Type", "text/plain"}, {"Cache-Control", "no-store"}},
                            Status::Forbidden);
            return;
        }
        if (request.method() != QHttpServerRequest::Method::Get) {
            responder.write(QByteArray(), {{"Content-Type", "text/plain"}, {"Allow", "GET"}},
                            Status::MethodNotAllowed);
            return;
        }
        const QString path = request.url().path();
        if (path == QLatin1String("/")) {
            const RemotePage& page = remotePage();
            responder.write(page.html, {{"Content-Type", "text/html; charset=utf-8"},
                                        {"Content-Security-Policy", page.contentSecurityPolicy},
                                        {"Cache-Control", "no-store"},
                                        {"Referrer-Policy", "no-referrer"},
                                        {"X-Content-Type-Options", "nosniff"},
                                        {"X-Frame-Options", "DENY"}});
        } else if (path == QLatin1String("/stream")) {
            if (liveViewers() >= kMaxViewers) {
                responder.write(QByteArrayLiteral("At most 8 viewers at once; please try later.\n"),
                                {{"Content-Type", "text/plain; charset=utf-8"},
                                 {"Retry-After", "10"},
                                 {"Cache-Control", "no-store"}},
                                Status::ServiceUnavailable);
                return;
            }
            owner_.addViewer(socket);
        } else {
            responder.write(QByteArray(), {{"Content-Type", "text/plain"}}, Status::NotFound);
        }
    }

    RemoteServer& owner_;
};

RemoteServer::RemoteServer(Source source, QObject* parent)
    : QObject(parent), source_(std::move(source)) {
    tick_.setInterval(1000 / kUpdatesPerSecond);
    connect(&tick_, &QTimer::timeout, this, &RemoteServer::pushUpdate);
}

RemoteServer::~RemoteServer() {
    stop();
}

bool RemoteServer::start(const QHostAddress& address, quint16 port, QString* error) {
    stop();
    auto front = std::make_unique<HttpFront>(*this);
    auto* tcp = new GuardedTcpServer(front.get());
    if (!tcp->listen(address, port)) {
        if (error) *error = tcp->errorString();
        return false;
    }
    front->bind(tcp);
    front_ = std::move(front);
    address_ = address;
    port_ = tcp->serverPort();
    token_ = newAccessToken();
    dropped_ = 0;
    tick_.start();
    return true;
}

void RemoteServer::stop() {
    if (!front_) return;
    tick_.stop();
    const bool hadViewers = front_->liveViewers() > 0;
    front_.reset();  // the listening port and every link close with it
    port_ = 0;
    token_.clear();
    if (hadViewers) emit viewersChanged(0);
}

int RemoteServer::viewerCount() const {
    return front_ ? front_->liveViewers() : 0;
}

void RemoteServer::addViewer(LimitedSocket* socket) {
    socket->viewer = true;
    socket->write(
        "HTTP/1.1 200 OK\r\n"
        "Content-Type: text/event-stream; charset=utf-8\r\n"
        "Cache-Control: no-store\r\n"
        "X-Content-Type-Options: nosniff\r\n"
        "Connection: keep-alive\r\n"
        "\r\n"
        "retry: 2000\n\n");
    socket->write("data: " + source_() + "\n\n");
    connect(socket, &QAbstractSocket::disconnected, this,
            [this] { emit viewersChanged(viewerCount()); });
    front_->viewers.emplace_back(socket);
    emit viewersChanged(viewerCount());
}

void RemoteServer::pushUpdate() {
    if (!front_ || front_->liveViewers() == 0) return;
    const QByteArray event = "data: " + source_() + "\n\n";
    for (const auto& viewer : front_->viewers) {
        if (viewer->bytesToWrite() > kMaxBacklogBytes) {
            ++dropped_;  // the phone is behind: it gets the state after next instead
            continue;
        }
        viewer->write(event);
    }
}

}  // namespace zk::remote

#include "remote_server.moc"
