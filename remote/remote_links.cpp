#include "remote/remote_links.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <chrono>
#if defined(__linux__)
#include <linux/sockios.h>
#endif

#include "remote/access_token.h"
#include "remote/request_head.h"

namespace zk::remote {

qint64 RemoteLink::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

RemoteLink::RemoteLink(const QByteArray& token, QObject* parent)
    : QTcpSocket(parent), token_(token), requests_(kMaxRequestBytes), moved_(nowMs()) {
    connect(this, &QIODevice::readyRead, this, &RemoteLink::count);
    connect(this, &QIODevice::bytesWritten, this, &RemoteLink::moved);
    deadline_.setSingleShot(true);
    deadline_.setInterval(kRequestSeconds * 1000);
    connect(&deadline_, &QTimer::timeout, this, &RemoteLink::expire);
    deadline_.start();
}

void RemoteLink::requestDone() {
    requests_.requestTaken();
    moved();
}

void RemoteLink::becomeStream() {
    stream_ = true;
    deadline_.stop();
    setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kStreamSendBufferBytes);
    setSocketOption(QAbstractSocket::LowDelayOption, 1);  // an update leaves at once, whole
    moved();
    markAlive();
}

qint64 RemoteLink::unsentBytes() const {
    qint64 unsent = bytesToWrite();
#if defined(__linux__) && defined(SIOCOUTQNSD)
    int queued = 0;
    if (socketDescriptor() >= 0 && ::ioctl(int(socketDescriptor()), SIOCOUTQNSD, &queued) == 0)
        unsent += queued;
#endif
    return unsent;
}

bool RemoteLink::busy() const {
    if (bytesAvailable() > 0 || unsentBytes() > 0) return true;
#if defined(__linux__)
    int unread = 0;
    if (socketDescriptor() >= 0 && ::ioctl(int(socketDescriptor()), FIONREAD, &unread) == 0)
        return unread > 0;
#endif
    return false;
}

void RemoteLink::moved() {
    moved_ = nowMs();
    if (!stream_) deadline_.start(kRequestSeconds * 1000);
}

// Nothing came or nothing moved in time: the link goes. What it still owes is dropped, since the
// other side does not take it.
void RemoteLink::expire() {
    if (stream_) return;
    if (bytesToWrite() == 0)
        disconnectFromHost();
    else
        abort();
}

// Qt's handler, connected after this one, reads every fragment whole: what is available now is
// what came since.
void RemoteLink::count() {
    const RequestSplitter::Result seen = requests_.take(peek(bytesAvailable()));
    switch (seen.verdict) {
        case RequestSplitter::Verdict::Fine:
            return;
        case RequestSplitter::Verdict::TooLarge:
            return refuse("413 Payload Too Large");
        case RequestSplitter::Verdict::Malformed:
            return refuse("400 Bad Request");
        case RequestSplitter::Verdict::Upgrade:
            return refuse(sameToken(tokenOf(seen.target), token_) ? "400 Bad Request"
                                                                  : "403 Forbidden");
    }
}

// The one answer this link gets. Nobody reads the link any more: the HTTP server's handler,
// connected after this one, is not called for this fragment nor any later one.
void RemoteLink::refuse(const QByteArray& status) {
    disconnect(this, &QIODevice::readyRead, nullptr, nullptr);
    readAll();
    write("HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    disconnectFromHost();
}

int LinkGate::openLinks() {
    std::erase_if(links_, [](const QPointer<RemoteLink>& l) { return !l || !l->isOpen(); });
    return static_cast<int>(links_.size());
}

int LinkGate::idleLinksOf(const QHostAddress& peer) {
    return static_cast<int>(std::count_if(links_.begin(), links_.end(), [&](const auto& l) {
        return l && l->isOpen() && !l->isStream() && l->peerAddress() == peer;
    }));
}

bool LinkGate::pushOutOldest(const QHostAddress* peer, bool busyToo) {
    RemoteLink* oldest = nullptr;
    for (const auto& l : links_) {
        if (!l || !l->isOpen() || l->isStream()) continue;
        if (peer && l->peerAddress() != *peer) continue;
        if (!busyToo && l->busy()) continue;
        if (!oldest || l->lastMoved() < oldest->lastMoved()) oldest = l;
    }
    if (!oldest) return false;
    oldest->abort();
    return true;
}

void LinkGate::incomingConnection(qintptr descriptor) {
    auto* link = new RemoteLink(token_, this);
    if (!link->setSocketDescriptor(descriptor)) {
        delete link;
        return;
    }
    const QHostAddress peer = link->peerAddress();
    openLinks();
    // Links of one address whose requests are not read yet (a browser opening several at once)
    // stay: the newcomer waits beside them rather than push them out unanswered.
    while (idleLinksOf(peer) >= kMaxLinksPerPeer && pushOutOldest(&peer, false)) {
    }
    while (openLinks() >= kMaxConnections &&
           (pushOutOldest(nullptr, false) || pushOutOldest(nullptr, true))) {
    }
    if (openLinks() >= kMaxConnections) {  // every link is a stream: no room
        link->abort();
        link->deleteLater();
        return;
    }
    links_.emplace_back(link);
    connect(link, &QAbstractSocket::disconnected, link, &QObject::deleteLater);
    addPendingConnection(link);
}

}  // namespace zk::remote
