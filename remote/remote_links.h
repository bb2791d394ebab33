#pragma once
// The links of the remote view's port. A link is one TCP connection; until it becomes a viewer's
// stream it must keep moving: a request has kRequestSeconds to arrive whole, and a link whose
// answer is out (or whose answer stops moving) closes kRequestSeconds later. No one can hold the
// port with idle links: one address keeps at most kMaxLinksPerPeer links that are not streams,
// all addresses together at most kMaxConnections links, and a new link pushes out the oldest
// idle link instead of being turned away; a link whose request waits to be read or whose answer
// is still under way is not idle. A stream is never pushed out; it goes when its viewer stops
// showing signs of life (see RemoteServer).
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <vector>

#include "remote/request_head.h"

namespace zk::remote {

inline constexpr qint64 kMaxRequestBytes = 8 * 1024;
inline constexpr int kMaxConnections = 32;  // open links of any kind, streams included
inline constexpr int kMaxLinksPerPeer = 6;  // links of one address that are not streams
inline constexpr int kRequestSeconds = 5;   // for a whole request, and for a link left idle
// A stream's send buffer in the system: small, so that a slow phone's backlog stays with us,
// where it is skipped, instead of in the system, where it only grows old.
inline constexpr int kStreamSendBufferBytes = 4 * 1024;

// One link. Splits what comes into requests (head and body) and refuses a request (413) past
// kMaxRequestBytes, each request counted on its own however many arrive together; answers a
// WebSocket upgrade itself, once (403 without the token, else 400), and closes; a head Qt's parser
// could not take (a Content-Length that is no number) gets 400 the same way. Its readyRead handler
// is connected before Qt's HTTP server connects its own, so it sees every fragment first, and a
// refused request never reaches the HTTP server.
class RemoteLink : public QTcpSocket {
    Q_OBJECT
  public:
    RemoteLink(const QByteArray& token, QObject* parent);

    // Qt's server took a whole request: the link has time for its answer.
    void requestDone();
    // The link carries a stream from now on: no deadline, a small send buffer, no delay.
    void becomeStream();
    bool isStream() const { return stream_; }
    // Bytes written to this link that have not left yet: in our buffer, or in the system's
    // buffer not yet sent (the other side's window is full). Bytes on their way are not counted.
    qint64 unsentBytes() const;
    // Milliseconds (monotonic clock) when this link last moved: opened, a whole request, or
    // bytes of its answer handed on.
    qint64 lastMoved() const { return moved_; }
    // A request waits to be read (here or in the system) or an answer has not left yet: the
    // link is working, not idle.
    bool busy() const;
    // The stream's viewer: its name on the stream, and when the page last said it is alive.
    void setViewerId(const QByteArray& id) { viewer_id_ = id; }
    const QByteArray& viewerId() const { return viewer_id_; }
    void markAlive() { alive_ = nowMs(); }
    qint64 lastAlive() const { return alive_; }
    // The link is open and counts against the limits.
    bool isOpen() const { return state() != UnconnectedState; }
    // The monotonic clock of lastMoved().
    static qint64 nowMs();

  private:
    void count();
    void refuse(const QByteArray& status);
    void moved();
    void expire();

    QByteArray token_;
    RequestSplitter requests_;
    qint64 moved_ = 0;
    bool stream_ = false;
    QByteArray viewer_id_;
    qint64 alive_ = 0;
    QTimer deadline_;
};

// The listening port: every accepted link is a RemoteLink within the limits above.
class LinkGate : public QTcpServer {
    Q_OBJECT
  public:
    LinkGate(const QByteArray& token, QObject* parent) : QTcpServer(parent), token_(token) {}

    int openLinks();

  protected:
    void incomingConnection(qintptr descriptor) override;

  private:
    // Closes the link that is no stream and moved longest ago, of `peer` only when given, a
    // busy one only when `busyToo`; false if there is none.
    bool pushOutOldest(const QHostAddress* peer, bool busyToo);
    int idleLinksOf(const QHostAddress& peer);

    QByteArray token_;
    std::vector<QPointer<RemoteLink>> links_;
};

}  // namespace zk::remote
