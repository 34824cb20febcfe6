#include "toolkit/htmlview.h"

#include <QFile>

namespace lernova {

HtmlView::HtmlView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setUndoRedoEnabled(false);
}

void HtmlView::Navigate(const QString& path) {
    readyState_ = 1;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        setHtml(QString::fromUtf8(file.readAll()));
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
