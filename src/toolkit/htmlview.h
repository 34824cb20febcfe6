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
    void Navigate(const QString& path);  // a missing or unreadable file leaves an empty page
    int ReadyState() const { return readyState_; }
    void Write(const QString& html);  // replaces the page's body with this HTML
protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    int readyState_ = 0;
};

}  // namespace lernova
