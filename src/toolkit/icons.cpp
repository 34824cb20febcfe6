#include "toolkit/icons.h"

#include <QIcon>
#include <QImageReader>
#include <QString>
#include <thread>

namespace lernova {

namespace {

// Joined at the latest when the program ends, so that a thread still running never ends it.
struct ReaderThread {
    std::thread thread;
    ~ReaderThread() {
        if (thread.joinable()) thread.join();
    }
};

std::thread& Reader() {
    static ReaderThread reader;
    return reader.thread;
}

}  // namespace

void StartIconsReadAhead() {
    std::thread& reader = Reader();
    if (reader.joinable()) return;
    reader = std::thread([] {
        // The names the style asks the theme for on an input box's OK and Cancel. A theme
        // without them (hicolor, Adwaita) leaves the style's own pictures, read by the
        // image plug-ins on the GUI thread later.
        static_cast<void>(QIcon::fromTheme(QStringLiteral("dialog-ok")).isNull());
        static_cast<void>(QIcon::fromTheme(QStringLiteral("dialog-cancel")).isNull());
        static_cast<void>(QImageReader::supportedImageFormats());
    });
}

void WaitForIconsReadAhead() {
    std::thread& reader = Reader();
    if (reader.joinable()) reader.join();
}

bool IconsReadAheadPending() {
    return Reader().joinable();
}

}  // namespace lernova
