/*
 * Turns the listen setting into an address, and the address the server listens on into the links a
 * phone can open. For all interfaces the second step asks the system which addresses this computer
 * has now, so the list can differ between calls.
 */
#include "remote/listen_address.h"

#include <QNetworkInterface>
#include <algorithm>

namespace zk::remote {

std::optional<QHostAddress> listenAddressOf(const QString& setting) {
    const QString text = setting.trimmed();
    if (text.isEmpty() || text == QLatin1String("*") ||
        text.compare(QLatin1String("any"), Qt::CaseInsensitive) == 0)
        return QHostAddress(QHostAddress::Any);
    QHostAddress address;
    if (!address.setAddress(text)) return std::nullopt;
    return address;
}

QString pageAddress(const QHostAddress& host, quint16 port, const QByteArray& token) {
    QString name = host.toString();
    // The brackets keep an IPv6 host's own colons apart from the one before the port: ::1 becomes
    // [::1].
    if (host.protocol() == QAbstractSocket::IPv6Protocol) name = '[' + name + ']';
    return QStringLiteral("http://%1:%2/?t=%3").arg(name).arg(port).arg(QString::fromLatin1(token));
}

QStringList pageAddresses(const QHostAddress& address, quint16 port, const QByteArray& token) {
    QList<QHostAddress> hosts;
    if (address == QHostAddress::Any || address == QHostAddress::AnyIPv4 ||
        address == QHostAddress::AnyIPv6) {
        for (const QHostAddress& a : QNetworkInterface::allAddresses())
            if (!a.isLoopback() && !a.isLinkLocal() &&
                (address != QHostAddress::AnyIPv4 || a.protocol() == QAbstractSocket::IPv4Protocol))
                hosts.append(a);
        // Only the protocol is compared, so the stable sort keeps the system's order within IPv4
        // and within IPv6.
        std::stable_sort(hosts.begin(), hosts.end(), [](const auto& x, const auto& y) {
            return x.protocol() == QAbstractSocket::IPv4Protocol &&
                   y.protocol() != QAbstractSocket::IPv4Protocol;
        });
        // Without a usable interface the loopback address stands in, so the result is never empty.
        if (hosts.isEmpty()) hosts.append(QHostAddress(QHostAddress::LocalHost));
    } else {
        hosts.append(address);
    }
    QStringList addresses;
    for (const QHostAddress& h : hosts) addresses.append(pageAddress(h, port, token));
    return addresses;
}

}  // namespace zk::remote
