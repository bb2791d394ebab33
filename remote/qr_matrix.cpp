/*
 * Encodes bytes with libqrencode and copies the modules out; empty or unencodable text leaves
 * `size` at 0, which callers must check before at().
 */
#include "remote/qr_matrix.h"

#include <qrencode.h>

#include <memory>

namespace zk::remote {

QrMatrix qrMatrix(const QByteArray& text) {
    QrMatrix m;
    if (text.isEmpty()) return m;
    // The library allocates the code, so its own function must free it.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(text.size()),
                          reinterpret_cast<const unsigned char*>(text.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code || code->width <= 0) return m;
    m.size = code->width;
    m.dark.resize(static_cast<std::size_t>(m.size * m.size));
    // The lowest bit is the colour; the others tell the module's role.
    for (std::size_t i = 0; i < m.dark.size(); ++i) m.dark[i] = (code->data[i] & 1) != 0;
    return m;
}

}  // namespace zk::remote
