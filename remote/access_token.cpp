/*
 * Makes, reads and checks the secret a request must carry; an address without it yields an empty
 * array, which sameToken() turns down like a wrong one.
 */
#include "remote/access_token.h"

#include <QRandomGenerator>
#include <QUrlQuery>
#include <array>

namespace zk::remote {

QByteArray newAccessToken() {
    std::array<quint32, kTokenBytes / 4> words{};
    QRandomGenerator::system()->generate(words.begin(), words.end());
    return QByteArray(reinterpret_cast<const char*>(words.data()), kTokenBytes).toHex();
}

bool sameToken(QByteArrayView given, QByteArrayView expected) {
    if (expected.isEmpty()) return false;
    // Every byte of `expected` is looked at whatever `given` holds.
    unsigned difference = given.size() == expected.size() ? 0u : 1u;
    // A length mismatch has already set `difference`, so neither the zeros standing in for a short
    // `given` nor the unread tail of a long one can lead to a match.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const unsigned char g = i < given.size() ? static_cast<unsigned char>(given[i]) : 0u;
        difference |= g ^ static_cast<unsigned char>(expected[i]);
    }
    return difference == 0;
}

QByteArray tokenOf(const QUrl& url) {
    const QUrlQuery query(url);
    if (!query.hasQueryItem(QStringLiteral("t"))) return {};
    return query.queryItemValue(QStringLiteral("t"), QUrl::FullyEncoded).toLatin1();
}

}  // namespace zk::remote
