#pragma once
// A phone on a slow network, for the tests: a plain socket to 127.0.0.1 with a small receive
// window (set before it connects, so the system cannot hide a backlog on this side; 0 keeps the
// system's own), that takes only as many bytes as the test lets it. It connects without the
// server's event loop, as the system accepts it, so several can arrive before the server looks. The
// server's event loop runs while the test waits.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>

namespace zk::test {

class SlowReader {
  public:
    explicit SlowReader(quint16 port, int receiveBuffer = 2048) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) return;
        if (receiveBuffer > 0)
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~SlowReader() {
        if (fd_ >= 0) ::close(fd_);
    }
    SlowReader(const SlowReader&) = delete;
    SlowReader& operator=(const SlowReader&) = delete;

    bool connected() const { return fd_ >= 0; }
    void send(const QByteArray& bytes) {
        if (fd_ >= 0) (void)::send(fd_, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
    }
    // Takes at most `most` bytes that are there; false once the server closed the link.
    bool take(int most) {
        if (fd_ < 0) return false;
        QByteArray chunk(most, Qt::Uninitialized);
        const ssize_t n = ::recv(fd_, chunk.data(), size_t(most), 0);
        if (n > 0) received_ += chunk.left(n);
        if (n == 0) closed_ = true;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) closed_ = true;
        return !closed_;
    }
    bool closed() const { return closed_; }
    const QByteArray& received() const { return received_; }

    // The "time" of the newest whole update received (-1 for none).
    qint64 newestTime() const {
        const qsizetype end = received_.lastIndexOf("\n\n");
        if (end < 0) return -1;
        const qsizetype start = received_.lastIndexOf("data: ", end);
        if (start < 0) return -1;
        const QByteArray json = received_.mid(start + 6, end - start - 6);
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        return o.contains("time") ? o["time"].toInteger() : -1;
    }

  private:
    int fd_ = -1;
    bool closed_ = false;
    QByteArray received_;
};

}  // namespace zk::test
