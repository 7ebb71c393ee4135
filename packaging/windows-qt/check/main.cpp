/*
 * Passes the byte values 1 to 255 through a Scintilla editor, shows and grabs it, and reports the
 * outcome as one printed line and an exit status of 0 or 1.
 */
#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QPixmap>
#include <Qsci/qsciscintilla.h>
#include <cstdio>

// Fails unless the platform plugin loaded, a font was found and an editor held, drew and
// gave back every byte of its text.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QByteArray bytes;
    // Line breaks become spaces to keep all 255 bytes on the first line.
    for (int c = 1; c < 256; ++c)
        bytes.append(char(c == '\r' || c == '\n' ? ' ' : c));
    QsciScintilla editor;
    // Code page 0 stores one byte per character; it is set before the text goes in.
    editor.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, 0);
    editor.setText(QString::fromLatin1(bytes) + "\nsecond line\n");
    editor.resize(400, 200);
    editor.show();
    QApplication::processEvents();
    const QImage shot = editor.grab().toImage();
    const QByteArray back = editor.text(0).toLatin1();
    // The final newline opens an empty third line, and left() drops the newline that text(0)
    // returns with its line.
    const bool ok = !QFontDatabase::families().isEmpty() && editor.lines() == 3 &&
                    back.left(bytes.size()) == bytes && shot.width() == 400;
    std::printf("platform %s, %d font families, %d lines, first line %s, image %dx%d: %s\n",
                qPrintable(QGuiApplication::platformName()), int(QFontDatabase::families().size()),
                editor.lines(), back.left(bytes.size()) == bytes ? "intact" : "changed",
                shot.width(), shot.height(), ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}
