#pragma once
// Where the remote view listens and the addresses a phone can reach it by.
#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <optional>

namespace zk::remote {

inline constexpr quint16 kDefaultPort = 8088;

// The listen address of the setting: empty, "*" or "any" for all interfaces, else one IPv4 or
// IPv6 address; nothing for a text that is no address.
std::optional<QHostAddress> listenAddressOf(const QString& setting);
// The page's addresses for a server on `address`:`port` with `token`: for all interfaces one per
// non-loopback address of this computer (IPv4 first), else the one address.
QStringList pageAddresses(const QHostAddress& address, quint16 port, const QByteArray& token);
// One page address: "http://host:port/?t=token" (IPv6 hosts in brackets).
QString pageAddress(const QHostAddress& host, quint16 port, const QByteArray& token);

}  // namespace zk::remote
