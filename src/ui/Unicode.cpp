/*
 * Converts text between code page bytes and Qt strings one unit at a time, so both sides have the
 * same length.
 */
#include "ui/Unicode.h"

#include "platform/CodePage.h"

QString toUnicode(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    // The cast keeps bytes from 0x80 up from turning negative where char is signed.
    for (const char c : bytes) {
        *out++ = QChar(platform::unicodeOf(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string fromUnicode(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar ch : text) {
        bytes.push_back(platform::byteOf(ch.unicode()));
    }
    return bytes;
}
