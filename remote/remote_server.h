#pragma once
// The remote view's web server: one page and its live stream (server-sent events), nothing else.
// Off until start(); every request needs the token of this switch-on (else 403 and nothing
// more), only GET is answered, a request over kMaxRequestBytes is refused, at most kMaxViewers
// streams run at once (links and their limits: remote_links.h). The stream carries the state the
// source gives, kUpdatesPerSecond times a second; a viewer that has not taken the last update yet
// misses the next ones instead of piling them up, so a slow phone gets the newest state, not a
// backlog, and never holds up the window. The stream's first event names the viewer and how
// often its page must say it is alive (GET /alive?t=<token>&v=<name>); a viewer that has not
// said so for the stall time (a frozen or suspended tab, a link nobody reads) is dropped, and
// one address holds at most a few streams. stop() (and the destructor) close the port and every
// link.
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "remote/remote_links.h"

namespace zk::remote {

inline constexpr int kMaxViewers = 8;
inline constexpr int kUpdatesPerSecond = 12;  // the page wants at least 10
inline constexpr int kStalledSeconds = 10;    // a viewer silent this long is dropped
inline constexpr int kMaxStreamsPerPeer = 3;  // streams of one address

struct ServerLimits {
    std::chrono::milliseconds stalledAfter{kStalledSeconds * 1000};
    int streamsPerAddress = kMaxStreamsPerPeer;
};

class HttpFront;

class RemoteServer : public QObject {
    Q_OBJECT
  public:
    using Source = std::function<QByteArray()>;  // the state as JSON, read at each update

    explicit RemoteServer(Source source, QObject* parent = nullptr);
    RemoteServer(Source source, ServerLimits limits, QObject* parent = nullptr);
    ~RemoteServer() override;

    // Opens `address`:`port` (0: any free port) with a fresh token. On failure returns false and
    // puts the system's reason into `error`; nothing stays open.
    bool start(const QHostAddress& address, quint16 port, QString* error = nullptr);
    void stop();

    bool running() const { return front_ != nullptr; }
    QHostAddress address() const { return address_; }
    quint16 port() const { return port_; }
    QByteArray token() const { return token_; }
    int viewerCount() const;
    // Updates a slow viewer missed since start (its link was behind).
    quint64 droppedUpdates() const { return dropped_; }
    // Viewers dropped since start because their page was silent for the stall time.
    quint64 droppedViewers() const { return dropped_viewers_; }

  signals:
    void viewersChanged(int count);

  private:
    friend class HttpFront;
    void pushUpdate();
    void addViewer(RemoteLink* link);

    Source source_;
    ServerLimits limits_;
    std::unique_ptr<HttpFront> front_;
    QHostAddress address_;
    quint16 port_ = 0;
    QByteArray token_;
    QTimer tick_;
    quint64 dropped_ = 0;
    quint64 dropped_viewers_ = 0;
};

}  // namespace zk::remote
