#include "toolkit/htmlview.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

namespace lernova {

namespace {

// QTextDocument reads local files by itself when the view gives it nothing; this one does not.
class PageDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

}  // namespace

HtmlView::HtmlView(QWidget* parent) : QTextBrowser(parent) {
    setDocument(new PageDocument(this));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setUndoRedoEnabled(false);
}

void HtmlView::Navigate(const QString& path) {
    readyState_ = 1;
    // A page at most, and from a file only: the help windows write their text over it at
    // once, so a large file or a pipe in its place must not hold them up.
    constexpr qint64 kPageLimit = 64 * 1024;
    QFile file(path);
    if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)) {
        setHtml(QString::fromUtf8(file.read(kPageLimit)));
    } else {
        clear();
    }
    readyState_ = kReadyStateComplete;
}

void HtmlView::Write(const QString& html) {
    setHtml(html);
    readyState_ = kReadyStateComplete;
}

QVariant HtmlView::loadResource(int, const QUrl&) {
    return {};
}

}  // namespace lernova
