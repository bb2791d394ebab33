#pragma once
// The access token of the remote view: 128 random bits from the system's generator, written as
// 32 lower-case hex digits, new at every switch-on. A request carries it as "?t=<token>".
#include <QByteArray>
#include <QByteArrayView>
#include <QUrl>

namespace zk::remote {

inline constexpr int kTokenBytes = 16;

// A fresh token (32 hex digits).
QByteArray newAccessToken();
// True when `given` equals `expected`; the time taken depends on the length of `expected` only,
// never on where the two differ. An empty `expected` matches nothing.
bool sameToken(QByteArrayView given, QByteArrayView expected);
// The token a request's address carries: the first "t" item of its query, as sent (empty when
// there is none).
QByteArray tokenOf(const QUrl& url);

}  // namespace zk::remote
