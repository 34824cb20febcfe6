// Shows the program's own help text. It loads a local file, reports when the load is
// complete, and lets the program write HTML into the page. It fetches nothing else and
// follows no link.
#pragma once

#include <QTextBrowser>

namespace lernova {

constexpr int kReadyStateComplete = 4;

class HtmlView : public QTextBrowser {
    Q_OBJECT
public:
    explicit HtmlView(QWidget* parent = nullptr);
    // Shows the first 64 KB of a file; a missing or unreadable file, or one that is not a
    // file, leaves an empty page.
    void Navigate(const QString& path);
    int ReadyState() const { return readyState_; }
    void Write(const QString& html);  // replaces the page's body with this HTML
protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    int readyState_ = 0;
};

}  // namespace lernova
