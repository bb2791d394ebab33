/*
 * Serves the page, the event stream and the heartbeat from one port. start() puts an HttpFront on
 * top of a LinkGate; each parsed request reaches handleRequest(), and answer() checks the token
 * before method and path. A stream request hands its link to addViewer(), which turns it into an
 * answer without end, and from then on tick_ drives pushUpdate() to write the source's current
 * state to viewers that keep up. Both sides share the front's list of viewers, which is pruned
 * whenever it is counted. The port and its links belong to front_, so stop() ends them by
 * destroying it.
 */
#include "remote/remote_server.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <vector>

#include "remote/access_token.h"
#include "remote/remote_page.h"

namespace zk::remote {

using Status = QHttpServerResponder::StatusCode;

// Qt's HTTP server parses the requests; every complete one comes here.
class HttpFront : public QAbstractHttpServer {
  public:
    HttpFront(RemoteServer& owner) : owner_(owner) {}

    // Guarded pointers: a link deletes itself after disconnecting, and its entry then turns null
    // instead of dangling.
    std::vector<QPointer<RemoteLink>> viewers;

    // Prunes before it counts, so right after a call each entry is a connected link and can be
    // used without a null check.
    int liveViewers() {
        std::erase_if(viewers, [](const QPointer<RemoteLink>& s) {
            return !s || s->state() != QAbstractSocket::ConnectedState;
        });
        return static_cast<int>(viewers.size());
    }
    int viewersOf(const QHostAddress& peer) {
        liveViewers();
        return static_cast<int>(std::count_if(viewers.begin(), viewers.end(), [&](const auto& v) {
            return v->peerAddress() == peer;
        }));
    }

  protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        auto* link = qobject_cast<RemoteLink*>(socket);
        if (!link) {
            socket->abort();
            return true;
        }
        if (link->isStream()) {  // a stream's link sends no more requests: it ends, but what it
            link->disconnectFromHost();  // was sent (the stream's header) still goes out
            return true;
        }
        // Comes before the answer, so that the link's deadline starts again and the answer gets
        // its own time.
        link->requestDone();
        answer(request, link);
        return true;
    }
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
        makeResponder(request, socket).write(Status::NotFound);
    }

  private:
    static void full(QHttpServerResponder& responder, const QByteArray& text) {
        responder.write(text,
                        {{"Content-Type", "text/plain; charset=utf-8"},
                         {"Retry-After", "10"},
                         {"Cache-Control", "no-store"}},
                        Status::ServiceUnavailable);
    }
    RemoteLink* viewerNamed(const QByteArray& id) {
        if (id.isEmpty()) return nullptr;
        liveViewers();
        for (const auto& v : viewers)
            if (sameToken(id, v->viewerId())) return v;
        return nullptr;
    }
    void answer(const QHttpServerRequest& request, RemoteLink* socket) {
        QHttpServerResponder responder = makeResponder(request, socket);
        // Checked first, so a request without the token gets 403 whatever its path. The page's
        // script relies on that status to tell an old token from a full server.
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
            if (liveViewers() >= kMaxViewers)
                return full(responder, "At most 8 viewers at once; please try later.\n");
            if (viewersOf(socket->peerAddress()) >= owner_.limits_.streamsPerAddress)
                return full(responder, "Too many viewers from this address; please try later.\n");
            // The responder stays unused here: addViewer() writes status line and headers to the
            // socket itself, because this answer has no end.
            owner_.addViewer(socket);
        } else if (path == QLatin1String("/alive")) {
            const QByteArray id =
                QUrlQuery(request.url()).queryItemValue("v", QUrl::FullyEncoded).toLatin1();
            RemoteLink* viewer = viewerNamed(id);
            // Only this moves the time that pushUpdate() measures the stall by; bytes taken by the
            // browser do not count.
            if (viewer) viewer->markAlive();
            responder.write(viewer ? Status::NoContent : Status::NotFound);
        } else {
            responder.write(QByteArray(), {{"Content-Type", "text/plain"}}, Status::NotFound);
        }
    }

    RemoteServer& owner_;
};

RemoteServer::RemoteServer(Source source, QObject* parent)
    : RemoteServer(std::move(source), ServerLimits{}, parent) {}

