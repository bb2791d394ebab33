#pragma once
// The remote view's web server: one page and its live stream (server-sent events), nothing else.
// Off until start(); every request needs the token of this switch-on (else 403 and nothing
// more), only GET is answered, a request over kMaxRequestBytes is refused, at most kMaxViewers
// streams run at once. The stream carries the state the source gives, kUpdatesPerSecond times a
// second; a viewer whose link is behind misses updates instead of piling them up, so a slow
// phone never holds up the window. stop() (and the destructor) close the port and every link.
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

namespace zk::remote {

inline constexpr int kMaxViewers = 8;
inline constexpr qint64 kMaxRequestBytes = 8 * 1024;
inline constexpr int kMaxConnections = 32;             // open links of any kind, streams included
inline constexpr int kUpdatesPerSecond = 12;           // the page wants at least 10
inline constexpr qint64 kMaxBacklogBytes = 16 * 1024;  // unsent bytes beyond which updates drop

class HttpFront;

class RemoteServer : public QObject {
    Q_OBJECT
  public:
    using Source = std::function<QByteArray()>;  // the state as JSON, read at each update

    explicit RemoteServer(Source source, QObject* parent = nullptr);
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

  signals:
    void viewersChanged(int count);

  private:
    friend class HttpFront;
    void pushUpdate();
    void addViewer(class LimitedSocket* socket);

    Source source_;
    std::unique_ptr<HttpFront> front_;
    QHostAddress address_;
    quint16 port_ = 0;
    QByteArray token_;
    QTimer tick_;
    quint64 dropped_ = 0;
};

}  // namespace zk::remote
