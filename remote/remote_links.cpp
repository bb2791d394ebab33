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
    : QTcpSocket(parent), token_(token), moved_(nowMs()) {
    connect(this, &QIODevice::readyRead, this, &RemoteLink::count);
    connect(this, &QIODevice::bytesWritten, this, &RemoteLink::moved);
    deadline_.setSingleShot(true);
    deadline_.setInterval(kRequestSeconds * 1000);
    connect(&deadline_, &QTimer::timeout, this, &RemoteLink::expire);
    deadline_.start();
}

void RemoteLink::requestDone() {
    pending_ = 0;
    head_.clear();
    head_done_ = false;
    moved();
}

void RemoteLink::becomeStream() {
    stream_ = true;
    deadline_.stop();
    setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kStreamSendBufferBytes);
    setSocketOption(QAbstractSocket::LowDelayOption, 1);  // an update leaves at once, whole
    moved();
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

void RemoteLink::moved() {
    moved_ = nowMs();
    if (!stream_) deadline_.start();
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

void RemoteLink::count() {
    const qint64 fresh = bytesAvailable();
    pending_ += fresh;
    if (pending_ > kMaxRequestBytes) return refuse("413 Payload Too Large");
    if (stream_ || head_done_) return;
    head_ += peek(fresh);
    const RequestHead head = readRequestHead(head_);
    if (!head.complete) return;
    head_done_ = true;
    head_.clear();
    if (head.upgrade)
        refuse(sameToken(tokenOf(head.target), token_) ? "400 Bad Request" : "403 Forbidden");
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

bool LinkGate::pushOutOldest(const QHostAddress* peer) {
    RemoteLink* oldest = nullptr;
    for (const auto& l : links_) {
        if (!l || !l->isOpen() || l->isStream()) continue;
        if (peer && l->peerAddress() != *peer) continue;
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
    while (idleLinksOf(peer) >= kMaxLinksPerPeer && pushOutOldest(&peer)) {
    }
    while (openLinks() >= kMaxConnections && pushOutOldest(nullptr)) {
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