RemoteServer::RemoteServer(Source source, ServerLimits limits, QObject* parent)
    : QObject(parent), source_(std::move(source)), limits_(limits) {
    tick_.setInterval(1000 / kUpdatesPerSecond);
    connect(&tick_, &QTimer::timeout, this, &RemoteServer::pushUpdate);
}

RemoteServer::~RemoteServer() {
    stop();
}

bool RemoteServer::start(const QHostAddress& address, quint16 port, QString* error) {
    stop();
    // Built in a local first: if listen() fails, the front and the LinkGate it owns go away
    // together, and the server stays stopped.
    auto front = std::make_unique<HttpFront>(*this);
    const QByteArray token = newAccessToken();
    auto* tcp = new LinkGate(token, front.get());
    if (!tcp->listen(address, port)) {
        if (error) *error = tcp->errorString();
        return false;
    }
    front->bind(tcp);
    front_ = std::move(front);
    address_ = address;
    // Asked of the socket rather than copied from `port`, since with port 0 the system picks a
    // free one.
    port_ = tcp->serverPort();
    token_ = token;
    dropped_ = 0;
    dropped_viewers_ = 0;
    tick_.start();
    return true;
}

void RemoteServer::stop() {
    if (!front_) return;
    tick_.stop();
    // Read before the reset, which takes the list of viewers with it.
    const bool hadViewers = front_->liveViewers() > 0;
    front_.reset();  // the listening port and every link close with it
    port_ = 0;
    token_.clear();
    if (hadViewers) emit viewersChanged(0);
}

int RemoteServer::viewerCount() const {
    return front_ ? front_->liveViewers() : 0;
}

void RemoteServer::addViewer(RemoteLink* link) {
    // Must come first: it stops the request deadline and sets the alive time. That time starts at
    // 0, so without this the next tick would take the new viewer for stalled.
    link->becomeStream();
    link->setViewerId(QByteArray::number(QRandomGenerator::system()->generate64(), 16));
    // A quarter of the stall time lets a few heartbeats get lost: 20000 ms gives one every 5000.
    // The floor keeps short limits from flooding the server: 300 ms would give 75 and becomes 100.
    const qint64 every = std::max<qint64>(limits_.stalledAfter.count() / 4, 100);
    link->write(
        "HTTP/1.1 200 OK\r\n"
        "Content-Type: text/event-stream; charset=utf-8\r\n"
        "Cache-Control: no-store\r\n"
        "X-Content-Type-Options: nosniff\r\n"
        "Connection: keep-alive\r\n"
        "\r\n"
        "retry: 2000\n\n");
    // The page names itself with this and says it is alive this often (ms).
    link->write("event: viewer\ndata: {\"id\":\"" + link->viewerId() +
                "\",\"every\":" + QByteArray::number(every) + "}\n\n");
    // The first state goes out at once instead of at the next tick. An empty line ends an event,
    // so the source's text must be a single line.
    link->write("data: " + source_() + "\n\n");
    connect(link, &QAbstractSocket::disconnected, this,
            [this] { emit viewersChanged(viewerCount()); });
    front_->viewers.emplace_back(link);
    emit viewersChanged(viewerCount());
}

// A viewer still holding part of an update gets nothing new: when it has taken that, the next
// update brings the whole state again, fresh. One whose page has not said it is alive for the
// stall time (a frozen tab: its browser may still take bytes for minutes) is dropped and its
// place is free.
void RemoteServer::pushUpdate() {
    // With nobody watching the source is not asked at all. The count also prunes the list, so the
    // loop below meets no null entries.
    if (!front_ || front_->liveViewers() == 0) return;
    const QByteArray event = "data: " + source_() + "\n\n";
    const qint64 now = RemoteLink::nowMs();
    // abort() emits disconnected, whose handler recounts and so erases from `viewers`. The plain
    // pointers stay valid meanwhile, as the links are deleted later, from the event loop.
    std::vector<RemoteLink*> stalled;
    for (const auto& viewer : front_->viewers) {
        if (now - viewer->lastAlive() >= limits_.stalledAfter.count()) {
            stalled.push_back(viewer);
        } else if (viewer->unsentBytes() == 0) {
            viewer->write(event);
        } else {
            ++dropped_;
        }
    }
    for (RemoteLink* viewer : stalled) {  // closing changes the list of viewers
        ++dropped_viewers_;
        viewer->abort();
    }
}

}  // namespace zk::remote
