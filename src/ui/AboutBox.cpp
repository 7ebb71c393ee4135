/*
 * Fills a small dialog with rich text that names the program's version, the Qt versions, the
 * folder of its files and the licence, and opens that folder when the link is used. The
 * constructor builds the text once; a click on the link comes back through the label's signal to
 * openFilesFolder, which asks the form for the folder again. The form is kept by reference and
 * must outlive the box.
 */
#include "ui/AboutBox.h"

#include "QuorrelVersion.h"
#include "core/form/TMainForm.h"
#include "platform/Paths.h"
#include "ui/Contrast.h"
#include "ui/Translation.h"
#include "ui/Unicode.h"

#include <QApplication>

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString nativeFolder(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(platform::toNative(path)));
}

} // namespace

QString AboutBox::licenceText() {
    return windowText("Copyright 2026 The Quorrel developers. The Quorrel developers keep all "
                      "rights to this program. It may be installed and used as it is "
                      "distributed. Qt is used under the GNU Lesser General Public License, "
                      "version 3.");
}

AboutBox::AboutBox(TMainForm& form, QWidget* parent) : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(windowText("About Quorrel"));
    // A box of its own takes the desktop's colours, not the main window's.
    setPalette(readablePalette(QApplication::palette()));
    auto* layout = new QVBoxLayout(this);
    // Made without a parent; adding it to the layout, already set on the dialog, makes the dialog
    // its owner.
    text_ = new QLabel;
    text_->setObjectName(QStringLiteral("AboutText"));
    text_->setTextFormat(Qt::RichText);
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Qt must not follow the link itself, so that linkActivated is emitted; the href is a fixed
    // word, not an address.
    text_->setOpenExternalLinks(false);
    const QString folder = nativeFolder(form_.ConfigDirectory());
    // One arg call fills all five places, so a folder name containing %1 is not substituted again.
    // The label reads HTML, so the folder is escaped, or a name with a < in it would be taken as
    // markup.
    text_->setText(
        QStringLiteral("<p><b>Quorrel %1</b></p><p>%2</p><p>%3<br><a href=\"folder\">%4</a></p>"
                       "<p>%5</p>")
            .arg(QString::fromLatin1(kQuorrelVersion),
                 windowText("Qt %1 (built with Qt %2)")
                     .arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR))
                     .toHtmlEscaped(),
                 windowText("Quorrel keeps its files (configuration, hash tables, locations, "
                            "protocol) in")
                     .toHtmlEscaped(),
                 folder.toHtmlEscaped(), licenceText().toHtmlEscaped()));
    connect(text_, &QLabel::linkActivated, this, [this] { openFilesFolder(); });
    layout->addWidget(text_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

void AboutBox::openFilesFolder() {
    // The folder in the tool's path form, as the form's shell takes files.
    const std::string folder = form_.ConfigDirectory();
    DesktopShell* shell = form_.environment().shell;
    // A missing shell and a failed open end in the same message.
    if (shell == nullptr || !shell->open({folder, std::string(), std::string()})) {
        form_.guard([&] {
            form_.dialogs().inform("The folder could not be opened: no file manager was found.\r" +
                                   platform::shownPath(folder));
        });
    }
}
