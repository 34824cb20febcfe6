#include "help/help_page_load.h"

#include <QElapsedTimer>
#include <QThread>

#include "store/store.h"
#include "toolkit/busy.h"
#include "toolkit/htmlview.h"

namespace lernova {

namespace {
constexpr qint64 kLoadWaitMs = 3000;
}

void ShowHelpText(HtmlView* view, const std::string& html) {
    view->Navigate(QString::fromStdString(gsBlankFile));
    QElapsedTimer waited;
    waited.start();
    while (view->ReadyState() != kReadyStateComplete && waited.elapsed() < kLoadWaitMs) {
        DoEvents();
        QThread::msleep(5);
    }
    // A page that failed to load still takes the text, as the view shows it then.
    view->Write(QString::fromStdString(html));
}

}  // namespace lernova
