#pragma once
// The QR code of a text as a plain matrix of modules, for the window to draw.
#include <QByteArray>
#include <vector>

namespace zk::remote {

struct QrMatrix {
    int size = 0;            // modules per side; 0 when the text could not be encoded
    std::vector<bool> dark;  // row by row, size * size
    bool at(int x, int y) const { return dark[static_cast<std::size_t>(y * size + x)]; }
};

// Error correction level M, 8-bit mode, the smallest version that holds the text.
QrMatrix qrMatrix(const QByteArray& text);

}  // namespace zk::remote
