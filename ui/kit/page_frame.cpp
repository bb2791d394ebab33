/*
 * Builds the titled page and the bare side sheet, remembers the empty rows they leave for other
 * features, and converts text between Windows-1252 bytes and QString. An owner calls
 * addFeatureSlot while it lays itself out, and featureSlot later finds the row by its key.
 */
#include "ui/kit/page_frame.h"

#include <QVBoxLayout>

namespace zk::ui {

PageFrame::PageFrame(zk::Page page, QWidget* parent) : QWidget(parent), page_(page) {
    // Data and size go in together because a string view need not end in a null byte.
    setObjectName(QString::fromUtf8(pageName(page).data(), int(pageName(page).size())));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto caption = pageCaption(page);
    title_ = new QLabel(QString::fromUtf8(caption.data(), int(caption.size())), this);
    // The names of caption and body are derived from objectName, so that has to be set first.
    title_->setObjectName(objectName() + "_caption");
    title_->setFixedHeight(24);
    title_->setIndent(8);
    title_->setStyleSheet(
        "QLabel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5a7db8, stop:1 "
        "#2f4f86); color: white; font-weight: bold; font-size: 13px; }");
    layout->addWidget(title_);
    body_ = new QWidget(this);
    body_->setObjectName(objectName() + "_body");
    layout->addWidget(body_, 1);
}

SideSheet::SideSheet(zk::Sheet sheet, QWidget* parent) : QWidget(parent), sheet_(sheet) {
    const auto name = sheetName(sheet);
    setObjectName(QString::fromLatin1(name.data(), int(name.size())));
}

// Adding the same slot twice leaves both rows in the layout, but only the later one can be found.
QBoxLayout* FeatureSlots::addFeatureSlot(FeatureSlot which, QBoxLayout* into) {
    auto* row = new QBoxLayout(into->direction());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(into->spacing());
    into->addLayout(row);
    slots_[which] = row;
    return row;
}

// The QPointer turns null when its layout is deleted, so nullptr also means that the row is gone.
QBoxLayout* FeatureSlots::featureSlot(FeatureSlot which) const {
    const auto it = slots_.find(which);
    return it == slots_.end() ? nullptr : it->second.data();
}

namespace {
// Windows-1252 code points for 0x80..0x9F; the rest of the range is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

QString fromCp1252(std::string_view bytes) {
    QString out;
    out.reserve(qsizetype(bytes.size()));
    // Unsigned matters: a signed 0x80 would be negative and miss the table range.
    for (unsigned char c : bytes)
        out.append(c >= 0x80 && c < 0xA0 ? QChar(kCp1252High[c - 0x80]) : QChar(c));
    return out;
}

std::string toCp1252(const QString& text) {
    std::string out;
    out.reserve(size_t(text.size()));
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(char(u));
            continue;
        }
        // The C1 range goes through the table as well: U+20AC sits at index 0 and becomes 0x80.
        // What the table lacks becomes '?', and a character outside the BMP gives two of them,
        // being two QChars.
        char mapped = '?';
        for (int i = 0; i < 32; ++i)
            if (kCp1252High[i] == u) mapped = char(0x80 + i);
        out.push_back(mapped);
    }
    return out;
}

}  // namespace zk::ui
