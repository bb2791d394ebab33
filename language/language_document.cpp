/*
 * Turns language text into entries line by line, and turns values and property paths back into
 * text. parseDocument trims each line, tries it as a section and then as an entry; the window name
 * set by the last section carries over to the entries after it. Keys are split at dots into
 * segments, and values lose their quotes before their escapes are resolved, the reverse of
 * escapeValue.
 */
#include "language/language_document.h"

#include <cctype>

namespace zk::language {
namespace {

constexpr int kMaxIndex = 99999;

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A key without a dot gives one segment; an empty part, as in "A..B" or after a trailing dot,
// fails in parseSegment.
bool parseKey(std::string_view key, std::vector<Segment>& out) {
    while (true) {
        const std::size_t dot = key.find('.');
        Segment segment;
        if (!parseSegment(key.substr(0, dot), segment)) return false;
        out.push_back(std::move(segment));
        if (dot == std::string_view::npos) return true;
        key.remove_prefix(dot + 1);
    }
}

// Writes window only on success, so a line that is no section leaves the current window as it was.
bool readSection(std::string_view line, std::string& window) {
    if (line.size() < 3 || line.front() != '[' || line.back() != ']') return false;
    const std::string_view name = trim(line.substr(1, line.size() - 2));
    if (name.empty()) return false;
    for (char c : name)
        if (!isNameChar(c)) return false;
    window.assign(name);
    return true;
}

bool readEntry(std::string_view line, const std::string& window, Entry& entry) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || window.empty()) return false;
    std::vector<Segment> path;
    if (!parseKey(trim(line.substr(0, eq)), path)) return false;
    entry.window = window;
    // With two or more segments the first is the control: "Chart24.BottomAxis.Title" leaves
    // BottomAxis and Title as the property, while a lone "Caption" belongs to the window.
    if (path.size() > 1) {
        if (path.front().index >= 0) return false;  // a control is named, never indexed
        entry.control = std::move(path.front().name);
        path.erase(path.begin());
    }
    entry.property = std::move(path);
    std::string_view raw = trim(line.substr(eq + 1));
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"')
        raw = raw.substr(1, raw.size() - 2);
    entry.value = unescapeValue(raw);
    return true;
}

}  // namespace

// out may already hold the name when false comes back for a bad index, so use it only on success.
bool parseSegment(std::string_view text, Segment& out) {
    const std::size_t open = text.find('[');
    const std::string_view name = text.substr(0, open);
    if (name.empty()) return false;
    for (char c : name)
        if (!isNameChar(c)) return false;
    out.name.assign(name);
    out.index = -1;
    if (open == std::string_view::npos) return true;
    const std::string_view digits = text.substr(open + 1);
    if (digits.size() < 2 || digits.back() != ']') return false;
    int index = 0;
    for (char c : digits.substr(0, digits.size() - 1)) {
        if (c < '0' || c > '9') return false;
        index = index * 10 + (c - '0');
        // Checked at each digit, so index never exceeds 99999 before the next multiplication and
        // cannot overflow.
        if (index > kMaxIndex) return false;
    }
    out.index = index;
    return true;
}

std::string propertyPath(const std::vector<Segment>& property) {
    std::string path;
    for (const Segment& s : property) {
        if (!path.empty()) path += '.';
        path += s.name;
        if (s.index >= 0) path += '[' + std::to_string(s.index) + ']';
    }
    return path;
}

// Reads left to right and takes a pair at once, so an escaped backslash followed by n stays a
// backslash and an n. Other backslashes are kept as they are.
std::string unescapeValue(std::string_view raw) {
    std::string value;
    value.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == 'n' || raw[i + 1] == '\\')) {
            value += raw[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            value += raw[i];
        }
    }
    return value;
}

std::string escapeValue(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    // Text already in quotes gets another pair, because readEntry strips one.
    const bool padded = !out.empty() && (blank(out.front()) || blank(out.back()) ||
                                         (out.front() == '"' && out.back() == '"'));
    return padded ? '"' + out + '"' : out;
}

Document parseDocument(std::string_view text) {
    // A UTF-8 byte order mark would otherwise stick to the first line and spoil its section.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Document doc;
    std::string window;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        Entry entry;
        if (readSection(line, window)) continue;
        if (readEntry(line, window, entry))
            doc.entries.push_back(std::move(entry));
        else
            ++doc.skippedLines;
    }
    return doc;
}

}  // namespace zk::language
